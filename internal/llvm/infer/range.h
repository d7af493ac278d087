// range.h — exact integer intervals for the values a ganz expression can
// take, and the positioned error record of the inference.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "internal/lexer/token.h"

namespace brumo::llvm::infer {

// An immutable integer of any size. Values that fit in 64 bits stay inline;
// larger ones share one arbitrary-precision copy, so copying is cheap.
class BigInt {
 public:
  BigInt() = default;
  BigInt(int64_t v) : small(v) {}
  // Parses an optional sign and decimal digits; none for anything else.
  static std::optional<BigInt> FromDecimal(std::string_view text);
  // Parses digits of `base` (2, 8, 10 or 16) after an optional sign.
  static std::optional<BigInt> FromDigits(std::string_view text, int base);

  bool FitsInt64() const { return big == nullptr; }
  int Sign() const;                        // -1, 0 or 1
  int64_t Int64() const { return small; }  // only when FitsInt64
  std::string ToString() const;

  friend BigInt operator+(const BigInt& a, const BigInt& b);
  friend BigInt operator-(const BigInt& a, const BigInt& b);
  friend BigInt operator*(const BigInt& a, const BigInt& b);
  BigInt operator-() const;
  friend int Compare(const BigInt& a, const BigInt& b);  // <0, 0, >0
  friend bool operator<(const BigInt& a, const BigInt& b) { return Compare(a, b) < 0; }
  friend bool operator==(const BigInt& a, const BigInt& b) { return Compare(a, b) == 0; }

  struct Rep;  // the arbitrary-precision form, defined in range.cpp

 private:
  // Back to the inline form when the value fits in 64 bits.
  static BigInt wrap(std::shared_ptr<Rep> rep);
  static BigInt apply(const BigInt& a, const BigInt& b, int op);
  int64_t small = 0;
  std::shared_ptr<const Rep> big;  // set exactly when the value leaves int64
};

using Bound = std::optional<BigInt>;

// The values an integer can take; a missing bound means unbounded.
struct Range {
  Bound Min;
  Bound Max;
  bool Definite = false;  // derived from exact values only

  bool ProvablyOverflowsI64() const;
  bool operator==(const Range&) const = default;
};

Range rangeFromBigInt(const BigInt& n);
Bound minBig(const Bound& a, const Bound& b);
Bound maxBig(const Bound& a, const Bound& b);
Range rangeUnion(const Range& a, const Range& b);
Range rangeAdd(const Range& a, const Range& b);
Range rangeSub(const Range& a, const Range& b);
Range rangeMul(const Range& a, const Range& b);
// The negated interval: bounds swap and change sign; missing stays missing.
Range rangeNeg(const Range& a);

// The one error of the inference: the first ends it.
struct InferenceError {
  lexer::Position Pos;
  std::string Message;
  // The bare message when the position has no file; else
  // "file:line:column  message" with two blanks.
  std::string Error() const;
};

// The refusal of a language form the native path does not compile.
InferenceError unsupportedAst(const lexer::Position& pos, std::string_view what);

}  // namespace brumo::llvm::infer
