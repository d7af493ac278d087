// Adapters between the number layer's errors and the engines' errors, and
// the lookups every engine shares.
#include "internal/runtime/eval_support.h"

#include "internal/runtime/arith.h"
#include "internal/runtime/index.h"
#include "internal/runtime/messages_interp.h"

namespace brumo::runtime {

// Gives number-layer failures a source position, backs the inline bool and int64 checks when their
// quick test fails, and finds methods along the class chain.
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

// A null class gives null at once. The walk ends only at a hit or a class without a parent, so the
// chain must not form a cycle.
Function* LookupMethod(const Class* c, std::string_view name) {
  for (; c != nullptr; c = c->Parent) {
    if (Function* f = c->OwnMethod(name)) return f;
  }
  return nullptr;
}

}  // namespace brumo::runtime
