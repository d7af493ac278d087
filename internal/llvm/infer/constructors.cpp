// constructors.cpp — the constructor analysis: a class's fields are the
// unconditional assignments to dies in its neu body; the constructor's
// parameter types come from hints in that body and from the arguments of
// every construction of the class.
#include "internal/base/format.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/localtypes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/services.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

namespace {

struct DiesAssign {
  const parser::Assignment* assign = nullptr;
  const parser::MemberExpression* member = nullptr;
};

// An expression statement assigning, with any operator, to a member of dies.
std::optional<DiesAssign> extractDiesAssign(const parser::Statement* s) {
  auto* es = As<parser::ExpressionStatement>(s);
  if (es == nullptr) return std::nullopt;
  auto* a = As<parser::Assignment>(es->Expression.get());
  if (a == nullptr) return std::nullopt;
  auto* m = As<parser::MemberExpression>(a->Target.get());
  if (m == nullptr || m->Target->Kind != NodeKind::ThisExpression) return std::nullopt;
  return DiesAssign{a, m};
}

// A class name that every construction agrees on.
struct ClassHint {
  std::string name;
  bool conflict = false;
  void note(const std::string& cn) {
    if (cn.empty() || conflict || cn == name) return;
    if (name.empty()) {
      name = cn;
      return;
    }
    name.clear();
    conflict = true;
  }
};

class ClassBodyEnv {
 public:
  ClassBodyEnv(ClassSchema& cls, const parser::FunctionDecl& neu, ProgramInfo& pi, bool soft,
               const TypeMap& globals)
      : cls(cls), neu(neu), pi(pi), soft(soft), globals(globals) {
    for (const parser::FunctionParam& p : neu.Params) {
      paramTypes.emplace_back(p.Name, TypUnbekannt);
    }
    paramClasses.resize(paramTypes.size());
    paramElemClasses.resize(paramTypes.size());
  }

  base::Result<bool, InferenceError> resolve();

 private:
  BrumoType* hintOf(std::string_view name) {
    for (auto& [n, t] : paramTypes) {
      if (n == name) return &t;
    }
    return nullptr;
  }
  BrumoType exprType(const parser::Expression* e);
  void pushHintToParams(const parser::Expression* e, BrumoType hint);
  void pushStdlibArgHints(const parser::Expression* e);
  void gatherParamHints();
  Step collectCallSiteParamHints();
  Step scanBlock(const parser::Block* b, const LocalTypes& lt);
  Step scanStmt(const parser::Statement* s, const LocalTypes& lt);
  Step scanExpr(const parser::Expression* e, const LocalTypes& lt);
  Step discoverFields(const LocalTypes& lt);
  Step rejectConditional(const parser::Statement* s);
  Step scanBlockForDiesAssign(const parser::Block* b);

  ClassSchema& cls;
  const parser::FunctionDecl& neu;
  ProgramInfo& pi;
  bool soft;
  const TypeMap& globals;
  std::vector<std::pair<std::string, BrumoType>> paramTypes;  // declaration order
  // The class of each parameter's object, or of its list's elements, as
  // the constructions pass it; a parameter whose constructions disagree
  // keeps none, so that no field of it is read with another class's layout.
  std::vector<ClassHint> paramClasses;
  std::vector<ClassHint> paramElemClasses;
};

BrumoType ClassBodyEnv::exprType(const parser::Expression* e) {
  if (e == nullptr) return TypUnbekannt;
  switch (e->Kind) {
    case NodeKind::Identifier: {
      BrumoType* h = hintOf(As<parser::Identifier>(*e)->Name);
      return h != nullptr ? *h : TypUnbekannt;
    }
    case NodeKind::StringLiteral:
    case NodeKind::BooleanLiteral:
    case NodeKind::NumberLiteral:
      return literalType(e);
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral: {
      auto* l = parser::AsListLiteral(e);
      if (l->Elements.empty()) return TypUnbekannt;
      return listTypeFor(exprType(l->Elements[0].get())).value_or(TypUnbekannt);
    }
    case NodeKind::MapLiteral: {
      auto* m = As<parser::MapLiteral>(*e);
      if (m->Pairs.empty()) return TypUnbekannt;
      return mapTypeFor(exprType(m->Pairs[0].Value.get())).value_or(TypUnbekannt);
    }
    case NodeKind::IndexExpression: {
      BrumoType t = exprType(As<parser::IndexExpression>(*e)->Target.get());
      switch (t) {
        case TypBoxedMapGanz:
          return TypNullableGanz;
        case TypBoxedMapBool:
          return TypNullableBool;
        case TypBoxedMapKomma:
          return TypNullableKomma;
        case TypBoxedMapText:
          return TypNullableText;
        default:
          return elementTypeOfList(t).value_or(TypUnbekannt);
      }
    }
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*e);
      BrumoType l = exprType(b->Left.get()), r = exprType(b->Right.get());
      if (!zahltyp::IstVergleich(b->Op) && isNumberType(l) && isNumberType(r)) {
        NumResult n = numArithErgebnis(b->Op, l, r);
        return n.ok ? n.res : TypUnbekannt;
      }
      if (l == TypGanzI64 || l == TypKommaF64 || l == TypBoxedString) return l;
      return r;
    }
    default:
      return TypUnbekannt;
  }
}

void ClassBodyEnv::pushHintToParams(const parser::Expression* e, BrumoType hint) {
  if (hint == TypUnbekannt || e == nullptr) return;
  if (auto* b = As<parser::BinaryOp>(e)) {
    pushHintToParams(b->Left.get(), hint);
    pushHintToParams(b->Right.get(), hint);
    return;
  }
  if (auto* id = As<parser::Identifier>(e)) {
    BrumoType* h = hintOf(id->Name);
    if (h != nullptr && *h == TypUnbekannt) *h = hint;
  }
}

void ClassBodyEnv::pushStdlibArgHints(const parser::Expression* e) {
  auto* c = As<parser::CallExpression>(e);
  if (c == nullptr || c->Args.empty()) return;
  auto* m = As<parser::MemberExpression>(c->Target.get());
  auto* mod = m != nullptr ? As<parser::Identifier>(m->Target.get()) : nullptr;
  if (mod == nullptr || mod->Name != "liste" || m->Name != "gefüllt") return;
  pushHintToParams(c->Args[0].get(), TypGanzI64);
}

void ClassBodyEnv::gatherParamHints() {
  if (neu.Body == nullptr) return;
  for (const parser::StatementPtr& s : neu.Body->Statements) {
    auto da = extractDiesAssign(s.get());
    if (!da) continue;
    const parser::Expression* v = da->assign->Value.get();
    pushHintToParams(v, exprType(v));
    pushStdlibArgHints(v);
  }
}

Step ClassBodyEnv::scanBlock(const parser::Block* b, const LocalTypes& lt) {
  if (b == nullptr) return {};
  for (const parser::StatementPtr& s : b->Statements) {
    if (auto r = scanStmt(s.get(), lt); !r) return r;
  }
  return {};
}

Step ClassBodyEnv::scanStmt(const parser::Statement* s, const LocalTypes& lt) {
  if (s == nullptr) return {};
  switch (s->Kind) {
    case NodeKind::VarDecl:
      return scanExpr(As<parser::VarDecl>(*s)->Value.get(), lt);
    case NodeKind::ConstDecl:
      return scanExpr(As<parser::ConstDecl>(*s)->Value.get(), lt);
    case NodeKind::ExpressionStatement:
      return scanExpr(As<parser::ExpressionStatement>(*s)->Expression.get(), lt);
    case NodeKind::ReturnStatement:
      return scanExpr(As<parser::ReturnStatement>(*s)->Value.get(), lt);
    case NodeKind::ThrowStatement:
      return scanExpr(As<parser::ThrowStatement>(*s)->Value.get(), lt);
    case NodeKind::Block:
      return scanBlock(As<parser::Block>(*s), lt);
    case NodeKind::IfStatement: {
      auto* i = As<parser::IfStatement>(*s);
      if (auto r = scanExpr(i->Condition.get(), lt); !r) return r;
      if (auto r = scanBlock(i->Then.get(), lt); !r) return r;
      return scanStmt(i->Else.get(), lt);
    }
    case NodeKind::WhileStatement: {
      auto* w = As<parser::WhileStatement>(*s);
      if (auto r = scanExpr(w->Condition.get(), lt); !r) return r;
      return scanBlock(w->Body.get(), lt);
    }
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(*s);
      for (const parser::Expression* e : {f->Start.get(), f->End.get(), f->Step.get()}) {
        if (auto r = scanExpr(e, lt); !r) return r;
      }
      return scanBlock(f->Body.get(), lt);
    }
    case NodeKind::ForEachStatement: {
      auto* f = As<parser::ForEachStatement>(*s);
      if (auto r = scanExpr(f->Collection.get(), lt); !r) return r;
      return scanBlock(f->Body.get(), lt);
    }
    case NodeKind::TryStatement: {
      auto* t = As<parser::TryStatement>(*s);
      if (auto r = scanBlock(t->Body.get(), lt); !r) return r;
      return scanBlock(t->CatchBlock.get(), lt);
    }
    default:
      return {};
  }
}

Step ClassBodyEnv::scanExpr(const parser::Expression* e, const LocalTypes& lt) {
  if (e == nullptr) return {};
  auto each = [&](const std::vector<parser::ExpressionPtr>& list) -> Step {
    for (const parser::ExpressionPtr& x : list) {
      if (auto r = scanExpr(x.get(), lt); !r) return r;
    }
    return {};
  };
  auto both = [&](const parser::Expression* a, const parser::Expression* b) -> Step {
    if (auto r = scanExpr(a, lt); !r) return r;
    return scanExpr(b, lt);
  };
  switch (e->Kind) {
    case NodeKind::NewExpression: {
      auto* n = As<parser::NewExpression>(*e);
      if (n->ClassName == cls.Name) {
        if (n->Args.size() != paramTypes.size()) {
          if (soft) return {};
          return InferenceError{
              n->Pos(), base::Format(msg::NeuArity, cls.Name, paramTypes.size(), n->Args.size())};
        }
        for (size_t i = 0; i < n->Args.size(); i++) {
          BrumoType t = lt.exprType(n->Args[i].get());
          if (t != TypUnbekannt && t != TypNichts && paramTypes[i].second == TypUnbekannt) {
            paramTypes[i].second = t;
          }
          if (t == TypClassInstance) paramClasses[i].note(lt.exprClassName(n->Args[i].get()));
          if (t == TypBoxedListClass)
            paramElemClasses[i].note(lt.listElemClassName(n->Args[i].get()));
        }
      }
      return each(n->Args);
    }
    case NodeKind::Assignment: {
      auto* a = As<parser::Assignment>(*e);
      return both(a->Target.get(), a->Value.get());
    }
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(*e);
      return both(c->Left.get(), c->Right.get());
    }
    case NodeKind::CallExpression: {
      auto* c = As<parser::CallExpression>(*e);
      if (auto r = scanExpr(c->Target.get(), lt); !r) return r;
      return each(c->Args);
    }
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*e);
      return both(b->Left.get(), b->Right.get());
    }
    case NodeKind::LogicalOp: {
      auto* l = As<parser::LogicalOp>(*e);
      return both(l->Left.get(), l->Right.get());
    }
    case NodeKind::UnaryOp:
      return scanExpr(As<parser::UnaryOp>(*e)->Operand.get(), lt);
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
      return each(parser::AsListLiteral(e)->Elements);
    case NodeKind::MapLiteral:
      for (const parser::MapPair& p : As<parser::MapLiteral>(*e)->Pairs) {
        if (auto r = both(p.Key.get(), p.Value.get()); !r) return r;
      }
      return {};
    case NodeKind::MemberExpression:
      return scanExpr(As<parser::MemberExpression>(*e)->Target.get(), lt);
    case NodeKind::IndexExpression: {
      auto* ix = As<parser::IndexExpression>(*e);
      return both(ix->Target.get(), ix->Index.get());
    }
    default:
      return {};
  }
}

Step ClassBodyEnv::collectCallSiteParamHints() {
  {
    LocalTypes top(pi.Top, pi, &globals);
    for (const parser::StatementPtr& s : pi.topStatements()) {
      if (s->Kind == NodeKind::FunctionDecl || s->Kind == NodeKind::ClassDecl) continue;
      if (auto r = scanStmt(s.get(), top); !r) return r;
    }
  }
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.Decl == nullptr || fi.Decl->Body == nullptr) continue;
    LocalTypes lt(fi, pi, &globals);
    if (auto r = scanBlock(fi.Decl->Body.get(), lt); !r) return r;
  }
  return {};
}

Step ClassBodyEnv::scanBlockForDiesAssign(const parser::Block* b) {
  if (b == nullptr) return {};
  for (const parser::StatementPtr& s : b->Statements) {
    if (auto da = extractDiesAssign(s.get())) {
      return InferenceError{da->member->Pos(),
                            base::Format(msg::FieldConditional, cls.Name, da->member->Name)};
    }
    if (auto r = rejectConditional(s.get()); !r) return r;
  }
  return {};
}

Step ClassBodyEnv::rejectConditional(const parser::Statement* s) {
  if (s == nullptr) return {};
  switch (s->Kind) {
    case NodeKind::Block:
      return scanBlockForDiesAssign(As<parser::Block>(*s));
    case NodeKind::WhileStatement:
      return scanBlockForDiesAssign(As<parser::WhileStatement>(*s)->Body.get());
    case NodeKind::ForStatement:
      return scanBlockForDiesAssign(As<parser::ForStatement>(*s)->Body.get());
    case NodeKind::ForEachStatement:
      return scanBlockForDiesAssign(As<parser::ForEachStatement>(*s)->Body.get());
    case NodeKind::IfStatement: {
      auto* i = As<parser::IfStatement>(*s);
      if (auto r = scanBlockForDiesAssign(i->Then.get()); !r) return r;
      if (i->Else == nullptr) return {};
      if (auto da = extractDiesAssign(i->Else.get())) {
        return InferenceError{da->member->Pos(),
                              base::Format(msg::FieldConditional, cls.Name, da->member->Name)};
      }
      return rejectConditional(i->Else.get());
    }
    default:
      return {};
  }
}

Step ClassBodyEnv::discoverFields(const LocalTypes& lt) {
  if (neu.Body == nullptr) return {};
  for (const parser::StatementPtr& s : neu.Body->Statements) {
    if (!soft) {
      if (auto r = rejectConditional(s.get()); !r) return r;
    }
    auto da = extractDiesAssign(s.get());
    if (!da) continue;
    const parser::MemberExpression& m = *da->member;
    if (m.Safe) {
      if (soft) continue;
      return InferenceError{m.Pos(), base::Format(msg::SafeDiesInNeu, cls.Name, m.Name)};
    }
    BrumoType t = lt.exprType(da->assign->Value.get());
    if (t == TypUnbekannt || t == TypUnspezialisierbar) {
      if (soft) continue;
      return InferenceError{da->assign->Pos(), base::Format(msg::FieldUntypable, cls.Name, m.Name)};
    }
    if (const FieldDecl* old = cls.FieldByName(m.Name)) {
      if (old->Typ != t && !soft) {
        return InferenceError{m.Pos(),
                              base::Format(msg::FieldTypeConflict, cls.Name, m.Name,
                                           brumoTypeUserName(old->Typ), brumoTypeUserName(t))};
      }
      continue;
    }
    FieldDecl f;
    f.Name = m.Name;
    f.Typ = t;
    f.Pos = m.Pos();
    const parser::Expression* v = da->assign->Value.get();
    if (auto* l = parser::AsListLiteral(v); l != nullptr && !l->Elements.empty()) {
      if (auto* n = As<parser::NewExpression>(l->Elements[0].get())) f.ElemClassName = n->ClassName;
    }
    if (t == TypBoxedListClass && f.ElemClassName.empty()) f.ElemClassName = lt.listElemClassName(v);
    if (t == TypClassInstance) f.ClassName = lt.exprClassName(v);
    cls.Fields.push_back(std::move(f));
  }
  return {};
}

static bool fieldsEqual(const std::vector<FieldDecl>& a, const std::vector<FieldDecl>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i].Name != b[i].Name || a[i].Typ != b[i].Typ) return false;
  }
  return true;
}

base::Result<bool, InferenceError> ClassBodyEnv::resolve() {
  std::vector<FieldDecl> old = cls.Fields;
  cls.Fields = cls.Parent != nullptr ? cls.Parent->Fields : std::vector<FieldDecl>{};
  gatherParamHints();
  if (auto r = collectCallSiteParamHints(); !r) return r.error();
  FuncInfo tmp;
  tmp.Name = "<neu:" + cls.Name + ">";
  for (size_t i = 0; i < paramTypes.size(); i++) {
    tmp.ParamNames.push_back(paramTypes[i].first);
    tmp.Params.push_back(paramTypes[i].second);
    tmp.ParamClassNames.push_back(paramClasses[i].name);
    tmp.ParamElemClassNames.push_back(paramElemClasses[i].name);
  }
  tmp.Decl = &neu;
  tmp.OwnerClass = &cls;
  LocalTypes lt(tmp, pi, &globals);
  if (auto r = discoverFields(lt); !r) return r.error();
  if (!soft) {
    cls.NeuParams.clear();
    for (size_t i = 0; i < neu.Params.size(); i++) {
      if (paramTypes[i].second == TypUnbekannt) {
        return InferenceError{neu.Params[i].Position, base::Format(msg::NeuParamUntyped, cls.Name,
                                                                   neu.Params[i].Name, cls.Name)};
      }
      cls.NeuParams.push_back(ClassParamDecl{neu.Params[i].Name, paramTypes[i].second,
                                             neu.Params[i].Position, paramClasses[i].name,
                                             paramElemClasses[i].name});
    }
  }
  return !fieldsEqual(old, cls.Fields);
}

base::Result<bool, InferenceError> resolveOneClass(ClassSchema& cls, ProgramInfo& pi, bool soft,
                                                   const TypeMap& globals) {
  const parser::FunctionDecl* neu = findNeuMethod(cls);
  if (neu == nullptr) {
    if (soft) return false;
    return InferenceError{cls.Pos, base::Format(msg::NeuMissingInternal, cls.Name)};
  }
  return ClassBodyEnv(cls, *neu, pi, soft, globals).resolve();
}

}  // namespace

bool softResolveClassFields(ProgramInfo& pi, const TypeMap& globals) {
  bool changed = false;
  for (ClassSchema* cls : topoSortByParent(pi)) {
    auto r = resolveOneClass(*cls, pi, true, globals);
    if (r && *r) changed = true;
  }
  return changed;
}

Step resolveClassSchemas(ProgramInfo& pi) {
  for (ClassSchema* cls : topoSortByParent(pi)) {
    auto r = resolveOneClass(*cls, pi, false, pi.GlobalTypes);
    if (!r) return r.error();
  }
  return {};
}

}  // namespace brumo::llvm::infer
