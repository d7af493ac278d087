// solve.cpp — signature solving: the join of observations, the bounded fix
// point over call sites and return values, defaults and class names.
#include "internal/base/format.h"
#include "internal/llvm/infer/bindings.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/localtypes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/steps.h"
#include "internal/parser/walk.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

static lexer::Position firstConstraintPos(const ConstraintList& cl) {
  for (const ParamConstraint& c : cl.Items()) {
    if (c.Typ != TypUnbekannt) return c.Pos;
  }
  return {};
}

static bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Rules 6 to 8: a body hint of one number type yields to a call site of the
// other. `hinted` is the type whose every observation must come from the
// body, `called` the type that needs one call site.
static bool bodyYieldsToCallSite(const ConstraintList& cl, BrumoType hinted, BrumoType called) {
  bool callSite = false;
  for (const ParamConstraint& c : cl.Items()) {
    if (c.Typ == hinted && !startsWith(c.Source, "body-")) return false;
    if (c.Typ == called && c.Source == "call-site") callSite = true;
  }
  return callSite;
}

base::Result<BrumoType, InferenceError> unify(const ConstraintList& cl, const std::string& label,
                                              bool adaptiveBoxedParam, bool istRueckgabe) {
  std::vector<BrumoType> set;
  for (const ParamConstraint& c : cl.Items()) {
    if (c.Typ != TypUnbekannt && std::find(set.begin(), set.end(), c.Typ) == set.end()) {
      set.push_back(c.Typ);
    }
  }
  auto has = [&](BrumoType t) { return std::find(set.begin(), set.end(), t) != set.end(); };
  auto isSet = [&](BrumoType a, BrumoType b) { return set.size() == 2 && has(a) && has(b); };
  if (set.empty()) return TypUnbekannt;
  if (set.size() == 1 && set[0] != TypNichts) return set[0];
  if (set.size() == 1) {
    if (istRueckgabe) return TypNichts;
    return InferenceError{firstConstraintPos(cl), label + std::string(msg::BareNichtsOnly)};
  }
  bool nichts = has(TypNichts);
  if (nichts && set.size() == 2) {
    BrumoType u = set[0] == TypNichts ? set[1] : set[0];
    if (isNullable(u)) return u;
    if (auto n = nullableTypeFor(u)) return *n;
  }
  // nichts, a value and a nullable of the value's type, as a parameter
  // meets them when a caller passes its own nullable on: the nullable.
  if (std::any_of(set.begin(), set.end(), isNullable)) {
    std::optional<BrumoType> common;
    bool same = true;
    for (BrumoType t : set) {
      if (t == TypNichts) continue;
      BrumoType present = isNullable(t) ? elementTypeOfNullable(t) : t;
      same = same && (!common || *common == present);
      common = present;
    }
    if (same && common) {
      if (auto n = nullableTypeFor(*common)) return *n;
    }
  }
  if (has(TypBoxedValue)) {
    std::vector<BrumoType> rest;
    for (BrumoType t : set) {
      if (t != TypBoxedValue && t != TypNichts) rest.push_back(t);
    }
    if (adaptiveBoxedParam && rest.size() == 1) {
      BrumoType u = rest[0];
      if (nichts && !isNullable(u)) u = nullableTypeFor(u).value_or(u);
      if (isImplicitUnboxTarget(u)) return u;
    }
    if (std::all_of(set.begin(), set.end(), [](BrumoType t) {
          return t == TypBoxedValue || isAutoBoxableToBoxedValueOrNichts(t);
        })) {
      return TypBoxedValue;
    }
  }
  if (isSet(TypGanzI64, TypBoxedDezimal) && bodyYieldsToCallSite(cl, TypGanzI64, TypBoxedDezimal)) {
    return TypBoxedDezimal;
  }
  if (isSet(TypGanzI64, TypKommaF64) && bodyYieldsToCallSite(cl, TypKommaF64, TypGanzI64)) {
    return TypGanzI64;
  }
  if (isSet(TypGanzI64, TypBoxedDezimal) && bodyYieldsToCallSite(cl, TypBoxedDezimal, TypGanzI64)) {
    return TypGanzI64;
  }
  if (istRueckgabe && std::all_of(set.begin(), set.end(), isNumberType)) {
    zahltyp::Kind k = zahltyp::Unbekannt;
    bool ok = true;
    for (BrumoType t : set) {
      zahltyp::KindResult r = zahltyp::Join(k, numKind(t));
      ok = ok && r.Ok;
      k = r.K;
    }
    if (ok) return brumoFromNumKind(k);
    return InferenceError{firstConstraintPos(cl), label + std::string(msg::KommaDezimalReturn)};
  }
  std::vector<ParamConstraint> items;
  for (const ParamConstraint& c : cl.Items()) {
    if (c.Typ != TypUnbekannt) items.push_back(c);
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const ParamConstraint& a, const ParamConstraint& b) {
                     if (a.Pos.Line != b.Pos.Line) return a.Pos.Line < b.Pos.Line;
                     return a.Pos.Column < b.Pos.Column;
                   });
  std::string message = label + std::string(msg::ConflictHead);
  for (size_t i = 0; i < items.size(); i++) {
    if (i > 0) message += ", ";
    message += base::Format(msg::ConflictItem, userName(items[i].Typ), items[i].Pos.Line,
                            items[i].Pos.Column, items[i].Source);
  }
  return InferenceError{items[0].Pos, std::move(message)};
}

// ---- the return walk ----

// Calls `onReturn` for every `gib` of the body, without looking into
// expressions, nested functions or classes; stops when it returns true.
template <class F>
static bool returnWalk(const parser::Statement* s, F& onReturn) {
  if (s == nullptr) return false;
  if (auto* r = As<parser::ReturnStatement>(s)) return onReturn(*r);
  return parser::ForEachNestedStatement(
      *s, [&](const parser::Statement& x) { return returnWalk(&x, onReturn); });
}

ConstraintList gatherReturnConstraints(const ProgramInfo& pi, const FuncInfo& fi,
                                       const LocalTypes& lt) {
  ConstraintList out;
  if (fi.Decl == nullptr) return out;
  auto onReturn = [&](const parser::ReturnStatement& r) {
    if (r.Value != nullptr) {
      BrumoType t = lt.exprType(r.Value.get());
      // gib of a function declared in the body itself returns its closure.
      auto* id = As<parser::Identifier>(r.Value.get());
      if (t == TypUnbekannt && id != nullptr &&
          !nestedClosureByName(pi, fi.Decl->Body.get(), id->Name).empty()) {
        t = TypFunktion;
      }
      if (t != TypUnbekannt) out.add(ParamConstraint{t, r.Pos(), "return"});
    }
    return false;
  };
  returnWalk(fi.Decl->Body.get(), onReturn);
  return out;
}

bool hatWertRueckgabe(const FuncInfo& fi) {
  if (fi.Decl == nullptr) return false;
  auto onReturn = [](const parser::ReturnStatement& r) { return r.Value != nullptr; };
  return returnWalk(fi.Decl->Body.get(), onReturn);
}

// Whether running `s` always leaves the function (by gib or wirf) instead
// of going on with the next statement. Loops may run no round, except
// `solange wahr`, which only gib or wirf can leave: the build admits no
// springe.
static bool alwaysLeaves(const parser::Statement* s);

static bool alwaysLeaves(const std::vector<parser::StatementPtr>& list) {
  return std::any_of(list.begin(), list.end(),
                     [](const parser::StatementPtr& x) { return alwaysLeaves(x.get()); });
}

static bool alwaysLeaves(const parser::Statement* s) {
  if (s == nullptr) return false;
  switch (s->Kind) {
    case NodeKind::ReturnStatement:
    case NodeKind::ThrowStatement:
      return true;
    case NodeKind::Block:
      return alwaysLeaves(As<parser::Block>(s)->Statements);
    case NodeKind::IfStatement: {
      auto* i = As<parser::IfStatement>(s);
      return i->Else != nullptr && alwaysLeaves(i->Then->Statements) && alwaysLeaves(i->Else.get());
    }
    case NodeKind::SwitchStatement: {
      auto* w = As<parser::SwitchStatement>(s);
      return w->Default != nullptr && alwaysLeaves(w->Default->Statements) &&
             std::all_of(w->Cases.begin(), w->Cases.end(), [](const parser::SwitchCase& c) {
               return alwaysLeaves(c.Body->Statements);
             });
    }
    case NodeKind::WhileStatement: {
      auto* c = As<parser::BooleanLiteral>(As<parser::WhileStatement>(s)->Condition.get());
      return c != nullptr && c->Value;
    }
    case NodeKind::TryStatement: {
      auto* t = As<parser::TryStatement>(s);
      return alwaysLeaves(t->Body->Statements) && t->CatchBlock != nullptr &&
             alwaysLeaves(t->CatchBlock->Statements);
    }
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::VarDecl:
    case NodeKind::ConstDecl:
    case NodeKind::ExpressionStatement:
    case NodeKind::ForStatement:
    case NodeKind::ForEachStatement:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::FunctionDecl:
    case NodeKind::ImportStatement:
    case NodeKind::ExportStatement:
    case NodeKind::ClassDecl:
      break;
  }
  return false;
}

bool endetOhneWert(const FuncInfo& fi) {
  if (fi.Decl == nullptr) return false;
  if (!alwaysLeaves(fi.Decl->Body->Statements)) return true;
  auto onReturn = [](const parser::ReturnStatement& r) { return r.Value == nullptr; };
  return returnWalk(fi.Decl->Body.get(), onReturn);
}

// The result type of a function that returns a value on some paths and
// nichts on others (it runs off its end or has a bare gib): the nullable
// form of `t`. A type without one is refused at the function.
static base::Result<BrumoType, InferenceError> withNichtsPath(const FuncInfo& fi, BrumoType t) {
  if (t == TypUnbekannt || t == TypNichts || t == TypBoxedValue || isNullable(t) ||
      !endetOhneWert(fi)) {
    return t;
  }
  if (auto n = nullableTypeFor(t)) return *n;
  return InferenceError{fi.Decl->Pos(),
                        base::Format(msg::PathWithoutGib, userFuncName(fi), userName(t))};
}

// Whether every use of `name` in the body is a value shown: a bare
// argument of sag or a bare {name} of a text. Such uses show a beliebig
// value as they show a typed one.
static bool onlyShown(const parser::Block& body, const std::string& name) {
  struct Uses : parser::Visitor {
    const std::string& name;
    std::unordered_set<const parser::Node*> shown;
    bool other = false;
    explicit Uses(const std::string& name) : name(name) {}
    void allow(const parser::Expression* e) {
      auto* id = As<parser::Identifier>(e);
      if (id != nullptr && id->Name == name) shown.insert(e);
    }
    parser::Visit Pre(const parser::Node& n) {
      if (auto* c = As<parser::CallExpression>(n)) {
        auto* callee = As<parser::Identifier>(c->Target.get());
        if (callee != nullptr && callee->Name == "sag") {
          for (const parser::ExpressionPtr& a : c->Args) allow(a.get());
        }
      }
      if (auto* t = As<parser::InterpolatedString>(n)) {
        for (parser::InterpolationPart p : t->Parts) {
          if (!p.IsText) allow(p.Expr);
        }
      }
      auto* id = As<parser::Identifier>(n);
      if (id != nullptr && id->Name == name && shown.count(&n) == 0) {
        other = true;
        return parser::Visit::Stop;
      }
      return parser::Visit::Children;
    }
  };
  Uses u(name);
  parser::Walk(&body, u);
  return !u.other;
}

// ---- the fix point ----

namespace {

// The callables in postorder of the call graph: every callee before its
// callers, except along a cycle. Roots are the top level, then every
// callable in source order; callees in the order of their call sites.
// Return types flow from callee to caller and are solved in this order;
// parameter types flow from caller to callee and are solved in reverse.
// So a call chain of any length settles within one round.
std::vector<FuncInfo*> calleesFirst(ProgramInfo& pi, const std::vector<CallSite>& callSites) {
  std::unordered_map<const FuncInfo*, std::vector<FuncInfo*>> callees;
  for (const CallSite& s : callSites) {
    if (FuncInfo* callee = pi.Funcs.find(s.callee)) callees[s.inFunc].push_back(callee);
  }
  std::vector<FuncInfo*> order;
  order.reserve(pi.Funcs.size());
  std::unordered_set<const FuncInfo*> seen;
  struct Frame {
    FuncInfo* fn;
    size_t next;
  };
  std::vector<Frame> stack;  // by hand: a chain may be longer than the C++ stack allows
  auto visit = [&](FuncInfo* root) {
    if (!seen.insert(root).second) return;
    stack.push_back(Frame{root, 0});
    while (!stack.empty()) {
      Frame& f = stack.back();
      auto it = callees.find(f.fn);
      if (it != callees.end() && f.next < it->second.size()) {
        FuncInfo* c = it->second[f.next++];
        if (seen.insert(c).second) stack.push_back(Frame{c, 0});
        continue;
      }
      if (f.fn != &pi.Top) order.push_back(f.fn);
      stack.pop_back();
    }
  };
  visit(&pi.Top);
  for (auto& [name, fi] : pi.Funcs) visit(&fi);
  return order;
}

// The conflicts of one round, by callable. A conflict seen in a round may
// rest on types that later rounds settle, so it is reported only when it is
// still there once nothing changes (or when the rounds run out).
struct Conflicts {
  std::unordered_map<const FuncInfo*, std::vector<std::pair<size_t, InferenceError>>> params;
  std::unordered_map<const FuncInfo*, InferenceError> returns;
  bool empty() const { return params.empty() && returns.empty(); }
  // The first in source order, parameters before return values.
  std::optional<InferenceError> first(ProgramInfo& pi) const {
    for (auto& [name, fi] : pi.Funcs) {
      auto it = params.find(&fi);
      if (it == params.end()) continue;
      return std::min_element(it->second.begin(), it->second.end(),
                              [](const auto& a, const auto& b) { return a.first < b.first; })
          ->second;
    }
    for (auto& [name, fi] : pi.Funcs) {
      if (auto it = returns.find(&fi); it != returns.end()) return it->second;
    }
    return std::nullopt;
  }
};

}  // namespace

// The type of parameter i of the function a higher-order liste call passes:
// the element of the list, and for gesammelt the accumulator first and for
// gezippt_mit the elements of both lists.
static BrumoType hoParamType(const parser::CallExpression& c, size_t i, const LocalTypes& t) {
  auto* m = As<parser::MemberExpression>(c.Target.get());
  auto elemOf = [&](size_t arg) -> BrumoType {
    if (arg >= c.Args.size()) return TypUnbekannt;
    BrumoType lt = t.exprType(c.Args[arg].get());
    if (lt == TypBoxedListClass) return TypClassInstance;
    return elementTypeOfList(lt).value_or(TypUnbekannt);
  };
  if (m->Name == "gesammelt") {
    if (i == 0) return c.Args.size() > 1 ? t.exprType(c.Args[1].get()) : TypUnbekannt;
    return elemOf(0);
  }
  if (m->Name == "gezippt_mit") return elemOf(i);
  return i <= 1 ? elemOf(0) : TypUnbekannt;
}

// The class of parameter i of a closure handed to a higher-order liste
// function, when that parameter is an element of a list of instances (or
// gesammelt's accumulator instance); empty when not known.
static std::string hoParamClass(const parser::CallExpression& c, size_t i, const LocalTypes& t) {
  auto* m = As<parser::MemberExpression>(c.Target.get());
  auto elemOf = [&](size_t arg) -> std::string {
    if (arg >= c.Args.size() || t.exprType(c.Args[arg].get()) != TypBoxedListClass) return {};
    return t.listElemClassName(c.Args[arg].get());
  };
  if (m->Name == "gesammelt") {
    if (i == 0) return c.Args.size() > 1 ? t.exprClassName(c.Args[1].get()) : std::string();
    return elemOf(0);
  }
  if (m->Name == "gezippt_mit") return elemOf(i);
  return i <= 1 ? elemOf(0) : std::string();
}

// The class of a class-typed parameter (or of the elements of a parameter
// holding a list of instances) as its call sites give it in this round, so
// that the body's quick typing reads its fields and methods before the
// signatures are settled: `gib [a.st, 0]` is a list of the field's kind, not
// a result nothing types. Only a single class is taken; two classes are the
// conflict that the final pass over the call sites reports.
template <class TableOf>
static bool roundParamClass(FuncInfo& fi, size_t i, const std::vector<const CallSite*>& sites,
                            TableOf& tableOf) {
  bool list = fi.Params[i] == TypBoxedListClass;
  if (!list && fi.Params[i] != TypClassInstance && fi.Params[i] != TypNullableClass) return false;
  std::string found;
  for (const CallSite* s : sites) {
    if (s->skipFirstParam && i == 0) continue;
    size_t arg = s->skipFirstParam ? i - 1 : i;
    if (arg >= s->args->size()) continue;
    const LocalTypes& t = tableOf(s->inFunc);
    const parser::Expression* a = (*s->args)[arg].get();
    std::string cn = list ? t.listElemClassName(a) : t.exprClassName(a);
    if (cn.empty()) continue;
    if (!found.empty() && found != cn) return false;
    found = std::move(cn);
  }
  if (found.empty()) return false;
  std::vector<std::string>& names = list ? fi.ParamElemClassNames : fi.ParamClassNames;
  if (names.size() < fi.Params.size()) names.resize(fi.Params.size());
  if (names[i] == found) return false;
  names[i] = std::move(found);
  return true;
}

base::Result<void, InferenceError> fixPointSolve(ProgramInfo& pi,
                                                 const std::vector<CallSite>& callSites,
                                                 const std::vector<HoClosureBinding>& hoBindings) {
  NameSet mutatorBound = gatherGlobalMutatorBoundVars(pi.topStatements());
  // The call sites of each callable, so that a parameter meets only its own.
  std::unordered_map<std::string_view, std::vector<const CallSite*>> sitesByCallee;
  for (const CallSite& s : callSites) sitesByCallee[s.callee].push_back(&s);
  std::vector<FuncInfo*> order = calleesFirst(pi, callSites);
  // A function without a gib of a value has no result from the start, so
  // that a caller's `gib f()` meets nichts, not a type still unknown.
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.Decl != nullptr && fi.ReturnTyp == TypUnbekannt && !hatWertRueckgabe(fi)) {
      fi.ReturnTyp = TypNichts;
    }
  }

  Conflicts conflicts;
  for (int iter = 0; iter < maxFixPointIter; iter++) {
    conflicts = Conflicts();
    // The round's global types: the top level's, as the signatures stand now.
    LocalTypes top(pi.Top, pi);
    TypeMap globals = top.locals;
    for (const std::string& name : mutatorBound) {
      auto it = globals.find(name);
      if (it != globals.end() && isHomogeneousBoxedList(it->second)) it->second = TypBoxedListAny;
    }
    top.setGlobals(&globals);
    top.reseedWithGlobals();
    // A caller's quick typing is made when its first call site is met, after
    // its own parameters were solved in this round (callers come first).
    std::unordered_map<const FuncInfo*, std::unique_ptr<LocalTypes>> tables;
    auto tableOf = [&](const FuncInfo* fn) -> const LocalTypes& {
      if (fn == &pi.Top) return top;
      auto& t = tables[fn];
      if (!t) t = std::make_unique<LocalTypes>(*fn, pi, &globals);
      return *t;
    };
    bool changed = softResolveClassFields(pi, globals);

    for (auto f = order.rbegin(); f != order.rend(); ++f) {
      FuncInfo& fi = **f;
      auto sites = sitesByCallee.find(fi.Name);
      for (size_t i = 0; i < fi.Params.size(); i++) {
        ConstraintList list;
        if (i < fi.ParamConstraints.size()) {
          for (const ParamConstraint& c : fi.ParamConstraints[i].Items()) list.add(c);
        }
        for (const HoClosureBinding& h : hoBindings) {
          if (h.closureKey != fi.Name) continue;
          BrumoType t = hoParamType(*h.call, i, tableOf(h.caller));
          if (t != TypUnbekannt) list.add(ParamConstraint{t, h.call->Pos(), "call-site"});
          // An element of a list of instances has the list's element class.
          if (t == TypClassInstance) {
            std::string cn = hoParamClass(*h.call, i, tableOf(h.caller));
            if (!cn.empty()) {
              if (fi.ParamClassNames.size() < fi.Params.size()) {
                fi.ParamClassNames.resize(fi.Params.size());
              }
              fi.ParamClassNames[i] = std::move(cn);
            }
          }
        }
        if (sites != sitesByCallee.end()) {
          for (const CallSite* s : sites->second) {
            if (s->skipFirstParam && i == 0) continue;
            size_t arg = s->skipFirstParam ? i - 1 : i;
            if (arg >= s->args->size()) continue;
            BrumoType t = tableOf(s->inFunc).exprType((*s->args)[arg].get());
            if (t != TypUnbekannt) list.add(ParamConstraint{t, s->pos, "call-site"});
          }
        }
        // A parameter the body only shows takes a beliebig argument as it
        // is: unboxed to another call's type, a value of another kind
        // would stop the program where the interpreters show it.
        bool adaptive = fi.Decl == nullptr || !onlyShown(*fi.Decl->Body, fi.ParamNames[i]);
        auto r = unify(list, base::Format(msg::ParamLabel, userFuncName(fi), fi.ParamNames[i]),
                       adaptive, false);
        if (!r) {
          conflicts.params[&fi].emplace_back(i, r.error());
          continue;
        }
        if (*r != TypUnbekannt && *r != fi.Params[i]) {
          fi.Params[i] = *r;
          changed = true;
        }
        if (sites != sitesByCallee.end() && roundParamClass(fi, i, sites->second, tableOf)) {
          changed = true;
        }
      }
    }
    // Return values, callees first, each on a typing made after its callees'
    // return types were solved in this round.
    for (FuncInfo* f : order) {
      FuncInfo& fi = *f;
      fi.ReturnConstraints = gatherReturnConstraints(pi, fi, LocalTypes(fi, pi, &globals));
      auto r = unify(fi.ReturnConstraints, base::Format(msg::ReturnLabel, userFuncName(fi)), false,
                     true);
      if (r) r = withNichtsPath(fi, *r);
      if (!r) {
        conflicts.returns.emplace(&fi, r.error());
        continue;
      }
      if (*r != TypUnbekannt && *r != fi.ReturnTyp) {
        fi.ReturnTyp = *r;
        changed = true;
      }
    }
    if (!changed) break;
    if (iter == maxFixPointIter - 1 && conflicts.empty()) {
      return InferenceError{lexer::Position{}, std::string(msg::NoConvergence)};
    }
  }
  if (auto c = conflicts.first(pi)) return *c;
  return {};
}

// Why the build cannot type a list or map literal: empty, or its first
// element has a type without a list or map form. The message and position
// are those the checking walker gives the literal. Nullopt where the
// literal is typed, or its first element's type is not known here.
static std::optional<InferenceError> untypableLiteral(const LocalTypes& t,
                                                      const parser::Expression* e) {
  if (auto* l = parser::AsListLiteral(e)) {
    if (l->Elements.empty()) return InferenceError{e->Pos(), std::string(msg::EmptyList)};
    if (auto inner = untypableLiteral(t, l->Elements[0].get())) return inner;
    BrumoType elem = t.exprType(l->Elements[0].get());
    if (elem == TypUnbekannt || listTypeFor(elem)) return std::nullopt;
    if (auto shape = decomposeListType(elem); shape && shape->Depth + 1 > maxListDepth) {
      return InferenceError{e->Pos(), base::Format(msg::ListTooDeep, maxListDepth)};
    }
    return InferenceError{e->Pos(), base::Format(msg::ListElemUnsupported, userName(elem))};
  }
  if (auto* m = As<parser::MapLiteral>(e)) {
    if (m->Pairs.empty()) return InferenceError{e->Pos(), std::string(msg::EmptyMap)};
    if (auto inner = untypableLiteral(t, m->Pairs[0].Value.get())) return inner;
    BrumoType v = t.exprType(m->Pairs[0].Value.get());
    if (v == TypUnbekannt || mapTypeFor(v) || isBoxableMapValue(v)) return std::nullopt;
    return InferenceError{e->Pos(), base::Format(msg::MapValueUnsupported, userName(v))};
  }
  return std::nullopt;
}

base::Result<void, InferenceError> checkOpenParamArguments(ProgramInfo& pi,
                                                           const std::vector<CallSite>& callSites) {
  LocalTypes top(pi.Top, pi);
  TypeMap globals = top.locals;
  std::unordered_map<const FuncInfo*, std::unique_ptr<LocalTypes>> tables;
  for (const CallSite& s : callSites) {
    const FuncInfo* callee = pi.Funcs.find(s.callee);
    if (callee == nullptr) continue;
    for (size_t i = 0; i < callee->Params.size(); i++) {
      if (callee->Params[i] != TypUnbekannt || (s.skipFirstParam && i == 0)) continue;
      size_t arg = s.skipFirstParam ? i - 1 : i;
      if (arg >= s.args->size()) continue;
      auto& table = tables[s.inFunc];
      if (!table) table = std::make_unique<LocalTypes>(*s.inFunc, pi, &globals);
      if (auto problem = untypableLiteral(*table, (*s.args)[arg].get())) return *problem;
    }
  }
  return {};
}

bool defaultParams(ProgramInfo& pi) {
  bool changed = false;
  for (auto& [name, fi] : pi.Funcs) {
    for (BrumoType& p : fi.Params) {
      if (p != TypUnbekannt) continue;
      p = TypGanzI64;
      changed = true;
    }
  }
  return changed;
}

void defaultResolve(ProgramInfo& pi) {
  defaultParams(pi);
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.ReturnTyp != TypUnbekannt) continue;
    fi.ReturnTyp = !hatWertRueckgabe(fi) ? TypNichts
                   : endetOhneWert(fi)   ? TypNullableGanz
                                         : TypGanzI64;
  }
}

// The names joined with ", " in byte order.
static std::string sortedNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::string out;
  for (size_t i = 0; i < names.size(); i++) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

base::Result<void, InferenceError> inferReturnClassNames(ProgramInfo& pi) {
  for (auto& [name, fi] : pi.Funcs) {
    bool list = fi.ReturnTyp == TypBoxedListClass;
    if ((fi.ReturnTyp != TypClassInstance && fi.ReturnTyp != TypNullableClass && !list) ||
        fi.Decl == nullptr) {
      continue;
    }
    std::vector<std::string> classes;
    std::vector<lexer::Position> positions;
    // A list's element class comes from the quick typing of the body.
    std::optional<LocalTypes> table;
    if (list) table.emplace(fi, pi, &pi.GlobalTypes);
    auto onReturn = [&](const parser::ReturnStatement& r) {
      std::string cn;
      if (list) {
        cn = table->listElemClassName(r.Value.get());
      } else if (auto* n = As<parser::NewExpression>(r.Value.get())) {
        cn = n->ClassName;
      }
      if (!cn.empty() && std::find(classes.begin(), classes.end(), cn) == classes.end()) {
        classes.push_back(cn);
        positions.push_back(r.Value->Pos());
      }
      return false;
    };
    returnWalk(fi.Decl->Body.get(), onReturn);
    if (classes.size() > 1) {
      return InferenceError{
          positions[0], base::Format(msg::ReturnClasses, userFuncName(fi), sortedNames(classes))};
    }
    if (classes.size() == 1) fi.ReturnClassName = classes[0];
  }
  return {};
}

base::Result<void, InferenceError> inferParamClassNames(ProgramInfo& pi,
                                                        const std::vector<CallSite>& callSites) {
  struct Seen {
    FuncInfo* callee;
    size_t idx;
    std::vector<std::string> names;
    std::vector<lexer::Position> positions;
  };
  std::vector<Seen> seen;  // in the order the keys were first met
  std::unordered_map<const FuncInfo*, std::unique_ptr<LocalTypes>> tables;
  for (const CallSite& s : callSites) {
    FuncInfo* callee = pi.Funcs.find(s.callee);
    if (callee == nullptr) continue;
    auto& table = tables[s.inFunc];
    if (!table) {
      table = std::make_unique<LocalTypes>(*s.inFunc, pi, &pi.GlobalTypes);
    }
    for (size_t i = 0; i < callee->Params.size(); i++) {
      bool list = callee->Params[i] == TypBoxedListClass;
      bool instance =
          callee->Params[i] == TypClassInstance || callee->Params[i] == TypNullableClass;
      if ((!instance && !list) || (s.skipFirstParam && i == 0)) {
        continue;
      }
      size_t arg = s.skipFirstParam ? i - 1 : i;
      if (arg >= s.args->size()) continue;
      const parser::Expression* a = (*s.args)[arg].get();
      std::string cn = list ? table->listElemClassName(a) : table->exprClassName(a);
      if (cn.empty()) continue;
      auto it = std::find_if(seen.begin(), seen.end(),
                             [&](const Seen& x) { return x.callee == callee && x.idx == i; });
      if (it == seen.end()) {
        seen.push_back(Seen{callee, i, {}, {}});
        it = seen.end() - 1;
      }
      if (std::find(it->names.begin(), it->names.end(), cn) != it->names.end()) continue;
      it->names.push_back(cn);
      it->positions.push_back(s.pos);
    }
  }
  for (Seen& x : seen) {
    if (x.names.size() > 1) {
      return InferenceError{x.positions[0], base::Format(msg::ParamClasses, userFuncName(*x.callee),
                                                         x.idx, sortedNames(x.names))};
    }
    std::vector<std::string>& names = x.callee->Params[x.idx] == TypBoxedListClass
                                          ? x.callee->ParamElemClassNames
                                          : x.callee->ParamClassNames;
    if (names.size() < x.callee->Params.size()) names.resize(x.callee->Params.size());
    names[x.idx] = x.names[0];
  }
  return {};
}

}  // namespace brumo::llvm::infer
