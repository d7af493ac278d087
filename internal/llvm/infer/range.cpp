// range.cpp — arbitrary-precision bounds, interval arithmetic and the
// printed form of inference errors.
#include "internal/llvm/infer/range.h"

#include "internal/base/format.h"
#include "internal/llvm/infer/messages.h"

#include <gmp.h>

namespace brumo::llvm::infer {

// Keeps integers exact by working on plain int64_t while results fit and switching to GMP when
// they do not, then builds interval arithmetic on top. An operator tries the compiler's
// overflow-checked builtin first; on overflow, or when an operand is already large, apply
// recomputes in GMP and wrap picks the form of the result. The range functions combine bounds
// through these operators and treat a missing bound as unbounded. Position-tagged error text is
// formed at the end.
struct BigInt::Rep {
  mpz_t v;
  Rep() { mpz_init(v); }
  ~Rep() { mpz_clear(v); }
  // An mpz_t holds a pointer to its own digit storage, so a memberwise copy would make two
  // destructors free the same memory.
  Rep(const Rep&) = delete;
  Rep& operator=(const Rep&) = delete;
};

BigInt BigInt::wrap(std::shared_ptr<Rep> rep) {
  // Keeps one form per value: 9223372036854775808 - 1 is computed in GMP but comes back inline.
  // FitsInt64 looks only at whether big is null, so a fitting value left in big would be
  // misreported.
  if (mpz_fits_slong_p(rep->v)) return BigInt(static_cast<int64_t>(mpz_get_si(rep->v)));
  BigInt out;
  out.big = std::move(rep);
  return out;
}

static void load(mpz_t out, int64_t small, const BigInt::Rep* big) {
  if (big != nullptr) {
    mpz_set(out, big->v);
  } else {
    mpz_set_si(out, small);
  }
}

enum { opAdd, opSub, opMul };

BigInt BigInt::apply(const BigInt& a, const BigInt& b, int op) {
  auto rep = std::make_shared<Rep>();
  mpz_t x, y;
  mpz_init(x);
  mpz_init(y);
  // The operands are copied into temporaries, so a Rep shared by several BigInts is never written
  // to.
  load(x, a.small, a.big.get());
  load(y, b.small, b.big.get());
  switch (op) {
    case opAdd:
      mpz_add(rep->v, x, y);
      break;
    case opSub:
      mpz_sub(rep->v, x, y);
      break;
    default:
      mpz_mul(rep->v, x, y);
      break;
  }
  // A raw mpz_t has no destructor and must be cleared by hand; rep frees its own.
  mpz_clear(x);
  mpz_clear(y);
  return wrap(std::move(rep));
}

BigInt operator+(const BigInt& a, const BigInt& b) {
  int64_t r;
  // The builtin returns true when the exact sum does not fit in r, so r is used only when it is
  // exact.
  if (a.big == nullptr && b.big == nullptr && !__builtin_add_overflow(a.small, b.small, &r))
    return r;
  return BigInt::apply(a, b, opAdd);
}

BigInt operator-(const BigInt& a, const BigInt& b) {
  int64_t r;
  if (a.big == nullptr && b.big == nullptr && !__builtin_sub_overflow(a.small, b.small, &r))
    return r;
  return BigInt::apply(a, b, opSub);
}

BigInt operator*(const BigInt& a, const BigInt& b) {
  int64_t r;
  if (a.big == nullptr && b.big == nullptr && !__builtin_mul_overflow(a.small, b.small, &r))
    return r;
  return BigInt::apply(a, b, opMul);
}

// Subtracting from zero also covers the smallest int64: 0 - (-9223372036854775808) overflows the
// inline path and becomes a large 9223372036854775808.
BigInt BigInt::operator-() const { return BigInt(0) - *this; }

int Compare(const BigInt& a, const BigInt& b) {
  if (a.big == nullptr && b.big == nullptr)
    return a.small < b.small ? -1 : a.small > b.small ? 1 : 0;
  mpz_t x, y;
  mpz_init(x);
  mpz_init(y);
  load(x, a.small, a.big.get());
  load(y, b.small, b.big.get());
  int c = mpz_cmp(x, y);
  mpz_clear(x);
  mpz_clear(y);
  // mpz_cmp promises only the sign of its result, so it is reduced to -1, 0 or 1 like the inline
  // path.
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::optional<BigInt> BigInt::FromDigits(std::string_view text, int base) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  for (size_t j = i; j < text.size(); j++) {
    char c = text[j];
    // 99 exceeds every supported base, so blanks, "_" and a second sign are refused by the same
    // test as an '8' in base 8.
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : 99;
    if (d >= base) return std::nullopt;
  }
  auto rep = std::make_shared<Rep>();
  // mpz_set_str skips blanks; the digits were checked above.
  std::string digits(text.substr(i));
  mpz_set_str(rep->v, digits.c_str(), base);
  if (negative) mpz_neg(rep->v, rep->v);
  return wrap(std::move(rep));
}

std::optional<BigInt> BigInt::FromDecimal(std::string_view text) { return FromDigits(text, 10); }

std::string BigInt::ToString() const {
  if (big == nullptr) return std::to_string(small);
  // mpz_sizeinbase counts digits only and may be one too high; the two extra bytes hold a minus
  // sign and the terminating NUL. The resize below cuts to the real length.
  std::string out(mpz_sizeinbase(big->v, 10) + 2, '\0');
  mpz_get_str(out.data(), 10, big->v);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

// ---- ranges ----

int BigInt::Sign() const {
  if (big != nullptr) return mpz_sgn(big->v);
  return small < 0 ? -1 : small > 0 ? 1 : 0;
}

// A bound in the arbitrary-precision form lies outside the signed 64-bit
// integers by construction (wrap keeps every fitting value inline).
bool Range::ProvablyOverflowsI64() const {
  // Being large says nothing about direction, so the sign tells below from above. A missing bound
  // proves nothing and counts as false.
  return (Min && !Min->FitsInt64() && Min->Sign() < 0) ||
         (Max && !Max->FitsInt64() && Max->Sign() > 0);
}

Range rangeFromBigInt(const BigInt& n) { return Range{n, n, true}; }

Bound minBig(const Bound& a, const Bound& b) {
  // A missing bound is unbounded, so it wins over a known one: the union of [1, 5] and [3, none]
  // is [1, none].
  if (!a || !b) return std::nullopt;
  return *b < *a ? b : a;
}

Bound maxBig(const Bound& a, const Bound& b) {
  if (!a || !b) return std::nullopt;
  return *a < *b ? b : a;
}

Range rangeUnion(const Range& a, const Range& b) {
  return Range{minBig(a.Min, b.Min), maxBig(a.Max, b.Max), a.Definite && b.Definite};
}

static Bound add(const Bound& a, const Bound& b) {
  if (!a || !b) return std::nullopt;
  return *a + *b;
}

static Bound sub(const Bound& a, const Bound& b) {
  if (!a || !b) return std::nullopt;
  return *a - *b;
}

Range rangeAdd(const Range& a, const Range& b) {
  return Range{add(a.Min, b.Min), add(a.Max, b.Max), a.Definite && b.Definite};
}

Range rangeSub(const Range& a, const Range& b) {
  // The smallest difference takes the largest subtrahend: [1, 5] - [2, 3] gives [1 - 3, 5 - 2] =
  // [-2, 3].
  return Range{sub(a.Min, b.Max), sub(a.Max, b.Min), a.Definite && b.Definite};
}

Range rangeMul(const Range& a, const Range& b) {
  bool definite = a.Definite && b.Definite;
  if (!a.Min || !a.Max || !b.Min || !b.Max) return Range{std::nullopt, std::nullopt, definite};
  // Signs decide which corner is extreme, so all four are compared: [-2, 3] * [4, 5] gives -8,
  // -10, 12 and 15, hence [-10, 15].
  BigInt p[4] = {*a.Min * *b.Min, *a.Min * *b.Max, *a.Max * *b.Min, *a.Max * *b.Max};
  BigInt lo = p[0], hi = p[0];
  for (const BigInt& x : p) {
    if (x < lo) lo = x;
    if (hi < x) hi = x;
  }
  return Range{lo, hi, definite};
}

Range rangeNeg(const Range& a) {
  Range out;
  if (a.Max) out.Min = -*a.Max;
  if (a.Min) out.Max = -*a.Min;
  out.Definite = a.Definite;
  return out;
}

std::string InferenceError::Error() const {
  if (Pos.File.empty()) return Message;
  return base::Format("%s:%d:%d  %s", Pos.File, Pos.Line, Pos.Column, Message);
}

InferenceError unsupportedAst(const lexer::Position& pos, std::string_view what) {
  return InferenceError{pos, std::string(msg::Unsupported) + std::string(what)};
}

}  // namespace brumo::llvm::infer
