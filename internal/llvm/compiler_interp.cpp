// compiler_interp.cpp — text forms: interpolated texts, als_text and the
// parts of sag with several arguments all turn a value into text here, so
// the three agree.
#include "internal/llvm/compiler_internal.h"

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

// The parts from left to right, each joined to what came before right
// after its own code.
ExprResult Compiler::compileInterpolation(const parser::InterpolatedString& s) {
  // An interpolation without parts must still give a text value, so it compiles as the empty text;
  // the loop below would leave a null value.
  if (s.Parts.empty()) return compileString("");
  ::llvm::Value* text = nullptr;
  for (parser::InterpolationPart part : s.Parts) {
    auto piece = part.IsText ? compileString(part.Text) : compileTextOf(*part.Expr);
    if (!piece) return piece;
    // The first piece is taken as it is, so n parts cost n - 1 concat calls: a text, a number and
    // a text make three pieces and two calls.
    text = text == nullptr ? piece->V : b.CreateCall(br.stringConcat, {text, piece->V});
  }
  return Typed{text, infer::TypBoxedString};
}

ExprResult Compiler::compileTextOf(const parser::Expression& e) {
  // The variable of a fange clause holds an error or a thrown object: its
  // tag decides the text.
  if (isCatchVar(e)) {
    // The dereference relies on isCatchVar being true for identifiers only.
    auto h = compileIdentifier(*As<parser::Identifier>(&e));
    if (!h) return h;
    return Typed{b.CreateCall(caughtTextFn(), {h->V}), infer::TypBoxedString};
  }
  auto v = compileExpression(e);
  if (!v) return v;
  // The type tag says only that this is an instance, so the class is looked up from the
  // expression. textOf sees just the tag and would reject the value.
  if (v->T == infer::TypClassInstance) {
    auto cls = classOfInstanceExpr(e, e.Pos());
    if (!cls) return cls.error();
    return objectText(**cls, v->V);
  }
  return textOf(e, *v);
}

ExprResult Compiler::textOf(const parser::Node& at, Typed v) {
  switch (v.T) {
    case infer::TypGanzI64:
      return Typed{b.CreateCall(br.textGanz, {v.V}), infer::TypBoxedString};
    case infer::TypKommaF64:
      return Typed{b.CreateCall(br.textKomma, {v.V}), infer::TypBoxedString};
    case infer::TypBoolI1:
      // The runtime takes a bool as a byte, so the i1 is widened first.
      return Typed{b.CreateCall(br.textBool, {b.CreateZExt(v.V, b.getInt8Ty())}),
                   infer::TypBoxedString};
    case infer::TypBoxedString:
      return v;
    case infer::TypBoxedDezimal:
      return Typed{b.CreateCall(br.textDezimal, {v.V}), infer::TypBoxedString};
    case infer::TypBoxedGeld:
      return Typed{b.CreateCall(declare(RuntimeFn::brumo_text_geld), {v.V}), infer::TypBoxedString};
    case infer::TypBoxedValue:
      return Typed{b.CreateCall(cb.textBoxed, {v.V}), infer::TypBoxedString};
    case infer::TypBoxedBytes:
      return Typed{b.CreateCall(cb.textBytes, {v.V}), infer::TypBoxedString};
    case infer::TypBoxedZeit:
      return Typed{b.CreateCall(cb.textZeit, {v.V}), infer::TypBoxedString};
    case infer::TypNullableGanz:
    case infer::TypNullableBool:
    case infer::TypNullableKomma:
    case infer::TypNullableText:
      return textOfNullable(v);
    // Types without a text form, such as lists and maps, end as a compile error at the node's
    // position, before any call is emitted.
    default:
      return notGenerated(at, base::Format(msg::FormTextOf, infer::userName(v.T)));
  }
}

// A nullable's payload as text, or "nichts".
ExprResult Compiler::textOfNullable(Typed v) {
  ::llvm::Value* has = b.CreateICmpNE(b.CreateExtractValue(v.V, 0), b.getInt8(0));
  ::llvm::Value* payload = b.CreateExtractValue(v.V, 1);
  BlockFamily fam = blocks("interp.nullable");
  ::llvm::BasicBlock* yes = fam("has");
  ::llvm::BasicBlock* no = fam("nichts");
  ::llvm::BasicBlock* exit = fam("exit");
  b.CreateCondBr(has, yes, no);
  b.SetInsertPoint(yes);
  // The payload has meaning only where the flag is set, so it is turned into text in this block
  // alone.
  Typed inner{payload, infer::elementTypeOfNullable(v.T)};
  ::llvm::Value* some = inner.T == infer::TypBoxedString ? payload : nullptr;
  if (some == nullptr) {
    switch (inner.T) {
      case infer::TypGanzI64:
        some = b.CreateCall(br.textGanz, {payload});
        break;
      case infer::TypKommaF64:
        some = b.CreateCall(br.textKomma, {payload});
        break;
      // textOf passes four nullable types and the other three are dealt with by now, so this case
      // is the bool.
      default:
        some = b.CreateCall(br.textBool, {b.CreateZExt(payload, b.getInt8Ty())});
        break;
    }
  }
  ::llvm::BasicBlock* yesEnd = b.GetInsertBlock();
  b.CreateBr(exit);
  b.SetInsertPoint(no);
  auto none = compileString(msg::NichtsText);
  if (!none) return none;
  ::llvm::BasicBlock* noEnd = b.GetInsertBlock();
  b.CreateBr(exit);
  b.SetInsertPoint(exit);
  ::llvm::PHINode* text = b.CreatePHI(b.getInt64Ty(), 2);
  // The phi must name the blocks that really branch to exit. Both ends are therefore taken after
  // the code of their arm, which may have opened further blocks.
  text->addIncoming(some, yesEnd);
  text->addIncoming(none->V, noEnd);
  return Typed{text, infer::TypBoxedString};
}

}  // namespace brumo::llvm
