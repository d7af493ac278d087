// walk.h — the one traversal of the syntax tree: which nodes lie below each
// node kind, in source order, with hooks for the analyses built on it (lint,
// scopes, captures, the native inference) and for the import expansion,
// which rewrites the tree as it goes; and the statements that nest others.
// A new node kind is taught here once instead of in every analysis.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "internal/parser/ast.h"
#include "internal/platform/memory.h"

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
  // Only in a rewriting walk (Rewrite): before an expression child is
  // walked, with the pointer that owns it (never an empty one). The hook may put another
  // expression there; Children walks what the pointer then holds, Skip
  // leaves it out, Stop ends the walk.
  Visit Replace(ExpressionPtr& slot) {
    (void)slot;
    return Visit::Children;
  }
};

namespace walk_detail {

// T, const where N is: a walk over const nodes hands out const children.
template <class N, class T>
using Like = std::conditional_t<std::is_const_v<N>, const T, T>;

template <class N, class V>
bool node(N* n, V& v);

// One child, through the pointer P that owns it. A rewriting walk first
// lets the visitor replace an expression there.
template <class N, class V, class P>
bool slot(P& p, V& v) {
  if constexpr (!std::is_const_v<N> &&
                std::is_same_v<typename std::remove_cv_t<P>::element_type, Expression>) {
    if (p == nullptr) return true;
    switch (v.Replace(p)) {
      case Visit::Stop:
        return false;
      case Visit::Skip:
        return true;
      case Visit::Children:
        break;
    }
  }
  return node<N>(p.get(), v);
}

// The node n as its kind's type T, as const as N.
template <class T, class N>
Like<N, T>* as(N& n) {
  return static_cast<Like<N, T>*>(&n);
}

template <class N, class V>
bool each(Like<N, std::vector<ExpressionPtr>>& list, V& v) {
  for (auto& e : list) {
    if (!slot<N>(e, v)) return false;
  }
  return true;
}

template <class N, class V>
bool body(N& owner, Like<N, std::unique_ptr<Block>>& b, V& v) {
  if (b == nullptr) return true;
  v.EnterBody(owner);
  if (!slot<N>(b, v)) return false;
  v.LeaveBody(owner);
  return true;
}

template <class N, class V>
bool function(N& owner, Like<N, std::vector<FunctionParam>>& params,
              Like<N, std::unique_ptr<Block>>& b, V& v) {
  for (auto& p : params) {
    if (!slot<N>(p.Pattern, v)) return false;
    if constexpr (V::WalkDefaults) {
      if (!slot<N>(p.Default, v)) return false;
    }
  }
  return body(owner, b, v);
}

// The two operands of a binary, logical or ?? operator, left first.
template <class T, class N, class V>
bool operands(N& n, V& v) {
  auto* o = as<T>(n);
  return slot<N>(o->Left, v) && slot<N>(o->Right, v);
}

// The children of n; false when the walk stopped among them.
template <class N, class V>
bool children(N& n, V& v) {
  switch (n.Kind) {
    case NodeKind::VarDecl: {
      auto* d = as<VarDecl>(n);
      return slot<N>(d->Pattern, v) && slot<N>(d->Value, v);
    }
    case NodeKind::ConstDecl: {
      auto* d = as<ConstDecl>(n);
      return slot<N>(d->Pattern, v) && slot<N>(d->Value, v);
    }
    case NodeKind::ExpressionStatement:
      return slot<N>(as<ExpressionStatement>(n)->Expression, v);
    case NodeKind::Block:
      for (auto& s : as<Block>(n)->Statements) {
        if (!slot<N>(s, v)) return false;
      }
      return true;
    case NodeKind::IfStatement: {
      auto* i = as<IfStatement>(n);
      return slot<N>(i->Condition, v) && slot<N>(i->Then, v) && slot<N>(i->Else, v);
    }
    case NodeKind::WhileStatement: {
      auto* w = as<WhileStatement>(n);
      return slot<N>(w->Condition, v) && slot<N>(w->Body, v);
    }
    case NodeKind::ForStatement: {
      auto* f = as<ForStatement>(n);
      return slot<N>(f->Start, v) && slot<N>(f->End, v) && slot<N>(f->Step, v) &&
             slot<N>(f->Body, v);
    }
    case NodeKind::ForEachStatement: {
      auto* f = as<ForEachStatement>(n);
      return slot<N>(f->Collection, v) && slot<N>(f->Body, v);
    }
    case NodeKind::SwitchStatement: {
      auto* sw = as<SwitchStatement>(n);
      if (!slot<N>(sw->Subject, v)) return false;
      for (auto& c : sw->Cases) {
        if (!each<N>(c.Values, v) || !slot<N>(c.Body, v)) return false;
      }
      return slot<N>(sw->Default, v);
    }
    case NodeKind::FunctionDecl: {
      auto* f = as<FunctionDecl>(n);
      return function(n, f->Params, f->Body, v);
    }
    case NodeKind::ReturnStatement:
      return slot<N>(as<ReturnStatement>(n)->Value, v);
    case NodeKind::ExportStatement:
      return slot<N>(as<ExportStatement>(n)->Inner, v);
    case NodeKind::TryStatement: {
      auto* t = as<TryStatement>(n);
      return slot<N>(t->Body, v) && body(n, t->CatchBlock, v);
    }
    case NodeKind::ThrowStatement:
      return slot<N>(as<ThrowStatement>(n)->Value, v);
    case NodeKind::ClassDecl:
      for (auto& m : as<ClassDecl>(n)->Methods) {
        if (!slot<N>(m, v)) return false;
      }
      return true;
    case NodeKind::InterpolatedString:
      // A rewriting walk goes through each expression once, where it can
      // be replaced; a reading walk meets a repeated name at each place.
      if constexpr (!std::is_const_v<N>) {
        return each<N>(as<InterpolatedString>(n)->Parts.Expressions(), v);
      } else {
        for (const InterpolationPart& p : as<InterpolatedString>(n)->Parts) {
          if (!p.IsText && !node<N>(p.Expr, v)) return false;
        }
        return true;
      }
    case NodeKind::ListLiteral:
      return each<N>(as<ListLiteral>(n)->Elements, v);
    case NodeKind::MapLiteral:
      for (auto& p : as<MapLiteral>(n)->Pairs) {
        if (!slot<N>(p.Key, v) || !slot<N>(p.Value, v)) return false;
      }
      return true;
    case NodeKind::BinaryOp:
      return operands<BinaryOp>(n, v);
    case NodeKind::LogicalOp:
      return operands<LogicalOp>(n, v);
    case NodeKind::CoalesceOp:
      return operands<CoalesceOp>(n, v);
    case NodeKind::UnaryOp:
      return slot<N>(as<UnaryOp>(n)->Operand, v);
    case NodeKind::Assignment: {
      auto* a = as<Assignment>(n);
      return slot<N>(a->Target, v) && slot<N>(a->Value, v);
    }
    case NodeKind::IndexExpression: {
      auto* ix = as<IndexExpression>(n);
      return slot<N>(ix->Target, v) && slot<N>(ix->Index, v);
    }
    case NodeKind::MemberExpression:
      return slot<N>(as<MemberExpression>(n)->Target, v);
    case NodeKind::CallExpression: {
      auto* c = as<CallExpression>(n);
      return slot<N>(c->Target, v) && each<N>(c->Args, v);
    }
    case NodeKind::MembershipExpression: {
      auto* m = as<MembershipExpression>(n);
      return slot<N>(m->Value, v) && slot<N>(m->Collection, v);
    }
    case NodeKind::FunctionLiteral: {
      auto* f = as<FunctionLiteral>(n);
      return function(n, f->Params, f->Body, v);
    }
    case NodeKind::NewExpression:
      return each<N>(as<NewExpression>(n)->Args, v);
    case NodeKind::SuperCallExpression:
      return each<N>(as<SuperCallExpression>(n)->Args, v);
    case NodeKind::RangeExpression: {
      auto* r = as<RangeExpression>(n);
      return slot<N>(r->Start, v) && slot<N>(r->End, v);
    }
    case NodeKind::SliceExpression: {
      auto* s = as<SliceExpression>(n);
      return slot<N>(s->Target, v) && slot<N>(s->Range, v);
    }
    case NodeKind::SpreadExpression:
      return slot<N>(as<SpreadExpression>(n)->Value, v);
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

template <class N, class V>
bool node(N* n, V& v) {
  if (n == nullptr) return true;
  // A long chain of operators nests as deep as it is long.
  platform::EnsureStack();
  switch (v.Pre(*n)) {
    case Visit::Stop:
      return false;
    case Visit::Skip:
      return true;
    case Visit::Children:
      break;
  }
  if (!children(*n, v)) return false;
  v.Post(*n);
  return true;
}

}  // namespace walk_detail

// Walks n and every node below it, parents first, in source order, calling
// v's hooks (see Visitor). A null n is no node. Gives false when a hook
// stopped the walk.
template <class V>
bool Walk(const Node* n, V& v) {
  return walk_detail::node(n, v);
}

// Walks each statement of a list in turn, as Walk does.
template <class V>
bool Walk(const std::vector<StatementPtr>& statements, V& v) {
  for (const StatementPtr& s : statements) {
    if (!Walk(s.get(), v)) return false;
  }
  return true;
}

// The rewriting walk: as Walk, but the hooks get the nodes to change, and
// before each expression child Replace gets the pointer that owns it (see
// Visitor). An interpolated text's expressions come once each. Give it only
// a tree that no reading walk has cached anything about.
template <class V>
bool Rewrite(Node* n, V& v) {
  return walk_detail::node(n, v);
}

// Rewrites the expression that `e` owns, Replace first, as Rewrite does.
template <class V>
bool Rewrite(ExpressionPtr& e, V& v) {
  return walk_detail::slot<Node>(e, v);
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
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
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
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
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
      break;
  }
  return false;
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

// A function, closure or class: the names declared below it belong to a
// scope of its own, not to the one it stands in.
constexpr bool IsOwnScope(NodeKind k) {
  return k == NodeKind::FunctionDecl || k == NodeKind::FunctionLiteral || k == NodeKind::ClassDecl;
}

// The names node n itself declares in the scope it stands in, each passed
// to declare(const std::string&): a variable or constant, a counting loop's
// variable, an each-loop's key and value, a catch block's error, a
// function's name. A name may be empty (a destructuring declaration, a loop
// without key, a versuche without fange).
template <class F>
void ForEachDeclaredName(const Node& n, F&& declare) {
  switch (n.Kind) {
    case NodeKind::VarDecl:
      declare(As<VarDecl>(n)->Name);
      return;
    case NodeKind::ConstDecl:
      declare(As<ConstDecl>(n)->Name);
      return;
    case NodeKind::ForStatement:
      declare(As<ForStatement>(n)->Var);
      return;
    case NodeKind::ForEachStatement:
      declare(As<ForEachStatement>(n)->Key);
      declare(As<ForEachStatement>(n)->Value);
      return;
    case NodeKind::TryStatement:
      declare(As<TryStatement>(n)->CatchVarName);
      return;
    case NodeKind::FunctionDecl:
      declare(As<FunctionDecl>(n)->Name);
      return;
    default:  // called on every node: all other kinds declare no such name
      return;
  }
}

}  // namespace brumo::parser
