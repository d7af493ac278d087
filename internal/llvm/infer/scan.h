// scan.h — a walk over every node of a syntax subtree in source order, for
// the analyses that look at all names of a body (closures and captures).
#pragma once

#include "internal/parser/ast.h"

namespace brumo::llvm::infer {

// Calls visit(node) for n and every node below it, parents first, in source
// order; where visit returns false the node's children are skipped. Packed
// constant lists hold only literals and are not entered.
template <class F>
void scanTree(const parser::Node* n, F& visit) {
  using parser::As;
  using parser::NodeKind;
  // The null test lets callers below pass optional children such as Else, Step or Default
  // unchecked. visit runs before the children, so state it sets on a node is in place when they
  // are reached; there is no call after them.
  if (n == nullptr || !visit(n)) return;
  // Recurses with the same visitor object, so whatever visit collects builds up across the whole
  // walk.
  auto each = [&](const std::vector<parser::ExpressionPtr>& list) {
    for (const parser::ExpressionPtr& e : list) scanTree(e.get(), visit);
  };
  switch (n->Kind) {
    case NodeKind::VarDecl:
      // The declared name is not a node of its own: visit sees the VarDecl first and has to take
      // the name from there, before the names used in the initial value.
      scanTree(As<parser::VarDecl>(*n)->Value.get(), visit);
      return;
    case NodeKind::ConstDecl:
      scanTree(As<parser::ConstDecl>(*n)->Value.get(), visit);
      return;
    case NodeKind::ExpressionStatement:
      scanTree(As<parser::ExpressionStatement>(*n)->Expression.get(), visit);
      return;
    case NodeKind::Block:
      for (const parser::StatementPtr& s : As<parser::Block>(*n)->Statements)
        scanTree(s.get(), visit);
      return;
    case NodeKind::IfStatement: {
      auto* i = As<parser::IfStatement>(*n);
      scanTree(i->Condition.get(), visit);
      scanTree(i->Then.get(), visit);
      // An else branch that is itself an IfStatement is simply walked as the next node, so long
      // chains recurse one level per branch.
      scanTree(i->Else.get(), visit);
      return;
    }
    case NodeKind::WhileStatement: {
      auto* w = As<parser::WhileStatement>(*n);
      scanTree(w->Condition.get(), visit);
      scanTree(w->Body.get(), visit);
      return;
    }
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(*n);
      // The bounds and the step come before the body, matching where they stand in the loop head.
      // The walk is static: the body is visited once, however often the loop would run.
      scanTree(f->Start.get(), visit);
      scanTree(f->End.get(), visit);
      scanTree(f->Step.get(), visit);
      scanTree(f->Body.get(), visit);
      return;
    }
    case NodeKind::ForEachStatement: {
      auto* f = As<parser::ForEachStatement>(*n);
      // Only the collection and the body are nodes; visit must read the loop's own names from the
      // ForEachStatement.
      scanTree(f->Collection.get(), visit);
      scanTree(f->Body.get(), visit);
      return;
    }
    case NodeKind::SwitchStatement: {
      auto* sw = As<parser::SwitchStatement>(*n);
      scanTree(sw->Subject.get(), visit);
      // Each case gives its values and then its body, so for two cases the order is values 1, body
      // 1, values 2, body 2, and the default block last.
      for (const parser::SwitchCase& c : sw->Cases) {
        each(c.Values);
        scanTree(c.Body.get(), visit);
      }
      scanTree(sw->Default.get(), visit);
      return;
    }
    case NodeKind::FunctionDecl:
      // Nested functions are entered like any other node. A visitor that must stay within one body
      // has to return false on FunctionDecl and FunctionLiteral.
      scanTree(As<parser::FunctionDecl>(*n)->Body.get(), visit);
      return;
    case NodeKind::ReturnStatement:
      scanTree(As<parser::ReturnStatement>(*n)->Value.get(), visit);
      return;
    case NodeKind::ExportStatement:
      scanTree(As<parser::ExportStatement>(*n)->Inner.get(), visit);
      return;
    case NodeKind::TryStatement: {
      auto* t = As<parser::TryStatement>(*n);
      scanTree(t->Body.get(), visit);
      scanTree(t->CatchBlock.get(), visit);
      return;
    }
    case NodeKind::ThrowStatement:
      scanTree(As<parser::ThrowStatement>(*n)->Value.get(), visit);
      return;
    case NodeKind::ClassDecl:
      // Methods are walked as nodes themselves, so visit gets each method before its body and can
      // tell them apart.
      for (const auto& m : As<parser::ClassDecl>(*n)->Methods) scanTree(m.get(), visit);
      return;
    case NodeKind::InterpolatedString:
      for (const parser::InterpolationPart& p : As<parser::InterpolatedString>(*n)->Parts) {
        // Text parts carry no expression to walk; only the embedded expressions are entered.
        if (!p.IsText) scanTree(p.Expr, visit);
      }
      return;
    case NodeKind::ListLiteral:
      each(As<parser::ListLiteral>(*n)->Elements);
      return;
    case NodeKind::MapLiteral:
      for (const parser::MapPair& p : As<parser::MapLiteral>(*n)->Pairs) {
        // Pair by pair, key before value: two pairs give key 1, value 1, key 2, value 2.
        scanTree(p.Key.get(), visit);
        scanTree(p.Value.get(), visit);
      }
      return;
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*n);
      scanTree(b->Left.get(), visit);
      scanTree(b->Right.get(), visit);
      return;
    }
    case NodeKind::LogicalOp: {
      auto* l = As<parser::LogicalOp>(*n);
      scanTree(l->Left.get(), visit);
      scanTree(l->Right.get(), visit);
      return;
    }
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(*n);
      scanTree(c->Left.get(), visit);
      scanTree(c->Right.get(), visit);
      return;
    }
    case NodeKind::UnaryOp:
      scanTree(As<parser::UnaryOp>(*n)->Operand.get(), visit);
      return;
    case NodeKind::Assignment: {
      auto* a = As<parser::Assignment>(*n);
      // The target is walked as an ordinary expression, so a name being written looks the same as
      // one being read. Telling them apart requires handling the Assignment node in visit.
      scanTree(a->Target.get(), visit);
      scanTree(a->Value.get(), visit);
      return;
    }
    case NodeKind::IndexExpression: {
      auto* ix = As<parser::IndexExpression>(*n);
      scanTree(ix->Target.get(), visit);
      scanTree(ix->Index.get(), visit);
      return;
    }
    case NodeKind::MemberExpression:
      // Only the object is a node; the member's name stays with the MemberExpression and is not
      // visited as a name of its own.
      scanTree(As<parser::MemberExpression>(*n)->Target.get(), visit);
      return;
    case NodeKind::CallExpression: {
      auto* c = As<parser::CallExpression>(*n);
      // The called expression comes before its arguments, so for f(x) visit sees the call, then f,
      // then x.
      scanTree(c->Target.get(), visit);
      each(c->Args);
      return;
    }
    case NodeKind::MembershipExpression: {
      auto* m = As<parser::MembershipExpression>(*n);
      scanTree(m->Value.get(), visit);
      scanTree(m->Collection.get(), visit);
      return;
    }
    case NodeKind::FunctionLiteral:
      scanTree(As<parser::FunctionLiteral>(*n)->Body.get(), visit);
      return;
    case NodeKind::NewExpression:
      // Just the arguments are entered; the class being created has to be read from the
      // NewExpression itself.
      each(As<parser::NewExpression>(*n)->Args);
      return;
    case NodeKind::SuperCallExpression:
      each(As<parser::SuperCallExpression>(*n)->Args);
      return;
    case NodeKind::RangeExpression: {
      auto* r = As<parser::RangeExpression>(*n);
      scanTree(r->Start.get(), visit);
      scanTree(r->End.get(), visit);
      return;
    }
    case NodeKind::SliceExpression: {
      auto* s = As<parser::SliceExpression>(*n);
      scanTree(s->Target.get(), visit);
      // The range is visited as a node of its own, which then leads to its start and end; either
      // may be null.
      scanTree(s->Range.get(), visit);
      return;
    }
    case NodeKind::SpreadExpression:
      scanTree(As<parser::SpreadExpression>(*n)->Value.get(), visit);
      return;
    default:
      // Kinds without a case are still passed to visit but treated as leaves. A new kind with
      // children needs its own case, or names inside it go unseen without any error.
      return;
  }
}

}  // namespace brumo::llvm::infer
