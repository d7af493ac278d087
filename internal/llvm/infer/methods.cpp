// methods.cpp — the method finalisation: solved types into the class
// model, the signatures of the four magic methods, the rebuilt tables and
// the walk of every method body; then the argument checks that plain
// function bodies left for the final model.
#include "internal/base/format.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/steps.h"
#include "internal/llvm/infer/walker.h"

namespace brumo::llvm::infer {

// Brings the solved types of the functions into the class model and checks them there. Classes are
// visited parents first: a class's method signatures are filled in from their FuncInfo and
// validated, its method table is built, and only then are its method bodies walked. Constructor
// bodies get a record of their own, seeded with dies and the constructor's parameters, and are
// walked the same way. Argument checks put off earlier compare their recorded types with the
// model's parameter types, so they need those types to be final. The first error ends a pass and
// is returned.
static Step validateMagicMethodSignature(const ClassSchema& cls, const MethodDecl& m) {
  struct Magic {
    std::string_view name;
    size_t params;
    BrumoType ret;
    std::string_view arity, result;
  };
  static constexpr Magic magics[] = {
      {"länge", 0, TypGanzI64, msg::MagicLaengeArity, msg::MagicLaengeReturn},
      {"gleicht", 1, TypBoolI1, msg::MagicGleichtArity, msg::MagicGleichtReturn},
      {"als_text", 0, TypBoxedString, msg::MagicAlsTextArity, msg::MagicAlsTextReturn},
      {"vergleicht_mit", 1, TypGanzI64, msg::MagicVergleichtArity, msg::MagicVergleichtReturn},
  };
  for (const Magic& g : magics) {
    if (g.name != m.Name) continue;
    if (m.ParamNames.size() != g.params) {
      return InferenceError{m.Pos, base::Format(g.arity, cls.Name, m.ParamNames.size())};
    }
    // An unsolved return type passes. A method without a value-carrying gib arrives here as nichts
    // and is therefore refused.
    if (m.ReturnTyp != TypUnbekannt && m.ReturnTyp != g.ret) {
      return InferenceError{m.Pos,
                            base::Format(g.result, cls.Name, brumoTypeUserName(m.ReturnTyp))};
    }
  }
  return {};
}

// An override is called through its parent's table entry, with arguments
// made for the parent's parameters and a result read as the parent's: both
// must match, classes of instance parameters included.
static Step validateOverride(const ProgramInfo& pi, const ClassSchema& cls, const MethodDecl& m) {
  // Magic methods are left out because their arity and result are fixed by the table above, and
  // the operand of gleicht or vergleicht_mit is typed as the method's own class, which differs
  // between parent and child.
  if (cls.Parent == nullptr || magicMethodSlot(m.Name) >= 0) return {};
  const MethodDecl* base = cls.Parent->MethodByName(m.Name);
  if (base == nullptr) return {};
  // The parent may itself have inherited the method; the FuncInfo is registered under the class
  // that defines it, so the lookup below needs that name.
  const std::string& owner = base->DefiningClass.empty() ? cls.Parent->Name : base->DefiningClass;
  if (m.ParamNames.size() != base->ParamNames.size()) {
    return InferenceError{m.Pos,
                          base::Format(msg::OverrideParamCount, cls.Name, m.Name, owner, m.Name,
                                       m.ParamNames.size(), base->ParamNames.size())};
  }
  const FuncInfo* mine = pi.Funcs.find(methodFuncKey(cls.Name, m.Name));
  const FuncInfo* theirs = pi.Funcs.find(methodFuncKey(owner, m.Name));
  // ParamClassNames may be shorter than the parameter list, so a missing entry counts as an
  // unknown class, shown as the empty string.
  auto classOf = [](const FuncInfo* f, size_t i) -> std::string {
    return f != nullptr && i < f->ParamClassNames.size() ? f->ParamClassNames[i] : "";
  };
  // ParamNames and Params leave out dies, while the FuncInfo lists hold it at index 0: parameter j
  // here is entry j + 1 there.
  for (size_t j = 0; j < m.ParamNames.size() && j < m.Params->size(); j++) {
    BrumoType a = (*m.Params)[j], b = (*base->Params)[j];
    std::string shownA(brumoTypeUserName(a)), shownB(brumoTypeUserName(b));
    bool differ = a != TypUnbekannt && b != TypUnbekannt && a != b;
    // Two instance types still differ when both class names are known and unequal. The names must
    // match exactly: an override taking Hund where the parent takes Tier is refused even if Hund
    // inherits from Tier.
    if (!differ && a == TypClassInstance && b == TypClassInstance) {
      std::string ca = classOf(mine, j + 1), cb = classOf(theirs, j + 1);
      differ = !ca.empty() && !cb.empty() && ca != cb;
      shownA = ca;
      shownB = cb;
    }
    if (differ) {
      return InferenceError{m.Pos, base::Format(msg::OverrideParamType, cls.Name, m.Name, owner,
                                                m.Name, m.ParamNames[j], shownA, shownB)};
    }
  }
  if (m.ReturnTyp != TypUnbekannt && base->ReturnTyp != TypUnbekannt &&
      m.ReturnTyp != base->ReturnTyp) {
    return InferenceError{
        m.Pos, base::Format(msg::OverrideReturnType, cls.Name, m.Name, owner, m.Name,
                            brumoTypeUserName(m.ReturnTyp), brumoTypeUserName(base->ReturnTyp))};
  }
  return {};
}

// Parents come first because validateOverride reads the parent's method table and final types.
// Within a class, the first loop settles the signatures and the second walks the bodies.
Step finalizeClassMethods(ProgramInfo& pi) {
  for (ClassSchema* cls : topoSortByParent(pi)) {
    for (MethodDecl& m : cls->OwnMethods) {
      std::string key = methodFuncKey(cls->Name, m.Name);
      FuncInfo* fi = pi.Funcs.find(key);
      if (fi == nullptr) return InferenceError{m.Pos, base::Format(msg::MethodNoFuncInfo, key)};
      // A magic method without a value-carrying gib returns nichts, whatever
      // its preset said.
      if (magicMethodSlot(m.Name) >= 0 && !hatWertRueckgabe(*fi)) fi->ReturnTyp = TypNichts;
      // Shifts past dies: with fi->Params holding dies, a and b, entry 0 receives a and entry 1
      // receives b. Writing through the pointer keeps the vector shared with the table entries
      // copied from this method.
      for (size_t j = 0; j < m.Params->size() && j + 1 < fi->Params.size(); j++) {
        (*m.Params)[j] = fi->Params[j + 1];
      }
      m.ReturnTyp = fi->ReturnTyp;
      if (auto r = validateMagicMethodSignature(*cls, m); !r) return r;
      if (auto r = validateOverride(pi, *cls, m); !r) return r;
    }
    // Table entries hold their own copy of ReturnTyp, so the table is built after the loop has
    // settled it and before a body is walked.
    buildVtableTable(*cls);
    for (MethodDecl& m : cls->OwnMethods) {
      // The dereference relies on the loop above, which has already returned an error for a method
      // without a FuncInfo.
      FuncInfo& fi = *pi.Funcs.find(methodFuncKey(cls->Name, m.Name));
      for (size_t i = 0; i < fi.ParamNames.size(); i++) {
        VarInfo v;
        v.Name = fi.ParamNames[i];
        v.Type = fi.Params[i];
        // Being passed in counts as the parameter's first store.
        v.StoreCount = 1;
        if (i == 0) {
          v.ClassName = cls->Name;
          v.Pos = m.Pos;
        } else {
          v.Pos = m.Decl->Params[i - 1].Position;
          if (i < fi.ParamElemClassNames.size()) v.ElemClassName = fi.ParamElemClassNames[i];
          if (v.Type == TypClassInstance || v.Type == TypNullableClass) {
            // The operand of these two is taken to be an instance of the method's own class,
            // whatever class the call sites recorded.
            if (m.Name == "gleicht" || m.Name == "vergleicht_mit") {
              v.ClassName = cls->Name;
            } else if (i < fi.ParamClassNames.size()) {
              v.ClassName = fi.ParamClassNames[i];
            }
          }
        }
        // The name is copied first because set takes a view of it, and v.Name is emptied or
        // changed once v is moved.
        std::string name = v.Name;
        fi.Vars.set(name, std::move(v));
      }
      fi.MutatorBoundVars = gatherMutatorBoundVars(m.Decl->Body.get());
      fi.ConfinedElemTypes = computeConfinedElemTypes(fi, pi);
      Walker w(fi, pi);
      if (m.Decl->Body != nullptr) {
        if (auto r = w.walkStatements(m.Decl->Body->Statements); !r) return r;
      }
    }
  }
  return {};
}

// Builds a FuncInfo for each class with a neu body and walks that body. Classes without one are
// skipped and get no entry in NeuInfos.
Step walkConstructorBodies(ProgramInfo& pi) {
  for (ClassSchema* cls : topoSortByParent(pi)) {
    const parser::FunctionDecl* neu = findNeuMethod(*cls);
    if (neu == nullptr) continue;
    FuncInfo fi;
    fi.Name = methodFuncKey(cls->Name, "init");
    fi.Decl = neu;
    fi.OwnerClass = cls;
    fi.IsConstructor = true;
    // Any gib passes: the initialiser returns nothing.
    fi.ReturnTyp = TypUnbekannt;
    auto addVar = [&](const std::string& name, BrumoType t, const lexer::Position& pos,
                      const std::string& cn = "", const std::string& ecn = "") {
      fi.ParamNames.push_back(name);
      fi.Params.push_back(t);
      VarInfo v;
      v.Name = name;
      v.Type = t;
      v.Pos = pos;
      v.StoreCount = 1;
      // Only the first entry is the instance being built, so the name alone does not decide: the
      // size test holds just for the first call of addVar.
      v.ClassName = name == "dies" && fi.Params.size() == 1 ? cls->Name : cn;
      v.ElemClassName = ecn;
      fi.Vars.set(name, std::move(v));
    };
    addVar("dies", TypClassInstance, cls->Pos);
    for (const ClassParamDecl& p : cls->NeuParams) {
      addVar(p.Name, p.Typ, p.Pos, p.ClassName, p.ElemClassName);
    }
    fi.MutatorBoundVars = gatherMutatorBoundVars(neu->Body.get());
    // From here on the stored record is used, since fi has been moved from. The walker holds on to
    // it, and entries of an OrderedMap stay in place as later classes are added.
    FuncInfo& stored = pi.NeuInfos.set(cls->Name, std::move(fi));
    stored.ConfinedElemTypes = computeConfinedElemTypes(stored, pi);
    Walker w(stored, pi);
    if (neu->Body != nullptr) {
      if (auto r = w.walkStatements(neu->Body->Statements); !r) return r;
    }
  }
  return {};
}

// Climbs from got through its ancestors until want is met, so a class admits itself and its
// descendants. An unknown got yields false.
bool classAdmits(const ProgramInfo& pi, std::string_view want, std::string_view got) {
  for (const ClassSchema* c = pi.Classes.find(got); c != nullptr; c = c->Parent) {
    if (c->Name == want) return true;
  }
  return false;
}

// Gives the more general of the two classes when one descends from the other. Siblings yield the
// empty string even if they share a parent, as does an unknown class on either side.
std::string commonInstanceClass(const ProgramInfo& pi, const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return {};
  if (classAdmits(pi, a, b)) return a;
  if (classAdmits(pi, b, a)) return b;
  return {};
}

bool classArgumentFits(BrumoType param, BrumoType arg) {
  // An unknown type on either side is no evidence of a mismatch, so it passes.
  if (param == TypUnbekannt || arg == TypUnbekannt || arg == param) return true;
  if (arg == TypBoxedValue) return isImplicitUnboxTarget(param);
  // The parameter's type was solved from call sites like this one: nichts
  // or the value for a nullable, any boxable value (nichts too) for
  // beliebig. The code generation wraps or boxes such an argument.
  if (isNullable(param)) return arg == TypNichts || arg == elementTypeOfNullable(param);
  return param == TypBoxedValue && isAutoBoxableToBoxedValueOrNichts(arg);
}

Step checkDeferredClassArguments(ProgramInfo& pi) {
  for (const DeferredClassArgs& d : pi.DeferredClassArgChecks) {
    const ClassSchema& cls = *d.Cls;
    if (d.Method.empty()) {
      // Stops at the shorter list: a differing argument count is not reported here.
      for (size_t i = 0; i < d.ArgTypes.size() && i < cls.NeuParams.size(); i++) {
        const ClassParamDecl& p = cls.NeuParams[i];
        if (classArgumentFits(p.Typ, d.ArgTypes[i])) continue;
        return InferenceError{d.Args[i]->Pos(), base::Format(msg::NeuParamType, cls.Name, p.Name,
                                                             brumoTypeUserName(p.Typ),
                                                             brumoTypeUserName(d.ArgTypes[i]))};
      }
      continue;
    }
    const MethodDecl* m = cls.MethodByName(d.Method);
    if (m == nullptr) continue;
    // Neither ArgTypes nor the method's Params counts dies, so index i means the same argument in
    // both.
    for (size_t i = 0; i < d.ArgTypes.size() && i < m->Params->size(); i++) {
      BrumoType p = (*m->Params)[i];
      if (classArgumentFits(p, d.ArgTypes[i])) continue;
      return InferenceError{d.Args[i]->Pos(),
                            base::Format(msg::MethodParamType, cls.Name, m->Name, m->ParamNames[i],
                                         brumoTypeUserName(p), brumoTypeUserName(d.ArgTypes[i]))};
    }
  }
  return {};
}

}  // namespace brumo::llvm::infer
