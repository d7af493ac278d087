// mutator.cpp — list variables that mutating `liste` functions change, per
// body and program-wide (with scoping), and the one element type such a
// list can be confined to.
#include "internal/llvm/infer/localtypes.h"
#include "internal/llvm/infer/services.h"
#include "internal/llvm/infer/steps.h"

#include <algorithm>
#include <functional>

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

namespace {

// The member name of a call `modul.f(...)`, empty for any other call.
std::string_view moduleMember(const parser::CallExpression& c, std::string_view module) {
  auto* m = As<parser::MemberExpression>(c.Target.get());
  if (m == nullptr) return {};
  auto* id = As<parser::Identifier>(m->Target.get());
  if (id == nullptr || id->Name != module) return {};
  return m->Name;
}

// The list a mutating call changes, when it is named directly.
const parser::Identifier* mutatedList(const parser::CallExpression& c) {
  if (c.Args.empty()) return nullptr;
  std::string_view liste = moduleMember(c, "liste");
  bool mutating = (!liste.empty() && isListeMutatorFunc(liste) &&
                   !(liste == "sortiere" && c.Args.size() == 2)) ||
                  moduleMember(c, "zufall") == "mische";
  if (!mutating) return nullptr;
  return As<parser::Identifier>(c.Args[0].get());
}

class MutatorBoundVisitor {
 public:
  using OnUse = std::function<void(const std::string& name, bool boundLocally)>;
  MutatorBoundVisitor(OnUse onUse, bool topLevelNoBind)
      : onUse(std::move(onUse)), topLevelNoBind(topLevelNoBind) {}

  void push() { scopes.emplace_back(); }
  void pop() { scopes.pop_back(); }
  void bind(const std::string& name) {
    if (name.empty() || scopes.empty() || (topLevelNoBind && scopes.size() == 1)) return;
    scopes.back().insert(name);
  }
  bool bound(const std::string& name) const {
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
      if (it->count(name) != 0) return true;
    }
    return false;
  }

  void visitBlock(const parser::Block* b) {
    if (b == nullptr) return;
    for (const parser::StatementPtr& s : b->Statements) visitStatement(s.get());
  }
  void visitStatement(const parser::Statement* s);
  void visitExpr(const parser::Expression* e);

 private:
  OnUse onUse;
  bool topLevelNoBind;
  std::vector<NameSet> scopes;
};

void MutatorBoundVisitor::visitStatement(const parser::Statement* s) {
  if (s == nullptr) return;
  switch (s->Kind) {
    case NodeKind::Block:
      visitBlock(As<parser::Block>(*s));
      return;
    case NodeKind::VarDecl: {
      auto* d = As<parser::VarDecl>(*s);
      visitExpr(d->Value.get());
      bind(d->Name);
      return;
    }
    case NodeKind::ConstDecl: {
      auto* d = As<parser::ConstDecl>(*s);
      visitExpr(d->Value.get());
      bind(d->Name);
      return;
    }
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(*s);
      visitExpr(f->Start.get());
      visitExpr(f->End.get());
      visitExpr(f->Step.get());
      bind(f->Var);
      visitBlock(f->Body.get());
      return;
    }
    case NodeKind::ForEachStatement: {
      auto* f = As<parser::ForEachStatement>(*s);
      visitExpr(f->Collection.get());
      bind(f->Key);
      bind(f->Value);
      visitBlock(f->Body.get());
      return;
    }
    case NodeKind::TryStatement: {
      auto* t = As<parser::TryStatement>(*s);
      visitBlock(t->Body.get());
      bind(t->CatchVarName);
      visitBlock(t->CatchBlock.get());
      return;
    }
    case NodeKind::IfStatement: {
      auto* i = As<parser::IfStatement>(*s);
      visitExpr(i->Condition.get());
      visitBlock(i->Then.get());
      visitStatement(i->Else.get());
      return;
    }
    case NodeKind::WhileStatement: {
      auto* w = As<parser::WhileStatement>(*s);
      visitExpr(w->Condition.get());
      visitBlock(w->Body.get());
      return;
    }
    case NodeKind::SwitchStatement: {
      auto* sw = As<parser::SwitchStatement>(*s);
      visitExpr(sw->Subject.get());
      for (const parser::SwitchCase& c : sw->Cases) {
        for (const parser::ExpressionPtr& v : c.Values) visitExpr(v.get());
        visitBlock(c.Body.get());
      }
      visitBlock(sw->Default.get());
      return;
    }
    case NodeKind::ExpressionStatement:
      visitExpr(As<parser::ExpressionStatement>(*s)->Expression.get());
      return;
    case NodeKind::ThrowStatement:
      visitExpr(As<parser::ThrowStatement>(*s)->Value.get());
      return;
    case NodeKind::ReturnStatement:
      visitExpr(As<parser::ReturnStatement>(*s)->Value.get());
      return;
    case NodeKind::ExportStatement:
      visitStatement(As<parser::ExportStatement>(*s)->Inner.get());
      return;
    default:
      return;
  }
}

void MutatorBoundVisitor::visitExpr(const parser::Expression* e) {
  if (e == nullptr) return;
  switch (e->Kind) {
    case NodeKind::CallExpression: {
      auto* c = As<parser::CallExpression>(*e);
      if (const parser::Identifier* list = mutatedList(*c)) onUse(list->Name, bound(list->Name));
      visitExpr(c->Target.get());
      for (const parser::ExpressionPtr& a : c->Args) visitExpr(a.get());
      return;
    }
    case NodeKind::FunctionLiteral: {
      auto* f = As<parser::FunctionLiteral>(*e);
      push();
      for (const parser::FunctionParam& p : f->Params) bind(p.Name);
      visitBlock(f->Body.get());
      pop();
      return;
    }
    case NodeKind::Assignment: {
      auto* a = As<parser::Assignment>(*e);
      visitExpr(a->Target.get());
      visitExpr(a->Value.get());
      return;
    }
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*e);
      visitExpr(b->Left.get());
      visitExpr(b->Right.get());
      return;
    }
    case NodeKind::LogicalOp: {
      auto* l = As<parser::LogicalOp>(*e);
      visitExpr(l->Left.get());
      visitExpr(l->Right.get());
      return;
    }
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(*e);
      visitExpr(c->Left.get());
      visitExpr(c->Right.get());
      return;
    }
    case NodeKind::UnaryOp:
      visitExpr(As<parser::UnaryOp>(*e)->Operand.get());
      return;
    case NodeKind::IndexExpression: {
      auto* ix = As<parser::IndexExpression>(*e);
      visitExpr(ix->Target.get());
      visitExpr(ix->Index.get());
      return;
    }
    case NodeKind::MemberExpression:
      visitExpr(As<parser::MemberExpression>(*e)->Target.get());
      return;
    case NodeKind::SliceExpression: {
      auto* s = As<parser::SliceExpression>(*e);
      visitExpr(s->Target.get());
      visitExpr(s->Range.get());
      return;
    }
    case NodeKind::RangeExpression: {
      auto* r = As<parser::RangeExpression>(*e);
      visitExpr(r->Start.get());
      visitExpr(r->End.get());
      return;
    }
    case NodeKind::SpreadExpression:
      visitExpr(As<parser::SpreadExpression>(*e)->Value.get());
      return;
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
      for (const parser::ExpressionPtr& x : parser::AsListLiteral(e)->Elements)
        visitExpr(x.get());
      return;
    case NodeKind::MapLiteral:
      for (const parser::MapPair& p : As<parser::MapLiteral>(*e)->Pairs) {
        visitExpr(p.Key.get());
        visitExpr(p.Value.get());
      }
      return;
    case NodeKind::InterpolatedString:
      for (const parser::InterpolationPart& p : As<parser::InterpolatedString>(*e)->Parts) {
        if (!p.IsText) visitExpr(p.Expr);
      }
      return;
    case NodeKind::NewExpression:
      for (const parser::ExpressionPtr& a : As<parser::NewExpression>(*e)->Args) visitExpr(a.get());
      return;
    case NodeKind::SuperCallExpression:
      for (const parser::ExpressionPtr& a : As<parser::SuperCallExpression>(*e)->Args)
        visitExpr(a.get());
      return;
    case NodeKind::MembershipExpression: {
      auto* m = As<parser::MembershipExpression>(*e);
      visitExpr(m->Value.get());
      visitExpr(m->Collection.get());
      return;
    }
    default:
      return;
  }
}

void visitFuncBodyForFreeMutatorBound(const parser::FunctionDecl& fd,
                                      const MutatorBoundVisitor::OnUse& callback) {
  MutatorBoundVisitor v(callback, false);
  v.push();
  for (const parser::FunctionParam& p : fd.Params) v.bind(p.Name);
  v.visitBlock(fd.Body.get());
}

void visitTopStatementForFreeMutatorBound(const parser::Statement* s,
                                          const MutatorBoundVisitor::OnUse& callback) {
  MutatorBoundVisitor v(callback, true);
  v.push();
  v.visitStatement(s);
}

// Function and class declarations directly in the list, or exported.
const parser::Statement* declarationOf(const parser::Statement* s) {
  if (auto* e = As<parser::ExportStatement>(s)) {
    const parser::Statement* inner = e->Inner.get();
    if (inner != nullptr &&
        (inner->Kind == NodeKind::FunctionDecl || inner->Kind == NodeKind::ClassDecl)) {
      return inner;
    }
    return nullptr;
  }
  if (s->Kind == NodeKind::FunctionDecl || s->Kind == NodeKind::ClassDecl) return s;
  return nullptr;
}

void visitDeclarationBodies(const parser::Statement* decl,
                            const MutatorBoundVisitor::OnUse& callback) {
  if (auto* f = As<parser::FunctionDecl>(decl)) {
    visitFuncBodyForFreeMutatorBound(*f, callback);
    return;
  }
  for (const auto& m : As<parser::ClassDecl>(decl)->Methods) {
    visitFuncBodyForFreeMutatorBound(*m, callback);
  }
}

}  // namespace

NameSet gatherMutatorBoundVars(const parser::Block* block) {
  NameSet out;
  MutatorBoundVisitor v([&](const std::string& name, bool) { out.insert(name); }, false);
  v.push();
  v.visitBlock(block);
  return out;
}

NameSet gatherMutatorBoundVarsFromStatements(const std::vector<parser::StatementPtr>& stmts) {
  NameSet out;
  MutatorBoundVisitor v([&](const std::string& name, bool) { out.insert(name); }, false);
  v.push();
  for (const parser::StatementPtr& s : stmts) v.visitStatement(s.get());
  return out;
}

NameSet gatherGlobalMutatorBoundVars(const std::vector<parser::StatementPtr>& stmts) {
  NameSet out;
  MutatorBoundVisitor::OnUse callback = [&](const std::string& name, bool boundLocally) {
    if (!boundLocally) out.insert(name);
  };
  for (const parser::StatementPtr& s : stmts) {
    if (const parser::Statement* decl = declarationOf(s.get())) {
      visitDeclarationBodies(decl, callback);
      continue;
    }
    const parser::Statement* inner = s.get();
    if (auto* e = As<parser::ExportStatement>(inner)) inner = e->Inner.get();
    visitTopStatementForFreeMutatorBound(inner, callback);
  }
  return out;
}

NameSet funcFreeMutatorBoundVars(const std::vector<parser::StatementPtr>& stmts) {
  NameSet out;
  MutatorBoundVisitor::OnUse callback = [&](const std::string& name, bool boundLocally) {
    if (!boundLocally) out.insert(name);
  };
  for (const parser::StatementPtr& s : stmts) {
    if (const parser::Statement* decl = declarationOf(s.get()))
      visitDeclarationBodies(decl, callback);
  }
  return out;
}

// ---- confined element types ----

namespace {

class ConfineAnalyzer {
 public:
  ConfineAnalyzer(const std::string& name, const ProgramInfo& pi, const LocalTypes& lt)
      : name(name), pi(pi), lt(lt) {}

  void stmt(const parser::Statement* s);
  BrumoType result() const {
    if (disq || elemTypes.size() != 1) return TypUnbekannt;
    BrumoType t = elemTypes[0];
    return t >= TypGanzI64 && t <= TypBoxedString ? t : TypUnbekannt;
  }
  bool disqualified() const { return disq; }

 private:
  bool isList(const parser::Expression* e) const {
    auto* id = As<parser::Identifier>(e);
    return id != nullptr && id->Name == name;
  }
  void contribute(const parser::Expression* v) {
    BrumoType t = lt.exprType(v);
    if (t == TypUnbekannt) {
      disq = true;
    } else if (std::find(elemTypes.begin(), elemTypes.end(), t) == elemTypes.end()) {
      elemTypes.push_back(t);
    }
  }
  void block(const parser::Block* b) {
    if (b == nullptr) return;
    for (const parser::StatementPtr& s : b->Statements) stmt(s.get());
  }
  void bindingRHS(const parser::Expression* v);
  void expr(const parser::Expression* e);
  void call(const parser::CallExpression& c);
  void assignment(const parser::Assignment& a);

  const std::string& name;
  const ProgramInfo& pi;
  const LocalTypes& lt;
  std::vector<BrumoType> elemTypes;
  bool disq = false;
};

void ConfineAnalyzer::stmt(const parser::Statement* s) {
  if (disq || s == nullptr) return;
  switch (s->Kind) {
    case NodeKind::VarDecl: {
      auto* d = As<parser::VarDecl>(*s);
      if (d->Name == name) {
        bindingRHS(d->Value.get());
      } else {
        expr(d->Value.get());
      }
      return;
    }
    case NodeKind::ConstDecl:
      expr(As<parser::ConstDecl>(*s)->Value.get());
      return;
    case NodeKind::ExpressionStatement:
      expr(As<parser::ExpressionStatement>(*s)->Expression.get());
      return;
    case NodeKind::ReturnStatement: {
      // Handing the list itself back ends its use here: the caller gets it
      // with its element type, as it would any typed list.
      const parser::Expression* v = As<parser::ReturnStatement>(*s)->Value.get();
      if (!isList(v)) expr(v);
      return;
    }
    case NodeKind::ThrowStatement:
      expr(As<parser::ThrowStatement>(*s)->Value.get());
      return;
    case NodeKind::IfStatement: {
      auto* i = As<parser::IfStatement>(*s);
      expr(i->Condition.get());
      block(i->Then.get());
      stmt(i->Else.get());
      return;
    }
    case NodeKind::WhileStatement: {
      auto* w = As<parser::WhileStatement>(*s);
      expr(w->Condition.get());
      block(w->Body.get());
      return;
    }
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(*s);
      expr(f->Start.get());
      expr(f->End.get());
      expr(f->Step.get());
      block(f->Body.get());
      return;
    }
    case NodeKind::ForEachStatement: {
      auto* f = As<parser::ForEachStatement>(*s);
      if (!isList(f->Collection.get())) expr(f->Collection.get());
      block(f->Body.get());
      return;
    }
    case NodeKind::SwitchStatement: {
      auto* sw = As<parser::SwitchStatement>(*s);
      expr(sw->Subject.get());
      for (const parser::SwitchCase& c : sw->Cases) {
        for (const parser::ExpressionPtr& v : c.Values) expr(v.get());
        block(c.Body.get());
      }
      block(sw->Default.get());
      return;
    }
    case NodeKind::TryStatement: {
      auto* t = As<parser::TryStatement>(*s);
      block(t->Body.get());
      block(t->CatchBlock.get());
      return;
    }
    case NodeKind::Block:
      block(As<parser::Block>(*s));
      return;
    case NodeKind::ExportStatement:
      stmt(As<parser::ExportStatement>(*s)->Inner.get());
      return;
    default:
      return;
  }
}

void ConfineAnalyzer::bindingRHS(const parser::Expression* v) {
  if (auto* l = parser::AsListLiteral(v)) {
    for (const parser::ExpressionPtr& x : l->Elements) contribute(x.get());
    return;
  }
  if (auto* c = As<parser::CallExpression>(v); c != nullptr && c->Args.size() == 2) {
    auto* m = As<parser::MemberExpression>(c->Target.get());
    auto* id = m != nullptr ? As<parser::Identifier>(m->Target.get()) : nullptr;
    if (id != nullptr && id->Name == "liste" && m->Name == "gefüllt") {
      contribute(c->Args[1].get());
      return;
    }
  }
  disq = true;
}

void ConfineAnalyzer::expr(const parser::Expression* e) {
  if (disq || e == nullptr) return;
  switch (e->Kind) {
    case NodeKind::Identifier:
      if (isList(e)) disq = true;
      return;
    case NodeKind::IndexExpression: {
      auto* ix = As<parser::IndexExpression>(*e);
      if (!isList(ix->Target.get())) expr(ix->Target.get());
      expr(ix->Index.get());
      return;
    }
    case NodeKind::SliceExpression: {
      auto* s = As<parser::SliceExpression>(*e);
      if (!isList(s->Target.get())) expr(s->Target.get());
      expr(s->Range.get());
      return;
    }
    case NodeKind::InterpolatedString:
      for (const parser::InterpolationPart& p : As<parser::InterpolatedString>(*e)->Parts) {
        if (!p.IsText && !isList(p.Expr)) expr(p.Expr);
      }
      return;
    case NodeKind::FunctionLiteral: {
      auto* f = As<parser::FunctionLiteral>(*e);
      for (const parser::FunctionParam& p : f->Params) {
        if (p.Name == name) return;
      }
      block(f->Body.get());
      return;
    }
    case NodeKind::CallExpression:
      call(*As<parser::CallExpression>(*e));
      return;
    case NodeKind::Assignment:
      assignment(*As<parser::Assignment>(*e));
      return;
    case NodeKind::MemberExpression:
      expr(As<parser::MemberExpression>(*e)->Target.get());
      return;
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*e);
      expr(b->Left.get());
      expr(b->Right.get());
      return;
    }
    case NodeKind::LogicalOp: {
      auto* l = As<parser::LogicalOp>(*e);
      expr(l->Left.get());
      expr(l->Right.get());
      return;
    }
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(*e);
      expr(c->Left.get());
      expr(c->Right.get());
      return;
    }
    case NodeKind::RangeExpression: {
      auto* r = As<parser::RangeExpression>(*e);
      expr(r->Start.get());
      expr(r->End.get());
      return;
    }
    case NodeKind::MembershipExpression: {
      auto* m = As<parser::MembershipExpression>(*e);
      expr(m->Value.get());
      expr(m->Collection.get());
      return;
    }
    case NodeKind::UnaryOp:
      expr(As<parser::UnaryOp>(*e)->Operand.get());
      return;
    case NodeKind::SpreadExpression:
      expr(As<parser::SpreadExpression>(*e)->Value.get());
      return;
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
      for (const parser::ExpressionPtr& x : parser::AsListLiteral(e)->Elements) expr(x.get());
      return;
    case NodeKind::MapLiteral:
      for (const parser::MapPair& p : As<parser::MapLiteral>(*e)->Pairs) {
        expr(p.Key.get());
        expr(p.Value.get());
      }
      return;
    case NodeKind::NewExpression:
      for (const parser::ExpressionPtr& a : As<parser::NewExpression>(*e)->Args) expr(a.get());
      return;
    case NodeKind::SuperCallExpression:
      for (const parser::ExpressionPtr& a : As<parser::SuperCallExpression>(*e)->Args)
        expr(a.get());
      return;
    default:
      return;
  }
}

void ConfineAnalyzer::call(const parser::CallExpression& c) {
  std::string_view liste = moduleMember(c, "liste");
  if (!liste.empty()) {
    if (!c.Args.empty() && isList(c.Args[0].get())) {
      if (auto pos = listeInsertMutatorArg(liste);
          pos && static_cast<size_t>(*pos) < c.Args.size()) {
        contribute(c.Args[*pos].get());
      }
      for (size_t i = 1; i < c.Args.size(); i++) expr(c.Args[i].get());
      return;
    }
    for (const parser::ExpressionPtr& a : c.Args) expr(a.get());
    return;
  }
  if (moduleMember(c, "zufall") == "mische" && !c.Args.empty() && isList(c.Args[0].get())) {
    for (size_t i = 1; i < c.Args.size(); i++) expr(c.Args[i].get());
    return;
  }
  if (auto* id = As<parser::Identifier>(c.Target.get());
      id != nullptr && isSafeReadOnlySink(id->Name) && !pi.Funcs.contains(id->Name)) {
    return;
  }
  expr(c.Target.get());
  for (const parser::ExpressionPtr& a : c.Args) expr(a.get());
}

void ConfineAnalyzer::assignment(const parser::Assignment& a) {
  if (auto* ix = As<parser::IndexExpression>(a.Target.get());
      ix != nullptr && isList(ix->Target.get())) {
    if (a.Op == "=") {
      contribute(a.Value.get());
    } else {
      expr(a.Value.get());
    }
    expr(ix->Index.get());
    return;
  }
  if (isList(a.Target.get())) {
    disq = true;
    return;
  }
  expr(a.Target.get());
  expr(a.Value.get());
}

}  // namespace

BrumoType confinedElemType(const std::string& name, const std::vector<parser::StatementPtr>& stmts,
                           const ProgramInfo& pi, const LocalTypes& lt) {
  ConfineAnalyzer a(name, pi, lt);
  for (const parser::StatementPtr& s : stmts) {
    a.stmt(s.get());
    if (a.disqualified()) return TypUnbekannt;
  }
  return a.result();
}

TypeMap computeConfinedElemTypes(const FuncInfo& fi, const ProgramInfo& pi) {
  TypeMap out;
  const std::vector<parser::StatementPtr>* stmts = nullptr;
  if (fi.Decl != nullptr && fi.Decl->Body != nullptr) {
    stmts = &fi.Decl->Body->Statements;
  } else if (&fi == &pi.Top) {
    stmts = pi.TopStatements;
  }
  if (stmts == nullptr || stmts->empty() || fi.MutatorBoundVars.empty()) return out;
  // The lists' own declarations as written: the element values are typed
  // before any list is widened.
  LocalTypes lt(fi, pi, nullptr, LocalTypes::MutatedLists::AsDeclared);
  for (const std::string& name : fi.MutatorBoundVars) {
    if (BrumoType t = confinedElemType(name, *stmts, pi, lt); t != TypUnbekannt) out[name] = t;
  }
  return out;
}

}  // namespace brumo::llvm::infer
