// Whether a function body can make a value that outlives the call and
// refers to the call's scope: a function literal, a nested function or a
// class. Bodies without one can run their scope in the native stack frame.
#include "internal/parser/ast.h"
#include "internal/runtime/interpreter.h"

namespace brumo::runtime {

using parser::NodeKind;

// The expression, statement and block walks call each other, so these two are declared ahead. A
// false result lets a scope live in the native frame, so it must be certain; a needless true only
// gives up that shortcut.
static bool exprCaptures(const parser::Expression* e);
static bool blockCaptures(const parser::Block* b);

// An empty list captures nothing, and the walk stops at the first element that captures.
static bool anyCaptures(const std::vector<parser::ExpressionPtr>& list) {
  for (const auto& e : list) {
    if (exprCaptures(e.get())) return true;
  }
  return false;
}

// A null pointer counts as no capture, so callers pass optional children, such as the missing end
// of an open range, without testing them first.
static bool exprCaptures(const parser::Expression* e) {
  if (e == nullptr) return false;
  // Kind alone decides the static casts below. Nothing checks them at run time, so each case must
  // cast to the node type that carries its kind.
  switch (static_cast<const parser::Node*>(e)->Kind) {
    // A literal settles the answer at once. Its body is not walked, because the function value
    // itself already refers to the enclosing scope.
    case NodeKind::FunctionLiteral:
      return true;
    case NodeKind::InterpolatedString:
      for (const auto& p : static_cast<const parser::InterpolatedString*>(e)->Parts) {
        if (exprCaptures(p.Expr.get())) return true;
      }
      return false;
    case NodeKind::ListLiteral:
      return anyCaptures(static_cast<const parser::ListLiteral*>(e)->Elements);
    case NodeKind::MapLiteral:
      for (const auto& p : static_cast<const parser::MapLiteral*>(e)->Pairs) {
        if (exprCaptures(p.Key.get()) || exprCaptures(p.Value.get())) return true;
      }
      return false;
    case NodeKind::BinaryOp: {
      const auto* b = static_cast<const parser::BinaryOp*>(e);
      return exprCaptures(b->Left.get()) || exprCaptures(b->Right.get());
    }
    case NodeKind::LogicalOp: {
      const auto* b = static_cast<const parser::LogicalOp*>(e);
      return exprCaptures(b->Left.get()) || exprCaptures(b->Right.get());
    }
    case NodeKind::CoalesceOp: {
      const auto* b = static_cast<const parser::CoalesceOp*>(e);
      return exprCaptures(b->Left.get()) || exprCaptures(b->Right.get());
    }
    case NodeKind::UnaryOp:
      return exprCaptures(static_cast<const parser::UnaryOp*>(e)->Operand.get());
    // The target is walked as well as the value, since an index inside the target can itself
    // contain a function literal.
    case NodeKind::Assignment: {
      const auto* a = static_cast<const parser::Assignment*>(e);
      return exprCaptures(a->Target.get()) || exprCaptures(a->Value.get());
    }
    case NodeKind::IndexExpression: {
      const auto* i = static_cast<const parser::IndexExpression*>(e);
      return exprCaptures(i->Target.get()) || exprCaptures(i->Index.get());
    }
    case NodeKind::MemberExpression:
      return exprCaptures(static_cast<const parser::MemberExpression*>(e)->Target.get());
    // Only the call's own target and arguments matter. What the called function's body captures
    // concerns the scope of that call, not this one.
    case NodeKind::CallExpression: {
      const auto* c = static_cast<const parser::CallExpression*>(e);
      return exprCaptures(c->Target.get()) || anyCaptures(c->Args);
    }
    case NodeKind::MembershipExpression: {
      const auto* m = static_cast<const parser::MembershipExpression*>(e);
      return exprCaptures(m->Value.get()) || exprCaptures(m->Collection.get());
    }
    case NodeKind::NewExpression:
      return anyCaptures(static_cast<const parser::NewExpression*>(e)->Args);
    case NodeKind::SuperCallExpression:
      return anyCaptures(static_cast<const parser::SuperCallExpression*>(e)->Args);
    case NodeKind::RangeExpression: {
      const auto* r = static_cast<const parser::RangeExpression*>(e);
      return exprCaptures(r->Start.get()) || exprCaptures(r->End.get());
    }
    case NodeKind::SliceExpression: {
      const auto* s = static_cast<const parser::SliceExpression*>(e);
      return exprCaptures(s->Target.get()) || exprCaptures(s->Range.get());
    }
    case NodeKind::SpreadExpression:
      return exprCaptures(static_cast<const parser::SpreadExpression*>(e)->Value.get());
    // These kinds have no child expressions, and evaluating them creates no function or class.
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::Identifier:
    case NodeKind::ThisExpression:
      return false;
    // A new node kind without a case merely loses the stack scope. Once it gets a case, that case
    // must visit each child expression: a missed one could hide a function literal and give a
    // wrong false.
    default:
      // A kind this walk does not know: assume the worst.
      return true;
  }
}

// Statement counterpart of exprCaptures, with the same treatment of null, so an if without an else
// needs no special case.
static bool stmtCaptures(const parser::Statement* s) {
  if (s == nullptr) return false;
  switch (s->Kind) {
    // Declaring a nested function or class is enough by itself; its body is not walked.
    case NodeKind::FunctionDecl:
    case NodeKind::ClassDecl:
      return true;
    case NodeKind::ExpressionStatement:
      return exprCaptures(static_cast<const parser::ExpressionStatement*>(s)->Expression.get());
    case NodeKind::VarDecl:
      return exprCaptures(static_cast<const parser::VarDecl*>(s)->Value.get());
    case NodeKind::ConstDecl:
      return exprCaptures(static_cast<const parser::ConstDecl*>(s)->Value.get());
    case NodeKind::Block:
      return blockCaptures(static_cast<const parser::Block*>(s));
    // Else is walked as a statement rather than a block, so a chain of else-if branches is
    // followed by recursion.
    case NodeKind::IfStatement: {
      const auto* i = static_cast<const parser::IfStatement*>(s);
      return exprCaptures(i->Condition.get()) || blockCaptures(i->Then.get()) ||
             stmtCaptures(i->Else.get());
    }
    case NodeKind::WhileStatement: {
      const auto* w = static_cast<const parser::WhileStatement*>(s);
      return exprCaptures(w->Condition.get()) || blockCaptures(w->Body.get());
    }
    case NodeKind::ForStatement: {
      const auto* f = static_cast<const parser::ForStatement*>(s);
      return exprCaptures(f->Start.get()) || exprCaptures(f->End.get()) ||
             exprCaptures(f->Step.get()) || blockCaptures(f->Body.get());
    }
    case NodeKind::ForEachStatement: {
      const auto* f = static_cast<const parser::ForEachStatement*>(s);
      return exprCaptures(f->Collection.get()) || blockCaptures(f->Body.get());
    }
    case NodeKind::SwitchStatement: {
      const auto* sw = static_cast<const parser::SwitchStatement*>(s);
      // Subject and default are tested before the cases. The order does not affect the answer,
      // since one capture anywhere is enough.
      if (exprCaptures(sw->Subject.get()) || blockCaptures(sw->Default.get())) return true;
      for (const auto& c : sw->Cases) {
        if (anyCaptures(c.Values) || blockCaptures(c.Body.get())) return true;
      }
      return false;
    }
    case NodeKind::ReturnStatement:
      return exprCaptures(static_cast<const parser::ReturnStatement*>(s)->Value.get());
    case NodeKind::ThrowStatement:
      return exprCaptures(static_cast<const parser::ThrowStatement*>(s)->Value.get());
    case NodeKind::TryStatement: {
      const auto* t = static_cast<const parser::TryStatement*>(s);
      return blockCaptures(t->Body.get()) || blockCaptures(t->CatchBlock.get());
    }
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::ImportStatement:
      return false;
    default:
      // teile and any kind this walk does not know: assume the worst.
      return true;
  }
}

// A capture at any depth counts, even in a branch that may not run, because the walk looks at the
// syntax and not at the conditions.
static bool blockCaptures(const parser::Block* b) {
  if (b == nullptr) return false;
  for (const auto& s : b->Statements) {
    if (stmtCaptures(s.get())) return true;
  }
  return false;
}

// Answers from two levels: a small array indexed by the block's address, then the map that holds
// each result. The syntax walks run only when the map has no entry yet. Both levels use the
// address as the key, so a block must stay alive and in place while its entries exist; another
// block at the same address would get the old answer.
const Interpreter::BodyInfo& Interpreter::bodyInfo(const parser::Block& body) {
  // Heap blocks are usually aligned to 16 bytes, so the low four bits carry little information and
  // are shifted out. Blocks at 0x1230 and 0x1240 then give 0x123 and 0x124 before the modulo,
  // which are neighbouring slots.
  BodyCacheEntry& hot = bodyCache[(reinterpret_cast<uintptr_t>(&body) >> 4) % BodyCacheSize];
  // Different bodies can share a slot, so the stored address is compared. On a mismatch the slot
  // is overwritten below, and the displaced body is still found in the map without another walk.
  if (hot.body == &body) return *hot.info;
  auto it = bodies.find(&body);
  if (it == bodies.end()) {
    // Both facts about the body are worked out together, so asking for either one fills the entry
    // for both.
    it = bodies.emplace(&body, BodyInfo{gibtWertZurück(body), blockCaptures(&body)}).first;
  }
  // Elements of an unordered_map keep their address, so the entry may point
  // into it.
  hot = BodyCacheEntry{&body, &it->second};
  return it->second;
}

// The first question about a body pays for the walk; later ones cost a lookup.
bool Interpreter::bodyCaptures(const parser::Block& body) { return bodyInfo(body).captures; }

}  // namespace brumo::runtime
