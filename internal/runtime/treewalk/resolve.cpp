// The scope pass over a top-level statement before it runs: every name node
// learns how many scopes around it can never hold its name, so that its
// cached place is found without asking those scopes each time.
//
// A scope here is what makes one at run time: a call (parameters and
// whatever its body declares, however deep in blocks and loops) and a
// `fange` block (its variable and what the block declares). The top-level
// scope of a program or module is never counted: it receives names from
// outside (built-ins, imports of other modules).
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "internal/parser/ast.h"
#include "internal/runtime/treewalk/treewalk.h"

namespace brumo::runtime::treewalk {

using parser::NodeKind;

namespace {

// Up to this many names a scope is searched linearly; beyond, through a set
// (a generated body can declare tens of thousands of names, and every name
// node below it asks).
constexpr size_t LinearNames = 16;

struct Scope {
  std::vector<std::string_view> names;
  std::unordered_set<std::string_view> index;  // the names, once there are many
  // A statement this pass does not know declared into it: it may hold anything.
  bool opaque = false;

  // Called once all names are in.
  void seal() {
    if (names.size() > LinearNames) index.insert(names.begin(), names.end());
  }
  bool mayHold(std::string_view name) const {
    if (opaque) return true;
    if (!index.empty()) return index.count(name) > 0;
    for (std::string_view n : names) {
      if (n == name) return true;
    }
    return false;
  }
};

void patternNames(const parser::Pattern* p, Scope& s) {
  if (p == nullptr) return;
  if (const auto* lp = parser::As<parser::ListPattern>(*p)) {
    for (const std::string& n : lp->Names) s.names.push_back(n);
    if (!lp->Rest.empty()) s.names.push_back(lp->Rest);
  } else if (const auto* mp = parser::As<parser::MapPattern>(*p)) {
    for (const std::string& k : mp->Keys) s.names.push_back(k);
  } else {
    s.opaque = true;
  }
}

void blockDecls(const parser::Block* b, Scope& s);

// The names a statement declares into the scope it runs in. Nested
// functions and `fange` blocks declare into scopes of their own.
void stmtDecls(const parser::Statement* st, Scope& s) {
  if (st == nullptr) return;
  switch (st->Kind) {
    case NodeKind::VarDecl: {
      const auto* d = static_cast<const parser::VarDecl*>(st);
      if (d->Pattern)
        patternNames(d->Pattern.get(), s);
      else
        s.names.push_back(d->Name);
      return;
    }
    case NodeKind::ConstDecl: {
      const auto* d = static_cast<const parser::ConstDecl*>(st);
      if (d->Pattern)
        patternNames(d->Pattern.get(), s);
      else
        s.names.push_back(d->Name);
      return;
    }
    case NodeKind::FunctionDecl:
      s.names.push_back(static_cast<const parser::FunctionDecl*>(st)->Name);
      return;
    case NodeKind::ClassDecl:
      s.names.push_back(static_cast<const parser::ClassDecl*>(st)->Name);
      return;
    case NodeKind::ImportStatement:
      s.names.push_back(static_cast<const parser::ImportStatement*>(st)->Module);
      return;
    case NodeKind::ExportStatement:
      stmtDecls(static_cast<const parser::ExportStatement*>(st)->Inner.get(), s);
      return;
    case NodeKind::Block:
      blockDecls(static_cast<const parser::Block*>(st), s);
      return;
    case NodeKind::IfStatement: {
      const auto* i = static_cast<const parser::IfStatement*>(st);
      blockDecls(i->Then.get(), s);
      stmtDecls(i->Else.get(), s);
      return;
    }
    case NodeKind::WhileStatement:
      blockDecls(static_cast<const parser::WhileStatement*>(st)->Body.get(), s);
      return;
    case NodeKind::ForStatement: {
      const auto* f = static_cast<const parser::ForStatement*>(st);
      s.names.push_back(f->Var);
      blockDecls(f->Body.get(), s);
      return;
    }
    case NodeKind::ForEachStatement: {
      const auto* f = static_cast<const parser::ForEachStatement*>(st);
      if (!f->Key.empty()) s.names.push_back(f->Key);
      if (!f->Value.empty()) s.names.push_back(f->Value);
      blockDecls(f->Body.get(), s);
      return;
    }
    case NodeKind::SwitchStatement: {
      const auto* sw = static_cast<const parser::SwitchStatement*>(st);
      for (const parser::SwitchCase& c : sw->Cases) blockDecls(c.Body.get(), s);
      blockDecls(sw->Default.get(), s);
      return;
    }
    case NodeKind::TryStatement:
      // The catch block runs in a scope of its own.
      blockDecls(static_cast<const parser::TryStatement*>(st)->Body.get(), s);
      return;
    case NodeKind::ExpressionStatement:
    case NodeKind::ReturnStatement:
    case NodeKind::ThrowStatement:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
      return;
    default:
      s.opaque = true;
      return;
  }
}

void blockDecls(const parser::Block* b, Scope& s) {
  if (b == nullptr) return;
  for (const parser::StatementPtr& st : b->Statements) stmtDecls(st.get(), s);
}

class Resolver {
 public:
  void stmt(const parser::Statement* st);

 private:
  std::vector<Scope> scopes;  // innermost last; the top-level scope is not here

  void block(const parser::Block* b) {
    if (b == nullptr) return;
    for (const parser::StatementPtr& st : b->Statements) stmt(st.get());
  }
  void exprs(const std::vector<parser::ExpressionPtr>& list) {
    for (const parser::ExpressionPtr& e : list) expr(e.get());
  }
  void expr(const parser::Expression* e);
  void name(const parser::Identifier& id);
  void function(const std::vector<parser::FunctionParam>& params, const parser::Block* body);
};

void Resolver::name(const parser::Identifier& id) {
  uint64_t free = 0;
  for (auto it = scopes.rbegin(); it != scopes.rend() && !it->mayHold(id.Name); ++it) ++free;
  id.Cache.Words[0] = free + 1;
}

void Resolver::function(const std::vector<parser::FunctionParam>& params,
                        const parser::Block* body) {
  // Defaults run in the scope around the function.
  for (const parser::FunctionParam& p : params) expr(p.Default.get());
  Scope s;
  for (const parser::FunctionParam& p : params) {
    if (p.Pattern)
      patternNames(p.Pattern.get(), s);
    else
      s.names.push_back(p.Name);
  }
  // A method's scope holds its receiver and the class that wrote it.
  s.names.push_back(ThisName);
  s.names.push_back(SuperAnchorName);
  blockDecls(body, s);
  s.seal();
  scopes.push_back(std::move(s));
  block(body);
  scopes.pop_back();
}

void Resolver::stmt(const parser::Statement* st) {
  if (st == nullptr) return;
  switch (st->Kind) {
    case NodeKind::VarDecl:
      expr(static_cast<const parser::VarDecl*>(st)->Value.get());
      return;
    case NodeKind::ConstDecl:
      expr(static_cast<const parser::ConstDecl*>(st)->Value.get());
      return;
    case NodeKind::ExpressionStatement:
      expr(static_cast<const parser::ExpressionStatement*>(st)->Expression.get());
      return;
    case NodeKind::Block:
      block(static_cast<const parser::Block*>(st));
      return;
    case NodeKind::IfStatement: {
      const auto* i = static_cast<const parser::IfStatement*>(st);
      expr(i->Condition.get());
      block(i->Then.get());
      stmt(i->Else.get());
      return;
    }
    case NodeKind::WhileStatement: {
      const auto* w = static_cast<const parser::WhileStatement*>(st);
      expr(w->Condition.get());
      block(w->Body.get());
      return;
    }
    case NodeKind::ForStatement: {
      const auto* f = static_cast<const parser::ForStatement*>(st);
      expr(f->Start.get());
      expr(f->End.get());
      expr(f->Step.get());
      block(f->Body.get());
      return;
    }
    case NodeKind::ForEachStatement: {
      const auto* f = static_cast<const parser::ForEachStatement*>(st);
      expr(f->Collection.get());
      block(f->Body.get());
      return;
    }
    case NodeKind::SwitchStatement: {
      const auto* sw = static_cast<const parser::SwitchStatement*>(st);
      expr(sw->Subject.get());
      for (const parser::SwitchCase& c : sw->Cases) {
        exprs(c.Values);
        block(c.Body.get());
      }
      block(sw->Default.get());
      return;
    }
    case NodeKind::FunctionDecl: {
      const auto* f = static_cast<const parser::FunctionDecl*>(st);
      function(f->Params, f->Body.get());
      return;
    }
    case NodeKind::ClassDecl:
      for (const auto& m : static_cast<const parser::ClassDecl*>(st)->Methods) {
        function(m->Params, m->Body.get());
      }
      return;
    case NodeKind::ReturnStatement:
      expr(static_cast<const parser::ReturnStatement*>(st)->Value.get());
      return;
    case NodeKind::ThrowStatement:
      expr(static_cast<const parser::ThrowStatement*>(st)->Value.get());
      return;
    case NodeKind::ExportStatement:
      stmt(static_cast<const parser::ExportStatement*>(st)->Inner.get());
      return;
    case NodeKind::TryStatement: {
      const auto* t = static_cast<const parser::TryStatement*>(st);
      block(t->Body.get());
      Scope s;
      s.names.push_back(t->CatchVarName);
      blockDecls(t->CatchBlock.get(), s);
      s.seal();
      scopes.push_back(std::move(s));
      block(t->CatchBlock.get());
      scopes.pop_back();
      return;
    }
    default:
      // Nothing below needs the pass (or it is a kind it does not know:
      // its names keep the checked lookup).
      return;
  }
}

void Resolver::expr(const parser::Expression* e) {
  if (e == nullptr) return;
  switch (e->Kind) {
    case NodeKind::Identifier:
      name(static_cast<const parser::Identifier&>(*e));
      return;
    case NodeKind::InterpolatedString:
      for (const auto& p : static_cast<const parser::InterpolatedString*>(e)->Parts) {
        expr(p.Expr);
      }
      return;
    case NodeKind::ListLiteral:
      exprs(static_cast<const parser::ListLiteral*>(e)->Elements);
      return;
    case NodeKind::MapLiteral:
      for (const auto& p : static_cast<const parser::MapLiteral*>(e)->Pairs) {
        expr(p.Key.get());
        expr(p.Value.get());
      }
      return;
    case NodeKind::BinaryOp: {
      const auto* b = static_cast<const parser::BinaryOp*>(e);
      expr(b->Left.get());
      expr(b->Right.get());
      return;
    }
    case NodeKind::LogicalOp: {
      const auto* b = static_cast<const parser::LogicalOp*>(e);
      expr(b->Left.get());
      expr(b->Right.get());
      return;
    }
    case NodeKind::CoalesceOp: {
      const auto* b = static_cast<const parser::CoalesceOp*>(e);
      expr(b->Left.get());
      expr(b->Right.get());
      return;
    }
    case NodeKind::UnaryOp:
      expr(static_cast<const parser::UnaryOp*>(e)->Operand.get());
      return;
    case NodeKind::Assignment: {
      const auto* a = static_cast<const parser::Assignment*>(e);
      expr(a->Target.get());
      expr(a->Value.get());
      return;
    }
    case NodeKind::IndexExpression: {
      const auto* i = static_cast<const parser::IndexExpression*>(e);
      expr(i->Target.get());
      expr(i->Index.get());
      return;
    }
    case NodeKind::MemberExpression:
      expr(static_cast<const parser::MemberExpression*>(e)->Target.get());
      return;
    case NodeKind::CallExpression: {
      const auto* c = static_cast<const parser::CallExpression*>(e);
      expr(c->Target.get());
      exprs(c->Args);
      return;
    }
    case NodeKind::MembershipExpression: {
      const auto* m = static_cast<const parser::MembershipExpression*>(e);
      expr(m->Value.get());
      expr(m->Collection.get());
      return;
    }
    case NodeKind::FunctionLiteral: {
      const auto* f = static_cast<const parser::FunctionLiteral*>(e);
      function(f->Params, f->Body.get());
      return;
    }
    case NodeKind::NewExpression:
      exprs(static_cast<const parser::NewExpression*>(e)->Args);
      return;
    case NodeKind::SuperCallExpression:
      exprs(static_cast<const parser::SuperCallExpression*>(e)->Args);
      return;
    case NodeKind::RangeExpression: {
      const auto* r = static_cast<const parser::RangeExpression*>(e);
      expr(r->Start.get());
      expr(r->End.get());
      return;
    }
    case NodeKind::SliceExpression: {
      const auto* s = static_cast<const parser::SliceExpression*>(e);
      expr(s->Target.get());
      expr(s->Range.get());
      return;
    }
    case NodeKind::SpreadExpression:
      expr(static_cast<const parser::SpreadExpression*>(e)->Value.get());
      return;
    default:
      return;
  }
}

}  // namespace

size_t TreeWalker::declaredNames(const parser::Block& body) {
  Scope s;
  blockDecls(&body, s);
  return s.opaque ? SIZE_MAX / 2 : s.names.size();
}

void TreeWalker::resolveScopes(const parser::Statement& s) {
  Resolver r;
  r.stmt(&s);
}

}  // namespace brumo::runtime::treewalk
