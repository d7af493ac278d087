// infer.h — the whole-program type inference of `brumo build`: every
// variable, parameter and return value gets one static type, or the program
// is refused with the first positioned German message.
#pragma once

#include <memory>

#include "internal/base/result.h"
#include "internal/llvm/infer/model.h"
#include "internal/llvm/infer/range.h"
#include "internal/parser/ast.h"

namespace brumo::llvm::infer {

// Infers the types of `prog`, which must outlive the result (the facts point
// into its tree). Returns the facts or the first refusal. Keeps no state
// between calls.
base::Result<std::unique_ptr<ProgramInfo>, InferenceError> Infer(const parser::Program& prog);

}  // namespace brumo::llvm::infer
