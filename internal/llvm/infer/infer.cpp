// infer.cpp — the inference driver: the steps in their fixed order.
#include "internal/llvm/infer/infer.h"

#include "internal/base/format.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/localtypes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/steps.h"
#include "internal/llvm/infer/walker.h"
#include "internal/parser/walk.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

const parser::Statement* unexported(const parser::Statement* s) {
  if (auto* e = As<parser::ExportStatement>(s)) return e->Inner.get();
  return s;
}

std::vector<FuncInfo*> allFuncs(ProgramInfo& pi) {
  std::vector<FuncInfo*> out{&pi.Top};
  for (auto& [name, fi] : pi.Funcs) out.push_back(&fi);
  return out;
}

// A class is declared like a function: it never replaces a constant of the
// top level declared before it, nor a type constant.
static Step checkClassNames(const parser::Program& prog) {
  std::unordered_map<std::string_view, int64_t> constLines;
  for (const parser::StatementPtr& s : prog.Statements) {
    if (auto* c = As<parser::ConstDecl>(unexported(s.get()))) {
      constLines.emplace(c->Name, c->Pos().Line);
      continue;
    }
    auto* cd = As<parser::ClassDecl>(unexported(s.get()));
    if (cd == nullptr) continue;
    if (auto c = constLines.find(cd->Name); c != constLines.end()) {
      return InferenceError{cd->Pos(), base::Format(msg::FestRedeclared, cd->Name, c->second)};
    }
    if (auto p = predeclaredProblem(cd->Name, false)) return InferenceError{cd->Pos(), *p};
  }
  return {};
}

static Step registerFunctions(ProgramInfo& pi, const parser::Program& prog) {
  // A function never replaces a constant declared before it.
  std::unordered_map<std::string_view, int64_t> constLines;
  for (const parser::StatementPtr& s : prog.Statements) {
    if (auto* c = As<parser::ConstDecl>(s.get())) {
      constLines.emplace(c->Name, c->Pos().Line);
      continue;
    }
    auto* fd = As<parser::FunctionDecl>(s.get());
    if (fd == nullptr) continue;
    if (auto c = constLines.find(fd->Name); c != constLines.end()) {
      return InferenceError{fd->Pos(), base::Format(msg::FestRedeclared, fd->Name, c->second)};
    }
    // A function is declared like a variable: only a type constant stops it.
    if (auto p = predeclaredProblem(fd->Name, false)) {
      return InferenceError{fd->Pos(), *p};
    }
    if (pi.Funcs.contains(fd->Name)) {
      return InferenceError{fd->Pos(), base::Format(msg::DuplicateFunction, fd->Name)};
    }
    FuncInfo fi;
    fi.Name = fd->Name;
    fi.Decl = fd;
    for (const parser::FunctionParam& p : fd->Params) {
      if (p.Pattern != nullptr) return unsupportedAst(p.Position, msg::PatternParam);
      if (p.IsRest) return unsupportedAst(p.Position, msg::RestParam);
      if (p.Default != nullptr) return unsupportedAst(p.Position, msg::DefaultParam);
      if (p.Name.empty()) return InferenceError{p.Position, std::string(msg::ParamNoName)};
      fi.ParamNames.push_back(p.Name);
      fi.Params.push_back(TypUnbekannt);
    }
    pi.Funcs.set(fd->Name, std::move(fi));
  }
  return {};
}

// The class of `neu K(...)`, or of the first element of a list literal of
// such; empty for anything else.
static std::string newClassOf(const parser::Expression* e) {
  auto* n = As<parser::NewExpression>(e);
  return n != nullptr ? n->ClassName : "";
}

// The class of the objects a call of a plain function returns, when every
// `gib neu` of its body names the same.
static std::string returnedClassOf(const ProgramInfo& pi, const parser::Expression* e) {
  auto* c = As<parser::CallExpression>(e);
  auto* id = c != nullptr ? As<parser::Identifier>(c->Target.get()) : nullptr;
  const FuncInfo* f = id != nullptr ? pi.Funcs.find(id->Name) : nullptr;
  if (f == nullptr || f->IsClosure || f->Decl == nullptr) return {};
  return scanReturnsForUniqueClass(*f->Decl);
}

static std::string firstElementClassOf(const parser::Expression* e) {
  auto* l = parser::AsListLiteral(e);
  if (l == nullptr || l->Elements.empty()) return {};
  return newClassOf(l->Elements[0].get());
}

// The lists of the top level that liste functions change, and the element
// type each keeps; a list a function changes keeps none.
static void settleTopLists(ProgramInfo& pi) {
  pi.Top.MutatorBoundVars = gatherMutatorBoundVarsFromStatements(pi.topStatements());
  pi.Top.MutatorBoundVars.insert(pi.GlobalMutatorBound.begin(), pi.GlobalMutatorBound.end());
  pi.Top.ConfinedElemTypes = computeConfinedElemTypes(pi.Top, pi);
  for (const std::string& name : funcFreeMutatorBoundVars(pi.topStatements())) {
    pi.Top.ConfinedElemTypes.erase(name);
  }
}

// The names that a fange of the top level binds and no other declaration
// of the top level does, with the line of the first such versuche.
static std::unordered_map<std::string, int64_t> topCatchOnlyNames(const ProgramInfo& pi) {
  std::unordered_map<std::string, int64_t> caught;
  NameSet declared;
  auto visit = [&](const parser::Node* n) {
    if (auto* t = As<parser::TryStatement>(*n)) {
      if (!t->CatchVarName.empty()) caught.emplace(t->CatchVarName, t->Pos().Line);
    } else {
      parser::ForEachDeclaredName(*n, [&](const std::string& name) { declared.insert(name); });
    }
    return !parser::IsOwnScope(n->Kind);
  };
  for (const parser::StatementPtr& s : pi.topStatements()) parser::ForEachNode(s.get(), visit);
  for (const std::string& name : declared) caught.erase(name);
  return caught;
}

static void recordGlobals(ProgramInfo& pi) {
  NameSet mutated = gatherGlobalMutatorBoundVars(pi.topStatements());
  // The globals typed with those lists as the walk of the top level types
  // them, so that a global declared from such a list follows it.
  pi.GlobalMutatorBound = mutated;
  settleTopLists(pi);
  pi.GlobalTypes = LocalTypes(pi.Top, pi, nullptr, LocalTypes::MutatedLists::AsWalked).locals;
  // A caught error is a variable of its fange block alone: the closures
  // made there capture it, and other code does not see it.
  pi.TopCatchOnly = topCatchOnlyNames(pi);
  for (const auto& [name, line] : pi.TopCatchOnly) pi.GlobalTypes.erase(name);
  // A function reads such a list itself as a generic one.
  for (const std::string& name : mutated) {
    auto it = pi.GlobalTypes.find(name);
    if (it != pi.GlobalTypes.end() && isHomogeneousBoxedList(it->second))
      it->second = TypBoxedListAny;
  }
  for (const parser::StatementPtr& s : pi.topStatements()) {
    if (auto* c = As<parser::ConstDecl>(s.get())) pi.GlobalConsts.insert(c->Name);
  }
  for (const parser::StatementPtr& s : pi.topStatements()) {
    auto* d = As<parser::VarDecl>(unexported(s.get()));
    if (d == nullptr || d->Name.empty()) continue;
    if (std::string cn = newClassOf(d->Value.get()); !cn.empty()) {
      pi.GlobalClassNames[d->Name] = cn;
    } else if (std::string ecn = firstElementClassOf(d->Value.get()); !ecn.empty()) {
      pi.GlobalElemClassNames[d->Name] = ecn;
    }
  }
}

static Step walkFunctions(ProgramInfo& pi) {
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.OwnerClass != nullptr || fi.IsClosure) continue;
    for (size_t i = 0; i < fi.Params.size(); i++) {
      VarInfo v;
      v.Name = fi.ParamNames[i];
      v.Pos = fi.Decl->Params[i].Position;
      v.Type = fi.Params[i];
      v.StoreCount = 1;
      if (i < fi.ParamClassNames.size()) v.ClassName = fi.ParamClassNames[i];
      if (i < fi.ParamElemClassNames.size()) v.ElemClassName = fi.ParamElemClassNames[i];
      if (v.Type == TypFunktion) v.FuncName = boundParamClosure(pi, fi, v.Name);
      std::string param = v.Name;
      fi.Vars.set(param, std::move(v));
    }
    fi.MutatorBoundVars = gatherMutatorBoundVars(fi.Decl->Body.get());
    fi.ConfinedElemTypes = computeConfinedElemTypes(fi, pi);
    Walker w(fi, pi);
    if (fi.Decl->Body != nullptr) {
      if (auto r = w.walkStatements(fi.Decl->Body->Statements); !r) return r;
    }
  }
  return {};
}

static Step walkTopLevel(ProgramInfo& pi) {
  // Again: the walks of the functions and classes have settled types since.
  settleTopLists(pi);
  Walker w(pi.Top, pi);
  return w.walkTopLevelStatements(pi.topStatements());
}

// A function reads a top-level object through the top level's variable,
// whose class is known once the top level is walked.
static void settleGlobalClassReads(ProgramInfo& pi) {
  for (const ProgramInfo::GlobalClassRead& read : pi.GlobalClassReads) {
    const VarInfo* v = pi.Top.Vars.find(read.Name);
    std::string cls;
    if (v != nullptr && !read.Element) cls = v->ClassName;
    if (v != nullptr && read.Element && v->Type == TypBoxedListClass) cls = v->ElemClassName;
    pi.ExprClasses.record(*read.Expr, cls.empty() ? nullptr : pi.Classes.find(cls));
  }
  pi.GlobalClassReads.clear();
}

// Whether a built program shows a field of this type as the text of
// `nachricht`: what a text form takes, an object, or a list or map that
// boxes into a `beliebig`.
static bool showsAsCaughtMessage(BrumoType t) {
  switch (t) {
    case TypGanzI64:
    case TypKommaF64:
    case TypBoolI1:
    case TypBoxedString:
    case TypBoxedBytes:
    case TypBoxedZeit:
    case TypBoxedDezimal:
    case TypBoxedGeld:
    case TypBoxedValue:
    case TypNullableGanz:
    case TypNullableBool:
    case TypNullableKomma:
    case TypNullableText:
    case TypClassInstance:
    case TypNullableClass:
    case TypBoxedListAny:
    case TypBoxedListGanz:
    case TypBoxedListBool:
    case TypBoxedListKomma:
    case TypBoxedListText:
    case TypBoxedListListText:
    case TypBoxedListMapAny:
      return true;
    default:
      return isNestedListType(t) || isBoxedMap(t);
  }
}

// The fields of a thrown object that a `fange` variable reads, checked once
// the classes are settled: a `zeile` that holds a text would read as 0.
static Step checkCaughtFieldReads(const ProgramInfo& pi) {
  for (const parser::MemberExpression* m : pi.CaughtFieldReads) {
    const std::string& var = As<parser::Identifier>(m->Target.get())->Name;
    for (const auto& [name, cls] : pi.Classes) {
      int index = cls.FieldIndex(m->Name);
      if (index < 0) continue;
      const FieldDecl& f = cls.Fields[static_cast<size_t>(index)];
      if (m->Name == "nachricht") {
        if (showsAsCaughtMessage(f.Typ)) continue;
        return InferenceError{
            m->Pos(), base::Format(msg::CaughtMessageField, var, cls.Name, userName(f.Typ))};
      }
      if (f.Typ == TypGanzI64) continue;
      return InferenceError{m->Pos(), base::Format(msg::CaughtPositionField, var, m->Name, m->Name,
                                                   cls.Name, userName(f.Typ))};
    }
  }
  return {};
}

base::Result<std::unique_ptr<ProgramInfo>, InferenceError> Infer(const parser::Program& prog) {
  auto pi = std::make_unique<ProgramInfo>();
  pi->Top.Name = std::string(TopLevelName);
  pi->TopStatements = &prog.Statements;
  if (auto r = checkClassNames(prog); !r) return r.error();
  if (auto r = discoverClasses(*pi, prog); !r) return r.error();
  for (const parser::StatementPtr& s : prog.Statements) {
    auto* d = As<parser::VarDecl>(unexported(s.get()));
    if (d == nullptr || d->Name.empty()) continue;
    if (std::string ecn = firstElementClassOf(d->Value.get()); !ecn.empty()) {
      pi->GlobalElemClassNames[d->Name] = ecn;
    }
  }
  if (auto r = linkClassParents(*pi); !r) return r.error();
  if (auto r = registerClassMethodFuncInfos(*pi); !r) return r.error();
  if (auto r = registerFunctions(*pi, prog); !r) return r.error();
  if (auto r = registerClosures(*pi, prog); !r) return r.error();
  if (auto r = checkTypUses(*pi); !r) return r.error();
  // The class of a top-level object, known before the signatures are solved
  // so that function bodies that read its fields are typed by them.
  for (const parser::StatementPtr& s : prog.Statements) {
    auto* d = As<parser::VarDecl>(unexported(s.get()));
    if (d == nullptr || d->Name.empty()) continue;
    if (std::string cn = newClassOf(d->Value.get()); !cn.empty()) {
      pi->GlobalClassNames[d->Name] = cn;
    } else if (std::string rcn = returnedClassOf(*pi, d->Value.get()); !rcn.empty()) {
      pi->GlobalClassNames[d->Name] = rcn;
    }
  }
  inferReturnFuncNames(*pi);
  buildClosureBindings(*pi);
  for (auto& [name, fi] : pi->Funcs) gatherBodyHints(fi);
  std::vector<CallSite> callSites = collectCallSites(*pi);
  std::vector<HoClosureBinding> hoBindings = collectHOClosureBindings(*pi);
  if (auto r = fixPointSolve(*pi, callSites, hoBindings); !r) return r.error();
  if (auto r = checkOpenParamArguments(*pi, callSites); !r) return r.error();
  // A parameter that nothing types is a ganz. The results computed while it
  // was still open are solved again with that type, which is the one the
  // walker checks the body with: `liste.angehängt(l, x)` of a komma list
  // and a ganz x is a list of boxed values, not a komma list.
  if (defaultParams(*pi)) {
    if (auto r = fixPointSolve(*pi, callSites, hoBindings); !r) return r.error();
  }
  defaultResolve(*pi);
  if (auto r = inferReturnClassNames(*pi); !r) return r.error();
  recordGlobals(*pi);
  analyzeCaptures(*pi);
  pi->GlobalsUsedByFunc.clear();
  pi->GlobalWrites.clear();
  if (auto r = inferParamClassNames(*pi, callSites); !r) return r.error();
  if (auto r = walkFunctions(*pi); !r) return r.error();
  if (auto r = resolveClassSchemas(*pi); !r) return r.error();
  if (auto r = finalizeClassMethods(*pi); !r) return r.error();
  if (auto r = walkConstructorBodies(*pi); !r) return r.error();
  if (auto r = checkDeferredClassArguments(*pi); !r) return r.error();
  if (auto r = walkTopLevel(*pi); !r) return r.error();
  if (auto r = walkClosures(*pi); !r) return r.error();
  settleGlobalClassReads(*pi);
  if (auto r = checkCaughtFieldReads(*pi); !r) return r.error();
  for (const std::string& name : pi->GlobalWrites) {
    if (VarInfo* v = pi->Top.Vars.find(name)) v->Range = Range();
  }
  std::vector<FuncInfo*> bodies = allFuncs(*pi);
  for (auto& [name, fi] : pi->NeuInfos) bodies.push_back(&fi);
  for (FuncInfo* fi : bodies) {
    for (const parser::Identifier* use : fi->ModuleUses) {
      if (const VarInfo* v = fi->Vars.find(use->Name)) {
        return InferenceError{
            use->Pos(), base::Format(msg::ModuleBeforeVariable, use->Name, use->Name, v->Pos.Line)};
      }
    }
  }
  for (FuncInfo* fi : bodies) {
    for (auto& [name, v] : fi->Vars) {
      if (v.Type == TypUnbekannt)
        v.Type = v.Range.ProvablyOverflowsI64() ? TypUnspezialisierbar : TypGanzI64;
    }
  }
  if (auto r = analyzeSharing(*pi); !r) return r.error();
  recordIdentity(*pi);
  if (auto r = recordStoredFields(*pi); !r) return r.error();
  return pi;
}

}  // namespace brumo::llvm::infer
