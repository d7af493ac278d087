// compiler_box.cpp — values of type beliebig: boxing typed values where a
// beliebig place takes them, casting boxed values back with the runtime's
// error test, unboxing for typed and nullable parameters, and the static
// type of an expression that these decisions need before code is made.
#include "internal/llvm/compiler_internal.h"

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

// Values move between their typed form and beliebig here, and coerce picks the direction from the
// static types alone. Boxing switches on the static type and emits one runtime call, or two for a
// typed list, which is first promoted to a list of boxed elements. Unboxing goes through
// emitBoxedValueCast, with a nichts test in front when the target is nullable. A pair of types
// with no runtime call ends in a CompileError at the given position.
base::Result<::llvm::Value*, CompileError> Compiler::boxValueForHeterogeneousMap(
    BrumoType vT, ::llvm::Value* v, const lexer::Position& pos) {
  switch (vT) {
    case infer::TypBoxedValue:
      return v;
    case infer::TypGanzI64:
      return b.CreateCall(cb.wertGanz, {v});
    case infer::TypKommaF64:
      return b.CreateCall(cb.wertKomma, {v});
    case infer::TypBoolI1:
      // The runtime call takes a byte, so the i1 is widened first; emitBoxedValueCast narrows it
      // again on the way back.
      return b.CreateCall(cb.wertBool, {b.CreateZExt(v, b.getInt8Ty())});
    case infer::TypBoxedString:
      return b.CreateCall(cb.wertText, {v});
    case infer::TypBoxedBytes:
      return b.CreateCall(cb.wertBytes, {v});
    case infer::TypNichts:
      return b.CreateCall(cb.wertNichts);
    case infer::TypBoxedListGanz:
    case infer::TypBoxedListBool:
    case infer::TypBoxedListKomma:
    case infer::TypBoxedListText: {
      // A boxed copy: later changes of the typed list do not reach it.
      ::llvm::Value* any = b.CreateCall(cb.listPromote[vT - infer::TypBoxedListGanz], {v});
      return b.CreateCall(cb.wertListe, {any});
    }
    // These lists go to wertListe without the promotion that the four typed lists need.
    case infer::TypBoxedListAny:
    case infer::TypBoxedListListText:
    case infer::TypBoxedListMapAny:
      return b.CreateCall(cb.wertListe, {v});
    default:
      break;
  }
  if (infer::isNestedListType(vT)) return b.CreateCall(cb.wertListe, {v});
  if (infer::isBoxedMap(vT)) return b.CreateCall(cb.wertKarte, {v});
  return CompileError{pos, base::Format(msg::NotBoxable, infer::String(vT))};
}

// The source position goes into the call so that a failed cast can be reported there, and
// checkPending must follow before the result is used. Typed lists and nullable types have no cast
// and give NoCast; nullable targets have to come through unboxValueForTypedParam.
ExprResult Compiler::emitBoxedValueCast(BrumoType targetT, ::llvm::Value* bvVal,
                                        const lexer::Position& pos) {
  ::llvm::Function* cast = nullptr;
  switch (targetT) {
    case infer::TypGanzI64:
      cast = cb.alsGanz;
      break;
    case infer::TypKommaF64:
      cast = cb.alsKomma;
      break;
    case infer::TypBoolI1:
      cast = cb.alsBool;
      break;
    case infer::TypBoxedString:
      cast = cb.alsText;
      break;
    case infer::TypBoxedBytes:
      cast = cb.alsBytes;
      break;
    case infer::TypBoxedListAny:
      cast = cb.alsListe;
      break;
    case infer::TypBoxedMapAny:
      cast = cb.alsKarte;
      break;
    default:
      return CompileError{pos, base::Format(msg::NoCast, infer::String(targetT))};
  }
  ::llvm::Value* v = b.CreateCall(cast, {bvVal, line(pos), column(pos)});
  checkPending();
  if (targetT == infer::TypBoolI1) v = b.CreateTrunc(v, b.getInt1Ty());
  return Typed{v, targetT};
}

// A nullable target needs a branch at run time: nichts becomes the empty value, while anything
// else is cast to the element type and wrapped, so a wrong type still raises the cast's error.
ExprResult Compiler::unboxValueForTypedParam(BrumoType targetT, ::llvm::Value* bvVal,
                                             const lexer::Position& pos) {
  if (!infer::isNullable(targetT)) return emitBoxedValueCast(targetT, bvVal, pos);
  BrumoType elem = infer::elementTypeOfNullable(targetT);
  ::llvm::Value* some = b.CreateICmpEQ(b.CreateCall(cb.wertIstNichts, {bvVal}), b.getInt8(0));
  // One number is shared by the three blocks of an unboxing: with n = 3 they are unbox.val.3,
  // unbox.nil.3 and unbox.merge.3.
  int n = ++unboxCounter;
  auto block = [&](std::string_view name) {
    return ::llvm::BasicBlock::Create(ctx, base::Format("%s.%d", name, n), current);
  };
  ::llvm::BasicBlock* val = block("unbox.val");
  ::llvm::BasicBlock* nil = block("unbox.nil");
  ::llvm::BasicBlock* merge = block("unbox.merge");
  b.CreateCondBr(some, val, nil);
  b.SetInsertPoint(val);
  auto cast = emitBoxedValueCast(elem, bvVal, pos);
  if (!cast) return cast;
  ::llvm::Value* full = nullableOf(targetT, cast->V);
  ::llvm::BasicBlock* valEnd = b.GetInsertBlock();
  b.CreateBr(merge);
  // Only field 0, the presence flag, is set to 0. The payload stays undefined, so readers must
  // test the flag first.
  b.SetInsertPoint(nil);
  ::llvm::Value* empty =
      b.CreateInsertValue(::llvm::UndefValue::get(slotType(targetT)), b.getInt8(0), 0);
  b.CreateBr(merge);
  b.SetInsertPoint(merge);
  ::llvm::PHINode* phi = b.CreatePHI(slotType(targetT), 2);
  // The cast may have moved the builder to a new block, and a phi must name the real predecessor,
  // hence valEnd instead of val.
  phi->addIncoming(full, valEnd);
  phi->addIncoming(empty, nil);
  return Typed{phi, targetT};
}

// Emits nothing; it tells whether coerce would promote a list that may already exist elsewhere,
// and gives that list's type. A beliebig target yields nullopt, although boxing copies there too.
std::optional<BrumoType> Compiler::copiesSharedList(BrumoType target, BrumoType from,
                                                    const parser::Expression& value) {
  if (target != infer::TypBoxedListAny) return std::nullopt;
  return existingTypedList(from, value);
}

std::optional<BrumoType> Compiler::existingTypedList(BrumoType t, const parser::Expression& value) {
  // The range test, like the listPromote index, relies on the four typed list kinds being
  // consecutive enum values from Ganz to Text.
  if (t >= infer::TypBoxedListGanz && t <= infer::TypBoxedListText &&
      infer::mayHandBackList(pi, value))
    return t;
  return std::nullopt;
}

// Matches the overload that inference resolved, not the spelling in the source. The result points
// into the syntax tree, or is null.
const parser::CallExpression* asListCall(const infer::ProgramInfo& pi, const parser::Node* e) {
  auto* c = As<parser::CallExpression>(e);
  if (c == nullptr || c->Args.size() != 1) return nullptr;
  const infer::StdlibSig* f = pi.CallTargets.find(*c).Overload;
  return f != nullptr && f->Module == "wert" && f->Func == "als_liste" ? c : nullptr;
}

// The order of the tests matters: equal types leave first, so a boxed value bound for beliebig is
// not boxed twice, and list promotion and unboxing are settled before convertTo gets the rest.
ExprResult Compiler::coerce(BrumoType target, Typed v, const lexer::Position& pos) {
  if (target == v.T || target == infer::TypUnbekannt) return v;
  if (target == infer::TypBoxedValue) {
    auto boxed = boxValueForHeterogeneousMap(v.T, v.V, pos);
    if (!boxed) return boxed.error();
    return Typed{*boxed, target};
  }
  if (target == infer::TypBoxedListAny && v.T >= infer::TypBoxedListGanz &&
      v.T <= infer::TypBoxedListText) {
    // A liste<beliebig> assigned from a typed list holds a boxed copy.
    return Typed{b.CreateCall(cb.listPromote[v.T - infer::TypBoxedListGanz], {v.V}), target};
  }
  if (v.T == infer::TypBoxedValue) return unboxValueForTypedParam(target, v.V, pos);
  return Typed{convertTo(target, v), target};
}

// A missing record does not stop the caller, which gets the fallback type; in strict mode the
// first such miss is kept in missingTypeRecord for a later check.
BrumoType Compiler::inferExprType(const parser::Expression& e, BrumoType unrecorded) {
  if (auto t = pi.ExprTypes.find(e)) return *t;
  if (StrictTypeRecords && !missingTypeRecord) {
    missingTypeRecord = CompileError{e.Pos(), base::Format(msg::MissingTypeRecord, e.TypeName())};
  }
  return unrecorded;
}

}  // namespace brumo::llvm
