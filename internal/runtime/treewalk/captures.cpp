// Syntactic facts about function bodies: whether a body can make a value
// that outlives the call and refers to the call's scope (a function literal,
// a nested function or a class), so that its scope may live in the native
// stack frame; and whether it mentions `super` at all.
#include "internal/parser/ast.h"
#include "internal/runtime/treewalk/treewalk.h"

namespace brumo::runtime::treewalk {

using parser::NodeKind;

using Hit = bool (*)(NodeKind);

static bool exprContains(const parser::Expression* e, Hit hit);
static bool contains(const parser::Block* b, Hit hit);

static bool anyContains(const std::vector<parser::ExpressionPtr>& list, Hit hit) {
  for (const auto& e : list) {
    if (exprContains(e.get(), hit)) return true;
  }
  return false;
}

static bool exprContains(const parser::Expression* e, Hit hit) {
  if (e == nullptr) return false;
  const NodeKind kind = static_cast<const parser::Node*>(e)->Kind;
  if (hit(kind)) return true;
  switch (kind) {
    case NodeKind::FunctionLiteral:
      return contains(static_cast<const parser::FunctionLiteral*>(e)->Body.get(), hit);
    case NodeKind::InterpolatedString:
      for (const auto& p : static_cast<const parser::InterpolatedString*>(e)->Parts) {
        if (exprContains(p.Expr, hit)) return true;
      }
      return false;
    case NodeKind::ListLiteral:
      return anyContains(static_cast<const parser::ListLiteral*>(e)->Elements, hit);
    case NodeKind::MapLiteral:
      for (const auto& p : static_cast<const parser::MapLiteral*>(e)->Pairs) {
        if (exprContains(p.Key.get(), hit) || exprContains(p.Value.get(), hit)) return true;
      }
      return false;
    case NodeKind::BinaryOp: {
      const auto* b = static_cast<const parser::BinaryOp*>(e);
      return exprContains(b->Left.get(), hit) || exprContains(b->Right.get(), hit);
    }
    case NodeKind::LogicalOp: {
      const auto* b = static_cast<const parser::LogicalOp*>(e);
      return exprContains(b->Left.get(), hit) || exprContains(b->Right.get(), hit);
    }
    case NodeKind::CoalesceOp: {
      const auto* b = static_cast<const parser::CoalesceOp*>(e);
      return exprContains(b->Left.get(), hit) || exprContains(b->Right.get(), hit);
    }
    case NodeKind::UnaryOp:
      return exprContains(static_cast<const parser::UnaryOp*>(e)->Operand.get(), hit);
    case NodeKind::Assignment: {
      const auto* a = static_cast<const parser::Assignment*>(e);
      return exprContains(a->Target.get(), hit) || exprContains(a->Value.get(), hit);
    }
    case NodeKind::IndexExpression: {
      const auto* i = static_cast<const parser::IndexExpression*>(e);
      return exprContains(i->Target.get(), hit) || exprContains(i->Index.get(), hit);
    }
    case NodeKind::MemberExpression:
      return exprContains(static_cast<const parser::MemberExpression*>(e)->Target.get(), hit);
    case NodeKind::CallExpression: {
      const auto* c = static_cast<const parser::CallExpression*>(e);
      return exprContains(c->Target.get(), hit) || anyContains(c->Args, hit);
    }
    case NodeKind::MembershipExpression: {
      const auto* m = static_cast<const parser::MembershipExpression*>(e);
      return exprContains(m->Value.get(), hit) || exprContains(m->Collection.get(), hit);
    }
    case NodeKind::NewExpression:
      return anyContains(static_cast<const parser::NewExpression*>(e)->Args, hit);
    case NodeKind::SuperCallExpression:
      return anyContains(static_cast<const parser::SuperCallExpression*>(e)->Args, hit);
    case NodeKind::RangeExpression: {
      const auto* r = static_cast<const parser::RangeExpression*>(e);
      return exprContains(r->Start.get(), hit) || exprContains(r->End.get(), hit);
    }
    case NodeKind::SliceExpression: {
      const auto* s = static_cast<const parser::SliceExpression*>(e);
      return exprContains(s->Target.get(), hit) || exprContains(s->Range.get(), hit);
    }
    case NodeKind::SpreadExpression:
      return exprContains(static_cast<const parser::SpreadExpression*>(e)->Value.get(), hit);
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::Identifier:
    case NodeKind::ThisExpression:
      return false;
    default:
      // A kind this walk does not know: assume the worst.
      return true;
  }
}

static bool stmtContains(const parser::Statement* s, Hit hit) {
  if (s == nullptr) return false;
  if (hit(s->Kind)) return true;
  switch (s->Kind) {
    case NodeKind::FunctionDecl:
      return contains(static_cast<const parser::FunctionDecl*>(s)->Body.get(), hit);
    case NodeKind::ClassDecl:
      for (const auto& m : static_cast<const parser::ClassDecl*>(s)->Methods) {
        if (contains(m->Body.get(), hit)) return true;
      }
      return false;
    case NodeKind::ExportStatement:
      return stmtContains(static_cast<const parser::ExportStatement*>(s)->Inner.get(), hit);
    case NodeKind::ExpressionStatement:
      return exprContains(static_cast<const parser::ExpressionStatement*>(s)->Expression.get(),
                          hit);
    case NodeKind::VarDecl:
      return exprContains(static_cast<const parser::VarDecl*>(s)->Value.get(), hit);
    case NodeKind::ConstDecl:
      return exprContains(static_cast<const parser::ConstDecl*>(s)->Value.get(), hit);
    case NodeKind::Block:
      return contains(static_cast<const parser::Block*>(s), hit);
    case NodeKind::IfStatement: {
      const auto* i = static_cast<const parser::IfStatement*>(s);
      return exprContains(i->Condition.get(), hit) || contains(i->Then.get(), hit) ||
             stmtContains(i->Else.get(), hit);
    }
    case NodeKind::WhileStatement: {
      const auto* w = static_cast<const parser::WhileStatement*>(s);
      return exprContains(w->Condition.get(), hit) || contains(w->Body.get(), hit);
    }
    case NodeKind::ForStatement: {
      const auto* f = static_cast<const parser::ForStatement*>(s);
      return exprContains(f->Start.get(), hit) || exprContains(f->End.get(), hit) ||
             exprContains(f->Step.get(), hit) || contains(f->Body.get(), hit);
    }
    case NodeKind::ForEachStatement: {
      const auto* f = static_cast<const parser::ForEachStatement*>(s);
      return exprContains(f->Collection.get(), hit) || contains(f->Body.get(), hit);
    }
    case NodeKind::SwitchStatement: {
      const auto* sw = static_cast<const parser::SwitchStatement*>(s);
      if (exprContains(sw->Subject.get(), hit) || contains(sw->Default.get(), hit)) return true;
      for (const auto& c : sw->Cases) {
        if (anyContains(c.Values, hit) || contains(c.Body.get(), hit)) return true;
      }
      return false;
    }
    case NodeKind::ReturnStatement:
      return exprContains(static_cast<const parser::ReturnStatement*>(s)->Value.get(), hit);
    case NodeKind::ThrowStatement:
      return exprContains(static_cast<const parser::ThrowStatement*>(s)->Value.get(), hit);
    case NodeKind::TryStatement: {
      const auto* t = static_cast<const parser::TryStatement*>(s);
      return contains(t->Body.get(), hit) || contains(t->CatchBlock.get(), hit);
    }
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::ImportStatement:
      return false;
    default:
      // A kind this walk does not know: assume the worst.
      return true;
  }
}

static bool contains(const parser::Block* b, Hit hit) {
  if (b == nullptr) return false;
  for (const auto& s : b->Statements) {
    if (stmtContains(s.get(), hit)) return true;
  }
  return false;
}

// Nodes that let a value outlive the call while referring to its scope.
static bool capturingKind(NodeKind k) {
  return k == NodeKind::FunctionLiteral || k == NodeKind::FunctionDecl || k == NodeKind::ClassDecl;
}

static bool superKind(NodeKind k) { return k == NodeKind::SuperCallExpression; }

const TreeWalker::BodyInfo& TreeWalker::bodyInfo(const parser::Block& body) {
  BodyCacheEntry& hot = bodyCache[(reinterpret_cast<uintptr_t>(&body) >> 4) % BodyCacheSize];
  if (hot.body == &body) return *hot.info;
  auto it = bodies.find(&body);
  if (it == bodies.end()) {
    it = bodies
             .emplace(&body, BodyInfo{gibtWertZurück(body), contains(&body, capturingKind),
                                      contains(&body, superKind)})
             .first;
  }
  // Elements of an unordered_map keep their address, so the entry may point
  // into it.
  hot = BodyCacheEntry{&body, &it->second};
  return it->second;
}

bool TreeWalker::bodyCaptures(const parser::Block& body) { return bodyInfo(body).captures; }

bool TreeWalker::bodyUsesSuper(const parser::Block& body) { return bodyInfo(body).usesSuper; }

}  // namespace brumo::runtime::treewalk
