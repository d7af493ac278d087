// constructors.cpp — the constructor analysis: a class's fields are the
// unconditional assignments to dies in its neu body; the constructor's
// parameter types come from hints in that body and from the arguments of
// every construction of the class.
#include "internal/base/format.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/localtypes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/services.h"
#include "internal/parser/walk.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

namespace {

// Both pointers are borrowed from the syntax tree and set together: member is the target of
// assign, already checked to sit directly on dies.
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
  // Only a direct member of dies counts. In `dies.a.b = 1` the target's own target is the member
  // expression `dies.a`, so the statement yields nothing and no field b arises.
  if (m == nullptr || m->Target->Kind != NodeKind::ThisExpression) return std::nullopt;
  return DiesAssign{a, m};
}

// A class name that every construction agrees on.
struct ClassHint {
  std::string name;
  bool conflict = false;
  // Goes from no name to one name to conflict, and never back. Notes of A, A keep A; A, B clear
  // the name and set conflict, and a further A is then ignored. Without the flag, the cleared name
  // would look like a fresh start and that third note would bring A back. An empty cn is no vote
  // either way.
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

// Works on one class for one run of resolve() and keeps only references to the schema, the
// constructor and the program, so it must not outlive them. Parameter knowledge gathers in the
// three param vectors first; the fields are typed from it afterwards.
class ClassBodyEnv {
 public:
  ClassBodyEnv(ClassSchema& cls, const parser::FunctionDecl& neu, ProgramInfo& pi, bool soft,
               const TypeMap& globals)
      : cls(cls), neu(neu), pi(pi), soft(soft), globals(globals) {
    for (const parser::FunctionParam& p : neu.Params) {
      paramTypes.emplace_back(p.Name, TypUnbekannt);
    }
    // The three vectors run in parallel: index i means the same parameter in each, and also the
    // same argument position in a construction.
    paramClasses.resize(paramTypes.size());
    paramElemClasses.resize(paramTypes.size());
  }

  base::Result<bool, InferenceError> resolve();

 private:
  // Returns a pointer into paramTypes so that callers can fill in the type. It stays valid because
  // the vector does not grow after the constructor. Null means that the name is no parameter of
  // neu.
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
  Step scanConstructions(const parser::Node* n, const LocalTypes& lt);
  Step discoverFields(const LocalTypes& lt);
  Step rejectConditional(const parser::Statement* s);

  ClassSchema& cls;
  const parser::FunctionDecl& neu;
  ProgramInfo& pi;
  // In a soft run, whatever cannot be settled yet is passed over and no error is returned;
  // otherwise the first such case ends the run with an error.
  bool soft;
  const TypeMap& globals;
  std::vector<std::pair<std::string, BrumoType>> paramTypes;  // declaration order
  // The class of each parameter's object, or of its list's elements, as
  // the constructions pass it; a parameter whose constructions disagree
  // keeps none, so that no field of it is read with another class's layout.
  std::vector<ClassHint> paramClasses;
  std::vector<ClassHint> paramElemClasses;
};

// Types an expression from literals and the parameter hints gathered so far, without LocalTypes,
// which can only be set up once those hints exist. A local variable of the body therefore counts
// as TypUnbekannt here.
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
      // The first element alone decides. If it is unknown, no list type is looked for among the
      // later ones.
      return listTypeFor(exprType(l->Elements[0].get())).value_or(TypUnbekannt);
    }
    case NodeKind::MapLiteral: {
      auto* m = As<parser::MapLiteral>(*e);
      std::vector<BrumoType> values;
      for (const parser::MapPair& p : m->Pairs) {
        BrumoType t = exprType(p.Value.get());
        // An unknown value gives up only while no known one precedes it. With x unknown, `x, 1` as
        // values makes the map unknown, while `1, x` leaves x out and types the map from 1 alone.
        if (t == TypUnbekannt && values.empty()) return TypUnbekannt;
        if (t != TypUnbekannt) values.push_back(t);
      }
      return mapLiteralType(values).value_or(TypUnbekannt);
    }
    case NodeKind::IndexExpression: {
      BrumoType t = exprType(As<parser::IndexExpression>(*e)->Target.get());
      return indexReadType(t).value_or(TypUnbekannt);
    }
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*e);
      BrumoType l = exprType(b->Left.get()), r = exprType(b->Right.get());
      // A comparison hints the type of its operands, not its truth value.
      if (!zahltyp::IstVergleich(b->Code) && l != TypUnbekannt && r != TypUnbekannt) {
        // When binaryOpType has no answer for two known operands, control falls through to the
        // number rule and then to the fallback below.
        if (auto t = binaryOpType(b->Code, b->Op, l, r)) return *t;
      }
      if (!zahltyp::IstVergleich(b->Code) && isNumberType(l) && isNumberType(r)) {
        NumResult n = numArithErgebnis(b->Code, l, r);
        return n.ok ? n.res : TypUnbekannt;
      }
      // Reached by comparisons and by operations that the steps above could not type, often
      // because one side is unknown. For `p < n` with p unknown and n TypGanzI64 the result is
      // TypGanzI64, which pushHintToParams then gives to p. A left side of another type is dropped
      // in favour of the right, even if that is unknown.
      if (l == TypGanzI64 || l == TypKommaF64 || l == TypBoxedString) return l;
      return r;
    }
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::InterpolatedString:
    case NodeKind::NilLiteral:
    case NodeKind::LogicalOp:
    case NodeKind::CoalesceOp:
    case NodeKind::UnaryOp:
    case NodeKind::Assignment:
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
      break;
  }
  return TypUnbekannt;
}

// Descends through binary operations only, so a parameter inside a call, an index or a member
// access gets no hint. If `a + b + 1` was typed as TypGanzI64, both a and b receive that type.
void ClassBodyEnv::pushHintToParams(const parser::Expression* e, BrumoType hint) {
  if (hint == TypUnbekannt || e == nullptr) return;
  if (auto* b = As<parser::BinaryOp>(e)) {
    pushHintToParams(b->Left.get(), hint);
    pushHintToParams(b->Right.get(), hint);
    return;
  }
  if (auto* id = As<parser::Identifier>(e)) {
    BrumoType* h = hintOf(id->Name);
    // The first hint stays. A later one neither overwrites it nor reports a disagreement.
    if (h != nullptr && *h == TypUnbekannt) *h = hint;
  }
}

// exprType knows no calls, so `dies.x = liste.gefüllt(n, 0)` would otherwise say nothing about n.
// The call must be the whole assigned value; with `n + m` as its first argument, both become
// TypGanzI64.
void ClassBodyEnv::pushStdlibArgHints(const parser::Expression* e) {
  auto* c = As<parser::CallExpression>(e);
  if (c == nullptr || c->Args.empty()) return;
  auto* m = As<parser::MemberExpression>(c->Target.get());
  auto* mod = m != nullptr ? As<parser::Identifier>(m->Target.get()) : nullptr;
  if (mod == nullptr || mod->Name != "liste" || m->Name != "gefüllt") return;
  pushHintToParams(c->Args[0].get(), TypGanzI64);
}

// Makes one pass in source order, and the order matters. With p already typed by an earlier
// assignment, `dies.b = p + q` passes that type on to q; were p typed only by a later statement, q
// would stay unknown, since no statement is visited twice.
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

// The constructions of the class below n: each argument whose type is
// known types its parameter. Switches, nested functions, closures and the
// operands of texts, ranges and spreads are not looked into.
Step ClassBodyEnv::scanConstructions(const parser::Node* n, const LocalTypes& lt) {
  struct Scan : parser::Visitor {
    ClassBodyEnv& env;
    const LocalTypes& lt;
    // Pre can only steer the walk, so an error is stored here and returned once Walk has ended.
    std::optional<InferenceError> failure;
    Scan(ClassBodyEnv& env, const LocalTypes& lt) : env(env), lt(lt) {}

    parser::Visit Pre(const parser::Node& n) {
      switch (n.Kind) {
        case NodeKind::NewExpression:
          return construction(*As<parser::NewExpression>(n));
        case NodeKind::VarDecl:
        case NodeKind::ConstDecl:
        case NodeKind::ExpressionStatement:
        case NodeKind::ReturnStatement:
        case NodeKind::ThrowStatement:
        case NodeKind::Assignment:
        case NodeKind::CoalesceOp:
        case NodeKind::CallExpression:
        case NodeKind::BinaryOp:
        case NodeKind::LogicalOp:
        case NodeKind::UnaryOp:
        case NodeKind::ListLiteral:
        case NodeKind::MapLiteral:
        case NodeKind::MemberExpression:
        case NodeKind::IndexExpression:
          return parser::Visit::Children;
        // Unlike the other nesting statements, prüfe is not entered: the
        // parameter types that builds get rest on that.
        case NodeKind::SwitchStatement:
          return parser::Visit::Skip;
        case NodeKind::Block:
        case NodeKind::IfStatement:
        case NodeKind::WhileStatement:
        case NodeKind::ForStatement:
        case NodeKind::ForEachStatement:
        case NodeKind::BreakStatement:
        case NodeKind::ContinueStatement:
        case NodeKind::FunctionDecl:
        case NodeKind::ImportStatement:
        case NodeKind::ExportStatement:
        case NodeKind::TryStatement:
        case NodeKind::ClassDecl:
        case NodeKind::NumberLiteral:
        case NodeKind::StringLiteral:
        case NodeKind::InterpolatedString:
        case NodeKind::BooleanLiteral:
        case NodeKind::NilLiteral:
        case NodeKind::Identifier:
        case NodeKind::ConstListLiteral:
        case NodeKind::MembershipExpression:
        case NodeKind::FunctionLiteral:
        case NodeKind::ThisExpression:
        case NodeKind::SuperCallExpression:
        case NodeKind::RangeExpression:
        case NodeKind::SliceExpression:
        case NodeKind::SpreadExpression:
        case NodeKind::ListPattern:
        case NodeKind::MapPattern:
          break;
      }
      return parser::IsNestingStatement(n.Kind) ? parser::Visit::Children : parser::Visit::Skip;
    }

    parser::Visit construction(const parser::NewExpression& n) {
      // The arguments of another class's construction are still visited, since `neu A(neu K(1))`
      // contains one of K.
      if (n.ClassName != env.cls.Name) return parser::Visit::Children;
      if (n.Args.size() != env.paramTypes.size()) {
        // A soft run ignores the whole construction, its arguments included. Past this check, each
        // argument index is valid in the parameter vectors.
        if (env.soft) return parser::Visit::Skip;
        failure = InferenceError{n.Pos(), base::Format(msg::NeuArity, env.cls.Name,
                                                       env.paramTypes.size(), n.Args.size())};
        return parser::Visit::Stop;
      }
      for (size_t i = 0; i < n.Args.size(); i++) {
        BrumoType t = lt.exprType(n.Args[i].get());
        // TypNichts does not fix a type, because the first entry is final: after `neu K(nichts)`,
        // a later `neu K("a")` can still type the parameter. Types found in the body also win over
        // arguments, as gatherParamHints has run before.
        if (t != TypUnbekannt && t != TypNichts && env.paramTypes[i].second == TypUnbekannt) {
          env.paramTypes[i].second = t;
        }
        // Noted for each such argument, even when the parameter's type was settled earlier;
        // otherwise a second construction with a different class would go unnoticed.
        if (t == TypClassInstance) env.paramClasses[i].note(lt.exprClassName(n.Args[i].get()));
        if (t == TypBoxedListClass)
          env.paramElemClasses[i].note(lt.listElemClassName(n.Args[i].get()));
      }
      // Going on into the arguments finds constructions nested in this one, as in `neu K(neu
      // K(1))`, with the outer one handled first.
      return parser::Visit::Children;
    }
  };
  Scan scan(*this, lt);
  parser::Walk(n, scan);
  if (scan.failure) return *scan.failure;
  return {};
}

// Scans top-level statements, then functions, then the other constructors, each with the local
// types of its own scope. As the first known argument type stays, this order decides which
// construction types a parameter.
Step ClassBodyEnv::collectCallSiteParamHints() {
  {
    LocalTypes top(pi.Top, pi, &globals);
    for (const parser::StatementPtr& s : pi.topStatements()) {
      // Declarations are left out here because their bodies need their own parameters and locals,
      // not the top-level ones.
      if (s->Kind == NodeKind::FunctionDecl || s->Kind == NodeKind::ClassDecl) continue;
      if (auto r = scanConstructions(s.get(), top); !r) return r;
    }
  }
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.Decl == nullptr || fi.Decl->Body == nullptr) continue;
    LocalTypes lt(fi, pi, &globals);
    if (auto r = scanConstructions(fi.Decl->Body.get(), lt); !r) return r;
  }
  // The constructors of the other classes are no entries of Funcs: a
  // `wirf neu E("…")` in one of them types E's parameters as it does in a
  // method.
  for (const auto& [name, other] : pi.Classes) {
    // The class's own constructor is excluded by address, so a construction of the class inside
    // its own neu gives no hints.
    const parser::FunctionDecl* otherNeu = &other == &cls ? nullptr : findNeuMethod(other);
    if (otherNeu == nullptr || otherNeu->Body == nullptr) continue;
    FuncInfo fi;
    fi.Name = "<neu:" + other.Name + ">";
    fi.Decl = otherNeu;
    fi.OwnerClass = &other;
    for (size_t i = 0; i < otherNeu->Params.size(); i++) {
      fi.ParamNames.push_back(otherNeu->Params[i].Name);
      // NeuParams is filled at the end of a strict resolve(). For a class that has not got that
      // far it may be empty, and its parameters then count as unknown.
      fi.Params.push_back(i < other.NeuParams.size() ? other.NeuParams[i].Typ : TypUnbekannt);
    }
    LocalTypes lt(fi, pi, &globals);
    if (auto r = scanConstructions(otherNeu->Body.get(), lt); !r) return r;
  }
  return {};
}

// An assignment to a field of dies inside a block, loop or branch of the
// statement s: its field would exist only on some paths. Switches and try
// blocks are not looked into.
Step ClassBodyEnv::rejectConditional(const parser::Statement* s) {
  struct Scan : parser::Visitor {
    const parser::Node* root;
    const parser::MemberExpression* found = nullptr;
    explicit Scan(const parser::Node* root) : root(root) {}

    parser::Visit Pre(const parser::Node& n) {
      // The root is exempt because a direct `dies.x = 1` in the body is exactly the unconditional
      // form that discoverFields turns into a field.
      if (&n != root) {
        if (auto da = extractDiesAssign(As<parser::ExpressionStatement>(&n))) {
          found = da->member;
          return parser::Visit::Stop;
        }
      }
      // Unlike the other nesting statements, prüfe and versuche are not
      // entered: which constructors are refused rests on that.
      if (n.Kind == NodeKind::SwitchStatement || n.Kind == NodeKind::TryStatement) {
        return parser::Visit::Skip;
      }
      return parser::IsNestingStatement(n.Kind) ? parser::Visit::Children : parser::Visit::Skip;
    }
  };
  Scan scan(s);
  parser::Walk(s, scan);
  if (scan.found == nullptr) return {};
  return InferenceError{scan.found->Pos(),
                        base::Format(msg::FieldConditional, cls.Name, scan.found->Name)};
}

// Appends fields in the order of their first assignment, behind those taken over from the parent.
// Here LocalTypes does the typing, so locals of the body count too, unlike in the hint pass.
Step ClassBodyEnv::discoverFields(const LocalTypes& lt) {
  if (neu.Body == nullptr) return {};
  for (const parser::StatementPtr& s : neu.Body->Statements) {
    // Checked before the statement is used, since extractDiesAssign does not look inside an `if`
    // or a loop and would silently pass over the assignment there.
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
      // Leaving the field out lets a later run, with more known about the program, add it.
      if (soft) continue;
      return InferenceError{da->assign->Pos(), base::Format(msg::FieldUntypable, cls.Name, m.Name)};
    }
    // Inherited fields are found as well, so a child may assign one again but, in a strict run,
    // not with a different type. A soft run keeps the earlier type.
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
      // A construction as first element names the class directly: `[neu A(), neu B()]` records A.
      // Other lists of objects, such as a parameter, get their element class from LocalTypes
      // below.
      if (auto* n = As<parser::NewExpression>(l->Elements[0].get())) f.ElemClassName = n->ClassName;
    }
    if (t == TypBoxedListClass && f.ElemClassName.empty())
      f.ElemClassName = lt.listElemClassName(v);
    if (t == TypClassInstance) f.ClassName = lt.exprClassName(v);
    cls.Fields.push_back(std::move(f));
  }
  return {};
}

// Order counts, while positions and class names do not: a run that alters only those is reported
// as unchanged.
static bool fieldsEqual(const std::vector<FieldDecl>& a, const std::vector<FieldDecl>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i].Name != b[i].Name || a[i].Typ != b[i].Typ) return false;
  }
  return true;
}

// Rebuilds the field list from nothing and returns whether it differs from the previous one. Hints
// from the body come first, then those from constructions, then the fields, since each step reads
// what the one before has left.
base::Result<bool, InferenceError> ClassBodyEnv::resolve() {
  std::vector<FieldDecl> old = cls.Fields;
  // The parent's fields are copied to the front, so they keep the same positions in the child.
  // This needs the parent to be resolved already.
  cls.Fields = cls.Parent != nullptr ? cls.Parent->Fields : std::vector<FieldDecl>{};
  gatherParamHints();
  if (auto r = collectCallSiteParamHints(); !r) return r.error();
  // Describes neu as a function so that LocalTypes can work on it. The hints are copied in, so
  // they must be complete by this point.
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
    // Cleared so that another strict run does not append the parameters a second time.
    cls.NeuParams.clear();
    for (size_t i = 0; i < neu.Params.size(); i++) {
      // Neither the body nor a construction gave a type, for instance when the class is never
      // constructed and the body does not reveal it.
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
    // A soft run counts a class without a constructor as unchanged and leaves its fields alone.
    if (soft) return false;
    return InferenceError{cls.Pos, base::Format(msg::NeuMissingInternal, cls.Name)};
  }
  return ClassBodyEnv(cls, *neu, pi, soft, globals).resolve();
}

}  // namespace

// Makes a single round over the classes, parents before children because a child starts from a
// copy of its parent's fields. True means that some field list changed, so another round may learn
// more from it.
bool softResolveClassFields(ProgramInfo& pi, const TypeMap& globals) {
  bool changed = false;
  for (ClassSchema* cls : topoSortByParent(pi)) {
    auto r = resolveOneClass(*cls, pi, true, globals);
    if (r && *r) changed = true;
  }
  return changed;
}

// The strict round stops at the first class that fails; those before it keep their finished fields
// and NeuParams. Classes later in the order read these parameter types when they scan the other
// constructors.
Step resolveClassSchemas(ProgramInfo& pi) {
  for (ClassSchema* cls : topoSortByParent(pi)) {
    auto r = resolveOneClass(*cls, pi, false, pi.GlobalTypes);
    if (!r) return r.error();
  }
  return {};
}

}  // namespace brumo::llvm::infer
