// Helpers every engine shares: the checks and operators of the value and
// number layers in the form an evaluator calls them, small builders of
// runtime errors, method lookup and the names of functions in frames.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "internal/base/format.h"
#include "internal/lexer/token.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/value.h"

namespace brumo::runtime {

// A runtime error at `pos` that `fange` cannot catch, from a format.
template <class... Args>
EvalError Fail(const lexer::Position& pos, std::string_view format, const Args&... args) {
  return Errorf(pos, base::Format(format, args...));
}

// A number-layer error as a runtime error at `pos`, keeping its catchability.
EvalError AtPos(NumberError&& err, const lexer::Position& pos);
template <class T>
EvalResult<T> AtPos(NumberResult<T>&& r, const lexer::Position& pos) {
  if (r) return std::move(*r);
  return AtPos(std::move(r).error(), pos);
}

// The checks of the number layer with their subject words.
EvalResult<bool> CheckBoolSlow(const Value& v, const lexer::Position& pos,
                               std::string_view subject);
EvalResult<int64_t> CheckGanzInt64Slow(const Value& v, const lexer::Position& pos,
                                       std::string_view subject);
inline EvalResult<bool> CheckBool(const Value& v, const lexer::Position& pos,
                                  std::string_view subject) {
  if (v.IsBool()) return v.AsBool();
  return CheckBoolSlow(v, pos, subject);
}
inline EvalResult<int64_t> CheckGanzInt64(const Value& v, const lexer::Position& pos,
                                          std::string_view subject) {
  if (v.IsSmallGanz()) return v.AsSmallGanz();
  return CheckGanzInt64Slow(v, pos, subject);
}

// `a op= b` for += -= *= on small ganz when the result fits int64; false
// when the general operators must decide.
inline bool FastGanzArith(parser::Operator op, int64_t a, int64_t b, Value& out) {
  // Tests in a row, += first, on the node's own code: a switch or a decoded
  // operator here cost instructions on every `s += i` of a loop.
  int64_t r;
  if (op == parser::Operator::AddAssign) {
    if (__builtin_add_overflow(a, b, &r)) return false;
  } else if (op == parser::Operator::SubAssign) {
    if (__builtin_sub_overflow(a, b, &r)) return false;
  } else if (op == parser::Operator::MulAssign) {
    if (__builtin_mul_overflow(a, b, &r)) return false;
  } else {
    return false;  // the other operators may leave ganz or fail
  }
  out = Value::SmallGanz(r);
  return true;
}

// The method `name` of a class or its nearest ancestor that has one, or null.
Function* LookupMethod(const Class* c, std::string_view name);

// The member `name` of an HTTP response.
EvalResult<Value> AntwortMember(Antwort& a, std::string_view name, const lexer::Position& pos);

// The name a stack frame and the argument messages show for a function
// (inline: every call of a script function asks for it).
inline std::string_view DisplayName(const Function& fn) {
  return fn.Name.empty() ? msg::interp::Lambda : std::string_view(fn.Name);
}

}  // namespace brumo::runtime
