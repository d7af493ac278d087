// mutator.cpp — list variables that mutating `liste` functions change, per
// body and program-wide (with scoping), and the one element type such a
// list can be confined to.
#include "internal/llvm/infer/localtypes.h"
#include "internal/llvm/infer/services.h"
#include "internal/llvm/infer/steps.h"
#include "internal/parser/walk.h"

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

// The list a call changes in place, when it is named directly and the
// overload for this many arguments takes a liste<beliebig> there. Those
// that take typed lists (filtere, sortiere with a comparison) change them
// in their own kind, which then needs no widening.
const parser::Identifier* mutatedList(const parser::CallExpression& c) {
  if (c.Args.empty()) return nullptr;
  auto* m = As<parser::MemberExpression>(c.Target.get());
  auto* module = m != nullptr ? As<parser::Identifier>(m->Target.get()) : nullptr;
  if (module == nullptr) return nullptr;
  const StdlibSig* f = lookupStdlibFunc(module->Name, m->Name);
  if (f == nullptr || f->Changes != 0) return nullptr;
  const StdlibSig& chosen = resolveStdlibOverload(*f, c.Args.size());
  if (chosen.ParamTypes.empty() || chosen.ParamTypes[0] != TypBoxedListAny) return nullptr;
  return As<parser::Identifier>(c.Args[0].get());
}

// Reports each list that a mutating call changes, with whether a scope
// inside the walk binds its name there. Nested function and class
// declarations are not entered: their bodies are visited on their own.
class MutatorBoundVisitor : public parser::Visitor {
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

  parser::Visit Pre(const parser::Node& n) {
    switch (n.Kind) {
      case NodeKind::FunctionDecl:
      case NodeKind::ClassDecl:
        return parser::Visit::Skip;
      // A loop's variables are bound after its head and before its body.
      case NodeKind::ForStatement: {
        auto* f = As<parser::ForStatement>(n);
        for (const parser::Expression* e : {f->Start.get(), f->End.get(), f->Step.get()}) {
          parser::Walk(e, *this);
        }
        bind(f->Var);
        parser::Walk(f->Body.get(), *this);
        return parser::Visit::Skip;
      }
      case NodeKind::ForEachStatement: {
        auto* f = As<parser::ForEachStatement>(n);
        parser::Walk(f->Collection.get(), *this);
        bind(f->Key);
        bind(f->Value);
        parser::Walk(f->Body.get(), *this);
        return parser::Visit::Skip;
      }
      case NodeKind::CallExpression:
        if (const parser::Identifier* list = mutatedList(*As<parser::CallExpression>(n))) {
          onUse(list->Name, bound(list->Name));
        }
        return parser::Visit::Children;
      case NodeKind::VarDecl:
      case NodeKind::ConstDecl:
      case NodeKind::ExpressionStatement:
      case NodeKind::Block:
      case NodeKind::IfStatement:
      case NodeKind::WhileStatement:
      case NodeKind::BreakStatement:
      case NodeKind::ContinueStatement:
      case NodeKind::SwitchStatement:
      case NodeKind::ReturnStatement:
      case NodeKind::ImportStatement:
      case NodeKind::ExportStatement:
      case NodeKind::TryStatement:
      case NodeKind::ThrowStatement:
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
        break;
    }
    return parser::Visit::Children;
  }
  void Post(const parser::Node& n) {
    if (auto* d = As<parser::VarDecl>(n)) bind(d->Name);
    if (auto* d = As<parser::ConstDecl>(n)) bind(d->Name);
  }
  void EnterBody(const parser::Node& owner) {
    if (auto* t = As<parser::TryStatement>(owner)) {
      bind(t->CatchVarName);
      return;
    }
    if (auto* f = As<parser::FunctionLiteral>(owner)) {
      push();
      for (const parser::FunctionParam& p : f->Params) bind(p.Name);
    }
  }
  void LeaveBody(const parser::Node& owner) {
    if (owner.Kind == NodeKind::FunctionLiteral) pop();
  }

 private:
  OnUse onUse;
  bool topLevelNoBind;
  std::vector<NameSet> scopes;
};

void visitFuncBodyForFreeMutatorBound(const parser::FunctionDecl& fd,
                                      const MutatorBoundVisitor::OnUse& callback) {
  MutatorBoundVisitor v(callback, false);
  v.push();
  for (const parser::FunctionParam& p : fd.Params) v.bind(p.Name);
  parser::Walk(fd.Body.get(), v);
}

void visitTopStatementForFreeMutatorBound(const parser::Statement* s,
                                          const MutatorBoundVisitor::OnUse& callback) {
  MutatorBoundVisitor v(callback, true);
  v.push();
  parser::Walk(s, v);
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
  parser::Walk(block, v);
  return out;
}

NameSet gatherMutatorBoundVarsFromStatements(const std::vector<parser::StatementPtr>& stmts) {
  NameSet out;
  MutatorBoundVisitor v([&](const std::string& name, bool) { out.insert(name); }, false);
  v.push();
  parser::Walk(stmts, v);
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

// Gathers the types of the elements stored into the list `name`, and gives
// up (disqualifies) at any use that could let other elements in or hand the
// list to code that is not followed. Nested function and class declarations
// are not entered.
class ConfineAnalyzer : public parser::Visitor {
 public:
  ConfineAnalyzer(const std::string& name, const ProgramInfo& pi, const LocalTypes& lt)
      : name(name), pi(pi), lt(lt) {}

  BrumoType result() const {
    if (disq || elemTypes.size() != 1) return TypUnbekannt;
    BrumoType t = elemTypes[0];
    return t >= TypGanzI64 && t <= TypBoxedString ? t : TypUnbekannt;
  }

  parser::Visit Pre(const parser::Node& n) {
    if (disq) return parser::Visit::Stop;
    parser::Visit v = step(n);
    return disq ? parser::Visit::Stop : v;
  }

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
  void sub(const parser::Node* n) { parser::Walk(n, *this); }
  // The record of a call of a module function that changes no argument and
  // runs no program code, in every overload; null for any other call.
  const StdlibSig* readingModuleFunc(const parser::CallExpression& c) const {
    auto* m = As<parser::MemberExpression>(c.Target.get());
    auto* id = m != nullptr && !m->Safe ? As<parser::Identifier>(m->Target.get()) : nullptr;
    if (id == nullptr || !lt.isModuleName(id->Name)) return nullptr;
    const StdlibSig* f = lookupStdlibFunc(id->Name, m->Name);
    if (f == nullptr || !f->ChangesNothing()) return nullptr;
    for (const StdlibSig& o : f->Overloads) {
      if (!o.ChangesNothing()) return nullptr;
    }
    return f;
  }
  static bool handsOn(const StdlibSig& f, size_t i) {
    if (f.HandsOn(i)) return true;
    for (const StdlibSig& o : f.Overloads) {
      if (o.HandsOn(i)) return true;
    }
    return false;
  }
  parser::Visit step(const parser::Node& n);
  void bindingRHS(const parser::Expression* v);
  void call(const parser::CallExpression& c);
  void assignment(const parser::Assignment& a);

  const std::string& name;
  const ProgramInfo& pi;
  const LocalTypes& lt;
  std::vector<BrumoType> elemTypes;
  bool disq = false;
};

parser::Visit ConfineAnalyzer::step(const parser::Node& n) {
  switch (n.Kind) {
    case NodeKind::FunctionDecl:
    case NodeKind::ClassDecl:
      return parser::Visit::Skip;
    case NodeKind::VarDecl: {
      auto* d = As<parser::VarDecl>(n);
      if (d->Name != name) return parser::Visit::Children;
      bindingRHS(d->Value.get());
      return parser::Visit::Skip;
    }
    // Handing the list itself back ends its use here: the caller gets it
    // with its element type, as it would any typed list.
    case NodeKind::ReturnStatement:
      return isList(As<parser::ReturnStatement>(n)->Value.get()) ? parser::Visit::Skip
                                                                 : parser::Visit::Children;
    case NodeKind::ForEachStatement: {
      auto* f = As<parser::ForEachStatement>(n);
      if (!isList(f->Collection.get())) sub(f->Collection.get());
      sub(f->Body.get());
      return parser::Visit::Skip;
    }
    case NodeKind::Identifier:
      if (isList(As<parser::Identifier>(n))) disq = true;
      return parser::Visit::Skip;
    case NodeKind::IndexExpression: {
      auto* ix = As<parser::IndexExpression>(n);
      if (!isList(ix->Target.get())) sub(ix->Target.get());
      sub(ix->Index.get());
      return parser::Visit::Skip;
    }
    case NodeKind::SliceExpression: {
      auto* s = As<parser::SliceExpression>(n);
      if (!isList(s->Target.get())) sub(s->Target.get());
      sub(s->Range.get());
      return parser::Visit::Skip;
    }
    case NodeKind::InterpolatedString:
      for (const parser::InterpolationPart& p : As<parser::InterpolatedString>(n)->Parts) {
        if (!p.IsText && !isList(p.Expr)) sub(p.Expr);
      }
      return parser::Visit::Skip;
    // A parameter of the list's name hides it in the literal's body.
    case NodeKind::FunctionLiteral:
      for (const parser::FunctionParam& p : As<parser::FunctionLiteral>(n)->Params) {
        if (p.Name == name) return parser::Visit::Skip;
      }
      return parser::Visit::Children;
    case NodeKind::CallExpression:
      call(*As<parser::CallExpression>(n));
      return parser::Visit::Skip;
    case NodeKind::Assignment:
      assignment(*As<parser::Assignment>(n));
      return parser::Visit::Skip;
    case NodeKind::ConstDecl:
    case NodeKind::ExpressionStatement:
    case NodeKind::Block:
    case NodeKind::IfStatement:
    case NodeKind::WhileStatement:
    case NodeKind::ForStatement:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::SwitchStatement:
    case NodeKind::ImportStatement:
    case NodeKind::ExportStatement:
    case NodeKind::TryStatement:
    case NodeKind::ThrowStatement:
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::BinaryOp:
    case NodeKind::LogicalOp:
    case NodeKind::CoalesceOp:
    case NodeKind::UnaryOp:
    case NodeKind::MemberExpression:
    case NodeKind::MembershipExpression:
    case NodeKind::NewExpression:
    case NodeKind::ThisExpression:
    case NodeKind::SuperCallExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SpreadExpression:
    case NodeKind::ListPattern:
    case NodeKind::MapPattern:
      break;
  }
  return parser::Visit::Children;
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
  // A typed list that a call hands back keeps its kind as well, while every
  // value put into it has its element type.
  if (As<parser::CallExpression>(v) != nullptr && isHomogeneousBoxedList(lt.exprType(v))) {
    BrumoType elem = *elementTypeOfList(lt.exprType(v));
    if (std::find(elemTypes.begin(), elemTypes.end(), elem) == elemTypes.end()) {
      elemTypes.push_back(elem);
    }
    return;
  }
  disq = true;
}

void ConfineAnalyzer::call(const parser::CallExpression& c) {
  std::string_view liste = moduleMember(c, "liste");
  if (!liste.empty()) {
    if (!c.Args.empty() && isList(c.Args[0].get())) {
      if (auto pos = listeInsertMutatorArg(liste);
          pos && static_cast<size_t>(*pos) < c.Args.size()) {
        contribute(c.Args[*pos].get());
      }
      for (size_t i = 1; i < c.Args.size(); i++) sub(c.Args[i].get());
      return;
    }
    for (const parser::ExpressionPtr& a : c.Args) sub(a.get());
    return;
  }
  if (moduleMember(c, "zufall") == "mische" && !c.Args.empty() && isList(c.Args[0].get())) {
    for (size_t i = 1; i < c.Args.size(); i++) sub(c.Args[i].get());
    return;
  }
  if (auto* id = As<parser::Identifier>(c.Target.get());
      id != nullptr && isSafeReadOnlySink(id->Name) && !pi.Funcs.contains(id->Name)) {
    return;
  }
  // Another module's function that only reads the list (`text.verkettet`)
  // lets no element in, as `sag` does not: one that changes it, calls back
  // into the program or hands it on (`wert.liste`) stays a disqualifying use.
  if (const StdlibSig* f = readingModuleFunc(c)) {
    for (size_t i = 0; i < c.Args.size(); i++) {
      if (!isList(c.Args[i].get())) {
        sub(c.Args[i].get());
      } else if (handsOn(*f, i)) {
        disq = true;
      }
    }
    return;
  }
  sub(c.Target.get());
  for (const parser::ExpressionPtr& a : c.Args) sub(a.get());
}

void ConfineAnalyzer::assignment(const parser::Assignment& a) {
  if (auto* ix = As<parser::IndexExpression>(a.Target.get());
      ix != nullptr && isList(ix->Target.get())) {
    if (a.Code == parser::Operator::Assign) {
      contribute(a.Value.get());
    } else {
      sub(a.Value.get());
    }
    sub(ix->Index.get());
    return;
  }
  if (isList(a.Target.get())) {
    // A new list for the name keeps the kind as its declaration does.
    if (a.Code == parser::Operator::Assign) {
      bindingRHS(a.Value.get());
    } else {
      disq = true;
    }
    return;
  }
  sub(a.Target.get());
  sub(a.Value.get());
}

}  // namespace

BrumoType confinedElemType(const std::string& name, const std::vector<parser::StatementPtr>& stmts,
                           const ProgramInfo& pi, const LocalTypes& lt) {
  ConfineAnalyzer a(name, pi, lt);
  parser::Walk(stmts, a);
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
