// Adapters between the number layer's errors and the interpreter's.
#include "internal/runtime/eval_internal.h"

#include "internal/runtime/arith.h"
#include "internal/runtime/index.h"

namespace brumo::runtime {

// Gives number-layer failures a source position, keeping whether they can be caught, and holds the
// slow halves of the bool and int64 checks, which the inline checks call when their quick test on
// the value fails.
EvalError AtPos(NumberError&& err, const lexer::Position& pos) {
  return err.Catchable ? CatchableErrorf(pos, err.Message) : Errorf(pos, err.Message);
}

EvalResult<bool> CheckBoolSlow(const Value& v, const lexer::Position& pos,
                               std::string_view subject) {
  return AtPos(RequireBool(v, subject), pos);
}

EvalResult<int64_t> CheckGanzInt64Slow(const Value& v, const lexer::Position& pos,
                                       std::string_view subject) {
  return PositionValue(v, subject, pos);
}

}  // namespace brumo::runtime
