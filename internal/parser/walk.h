// walk.h — the one traversal of the syntax tree: which nodes lie below each
// node kind, in source order, with hooks for the analyses built on it (lint,
// scopes, captures, the native inference). A new node kind is taught here
// once instead of in every analysis.
#pragma once

#include <cstdint>
#include <vector>

#include "internal/parser/ast.h"

namespace brumo::parser {

// What a walk does after a visitor's Pre has seen a node.
enum class Visit : uint8_t {
  Children,  // go on into the node's children
  Skip,      // leave the node's children out; go on with what follows
  Stop,      // end the whole walk
};

// The hooks of a walk. A visitor derives from Visitor and hides the hooks it
// needs; the walker calls them on the visitor's own type, so none is virtual
// and each inlines.
//
// The children of a node, in source order: the nodes of its fields as the
// parser fills them (switch cases: their values, then their body; map
// pairs: key, then value; an interpolated text: each expression part, a
// part that repeats a name as often as it stands there). A function's
// parameters come before its body: each parameter's pattern node, then its
// default when the visitor asks for defaults. A class's children are its
// methods, as FunctionDecl nodes. A packed constant list holds only
// literals and is a leaf.
struct Visitor {
  // Whether parameter defaults are walked. They run in the scope around the
  // function, so they come before EnterBody.
  static constexpr bool WalkDefaults = false;

  // Before the node's children.
  Visit Pre(const Node&) { return Visit::Children; }
  // After the children of a node whose Pre gave Children, unless the walk
  // stopped below it.
  void Post(const Node&) {}
  // Around a body that runs in a scope of its own: `owner` is the
  // FunctionDecl or FunctionLiteral whose body it is (after its parameters),
  // or the TryStatement whose catch block it is. Not called for a missing
  // body, nor on the way out of a stopped walk.
  void EnterBody(const Node& owner) { (void)owner; }
  void LeaveBody(const Node& owner) { (void)owner; }
};

template <class V>
bool Walk(const Node* n, V& v);

namespace walk_detail {

template <class V>
bool each(const std::vector<ExpressionPtr>& list, V& v) {
  for (const ExpressionPtr& e : list) {
    if (!Walk(e.get(), v)) return false;
  }
  return true;
}

template <class V>
bool body(const Node& owner, const Block* b, V& v) {
  if (b == nullptr) return true;
  v.EnterBody(owner);
  if (!Walk(b, v)) return false;
  v.LeaveBody(owner);
  return true;
}

template <class V>
bool function(const Node& owner, const std::vector<FunctionParam>& params, const Block* b, V& v) {
  for (const FunctionParam& p : params) {
    if (!Walk(p.Pattern.get(), v)) return false;
    if constexpr (V::WalkDefaults) {
      if (!Walk(p.Default.get(), v)) return false;
    }
  }
  return body(owner, b, v);
}

// The children of n; false when the walk stopped among them.
template <class V>
bool children(const Node& n, V& v) {
  switch (n.Kind) {
    case NodeKind::VarDecl: {
      auto* d = static_cast<const VarDecl*>(&n);
      return Walk(d->Pattern.get(), v) && Walk(d->Value.get(), v);
    }
    case NodeKind::ConstDecl: {
      auto* d = static_cast<const ConstDecl*>(&n);
      return Walk(d->Pattern.get(), v) && Walk(d->Value.get(), v);
    }
    case NodeKind::ExpressionStatement:
      return Walk(static_cast<const ExpressionStatement*>(&n)->Expression.get(), v);
    case NodeKind::Block:
      for (const StatementPtr& s : static_cast<const Block*>(&n)->Statements) {
        if (!Walk(s.get(), v)) return false;
      }
      return true;
    case NodeKind::IfStatement: {
      auto* i = static_cast<const IfStatement*>(&n);
      return Walk(i->Condition.get(), v) && Walk(i->Then.get(), v) && Walk(i->Else.get(), v);
    }
    case NodeKind::WhileStatement: {
      auto* w = static_cast<const WhileStatement*>(&n);
      return Walk(w->Condition.get(), v) && Walk(w->Body.get(), v);
    }
    case NodeKind::ForStatement: {
      auto* f = static_cast<const ForStatement*>(&n);
      return Walk(f->Start.get(), v) && Walk(f->End.get(), v) && Walk(f->Step.get(), v) &&
             Walk(f->Body.get(), v);
    }
    case NodeKind::ForEachStatement: {
      auto* f = static_cast<const ForEachStatement*>(&n);
      return Walk(f->Collection.get(), v) && Walk(f->Body.get(), v);
    }
    case NodeKind::SwitchStatement: {
      auto* sw = static_cast<const SwitchStatement*>(&n);
      if (!Walk(sw->Subject.get(), v)) return false;
      for (const SwitchCase& c : sw->Cases) {
        if (!each(c.Values, v) || !Walk(c.Body.get(), v)) return false;
      }
      return Walk(sw->Default.get(), v);
    }
    case NodeKind::FunctionDecl: {
      auto* f = static_cast<const FunctionDecl*>(&n);
      return function(n, f->Params, f->Body.get(), v);
    }
    case NodeKind::ReturnStatement:
      return Walk(static_cast<const ReturnStatement*>(&n)->Value.get(), v);
    case NodeKind::ExportStatement:
      return Walk(static_cast<const ExportStatement*>(&n)->Inner.get(), v);
    case NodeKind::TryStatement: {
      auto* t = static_cast<const TryStatement*>(&n);
      return Walk(t->Body.get(), v) && body(n, t->CatchBlock.get(), v);
    }
    case NodeKind::ThrowStatement:
      return Walk(static_cast<const ThrowStatement*>(&n)->Value.get(), v);
    case NodeKind::ClassDecl:
      for (const auto& m : static_cast<const ClassDecl*>(&n)->Methods) {
        if (!Walk(m.get(), v)) return false;
      }
      return true;
    case NodeKind::InterpolatedString:
      for (const InterpolationPart& p : static_cast<const InterpolatedString*>(&n)->Parts) {
        if (!p.IsText && !Walk(p.Expr, v)) return false;
      }
      return true;
    case NodeKind::ListLiteral:
      return each(static_cast<const ListLiteral*>(&n)->Elements, v);
    case NodeKind::MapLiteral:
      for (const MapPair& p : static_cast<const MapLiteral*>(&n)->Pairs) {
        if (!Walk(p.Key.get(), v) || !Walk(p.Value.get(), v)) return false;
      }
      return true;
    case NodeKind::BinaryOp: {
      auto* b = static_cast<const BinaryOp*>(&n);
      return Walk(b->Left.get(), v) && Walk(b->Right.get(), v);
    }
    case NodeKind::LogicalOp: {
      auto* l = static_cast<const LogicalOp*>(&n);
      return Walk(l->Left.get(), v) && Walk(l->Right.get(), v);
    }
    case NodeKind::CoalesceOp: {
      auto* c = static_cast<const CoalesceOp*>(&n);
      return Walk(c->Left.get(), v) && Walk(c->Right.get(), v);
    }
    case NodeKind::UnaryOp:
      return Walk(static_cast<const UnaryOp*>(&n)->Operand.get(), v);
    case NodeKind::Assignment: {
      auto* a = static_cast<const Assignment*>(&n);
      return Walk(a->Target.get(), v) && Walk(a->Value.get(), v);
    }
    case NodeKind::IndexExpression: {
      auto* ix = static_cast<const IndexExpression*>(&n);
      return Walk(ix->Target.get(), v) && Walk(ix->Index.get(), v);
    }
    case NodeKind::MemberExpression:
      return Walk(static_cast<const MemberExpression*>(&n)->Target.get(), v);
    case NodeKind::CallExpression: {
      auto* c = static_cast<const CallExpression*>(&n);
      return Walk(c->Target.get(), v) && each(c->Args, v);
    }
    case NodeKind::MembershipExpression: {
      auto* m = static_cast<const MembershipExpression*>(&n);
      return Walk(m->Value.get(), v) && Walk(m->Collection.get(), v);
    }
    case NodeKind::FunctionLiteral: {
      auto* f = static_cast<const FunctionLiteral*>(&n);
      return function(n, f->Params, f->Body.get(), v);
    }
    case NodeKind::NewExpression:
      return each(static_cast<const NewExpression*>(&n)->Args, v);
    case NodeKind::SuperCallExpression:
      return each(static_cast<const SuperCallExpression*>(&n)->Args, v);
    case NodeKind::RangeExpression: {
      auto* r = static_cast<const RangeExpression*>(&n);
      return Walk(r->Start.get(), v) && Walk(r->End.get(), v);
    }
    case NodeKind::SliceExpression: {
      auto* s = static_cast<const SliceExpression*>(&n);
      return Walk(s->Target.get(), v) && Walk(s->Range.get(), v);
    }
    case NodeKind::SpreadExpression:
      return Walk(static_cast<const SpreadExpression*>(&n)->Value.get(), v);
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::ImportStatement:
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::Identifier:
    case NodeKind::ConstListLiteral:
    case NodeKind::ThisExpression:
    case NodeKind::ListPattern:
    case NodeKind::MapPattern:
      return true;
  }
  return true;
}

}  // namespace walk_detail

// Walks n and every node below it, parents first, in source order, calling
// v's hooks (see Visitor). A null n is no node. Gives false when a hook
// stopped the walk.
template <class V>
bool Walk(const Node* n, V& v) {
  if (n == nullptr) return true;
  switch (v.Pre(*n)) {
    case Visit::Stop:
      return false;
    case Visit::Skip:
      return true;
    case Visit::Children:
      break;
  }
  if (!walk_detail::children(*n, v)) return false;
  v.Post(*n);
  return true;
}

// Walks each statement of a list in turn, as Walk does.
template <class V>
bool Walk(const std::vector<StatementPtr>& statements, V& v) {
  for (const StatementPtr& s : statements) {
    if (!Walk(s.get(), v)) return false;
  }
  return true;
}

// Whether a statement of kind k holds statements that run as part of it,
// in the function around it: a block, wenn, solange, für, wiederhole, prüfe
// and versuche. The bodies of function and class declarations run at
// another time, and teile wraps one declaration: neither counts.
constexpr bool IsNestingStatement(NodeKind k) {
  switch (k) {
    case NodeKind::Block:
    case NodeKind::IfStatement:
    case NodeKind::WhileStatement:
    case NodeKind::ForStatement:
    case NodeKind::ForEachStatement:
    case NodeKind::SwitchStatement:
    case NodeKind::TryStatement:
      return true;
    case NodeKind::VarDecl:
    case NodeKind::ConstDecl:
    case NodeKind::ExpressionStatement:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::FunctionDecl:
    case NodeKind::ReturnStatement:
    case NodeKind::ImportStatement:
    case NodeKind::ExportStatement:
    case NodeKind::ThrowStatement:
    case NodeKind::ClassDecl:
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::InterpolatedString:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::Identifier:
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::BinaryOp:
    case NodeKind::LogicalOp:
    case NodeKind::CoalesceOp:
    case NodeKind::UnaryOp:
    case NodeKind::Assignment:
    case NodeKind::IndexExpression:
    case NodeKind::MemberExpression:
    case NodeKind::CallExpression:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::NewExpression:
    case NodeKind::ThisExpression:
    case NodeKind::SuperCallExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
    case NodeKind::ListPattern:
    case NodeKind::MapPattern:
      return false;
  }
  return false;
}

// Calls f(const Statement&) on each statement that s holds directly, in
// source order: a block's statements; the then-block of wenn, then its
// else (a block, or the wenn of sonstwenn); a loop's body; the case bodies
// of prüfe, then its standard block; the block of versuche, then its fange
// block. Missing parts are left out; a statement that is not nesting (see
// IsNestingStatement) holds none. Stops at the first call that gives true,
// and gives true then.
template <class F>
bool ForEachNestedStatement(const Statement& s, F&& f) {
  auto one = [&](const Statement* x) { return x != nullptr && f(*x); };
  switch (s.Kind) {
    case NodeKind::Block:
      for (const StatementPtr& x : static_cast<const Block&>(s).Statements) {
        if (one(x.get())) return true;
      }
      return false;
    case NodeKind::IfStatement: {
      auto& i = static_cast<const IfStatement&>(s);
      return one(i.Then.get()) || one(i.Else.get());
    }
    case NodeKind::WhileStatement:
      return one(static_cast<const WhileStatement&>(s).Body.get());
    case NodeKind::ForStatement:
      return one(static_cast<const ForStatement&>(s).Body.get());
    case NodeKind::ForEachStatement:
      return one(static_cast<const ForEachStatement&>(s).Body.get());
    case NodeKind::SwitchStatement: {
      auto& sw = static_cast<const SwitchStatement&>(s);
      for (const SwitchCase& c : sw.Cases) {
        if (one(c.Body.get())) return true;
      }
      return one(sw.Default.get());
    }
    case NodeKind::TryStatement: {
      auto& t = static_cast<const TryStatement&>(s);
      return one(t.Body.get()) || one(t.CatchBlock.get());
    }
    default:
      return false;
  }
}

// The plain walk: calls visit(const Node*) for n and every node below it, as
// Walk does; where visit gives false, the node's children are left out.
template <class F>
void ForEachNode(const Node* n, F&& visit) {
  struct Adapter : Visitor {
    F& f;
    explicit Adapter(F& f) : f(f) {}
    Visit Pre(const Node& node) { return f(&node) ? Visit::Children : Visit::Skip; }
  };
  Adapter a(visit);
  Walk(n, a);
}

}  // namespace brumo::parser
