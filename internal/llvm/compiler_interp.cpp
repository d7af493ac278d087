// compiler_interp.cpp — the text form of a value, as interpolation and
// sag with several arguments show it.
#include "internal/llvm/compiler_internal.h"

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

ExprResult Compiler::textOf(const parser::Node& at, Typed v) {
  switch (v.T) {
    case infer::TypGanzI64:
      return Typed{b.CreateCall(br.textGanz, {v.V}), infer::TypBoxedString};
    case infer::TypKommaF64:
      return Typed{b.CreateCall(br.textKomma, {v.V}), infer::TypBoxedString};
    case infer::TypBoolI1:
      return Typed{b.CreateCall(br.textBool, {b.CreateZExt(v.V, b.getInt8Ty())}),
                   infer::TypBoxedString};
    case infer::TypBoxedString:
      return v;
    case infer::TypBoxedDezimal:
      return Typed{b.CreateCall(br.textDezimal, {v.V}), infer::TypBoxedString};
    default:
      return notGenerated(at, "Text-Form von " + infer::userName(v.T));
  }
}

}  // namespace brumo::llvm
