// arith.h — the operators on values that both engines share: + - * / div %
// ^ and the orderings on numbers, texts and money; number equality and
// three-way comparison; negation; the checks for a truth value, a whole
// number and any number; conversions; the family rule of reassignment; and
// number literals.
//
// Small ganz and komma operands take an inline path that allocates nothing;
// everything else goes to the out-of-line operations in arith.cpp.
//
// Errors are NumberErrors (message and catchability); the caller adds the
// position of the operator, literal or target name.
#pragma once

#include "internal/base/result.h"
#include "internal/parser/operators.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace brumo::parser {
enum NumberKind : int32_t;
}  // namespace brumo::parser

namespace brumo::runtime {

// The binary operators handled here. The order is not shown to users.
enum class NumOp : uint8_t {
  Add,
  Sub,
  Mul,
  Div,
  Mod,
  Pow,
  DivGanz,  // div
  Less,
  Greater,
  LessEq,
  GreaterEq,
};

// The operator as written: "+", "-", "*", "/", "%", "^", "div", "<", ">",
// "<=", ">=".
std::string_view OpText(NumOp op);
// The NumOp of a parsed binary operator, or of the operator a compound
// assignment applies (Add for +=); nullopt for == != and the others.
constexpr std::optional<NumOp> NumOpOf(parser::Operator op) {
  using parser::Operator;
  switch (op) {
    case Operator::Add:
    case Operator::AddAssign:
      return NumOp::Add;
    case Operator::Sub:
    case Operator::SubAssign:
      return NumOp::Sub;
    case Operator::Mul:
    case Operator::MulAssign:
      return NumOp::Mul;
    case Operator::Div:
    case Operator::DivAssign:
      return NumOp::Div;
    case Operator::Mod:
      return NumOp::Mod;
    case Operator::Pow:
      return NumOp::Pow;
    case Operator::DivGanz:
      return NumOp::DivGanz;
    case Operator::Less:
      return NumOp::Less;
    case Operator::LessEq:
      return NumOp::LessEq;
    case Operator::Greater:
      return NumOp::Greater;
    case Operator::GreaterEq:
      return NumOp::GreaterEq;
    case Operator::Eq:
    case Operator::NotEq:
    case Operator::Neg:
    case Operator::Not:
    case Operator::And:
    case Operator::Or:
    case Operator::Assign:
    case Operator::CoalesceAssign:
      break;
  }
  return std::nullopt;
}

inline bool IsOrdering(NumOp op) { return op >= NumOp::Less; }

// ---- Operators ------------------------------------------------------------

// Any operator of NumOp on any two values: money first, then numbers, texts
// (+ joins, orderings compare bytes), and the kind errors.
NumberResult<Value> ApplyBinary(NumOp op, const Value& l, const Value& r);
inline NumberResult<Value> ApplyBinaryInline(NumOp op, const Value& l, const Value& r);

// The named entry point of div.
NumberResult<Value> NumDivGanz(const Value& l, const Value& r);

// ---- Numbers ----------------------------------------------------------------

// Equality of two numbers: komma and dezimal are never equal, NaN equals
// nothing, otherwise by value (ganz against komma through the double).
bool NumbersEqual(const Value& a, const Value& b);
// −1, 0 or 1 for two numbers (NaN compares as 0). A komma against a dezimal
// is the plain error "interner Fehler in compareNumbers": callers refuse the
// pair first.
base::Result<int> CompareNumbers(const Value& a, const Value& b);
// The negated number: ganz by sign, komma by its sign bit, dezimal by the
// coefficient's sign. `v` must be a number.
Value NegateNumber(const Value& v);
// Unary minus on a value: money negates its amount, numbers NegateNumber,
// anything else the "Negation" number complaint.
NumberResult<Value> Negate(const Value& v);

// The nearest double of a ganz (ties to even; ± infinity beyond the range).
double GanzToFloat(const Value& ganz);
// A number as the nearest double.
double ToFloat(const Value& number);
// A ganz (exponent 0) or dezimal as a Dezimal.
const Dezimal* ToDezimal(const Value& ganzOrDezimal);
// A dezimal cut toward zero to a ganz; a value whose digits would not fit
// in memory (1e2000000000) is refused.
NumberResult<Value> DezimalToGanz(const Dezimal& d);
// A finite double cut toward zero to a ganz of whatever size it needs.
Value GanzFromDouble(double d);

// ---- Checks -----------------------------------------------------------------

// The truth of a Boolean; else "<subject> erwartet wahrheit, bekam <type>".
NumberResult<bool> RequireBool(const Value& v, std::string_view subject);
// A ganz within int64; a larger ganz or any other value is refused.
NumberResult<int64_t> RequireGanzInt64(const Value& v, std::string_view subject);
// The value itself when it is a number.
NumberResult<Value> RequireAnyNumber(const Value& v, std::string_view subject);

// ---- Reassignment and literals ---------------------------------------------

// What a variable holding `current` stores when assigned `next`: a number
// keeps its family (komma takes a ganz as komma, dezimal as dezimal; ganz
// takes neither komma nor dezimal; komma and dezimal never mix). A plain
// error without position.
base::Result<Value> CoerceReassign(const Value& current, const Value& next);

// The value of a number literal of `kind`, read afresh from its text (as
// the literal node keeps it: without "_", and without the f suffix unless
// base-prefixed).
NumberResult<Value> MaterializeNumber(parser::NumberKind kind, std::string_view raw);
// A whole-number literal's digits: "0b"/"0o"/"0x" (either case) select the
// base, otherwise base 10. nullopt for an empty or invalid digit string.
std::optional<Value> ParseGanzRaw(std::string_view raw);
// A komma literal's text as the nearest double; beyond the largest finite
// double it is refused, below the smallest subnormal it is zero. On failure,
// the reader's description.
base::Result<double, std::string> ParseKommaRaw(std::string_view raw);

// ---- Money (geld.cpp) ---------------------------------------------------

// + - * / % ^ with at least one Geld operand.
NumberResult<Value> GeldArith(NumOp op, const Value& l, const Value& r);
// < > <= >= with at least one Geld operand.
NumberResult<Value> GeldCompare(NumOp op, const Value& l, const Value& r);

// ---- Inline fast path -------------------------------------------------------

// A komma, or a small ganz that meets a komma as a double.
inline bool IsInlineDouble(const Value& v) { return v.IsKomma() || v.IsSmallGanz(); }

// Both operands small ganz, or komma with komma or a small ganz: the
// operators that cannot fail and allocate nothing are done here; everything
// else calls ApplyBinary.
inline NumberResult<Value> ApplyBinaryInline(NumOp op, const Value& l, const Value& r) {
  if (l.IsSmallGanz() && r.IsSmallGanz()) {
    int64_t a = l.AsSmallGanz();
    int64_t b = r.AsSmallGanz();
    int64_t out;
    switch (op) {
      case NumOp::Add:
        if (!__builtin_add_overflow(a, b, &out)) return Value::SmallGanz(out);
        break;
      case NumOp::Sub:
        if (!__builtin_sub_overflow(a, b, &out)) return Value::SmallGanz(out);
        break;
      case NumOp::Mul:
        if (!__builtin_mul_overflow(a, b, &out)) return Value::SmallGanz(out);
        break;
      case NumOp::Mod:
        // Zero is an error and -1 can trap on INT64_MIN: ApplyBinary decides.
        if (b != 0 && b != -1) {
          out = a % b;
          if (out < 0) out += b < 0 ? -b : b;
          return Value::SmallGanz(out);
        }
        break;
      case NumOp::DivGanz:
        if (b != 0 && !(a == INT64_MIN && b == -1)) return Value::SmallGanz(a / b);
        break;
      case NumOp::Less:
        return Value::Bool(a < b);
      case NumOp::Greater:
        return Value::Bool(a > b);
      case NumOp::LessEq:
        return Value::Bool(a <= b);
      case NumOp::GreaterEq:
        return Value::Bool(a >= b);
      default:
        break;
    }
  } else if (IsInlineDouble(l) && IsInlineDouble(r) && (l.IsKomma() || r.IsKomma())) {
    // komma with komma or with a small ganz (converted exactly as GanzToFloat).
    double a = l.IsKomma() ? l.AsKomma() : static_cast<double>(l.AsSmallGanz());
    double b = r.IsKomma() ? r.AsKomma() : static_cast<double>(r.AsSmallGanz());
    switch (op) {
      case NumOp::Add:
        return Value::Komma(a + b);
      case NumOp::Sub:
        return Value::Komma(a - b);
      case NumOp::Mul:
        return Value::Komma(a * b);
      case NumOp::Div:
        if (b != 0) return Value::Komma(a / b);
        break;
      // NaN on either side: the three-way comparison gives 0.
      case NumOp::Less:
        return Value::Bool(a < b);
      case NumOp::Greater:
        return Value::Bool(a > b);
      case NumOp::LessEq:
        return Value::Bool(!(a > b));
      case NumOp::GreaterEq:
        return Value::Bool(!(a < b));
      default:
        break;
    }
  }
  return ApplyBinary(op, l, r);
}

}  // namespace brumo::runtime
