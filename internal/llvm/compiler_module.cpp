// compiler_module.cpp — module calls and module constants: every bound
// runtime function declared once, a call lowered to one call of it with the
// argument conversions, omitted optional arguments, the presence flag of a
// nullable result and the trailing line and column of a raising function.
#include "internal/llvm/compiler_internal.h"

#include <algorithm>

#include <bit>

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;

// The IR type of a value of type t where it crosses into the runtime.
::llvm::Type* Compiler::bridgeParamType(BrumoType t) {
  switch (t) {
    case infer::TypKommaF64:
      return b.getDoubleTy();
    case infer::TypBoolI1:
      return b.getInt8Ty();
    default:
      return b.getInt64Ty();
  }
}

::llvm::Type* Compiler::bridgeReturnType(BrumoType t) {
  if (infer::isNullable(t)) return bridgeParamType(infer::elementTypeOfNullable(t));
  return bridgeParamType(t);
}

void Compiler::declareStdlibBridges() {
  for (const infer::StdlibSig* s : infer::allStdlibSigs()) {
    if (stdlibBridges.contains(s->BridgeName)) continue;
    std::vector<::llvm::Type*> params;
    std::vector<std::string> names;
    if (s->Variadic) {
      params.push_back(b.getInt64Ty());
      names.push_back("args");
    } else {
      for (size_t i = 0; i < s->ParamTypes.size(); i++) {
        params.push_back(bridgeParamType(s->ParamTypes[i]));
        names.push_back(base::Format("a%d", i));
      }
    }
    if (s->HasOptional()) {
      params.push_back(b.getInt8Ty());
      names.push_back("argCount");
    }
    if (infer::isNullable(s->ReturnType)) {
      params.push_back(::llvm::PointerType::get(ctx, 0));
      names.push_back("outHas");
    }
    if (s->CanThrow) {
      params.insert(params.end(), {b.getInt64Ty(), b.getInt64Ty()});
      names.insert(names.end(), {"line", "col"});
    }
    ::llvm::Function* f = declareSymbol(s->BridgeName, bridgeReturnType(s->ReturnType), params);
    for (size_t i = 0; i < names.size(); i++)
      f->getArg(static_cast<unsigned>(i))->setName(names[i]);
    stdlibBridges.emplace(s->BridgeName, f);
  }
}

std::optional<std::string> Compiler::stdlibTarget(const parser::MemberExpression& m) {
  if (m.Safe) return std::nullopt;
  auto* id = As<parser::Identifier>(m.Target.get());
  // The same test as the check's: no variable of the function or of the
  // program (a function's globals are those it reads), no class.
  if (id == nullptr || currentInfo->Vars.contains(id->Name) || globals.contains(id->Name) ||
      pi.Classes.contains(id->Name) || !infer::stdlibModuleExists(id->Name)) {
    return std::nullopt;
  }
  return id->Name;
}

// An i8 flag at the head of the entry block, zero until the runtime sets it.
::llvm::Value* Compiler::entryFlag(std::string_view name) {
  ::llvm::IRBuilder<> head(entry, entry->begin());
  ::llvm::Value* slot = head.CreateAlloca(b.getInt8Ty(), nullptr, ::llvm::StringRef(name));
  head.CreateStore(b.getInt8(0), slot);
  return slot;
}

// `v` where a parameter of type `param` expects it, in the runtime's IR type.
ExprResult Compiler::bridgeArg(const parser::Node& at, BrumoType param, Typed v) {
  if (param == infer::TypKommaF64) {
    if (v.T == infer::TypGanzI64) return Typed{b.CreateSIToFP(v.V, b.getDoubleTy()), param};
    if (v.T == infer::TypBoxedDezimal)
      return Typed{b.CreateCall(br.kommaFromDezimal, {v.V}), param};
  }
  if (param == infer::TypBoxedDezimal && v.T == infer::TypGanzI64) {
    return Typed{b.CreateCall(br.dezimalFromGanz, {v.V}), param};
  }
  if (param == infer::TypBoolI1) return Typed{b.CreateZExt(v.V, b.getInt8Ty()), param};
  if (param == infer::TypBoxedListAny && v.T != param) {
    // A boxed copy: later changes of the typed list do not reach it. A
    // function that changes its list in place takes the list itself, so the
    // change is not lost on a copy.
    if (inPlaceListArg && infer::isHomogeneousBoxedList(v.T)) return v;
    if (!infer::isHomogeneousBoxedList(v.T)) {
      return CompileError{at.Pos(), base::Format(msg::ListPromotionMissing, infer::String(v.T))};
    }
    return Typed{b.CreateCall(cb.listPromote[v.T - infer::TypBoxedListGanz], {v.V}), param};
  }
  if (param == infer::TypBoxedMapAny && v.T != param) {
    // A boxed copy of a typed map, as for lists: an options map written
    // with values of one kind.
    static constexpr RuntimeFn promotions[] = {
        RuntimeFn::brumo_map_promote_ganz_to_any, RuntimeFn::brumo_map_promote_bool_to_any,
        RuntimeFn::brumo_map_promote_komma_to_any, RuntimeFn::brumo_map_promote_text_to_any};
    if (v.T < infer::TypBoxedMapGanz || v.T > infer::TypBoxedMapText) {
      return CompileError{at.Pos(), base::Format(msg::MapPromotionMissing, infer::String(v.T))};
    }
    ::llvm::Function* promote = declare(promotions[v.T - infer::TypBoxedMapGanz]);
    return Typed{b.CreateCall(promote, {v.V}), param};
  }
  // A Geld value has no boxed form; geld.ist_geld looks at the handle itself.
  if (param == infer::TypBoxedValue && v.T == infer::TypBoxedGeld) return Typed{v.V, param};
  if (param == infer::TypBoxedValue && v.T != param) {
    auto boxed = boxValueForHeterogeneousMap(v.T, v.V, at.Pos());
    if (!boxed) return boxed.error();
    return Typed{*boxed, param};
  }
  return v;
}

ExprResult Compiler::buildVariadicList(const std::vector<parser::ExpressionPtr>& args,
                                       BrumoType elem) {
  int kind;
  switch (elem) {
    case infer::TypGanzI64:
      kind = 0;
      break;
    case infer::TypBoolI1:
      kind = 1;
      break;
    case infer::TypKommaF64:
      kind = 2;
      break;
    case infer::TypBoxedString:
    case infer::TypBoxedBytes:
    case infer::TypBoxedValue:
      kind = 3;
      break;
    default:
      return CompileError{args.empty() ? lexer::Position{} : args[0]->Pos(),
                          base::Format(msg::VariadicElemType, infer::String(elem))};
  }
  ::llvm::Value* list = b.CreateCall(cb.listCreate);
  for (const parser::ExpressionPtr& a : args) {
    auto v = compileExpression(*a);
    if (!v) return v;
    auto arg = bridgeArg(*a, elem, *v);
    if (!arg) return arg;
    b.CreateCall(cb.listAppend[kind], {list, arg->V});
  }
  return Typed{list, infer::TypBoxedListAny};
}

::llvm::Constant* Compiler::stdlibDefaultArg(BrumoType t) {
  return ::llvm::Constant::getNullValue(bridgeParamType(t));
}

ExprResult Compiler::compileStdlibCall(const parser::CallExpression& c,
                                       const parser::MemberExpression& m,
                                       const std::string& module) {
  if (module == "liste" && m.Name == "länge" && c.Args.size() == 1) {
    if (const ByteList* l = byteListOf(*c.Args[0]))
      return Typed{byteListLength(*l), infer::TypGanzI64};
  }
  auto found = infer::lookupStdlibFunc(module, m.Name);
  if (!found) return CompileError{m.Pos(), base::Format(msg::StdlibNotInRegistry, module, m.Name)};
  const size_t n = c.Args.size();

  // Where the argument types choose among overloads, the arguments other
  // than functions are compiled first, left to right and once each.
  std::vector<Typed> values(n);
  if (infer::stdlibNeedsTypedDispatch(*found, n)) {
    std::set<size_t> slots = infer::stdlibFuncSlots(*found, n);
    for (size_t i = 0; i < n; i++) {
      if (slots.contains(i)) continue;
      auto v = compileExpression(*c.Args[i]);
      if (!v) return v;
      values[i] = *v;
    }
  }
  // The walker chose the overload of every call.
  const infer::StdlibSig* chosen = pi.CallTargets.find(c).Overload;
  if (chosen == nullptr)
    return CompileError{m.Pos(), base::Format(msg::CallNotChecked, module, m.Name)};
  const infer::StdlibSig& sig = *chosen;
  if (sig.Result == infer::SharedResult::Argument && n == 1 &&
      !pi.Sharing.ReadOnlyViews.contains(&c)) {
    // The interpreters hand back the list or map itself. A built program
    // boxes a typed list as a copy (a nested one with its inner lists as
    // they are, which a later wert.als_liste copies in turn), which changes
    // would never reach; a typed map keeps values of its one kind, which a
    // write through the beliebig view would break.
    BrumoType argT = inferExprType(*c.Args[0]);
    if (sig.ReturnType == infer::TypBoxedListAny) {
      std::optional<BrumoType> shared = existingTypedList(argT, *c.Args[0]);
      if (!shared && infer::isNestedListType(argT) && infer::mayHandBackList(pi, *c.Args[0]))
        shared = argT;
      if (shared && infer::isNestedListType(*shared)) {
        return CompileError{c.Pos(),
                            base::Format(msg::SharedNestedListAsList, infer::userName(*shared))};
      }
      if (shared)
        return CompileError{c.Pos(), base::Format(msg::SharedListAsList, infer::userName(*shared))};
    } else if (sig.ReturnType == infer::TypBoxedMapAny && infer::isHomogeneousBoxedMap(argT)) {
      return CompileError{c.Pos(), base::Format(msg::TypedMapAsMap, infer::userName(argT))};
    }
  }
  auto fn = stdlibBridges.find(sig.BridgeName);
  if (fn == stdlibBridges.end()) {
    return CompileError{m.Pos(), base::Format(msg::BridgeNotDeclared, sig.BridgeName)};
  }

  // The byte read is inline, with the bound function as its slow path.
  if (module == "bytes" && sig.Func == "byte_bei" && n == 2) {
    auto bytes = compileExpression(*c.Args[0]);
    if (!bytes) return bytes;
    auto index = compileExpression(*c.Args[1]);
    if (!index) return index;
    return emitBytesByteBeiNative(fn->second, bytes->V, index->V, c.Pos());
  }

  if (module == "liste" && !sig.ParamTypes.empty() && sig.ParamTypes[0] == infer::TypBoxedListAny &&
      n == sig.ParamTypes.size()) {
    return compileListeCall(c, sig, fn->second, values);
  }

  std::vector<::llvm::Value*> args;
  if (sig.Variadic) {
    auto list = buildVariadicList(c.Args, sig.ParamTypes.back());
    if (!list) return list;
    args.push_back(list->V);
  } else {
    // zufall.mische permutes the slots of any list, typed or boxed.
    inPlaceListArg = module == "zufall" && m.Name == "mische";
    for (size_t i = 0; i < n; i++) {
      BrumoType param = sig.ParamTypes[i];
      if (param == infer::TypFunktion) {
        auto handle = buildHOArgHandle(*c.Args[i], sig);
        if (!handle) {
          inPlaceListArg = false;
          return handle;
        }
        args.push_back(handle->V);
        continue;
      }
      if (values[i].V == nullptr) {
        auto v = compileExpression(*c.Args[i]);
        if (!v) return v;
        values[i] = *v;
      }
      auto arg = bridgeArg(*c.Args[i], param, values[i]);
      if (!arg) {
        inPlaceListArg = false;
        return arg;
      }
      args.push_back(arg->V);
    }
    inPlaceListArg = false;
  }
  if (sig.HasOptional()) {
    for (size_t j = n; j < sig.ParamTypes.size(); j++) {
      args.push_back(stdlibDefaultArg(sig.ParamTypes[j]));
    }
    args.push_back(b.getInt8(static_cast<uint8_t>(n)));
  }
  ::llvm::Value* flag = appendCallTail(c, sig, args);
  ::llvm::Value* result = b.CreateCall(fn->second, args);
  // A function argument may raise: the runtime returns with its error
  // pending, and the unwinding happens here.
  bool callsBack = std::find(sig.ParamTypes.begin(), sig.ParamTypes.end(), infer::TypFunktion) !=
                   sig.ParamTypes.end();
  if (sig.CanThrow || callsBack) checkPending();

  BrumoType type = inferExprType(c, sig.ReturnType);
  if (flag != nullptr) {
    ::llvm::Value* payload = result;
    if (infer::elementTypeOfNullable(sig.ReturnType) == infer::TypBoolI1) {
      payload = b.CreateTrunc(payload, b.getInt1Ty());
    }
    ::llvm::Value* v = ::llvm::Constant::getNullValue(slotType(sig.ReturnType));
    v = b.CreateInsertValue(v, b.CreateLoad(b.getInt8Ty(), flag), 0);
    return Typed{b.CreateInsertValue(v, payload, 1), sig.ReturnType};
  }
  if (type != sig.ReturnType && sig.ReturnType == infer::TypBoxedValue) {
    return coerce(type, Typed{result, sig.ReturnType}, c.Pos());
  }
  if (type != sig.ReturnType) return notGenerated(c, msg::FormElementCast);
  if (sig.ReturnType == infer::TypBoolI1) {
    return Typed{b.CreateTrunc(result, b.getInt1Ty()), infer::TypBoolI1};
  }
  return Typed{result, sig.ReturnType};
}

// The trailing arguments of a bound call: the presence flag of a nullable
// result (returned, or null) and the call's line and column for a raising
// function.
::llvm::Value* Compiler::appendCallTail(const parser::CallExpression& c,
                                        const infer::StdlibSig& sig,
                                        std::vector<::llvm::Value*>& args) {
  ::llvm::Value* flag = nullptr;
  if (infer::isNullable(sig.ReturnType)) {
    flag = entryFlag("outHas");
    args.push_back(flag);
  }
  if (sig.CanThrow) {
    args.push_back(line(c.Pos()));
    args.push_back(column(c.Pos()));
  }
  return flag;
}

int64_t slotKindOf(BrumoType elem) {
  switch (elem) {
    case infer::TypGanzI64:
      return 1;
    case infer::TypBoolI1:
      return 2;
    case infer::TypKommaF64:
      return 3;
    default:
      return 4;
  }
}

// Whether the liste function puts its value argument into the list (or
// into the new list it makes from it).
static bool storesValue(std::string_view func) {
  return func == "hänge_an" || func == "stelle_voran" || func == "füge_ein" ||
         func == "angehängt" || func == "vorangestellt" || func == "eingefügt";
}

// A liste function without a function argument. A typed list goes in as it
// is, never as a boxed copy: the runtime reads every representation, an
// in-place function then changes the program's own list (also a field or an
// element of another list), and a length or search costs no copy. A value
// argument then travels in the representation of the list's elements.
ExprResult Compiler::compileListeCall(const parser::CallExpression& c, const infer::StdlibSig& sig,
                                      ::llvm::Function* fn, std::vector<Typed>& values) {
  const size_t n = c.Args.size();
  for (size_t i = 0; i < n; i++) {
    if (values[i].V != nullptr) continue;
    auto v = compileExpression(*c.Args[i]);
    if (!v) return v;
    values[i] = *v;
  }
  BrumoType listT = values[0].T;
  if (n == 1 && listT == infer::TypBoxedListClass &&
      (sig.Func == "sortiert" || sig.Func == "sortiere")) {
    return compileSortObjects(c, sig.Func, values[0]);
  }
  bool typed = listT != infer::TypBoxedListAny;
  std::vector<BrumoType> types;
  for (const Typed& v : values) types.push_back(v.T);
  // A value of another kind than a typed list's elements: the list goes in
  // as boxed values, and so does the value.
  infer::ListeForeign foreign = infer::listeForeignValue(sig, types).How;
  if (foreign == infer::ListeForeign::RemoveRaw) return removeForeignValue(fn, values);
  if (foreign == infer::ListeForeign::Refused) {
    return CompileError{c.Pos(), base::Format(msg::InPlaceForeignValue, sig.Func)};
  }
  // Two lists of different representations meet as boxed values.
  bool promote = foreign == infer::ListeForeign::BoxedCopy ||
                 (n == 2 && sig.ParamTypes[1] == infer::TypBoxedListAny && values[1].T != listT);
  // Appending to a typed list is a store while the list has room.
  bool inlineAppend = sig.Func == "hänge_an" && n == 2 && infer::isHomogeneousBoxedList(listT) &&
                      sig.ParamTypes[1] == infer::TypBoxedValue &&
                      foreign == infer::ListeForeign::None && !sig.CanThrow;
  std::vector<::llvm::Value*> args;
  for (size_t i = 0; i < n; i++) {
    BrumoType param = sig.ParamTypes[i];
    Typed v = values[i];
    if (param == infer::TypBoxedListAny && (promote || !infer::isBoxedList(v.T))) {
      auto arg = bridgeArg(*c.Args[i], param, v);
      if (!arg) return arg;
      args.push_back(arg->V);
      continue;
    }
    if (param == infer::TypBoxedValue && typed && foreign == infer::ListeForeign::None) {
      BrumoType elem = infer::elementTypeOfList(listT).value_or(infer::TypUnbekannt);
      auto same = coerce(elem, v, c.Args[i]->Pos());
      if (!same) return same;
      ::llvm::Value* raw = same->V;
      if (elem == infer::TypKommaF64) raw = b.CreateBitCast(raw, b.getInt64Ty());
      if (elem == infer::TypBoolI1) raw = b.CreateZExt(raw, b.getInt64Ty());
      if (inlineAppend) {
        emitTypedAppend(fn, values[0].V, raw, slotKindOf(elem));
        return Typed{b.getInt64(0), sig.ReturnType};
      }
      // An empty typed list learns its kind before a raw value goes in.
      ::llvm::Function* art = declare(RuntimeFn::brumo_liste_art);
      b.CreateCall(art, {values[0].V, b.getInt64(static_cast<uint64_t>(slotKindOf(elem)))});
      args.push_back(raw);
      continue;
    }
    if (param == infer::TypBoxedListAny) {
      args.push_back(v.V);
      continue;
    }
    auto arg = bridgeArg(*c.Args[i], param, v);
    if (!arg) return arg;
    // A value put into a list taken for boxed storage takes the form of the
    // slots the list really holds.
    if (!typed && param == infer::TypBoxedValue && i > 0 && storesValue(sig.Func)) {
      args.push_back(listSlotOfBoxed(args[0], arg->V, c.Args[i]->Pos(), false));
      continue;
    }
    args.push_back(arg->V);
  }
  ::llvm::Value* flag = appendCallTail(c, sig, args);
  ::llvm::Value* result = b.CreateCall(fn, args);
  if (sig.CanThrow) checkPending();
  if (flag != nullptr) {
    ::llvm::Value* v = ::llvm::Constant::getNullValue(slotType(sig.ReturnType));
    v = b.CreateInsertValue(v, b.CreateLoad(b.getInt8Ty(), flag), 0);
    return Typed{b.CreateInsertValue(v, result, 1), sig.ReturnType};
  }
  BrumoType type = inferExprType(c, sig.ReturnType);
  if (sig.ReturnType == infer::TypBoolI1) {
    return Typed{b.CreateTrunc(result, b.getInt1Ty()), infer::TypBoolI1};
  }
  if (type != sig.ReturnType && sig.ReturnType == infer::TypBoxedValue) {
    return coerce(type, Typed{result, sig.ReturnType}, c.Pos());
  }
  // A participle keeps the representation of its list.
  return Typed{result, type};
}

// liste.entferne_wert of a value of another kind than the typed list's
// elements. Numbers compare by value: a ganz is searched in a komma list as
// its komma, and a komma that holds a whole number in a ganz list as that
// number, and a beliebig value by the value it holds. No other value equals
// any element, and the list stays as it is.
ExprResult Compiler::removeForeignValue(::llvm::Function* fn, const std::vector<Typed>& values) {
  Typed list = values[0], value = values[1];
  BrumoType elem = infer::elementTypeOfList(list.T).value_or(infer::TypUnbekannt);
  if (value.T == infer::TypBoxedValue) {
    // A beliebig value is compared with each element as the interpreters
    // compare them.
    b.CreateCall(declare(RuntimeFn::brumo_liste_entferne_boxed), {list.V, value.V});
    return Typed{b.getInt64(0), infer::TypNichts};
  }
  ::llvm::Function* art = declare(RuntimeFn::brumo_liste_art);
  if (elem == infer::TypKommaF64 && value.T == infer::TypGanzI64) {
    b.CreateCall(art, {list.V, b.getInt64(static_cast<uint64_t>(slotKindOf(elem)))});
    b.CreateCall(fn, {list.V, b.CreateBitCast(toKomma(value), b.getInt64Ty())});
    return Typed{b.getInt64(0), infer::TypNichts};
  }
  if (elem != infer::TypGanzI64 || value.T != infer::TypKommaF64) {
    return Typed{b.getInt64(0), infer::TypNichts};
  }
  // 2^63: doubles in [-2^63, 2^63) convert to ganz without overflow.
  constexpr double GanzBound = 9223372036854775808.0;
  ::llvm::Value* x = value.V;
  ::llvm::Value* inRange =
      b.CreateAnd(b.CreateFCmpOGE(x, ::llvm::ConstantFP::get(b.getDoubleTy(), -GanzBound)),
                  b.CreateFCmpOLT(x, ::llvm::ConstantFP::get(b.getDoubleTy(), GanzBound)));
  BlockFamily fam = blocks("entferne.wert");
  ::llvm::BasicBlock* convert = fam("umwandeln");
  ::llvm::BasicBlock* remove = fam("entfernen");
  ::llvm::BasicBlock* done = fam("fertig");
  b.CreateCondBr(inRange, convert, done);
  b.SetInsertPoint(convert);
  ::llvm::Value* whole = b.CreateFPToSI(x, b.getInt64Ty());
  b.CreateCondBr(b.CreateFCmpOEQ(b.CreateSIToFP(whole, b.getDoubleTy()), x), remove, done);
  b.SetInsertPoint(remove);
  b.CreateCall(art, {list.V, b.getInt64(static_cast<uint64_t>(slotKindOf(elem)))});
  b.CreateCall(fn, {list.V, whole});
  b.CreateBr(done);
  b.SetInsertPoint(done);
  return Typed{b.getInt64(0), infer::TypNichts};
}

bool Compiler::isStdlibConstAccess(const parser::MemberExpression& m) {
  auto* id = As<parser::Identifier>(m.Target.get());
  return !m.Safe && id != nullptr && !currentInfo->Vars.contains(id->Name) &&
         !globals.contains(id->Name) && infer::stdlibModuleExists(id->Name) &&
         infer::lookupStdlibConst(id->Name, m.Name);
}

ExprResult Compiler::compileStdlibConstAccess(const parser::MemberExpression& m) {
  const std::string& module = As<parser::Identifier>(m.Target.get())->Name;
  auto k = infer::lookupStdlibConst(module, m.Name);
  if (!k) {
    return CompileError{m.Pos(), base::Format(msg::ConstNotInRegistry, module, m.Name)};
  }
  switch (k->Type) {
    case infer::TypGanzI64:
      return Typed{b.getInt64(static_cast<uint64_t>(std::get<int64_t>(k->Value))), k->Type};
    case infer::TypKommaF64:
      // From the bits, so that the NaN keeps its payload.
      return Typed{
          ::llvm::ConstantFP::get(
              ctx, ::llvm::APFloat(
                       ::llvm::APFloat::IEEEdouble(),
                       ::llvm::APInt(64, std::bit_cast<uint64_t>(std::get<double>(k->Value))))),
          k->Type};
    case infer::TypBoolI1:
      return Typed{b.getInt1(std::get<bool>(k->Value)), k->Type};
    case infer::TypBoxedString:
      return compileString(std::get<std::string>(k->Value));
    default:
      return CompileError{
          m.Pos(), base::Format(msg::ConstUnhandledType, module, m.Name, infer::String(k->Type))};
  }
}

std::optional<ExprResult> Compiler::compileAntwortFieldRead(const parser::MemberExpression& m) {
  auto* id = As<parser::Identifier>(m.Target.get());
  if (m.Safe || id == nullptr) return std::nullopt;
  // The check's rule: a variable of the function being compiled, else of
  // the top level, whose type is a response.
  const infer::VarInfo* var = varInfo(id->Name);
  if (var == nullptr || var->Type != infer::TypBoxedAntwort) return std::nullopt;
  struct Field {
    std::string_view name;
    RuntimeFn accessor;
    BrumoType type;
    bool canThrow;
  };
  static constexpr Field fields[] = {
      {"status", RuntimeFn::brumo_antwort_status, infer::TypGanzI64, false},
      {"bytes", RuntimeFn::brumo_antwort_bytes, infer::TypBoxedBytes, false},
      {"header", RuntimeFn::brumo_antwort_header, infer::TypBoxedMapText, false},
      {"dauer_ms", RuntimeFn::brumo_antwort_dauer_ms, infer::TypGanzI64, false},
      {"url", RuntimeFn::brumo_antwort_url, infer::TypBoxedString, false},
      {"erfolgreich", RuntimeFn::brumo_antwort_erfolgreich, infer::TypBoolI1, false},
      {"inhalt", RuntimeFn::brumo_antwort_inhalt, infer::TypBoxedString, true},
  };
  const Field* f = nullptr;
  for (const Field& c : fields) {
    if (c.name == m.Name) f = &c;
  }
  if (f == nullptr) {
    return ExprResult{CompileError{m.Pos(), base::Format(msg::AntwortNoCheck, m.Name)}};
  }
  // The receiver is read like any variable: a local slot or, at the top
  // level, its global.
  auto receiver = compileIdentifier(*id);
  if (!receiver) return receiver;
  std::vector<::llvm::Value*> args = {receiver->V};
  if (f->canThrow) args.insert(args.end(), {line(m.Pos()), column(m.Pos())});
  ::llvm::Value* v = b.CreateCall(declare(f->accessor), args);
  if (f->canThrow) checkPending();
  if (f->type == infer::TypBoolI1) v = b.CreateTrunc(v, b.getInt1Ty());
  // The accessor's return type is how the value comes back; the read has
  // the walker's type.
  return coerce(inferExprType(m, f->type), Typed{v, f->type}, m.Pos());
}

}  // namespace brumo::llvm
