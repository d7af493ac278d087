// walker_module.cpp — the checks of module calls and module constants: the
// record for the call's arguments, their count and types, the shape of a
// function argument, the two rules of `liste`, and the call's result type.
#include "internal/base/format.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/walker.h"

#include <algorithm>
#include <span>

namespace brumo::llvm::infer {

using parser::As;

BrumoType stdlibVarElemType(const ProgramInfo& prog, const FuncInfo& fn, const std::string& name) {
  if (const VarInfo* v = fn.Vars.find(name)) return v->ElemType;
  if (&fn == &prog.Top) return TypUnbekannt;
  const VarInfo* g = prog.Top.Vars.find(name);
  return g != nullptr ? g->ElemType : TypUnbekannt;
}

std::string stdlibArityError(std::string_view modName, std::string_view funcName,
                             const StdlibSig& sig, size_t got) {
  int n = static_cast<int>(sig.ParamTypes.size());
  if (sig.Variadic) return base::Format(msg::StdlibArityVariadic, modName, funcName, n, got);
  if (sig.HasOptional()) {
    return base::Format(msg::StdlibArityRange, modName, funcName, sig.MinArgs, n, got);
  }
  return base::Format(msg::StdlibArity, modName, funcName, n, got);
}

BrumoType Walker::hoClosureReturnTyp(const std::vector<parser::ExpressionPtr>& args,
                                     const std::set<size_t>& funcSlots) {
  for (size_t i : funcSlots) {
    if (i >= args.size()) continue;
    std::string key = closureNameForValue(args[i].get());
    if (key.empty()) {
      if (auto* id = As<parser::Identifier>(args[i].get());
          id && topLevelFunction(prog, id->Name)) {
        key = id->Name;
      }
    }
    if (const FuncInfo* f = key.empty() ? nullptr : prog.Funcs.find(key)) return f->ReturnTyp;
  }
  return TypUnbekannt;
}

CheckResult Walker::validateHOClosureArg(const parser::Expression* arg, const std::string& key,
                                         const StdlibSig& sig, const std::string& funcName) {
  const FuncInfo* f = prog.Funcs.find(key);
  if (f == nullptr) return errorAt(*arg, base::Format(msg::HOClosureUnregistered, key));
  size_t want = sig.HOArg2Type != TypUnbekannt ? 2 : 1;
  std::string_view shape = want == 2 ? msg::HOTwoParams.view() : msg::HOOneParam;
  if (f->Params.size() != want) {
    return errorAt(*arg, base::Format(msg::HOClosureParamCount, f->Params.size(), sig.Module,
                                      funcName, want, shape));
  }
  if (sig.HOArgType != TypUnbekannt && f->Params[0] != sig.HOArgType) {
    return errorAt(*arg, base::Format(msg::HOClosureParamType, userName(f->Params[0]), sig.Module,
                                      funcName, userName(sig.HOArgType)));
  }
  if (sig.HOArg2Type != TypUnbekannt && f->Params[1] != sig.HOArg2Type) {
    return errorAt(*arg, base::Format(msg::HOClosureParam2Type, userName(f->Params[1]), sig.Module,
                                      funcName, userName(sig.HOArgType), userName(sig.HOArg2Type)));
  }
  if (sig.HOReturnType != TypUnbekannt && f->ReturnTyp != sig.HOReturnType) {
    return errorAt(*arg, base::Format(msg::HOClosureReturnType, userName(f->ReturnTyp), sig.Module,
                                      funcName, userName(sig.HOReturnType)));
  }
  return {};
}

CheckResult Walker::validateHOArg(const parser::Expression* arg, const StdlibSig& sig,
                                  const std::string& funcName) {
  if (std::string key = closureNameForValue(arg); !key.empty()) {
    if (As<parser::CallExpression>(arg) != nullptr) {
      prog.HOArgClosures[arg] = key;
      // A call that hands back the function is checked like any call.
      if (auto r = walkExpression(arg); !r) return r.error();
    }
    return validateHOClosureArg(arg, key, sig, funcName);
  }
  const std::string& mod = sig.Module;
  auto* id = As<parser::Identifier>(arg);
  if (id == nullptr) {
    return errorAt(*arg, base::Format(msg::HONotFunction, mod, funcName, mod, funcName,
                                      msg::HONamePlaceholder, mod, funcName));
  }
  const FuncInfo* f = topLevelFunction(prog, id->Name);
  if (f == nullptr) {
    return errorAt(*id, base::Format(msg::HONotTopLevel, id->Name, mod, funcName, id->Name));
  }
  size_t want = sig.HOArg2Type != TypUnbekannt ? 2 : 1;
  if (f->Params.size() != want) {
    return errorAt(
        *id, base::Format(msg::HOFuncParamCount, id->Name, f->Params.size(), mod, funcName, want,
                          id->Name, want == 2 ? msg::HOTwoParams.view() : msg::HOOneParam));
  }
  if (sig.HOArgType != TypUnbekannt && f->Params[0] != sig.HOArgType) {
    std::string want1 = userName(sig.HOArgType);
    return errorAt(*id, base::Format(msg::HOFuncParamType, id->Name, userName(f->Params[0]), mod,
                                     funcName, want1, want1));
  }
  if (sig.HOArg2Type != TypUnbekannt && f->Params[1] != sig.HOArg2Type) {
    return errorAt(*id, base::Format(msg::HOFuncParam2Type, id->Name, userName(f->Params[1]), mod,
                                     funcName, userName(sig.HOArg2Type), userName(sig.HOArgType),
                                     userName(sig.HOArg2Type)));
  }
  if (sig.HOReturnType != TypUnbekannt && f->ReturnTyp != sig.HOReturnType) {
    std::string want2 = userName(sig.HOReturnType);
    return errorAt(*id, base::Format(msg::HOFuncReturnType, id->Name, userName(f->ReturnTyp), mod,
                                     funcName, want2, want2));
  }
  return {};
}

// Whether a liste function takes argument i of type t as it is: a typed
// list goes to the runtime without a boxed copy, and a value into a typed
// list must be of its element type. Functions whose result is one boxed
// element, and gezippt, which boxes every element, take the lists that have
// a boxed form only.
static bool listeTakesAsIs(const StdlibSig& sig, size_t i, BrumoType listT, BrumoType t) {
  BrumoType param = sig.ParamTypes[i];
  if (param == TypBoxedListAny) {
    bool boxesElements = sig.ReturnType == TypBoxedValue || sig.Func == "gezippt";
    // flache would turn a list of lists into a list of their elements.
    bool changesKind = sig.Func == "flache" && isNestedListType(t);
    return !boxesElements && !changesKind && isBoxedList(t);
  }
  if (param != TypBoxedValue || listT == TypBoxedListAny || !isBoxedList(listT)) return false;
  BrumoType elem = elementTypeOfList(listT).value_or(TypUnbekannt);
  return t == elem || (elem == TypKommaF64 && t == TypGanzI64);
}

// Whether a value of type t goes into a typed list of type listT in the
// representation of its elements. An insertion in place turns a ganz into
// the komma of a komma list; everywhere else a ganz stays a ganz, as the
// interpreters keep it.
static bool fitsListElements(BrumoType listT, BrumoType t, bool inPlace) {
  BrumoType elem = elementTypeOfList(listT).value_or(TypUnbekannt);
  return t == TypUnbekannt || t == elem || (inPlace && elem == TypKommaF64 && t == TypGanzI64);
}

ListeForeignValue listeForeignValue(const StdlibSig& sig, std::span<const BrumoType> types) {
  ListeForeignValue out;
  if (types.empty() || sig.ParamTypes.empty() || sig.ParamTypes[0] != TypBoxedListAny) return out;
  BrumoType listT = types[0];
  if (listT == TypBoxedListAny || !isBoxedList(listT)) return out;
  bool inPlace = listeInsertMutatorArg(sig.Func).has_value();
  size_t i = 1;
  while (i < types.size() && i < sig.ParamTypes.size() &&
         (sig.ParamTypes[i] != TypBoxedValue || fitsListElements(listT, types[i], inPlace))) {
    i++;
  }
  if (i >= types.size() || i >= sig.ParamTypes.size()) return out;
  out.Arg = i;
  BrumoType elem = elementTypeOfList(listT).value_or(TypUnbekannt);
  bool rawElems = elem == TypGanzI64 || elem == TypKommaF64 || elem == TypBoolI1;
  bool inserts = sig.Func == "angehängt" || sig.Func == "vorangestellt" || sig.Func == "eingefügt";
  if (inPlace || (inserts && !isHomogeneousBoxedList(listT))) {
    out.How = ListeForeign::Refused;
  } else if (inserts || (rawElems && sig.Func != "entferne_wert")) {
    out.How = ListeForeign::BoxedCopy;
  } else if (rawElems) {
    out.How = ListeForeign::RemoveRaw;
  } else {
    // The elements are handles, which the runtime tells apart from a boxed
    // value: the list goes in as it is.
    out.How = ListeForeign::AsIs;
  }
  return out;
}

// The result of a liste call on a typed list where it keeps the list's
// representation or is a number; TypUnbekannt where the table's type holds.
static BrumoType listeResultType(const StdlibSig& sig, std::span<const BrumoType> types) {
  if (types.empty() || sig.ParamTypes.empty() || sig.ParamTypes[0] != TypBoxedListAny) {
    return TypUnbekannt;
  }
  BrumoType listT = types[0];
  if (listT == TypBoxedListAny || !isBoxedList(listT)) return TypUnbekannt;
  const std::string& f = sig.Func;
  if (sig.ReturnType == TypBoxedListAny) {
    if (f == "gezippt") return TypUnbekannt;
    if (f == "verbunden") return types.size() == 2 && types[1] == listT ? listT : TypUnbekannt;
    if (f == "geflacht" && isNestedListType(listT)) return *elementTypeOfList(listT);
    return listT;
  }
  if (sig.ReturnType != TypBoxedValue) return TypUnbekannt;
  BrumoType elem = elementTypeOfList(listT).value_or(TypUnbekannt);
  if (f == "summe" || f == "minimum" || f == "maximum") {
    return elem == TypGanzI64 || elem == TypKommaF64 ? elem : TypUnbekannt;
  }
  return TypUnbekannt;
}

BrumoType listeCallResultType(const StdlibSig& sig, std::span<const BrumoType> types) {
  if (listeForeignValue(sig, types).How == ListeForeign::BoxedCopy) return TypUnbekannt;
  return listeResultType(sig, types);
}

CheckResult Walker::checkClassListInsert(const parser::CallExpression& c, const std::string& func,
                                         std::vector<bool>& exempt) {
  std::optional<int> valueArg = listeInsertedValueArg(func);
  bool joins = func == "verbunden";
  if (!valueArg && !joins && func != "entferne") return {};
  std::string elemClass;
  bool inPlace = listeInsertMutatorArg(func).has_value() || func == "entferne";
  auto* id = As<parser::Identifier>(c.Args[0].get());
  if (inPlace) {
    // A list changed in place is a variable; its argument is not type-checked.
    const VarInfo* list = id != nullptr ? resolveVar(id->Name) : nullptr;
    if (list == nullptr || list->Type != TypBoxedListClass || list->ElemClassName.empty())
      return {};
    elemClass = list->ElemClassName;
    if (auto r = walkExpression(c.Args[0].get()); !r) return r.error();
    exempt[0] = true;
  } else {
    elemClass = listExprElemClassName(c.Args[0].get());
    if (elemClass.empty()) return {};
  }
  const size_t n = c.Args.size();
  if (joins) {
    if (n < 2) return {};
    std::string got = listExprElemClassName(c.Args[1].get());
    if (got.empty() || classAdmits(prog, elemClass, got)) return {};
    return errorAt(c, base::Format(msg::ClassListJoined, func, elemClass, got, elemClass));
  }
  if (!valueArg || static_cast<size_t>(*valueArg) >= n) return {};
  const parser::Expression* value = c.Args[*valueArg].get();
  std::string got = instanceClassNameOf(value);
  if (!got.empty() && classAdmits(prog, elemClass, got)) {
    // An instance of the list's class needs no check against the parameter
    // (a beliebig), but its own parts are checked and typed as anywhere.
    if (auto r = walkExpression(value); !r) return r.error();
    exempt[*valueArg] = true;
    return {};
  }
  if (got.empty()) {
    auto r = walkExpression(value);
    if (!r) return r.error();
    // A value of another kind than an instance meets the argument's type check.
    if (!inPlace && r->Type != TypClassInstance && r->Type != TypNullableClass) return {};
    got = userName(r->Type);
  }
  return errorAt(c, base::Format(msg::ClassListElement, func, elemClass, got));
}

ExprResult Walker::walkStdlibCall(const parser::CallExpression& c,
                                  const parser::MemberExpression& m, const std::string& module) {
  const std::string& func = m.Name;
  auto found = lookupStdlibFunc(module, func);
  if (!found) {
    if (module == "liste") {
      if (auto hint = listeHigherOrderHint(func)) {
        return errorAt(m, base::Format(msg::ListeHigherOrder, func, *hint));
      }
    }
    // A module whose native runtime is not built yet has no rows at all.
    if (!stdlibModuleHasFuncs(module)) {
      return unsupportedAst(c.Pos(), base::Format(msg::ModuleFunctionDetail, module, func));
    }
    std::string text = base::Format(msg::StdlibUnknownFunc, func, module);
    std::vector<std::string> names = stdlibFuncNames(module);
    if (auto s = suggestField(func, names))
      text += base::Format(msg::StdlibSuggestFunc, module, *s);
    return errorAt(m, std::move(text));
  }

  const size_t n = c.Args.size();
  std::vector<BrumoType> types(n, TypUnbekannt);
  std::vector<bool> walked(n, false);
  const StdlibSig* chosen = found;
  if (stdlibNeedsTypedDispatch(*found, n)) {
    std::set<size_t> slots = stdlibFuncSlots(*found, n);
    for (size_t i = 0; i < n; i++) {
      if (slots.contains(i)) {
        types[i] = TypFunktion;
        continue;
      }
      auto r = walkExpression(c.Args[i].get());
      if (!r) return r.error();
      types[i] = r->Type;
      walked[i] = true;
    }
    chosen = &resolveHOByClosureReturn(*found, types, hoClosureReturnTyp(c.Args, slots));
  } else {
    chosen = &resolveStdlibOverload(*found, n);
  }
  const StdlibSig& sig = *chosen;
  prog.CallTargets.record(c, {CallTarget::Callee::Module, nullptr, chosen});

  auto [lo, hi] = stdlibArityBounds(sig);
  if (static_cast<int>(n) < lo || (hi >= 0 && static_cast<int>(n) > hi)) {
    return errorAt(c, stdlibArityError(module, func, sig, n));
  }

  // A list of class instances holds one class and its subclasses: what a
  // liste function puts into it, in place or into the list it returns, must
  // be such an instance, since the elements are used as that class later.
  std::vector<bool> exempt(n, false);
  if (module == "liste" && n >= 1) {
    if (auto r = checkClassListInsert(c, sig.Func, exempt); !r) return r.error();
  }

  for (size_t i = 0; i < n; i++) {
    if (exempt[i]) continue;
    size_t at = sig.Variadic ? std::min(i, sig.ParamTypes.size() - 1) : i;
    BrumoType param = sig.ParamTypes[at];
    if (param == TypFunktion) {
      if (auto r = validateHOArg(c.Args[i].get(), sig, func); !r) return r.error();
      continue;
    }
    BrumoType t = types[i];
    if (!walked[i]) {
      auto r = walkExpression(c.Args[i].get());
      if (!r) return r.error();
      t = r->Type;
      types[i] = t;
    }
    if (t == TypUnbekannt || stdlibParamCompatible(t, param)) continue;
    if (module == "liste" && listeTakesAsIs(sig, i, types[0], t)) continue;
    if (module == "geld" && sig.Func == "ist_geld" && t == TypBoxedGeld) continue;
    if (module == "liste" && sig.Func == "gefüllt" && i == 1) {
      return errorAt(c, base::Format(msg::GefuelltStartwert, userName(t)));
    }
    return errorAt(
        c, base::Format(msg::StdlibArgType, module, func, i + 1, userName(param), userName(t)));
  }

  // A value of another kind than a typed list's elements: a function that
  // reads or copies the list gets it as boxed values and returns a list of
  // boxed values; an insertion in place cannot change the list's kind.
  ListeForeignValue foreign;
  if (module == "liste" && !exempt[0]) foreign = listeForeignValue(sig, types);
  if (foreign.How == ListeForeign::Refused) {
    BrumoType elem = elementTypeOfList(types[0]).value_or(TypUnbekannt);
    return errorAt(c, base::Format(msg::StdlibArgType, module, func, foreign.Arg + 1,
                                   userName(elem), userName(types[foreign.Arg])));
  }
  BrumoType result = sig.ReturnType;
  if (module == "liste" && foreign.How != ListeForeign::BoxedCopy) {
    if (BrumoType r = listeResultType(sig, types); r != TypUnbekannt) result = r;
  }
  if (module == "liste" && (sig.Func == "erste" || sig.Func == "letzte") && n == 1 &&
      result == TypBoxedValue) {
    if (auto* id = As<parser::Identifier>(c.Args[0].get())) {
      if (resolveVar(id->Name) != nullptr) {
        if (BrumoType e = stdlibVarElemType(prog, fn, id->Name); e != TypUnbekannt) result = e;
      }
    }
  }
  // Code generation takes the call's type from the walker's record, so that
  // both sides agree even where a variable's facts grow after this check.
  return Typed{{}, result};
}

ExprResult Walker::walkStdlibConstAccess(const parser::MemberExpression& m,
                                         const std::string& module) {
  if (auto k = lookupStdlibConst(module, m.Name)) return Typed{{}, k->Type};
  std::vector<std::string> names = stdlibConstNames(module);
  std::string text = base::Format(msg::StdlibNoConst, module, m.Name);
  if (auto s = suggestField(m.Name, names)) text += base::Format(msg::StdlibSuggestConst, *s);
  if (!names.empty()) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    text += base::Format(msg::StdlibConstList, module, list);
  }
  return errorAt(m, std::move(text));
}

}  // namespace brumo::llvm::infer
