// arith: the number kind matrix on values — operators, comparisons,
// negation, checks, conversions, the reassignment rule and literals.
#include "internal/runtime/arith.h"

#include "internal/base/format.h"
#include "internal/numbers/dezimal.h"
#include "internal/numbers/mpz.h"
#include "internal/parser/ast.h"
#include "internal/runtime/messages_numbers.h"

#include <gmp.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace brumo::runtime {

using namespace numbers;

// The bool is the catchable flag: `fail` builds an error that cannot be caught, for wrong kinds
// and malformed literals, and `catchable` one for values that have the right kinds but no
// representable result, such as a zero divisor or a result too big.
static NumberError fail(std::string message) { return NumberError{std::move(message), false}; }
static NumberError catchable(std::string_view message) {
  return NumberError{std::string(message), true};
}

// ---- Value constructors ---------------------------------------------------

Value NewGanzInt64(int64_t v) { return Value::SmallGanz(v); }

// Keeps the rule that a ganz fitting int64 is stored small, so a big ganz is never zero and never
// within int64. `isZero`, `NumDivGanz` and `RequireGanzInt64` rely on this, so GMP results that
// become values must pass through here, usually by way of `fromTemp`.
Value NewGanz(const MpzHeader& z) {
  mpz_srcptr m = Mpz(z);
  if (FitsInt64(m)) return Value::SmallGanz(mpz_get_si(m));
  return Value::Object(ValueKind::Ganz, MakeBigGanz(z));
}

Value NewKomma(double d) { return Value::Komma(d); }
Value NewDezimal(const Dezimal* d) { return Value::Object(ValueKind::Dezimal, d); }
Value NewGeld(const Dezimal* betrag, std::string_view waehrung) {
  return Value::Object(ValueKind::Geld, MakeGeld(betrag, waehrung));
}

static Value fromTemp(TempMpz& z) { return NewGanz(z.release()); }

static NumberResult<Value> dezimalValue(NumberResult<const Dezimal*> d) {
  if (!d) return std::move(d).error();
  return NewDezimal(*d);
}

// ---- Operand views ------------------------------------------------------------

namespace {

// A read-only GMP view of a ganz value; a small one borrows a stack limb.
class GanzMpz {
 public:
  // Leaves `z` null until `init` runs. `DezimalOperand` needs this, because it only fills its view
  // for a ganz.
  GanzMpz() = default;
  explicit GanzMpz(const Value& v) { init(v); }
  // `z` may point at this object's own `small`, and `small` at its own `limb`. A copied object
  // would still point into the first one.
  GanzMpz(const GanzMpz&) = delete;
  GanzMpz& operator=(const GanzMpz&) = delete;
  void init(const Value& v) {
    if (v.IsBigGanz()) {
      z = Mpz(v.AsBigGanz()->Mpz);
      return;
    }
    int64_t i = v.AsSmallGanz();
    // GMP keeps the magnitude in the limb and the sign in `_mp_size`, with size 0 for zero. The
    // negation is done unsigned because -INT64_MIN overflows int64: 0 - 2^63 modulo 2^64 is 2^63,
    // the right magnitude.
    limb = i < 0 ? mp_limb_t(0) - static_cast<mp_limb_t>(i) : static_cast<mp_limb_t>(i);
    small._mp_alloc = 1;
    small._mp_size = i < 0 ? -1 : (i > 0 ? 1 : 0);
    small._mp_d = &limb;
    z = &small;
  }
  mpz_srcptr get() const { return z; }
  operator mpz_srcptr() const { return z; }

 private:
  mp_limb_t limb = 0;
  __mpz_struct small{};
  mpz_srcptr z = nullptr;
};

// A ganz or dezimal value as a Dezimal, without allocating.
class DezimalOperand {
 public:
  // Takes only a ganz or a dezimal; a komma must be sorted out before. A dezimal is used in place,
  // while a ganz is viewed through `g`, which has to live as long as `view`. The operand, and the
  // value it was made from, must therefore outlive any use of `get()`.
  explicit DezimalOperand(const Value& v) {
    if (v.Kind() == ValueKind::Dezimal) {
      d = v.AsDezimal();
      return;
    }
    g.init(v);
    view = DezimalView(g.get());
    d = &view;
  }
  DezimalOperand(const DezimalOperand&) = delete;
  DezimalOperand& operator=(const DezimalOperand&) = delete;
  const Dezimal& get() const { return *d; }

 private:
  GanzMpz g;
  Dezimal view;
  const Dezimal* d = nullptr;
};

}  // namespace

const Dezimal* ToDezimal(const Value& v) {
  if (v.Kind() == ValueKind::Dezimal) return v.AsDezimal();
  if (v.IsSmallGanz()) return MakeDezimal(v.AsSmallGanz(), 0);
  // Numbers are immutable, so the Dezimal may share the ganz's limbs.
  return MakeDezimalTaking(v.AsBigGanz()->Mpz, 0);
}

// After the cut the value is coefficient · 10^exponent with no fraction left, so a positive
// exponent is multiplied out and otherwise the coefficient is already the result. Zero skips the
// power, whatever its exponent.
NumberResult<Value> DezimalToGanz(const Dezimal& d) {
  auto whole = DezimalTrunc(d);
  if (!whole) return whole.error();
  mpz_srcptr c = Mpz((*whole)->Coefficient);
  TempMpz out;
  int32_t e = (*whole)->Exponent;
  if (e > 0 && mpz_sgn(c) != 0) {
    // Estimates the size before any digit is computed, since the power alone could exhaust memory.
    // For 5e3 that is 3 bits plus 3 · 3.32, about 13, and 5000 does take 13 bits.
    double bits = static_cast<double>(mpz_sizeinbase(c, 2)) + e * Log2Of10;
    if (!ResultFits(bits)) return catchable(msg::ResultTooBig);
    mpz_ui_pow_ui(out, 10, static_cast<unsigned long>(e));
    mpz_mul(out, out, c);
  } else {
    mpz_set(out, c);
  }
  return fromTemp(out);
}

Value GanzFromDouble(double d) {
  assert(std::isfinite(d) && "GanzFromDouble of NaN or an infinity");
  double t = std::trunc(d);
  // 9.2e18 lies a little below 2^63 (about 9.223e18), so the cast to int64 is defined for the
  // whole range. Values between the two limits take the GMP way and still come out small through
  // `fromTemp`.
  if (t >= -9.2e18 && t <= 9.2e18) return Value::SmallGanz(static_cast<int64_t>(t));
  TempMpz z;
  mpz_set_d(z, t);  // exact: t is whole
  return fromTemp(z);
}

double GanzToFloat(const Value& v) {
  if (v.IsSmallGanz()) return static_cast<double>(v.AsSmallGanz());
  return MpzToDouble(Mpz(v.AsBigGanz()->Mpz));
}

// Callers pass numbers only. With no default case, a compiler's switch warning can point here when
// ValueKind gains a kind.
double ToFloat(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Ganz:
      return GanzToFloat(v);
    case ValueKind::Komma:
      return v.AsKomma();
    case ValueKind::Dezimal:
      return DezimalToDouble(*v.AsDezimal());
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Geld:
    case ValueKind::String:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  assert(false && "ToFloat of a value that is no number");
  return 0;
}

// ---- Operators ----------------------------------------------------------------

// The parser's operator of each NumOp, whose text messages show.
static constexpr parser::Operator parsedOperators[] = {
    parser::Operator::Add,     parser::Operator::Sub,      parser::Operator::Mul,
    parser::Operator::Div,     parser::Operator::Mod,      parser::Operator::Pow,
    parser::Operator::DivGanz, parser::Operator::Less,     parser::Operator::Greater,
    parser::Operator::LessEq,  parser::Operator::GreaterEq};

// Each row is the operator NumOpOf maps to that NumOp.
static_assert([] {
  // Runs at compile time and ties the table to the enum's order: an operator NumOpOf does not know
  // gives nullopt, which also differs from the expected NumOp and fails the check.
  for (size_t i = 0; i < std::size(parsedOperators); i++) {
    if (NumOpOf(parsedOperators[i]) != static_cast<NumOp>(i)) return false;
  }
  // Measures the table against GreaterEq, so GreaterEq has to stay the last NumOp for the check to
  // cover the whole enum.
  return std::size(parsedOperators) == static_cast<size_t>(NumOp::GreaterEq) + 1;
}());

std::string_view OpText(NumOp op) {
  return parser::OperatorText(parsedOperators[static_cast<size_t>(op)]);
}

namespace {

enum class Family { Ganz, Komma, Dezimal };

}  // namespace

// Anything that is neither komma nor dezimal counts as Ganz, even a text or a list. Callers must
// have established that the value is a number.
static Family family(const Value& v) {
  if (v.Kind() == ValueKind::Komma) return Family::Komma;
  if (v.Kind() == ValueKind::Dezimal) return Family::Dezimal;
  return Family::Ganz;
}

static bool kommaDezimalPair(Family a, Family b) {
  return (a == Family::Komma && b == Family::Dezimal) ||
         (a == Family::Dezimal && b == Family::Komma);
}

static NumberError addPromoteError(NumOp op, const Value& l, const Value& r) {
  return fail(base::Format(msg::KommaDezimalMix, TypeName(l), TypeName(r), OpText(op)));
}

// Only a small ganz can be zero, as `NewGanz` never stores zero as a big one. The komma test is
// true for -0.0 as well.
static bool isZero(const Value& v) {
  switch (family(v)) {
    case Family::Ganz:
      return v.IsSmallGanz() && v.AsSmallGanz() == 0;
    case Family::Komma:
      return v.AsKomma() == 0.0;
    case Family::Dezimal:
      return DezimalIsZero(*v.AsDezimal());
  }
  return false;
}

// The default case is multiplication; `numAddSubMul` passes no other operator. Results that fit
// int64 again, such as the difference of two big ganz, become small in `fromTemp`.
static NumberResult<Value> ganzAddSubMul(NumOp op, const Value& l, const Value& r) {
  GanzMpz a(l), b(r);
  TempMpz out;
  switch (op) {
    case NumOp::Add:
      mpz_add(out, a, b);
      break;
    case NumOp::Sub:
      mpz_sub(out, a, b);
      break;
    default:
      // A product has at most as many bits as its factors together: 2^64 times 2^64 is estimated
      // at 65 + 65 = 130 bits and needs 129. Sums and differences grow by one bit at most and go
      // unchecked.
      if (!ResultFits(static_cast<double>(mpz_sizeinbase(a, 2) + mpz_sizeinbase(b, 2)))) {
        return catchable(msg::ResultTooBig);
      }
      mpz_mul(out, a, b);
      break;
  }
  return fromTemp(out);
}

// + - * on two numbers.
static NumberResult<Value> numAddSubMul(NumOp op, const Value& l, const Value& r) {
  Family fl = family(l), fr = family(r);
  // Has to come before the komma branch, which would otherwise turn the dezimal into a double
  // without complaint.
  if (kommaDezimalPair(fl, fr)) return addPromoteError(op, l, r);
  if (fl == Family::Komma || fr == Family::Komma) {
    double a = ToFloat(l), b = ToFloat(r);
    switch (op) {
      case NumOp::Add:
        return Value::Komma(a + b);
      case NumOp::Sub:
        return Value::Komma(a - b);
      default:
        return Value::Komma(a * b);
    }
  }
  // Two small ganz reach here only when the inline path overflowed.
  if (fl == Family::Ganz && fr == Family::Ganz) return ganzAddSubMul(op, l, r);
  // Here at least one side is dezimal and the other is dezimal or ganz, which are the two kinds
  // DezimalOperand accepts.
  DezimalOperand a(l), b(r);
  switch (op) {
    case NumOp::Add:
      return dezimalValue(DezimalAdd(a.get(), b.get()));
    case NumOp::Sub:
      return dezimalValue(DezimalSub(a.get(), b.get()));
    default:
      return dezimalValue(DezimalMul(a.get(), b.get()));
  }
}

// a / b to 16 places for two int64 (b not 0): |a| · 10^16 stays below 2^127,
// so 128-bit arithmetic replaces GMP for the common small division.
static Value smallQuotient(int64_t a, int64_t b) {
  constexpr __int128 scale = 10000000000000000;  // 10^16
  static_assert(DezimalDivisionPlaces == 16, "scale is 10^places");
  __int128 num = static_cast<__int128>(a) * scale;
  __int128 q = num / b;
  __int128 rem = num % b;
  __int128 twice = (rem < 0 ? -rem : rem) * 2;
  __int128 absB = b < 0 ? -static_cast<__int128>(b) : b;
  // Rounds half away from zero. 2 / 3 leaves q = 6666666666666666 and rem = 2; twice that is 4 >=
  // 3, so q ends in 7. The direction comes from the operands' signs because q may be 0 and carry
  // none: -1 / 15000000000000000 has q = 0 and becomes -1, that is -10^-16.
  if (twice >= absB) q += (num < 0) == (b < 0) ? 1 : -1;
  TempMpz c;
  bool negative = q < 0;
  // GMP's setters take an unsigned long, so the 128-bit magnitude goes in as two halves: the upper
  // 64 bits, shifted up, then the lower 64, which the cast cuts out. The sign is put back last.
  unsigned __int128 mag = negative ? -static_cast<unsigned __int128>(q) : q;
  mpz_set_ui(c, static_cast<unsigned long>(mag >> 64));
  mpz_mul_2exp(c, c, 64);
  mpz_add_ui(c, c, static_cast<unsigned long>(mag));
  if (negative) mpz_neg(c, c);
  return NewDezimal(MakeDezimalTaking(c.release(), -DezimalDivisionPlaces));
}

static NumberResult<Value> numDiv(const Value& l, const Value& r) {
  // Tested before the families, so a komma divided by 0.0 is a catchable error and not an
  // infinity, and a zero dezimal under a komma is reported as a division by zero. `smallQuotient`
  // relies on this test too.
  if (isZero(r)) return catchable(msg::DivisionByZero);
  Family fl = family(l), fr = family(r);
  if (kommaDezimalPair(fl, fr)) return addPromoteError(NumOp::Div, l, r);
  if (fl == Family::Komma || fr == Family::Komma) return Value::Komma(ToFloat(l) / ToFloat(r));
  if (l.IsSmallGanz() && r.IsSmallGanz()) return smallQuotient(l.AsSmallGanz(), r.AsSmallGanz());
  DezimalOperand a(l), b(r);
  return dezimalValue(DezimalDiv(a.get(), b.get()));
}

// Both operands must be of the same family; even ganz with dezimal is refused, unlike in the other
// arithmetic. A zero divisor is reported before that.
static NumberResult<Value> numMod(const Value& l, const Value& r) {
  if (isZero(r)) return catchable(msg::ModuloByZero);
  Family fl = family(l), fr = family(r);
  if (fl != fr) return fail(base::Format(msg::ModuloKinds, TypeName(l), TypeName(r)));
  switch (fl) {
    case Family::Ganz: {
      if (l.IsSmallGanz() && r.IsSmallGanz()) {
        int64_t a = l.AsSmallGanz(), b = r.AsSmallGanz();
        if (b == -1) return Value::SmallGanz(0);  // INT64_MIN % -1 traps
        int64_t m = a % b;
        // Lifts a negative remainder by |b|, so the result lies in 0 to |b| - 1 whatever the
        // signs: -7 % 3 gives -1 and then 2, and -7 % -3 also gives 2.
        if (m < 0) m = b < 0 ? m - b : m + b;
        return Value::SmallGanz(m);
      }
      GanzMpz a(l), b(r);
      TempMpz m, absB;
      // The floored remainder takes the sign of the divisor, so dividing by |b| gives the same
      // non-negative result as the small path.
      mpz_abs(absB, b);
      mpz_fdiv_r(m, a, absB);
      return fromTemp(m);
    }
    case Family::Komma:
      // fmod keeps the sign of the left operand: -7.0 % 3.0 is -1.0.
      return Value::Komma(std::fmod(l.AsKomma(), r.AsKomma()));
    case Family::Dezimal:
      return dezimalValue(DezimalMod(*l.AsDezimal(), *r.AsDezimal()));
  }
  return fail(std::string(msg::CompareNumbersInternal));
}

// base ^ exp for two ganz with 0 <= exp within int64.
static NumberResult<Value> ganzPow(const Value& base, int64_t exp) {
  if (base.IsSmallGanz()) {
    // Square and multiply in int64 while nothing overflows.
    int64_t result = 1, b = base.AsSmallGanz(), e = exp;
    bool overflow = false;
    while (e > 0 && !overflow) {
      // Multiplies the result in for each set bit of the exponent. 3 ^ 5: result 3, then b becomes
      // 9 and 81, then result 243.
      if ((e & 1) != 0) overflow = __builtin_mul_overflow(result, b, &result);
      e >>= 1;
      // Squares only while exponent bits remain; otherwise the last square, which nobody uses,
      // could overflow and send a fitting result to GMP.
      if (e > 0 && !overflow) overflow = __builtin_mul_overflow(b, b, &b);
    }
    if (!overflow) return Value::SmallGanz(result);
  }
  GanzMpz b(base);
  // |base| <= 1 never grows; anything else grows by its bit length per step.
  if (mpz_cmpabs_ui(b, 1) > 0) {
    // An upper bound, taken before the power is computed: 10 ^ 100 counts as 4 · 100 = 400 bits
    // and needs 333. Working in double keeps the product from wrapping for huge exponents.
    double bits = static_cast<double>(mpz_sizeinbase(b, 2)) * static_cast<double>(exp);
    if (!ResultFits(bits)) return catchable(msg::ResultTooBig);
  }
  TempMpz out;
  mpz_pow_ui(out, b, static_cast<unsigned long>(exp));
  return fromTemp(out);
}

static NumberResult<Value> numPow(const Value& l, const Value& r) {
  Family fl = family(l), fr = family(r);
  if (fl == Family::Komma || fr == Family::Komma) {
    return Value::Komma(std::pow(ToFloat(l), ToFloat(r)));
  }
  if (fl == Family::Ganz && fr == Family::Ganz) {
    // A negative exponent falls through to the dezimal power below, so ganz ^ ganz can yield a
    // dezimal. A non-negative exponent beyond int64 is refused whatever the base, even 1.
    bool negative = r.IsSmallGanz() ? r.AsSmallGanz() < 0 : mpz_sgn(Mpz(r.AsBigGanz()->Mpz)) < 0;
    if (!negative) {
      if (!r.IsSmallGanz()) return fail(std::string(msg::GanzExponentTooBig));
      return ganzPow(l, r.AsSmallGanz());
    }
  }
  DezimalOperand a(l), b(r);
  return dezimalValue(DezimalPow(a.get(), b.get()));
}

base::Result<int> CompareNumbers(const Value& a, const Value& b) {
  Family fa = family(a), fb = family(b);
  if (kommaDezimalPair(fa, fb)) return base::Error(std::string(msg::CompareNumbersInternal));
  if (fa == Family::Komma || fb == Family::Komma) {
    // A ganz meeting a komma is rounded to a double first, so 9007199254740993 compares equal to
    // the komma 9007199254740992. With NaN both tests are false and the result is 0.
    double x = ToFloat(a), y = ToFloat(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (fa == Family::Ganz && fb == Family::Ganz) {
    if (a.IsSmallGanz() && b.IsSmallGanz()) {
      int64_t x = a.AsSmallGanz(), y = b.AsSmallGanz();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    GanzMpz x(a), y(b);
    int c = mpz_cmp(x, y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  DezimalOperand x(a), y(b);
  return DezimalCompare(x.get(), y.get());
}

bool NumbersEqual(const Value& a, const Value& b) {
  if (kommaDezimalPair(family(a), family(b))) return false;
  // `CompareNumbers` gives 0 for NaN, which would read as equal here, so NaN has to be sorted out
  // first.
  if (IsNaN(a) || IsNaN(b)) return false;
  auto c = CompareNumbers(a, b);
  return c && *c == 0;
}

// Turns a three-way result into the answer of an ordering; the default case is GreaterEq. As NaN
// arrives as 0, `<=` and `>=` hold for it while `<` and `>` do not, the same as on the inline
// path.
static bool orderingHolds(NumOp op, int c) {
  switch (op) {
    case NumOp::Less:
      return c < 0;
    case NumOp::Greater:
      return c > 0;
    case NumOp::LessEq:
      return c <= 0;
    default:
      return c >= 0;
  }
}

static NumberResult<Value> numCompare(NumOp op, const Value& l, const Value& r) {
  // Refuses the pair with a message naming both types and the operator, before `CompareNumbers`
  // would answer with its internal error.
  if (kommaDezimalPair(family(l), family(r))) return addPromoteError(op, l, r);
  auto c = CompareNumbers(l, r);
  if (!c) return fail(c.error().Text());
  return Value::Bool(orderingHolds(op, *c));
}

NumberResult<Value> NumDivGanz(const Value& l, const Value& r) {
  if (!l.IsGanz()) return fail(base::Format(msg::DivLeft, TypeName(l)));
  if (!r.IsGanz()) return fail(base::Format(msg::DivRight, TypeName(r)));
  if (r.IsSmallGanz()) {
    int64_t b = r.AsSmallGanz();
    if (b == 0) return catchable(msg::DivisionByZero);
    // INT64_MIN div -1 leaves int64; GMP below gives 2^63.
    if (l.IsSmallGanz() && !(b == -1 && l.AsSmallGanz() == INT64_MIN)) {
      // Cuts toward zero, as `mpz_tdiv_q` does below, so -7 div 2 is -3 on both paths. A big
      // divisor needs no zero test, since a big ganz is never zero.
      return Value::SmallGanz(l.AsSmallGanz() / b);
    }
  }
  GanzMpz a(l), b(r);
  TempMpz q;
  mpz_tdiv_q(q, a, b);
  return fromTemp(q);
}

// The order of the tests decides which error a user sees: div checks its own operands even for
// money, money comes before the number and text rules, and only then do orderings, joining and
// plain arithmetic follow. Each later step relies on the earlier ones having returned.
NumberResult<Value> ApplyBinary(NumOp op, const Value& l, const Value& r) {
  // Sums, differences and products of two dezimal (amounts of money in
  // loops) go straight to the number core, as the general way below would.
  if (l.Kind() == ValueKind::Dezimal && r.Kind() == ValueKind::Dezimal) {
    switch (op) {
      case NumOp::Add:
        return dezimalValue(DezimalAdd(*l.AsDezimal(), *r.AsDezimal()));
      case NumOp::Sub:
        return dezimalValue(DezimalSub(*l.AsDezimal(), *r.AsDezimal()));
      case NumOp::Mul:
        return dezimalValue(DezimalMul(*l.AsDezimal(), *r.AsDezimal()));
      default:
        break;
    }
  }
  if (op == NumOp::DivGanz) return NumDivGanz(l, r);
  if (l.Kind() == ValueKind::Geld || r.Kind() == ValueKind::Geld) {
    return IsOrdering(op) ? GeldCompare(op, l, r) : GeldArith(op, l, r);
  }
  bool numbers = IsNumber(l) && IsNumber(r);
  if (IsOrdering(op)) {
    if (numbers) return numCompare(op, l, r);
    if (l.IsString()) {
      // The left operand decides the complaint: a text on the left asks for a text on the right,
      // while a text on the right alone gets the general message.
      if (!r.IsString()) return fail(base::Format(msg::CompareText, OpText(op), TypeName(r)));
      int c = l.Text().compare(r.Text());
      return Value::Bool(orderingHolds(op, c));
    }
    return fail(base::Format(msg::CompareImpossible, TypeName(l), OpText(op), TypeName(r)));
  }
  if (op == NumOp::Add && !numbers) {
    // Only two texts join; a number is not converted to text for `+`. A joined text that cannot be
    // made is catchable, unlike the wrong kinds.
    if (l.IsString() && r.IsString()) {
      if (auto joined = NewStringJoined(*l.AsString(), *r.AsString())) return *joined;
      return NumberError{std::string(msg::TextTooBig), true};
    }
    return fail(base::Format(msg::PlusCannotJoin, TypeName(l), TypeName(r)));
  }
  if (!numbers) {
    return fail(base::Format(msg::ExpectsNumbers, OpText(op), TypeName(l), TypeName(r)));
  }
  switch (op) {
    case NumOp::Add:
    case NumOp::Sub:
    case NumOp::Mul:
      return numAddSubMul(op, l, r);
    case NumOp::Div:
      return numDiv(l, r);
    case NumOp::Mod:
      return numMod(l, r);
    case NumOp::Pow:
      return numPow(l, r);
    default:
      break;
  }
  return fail(std::string(msg::CompareNumbersInternal));
}

// ---- Negation and checks ------------------------------------------------------

Value NegateNumber(const Value& v) {
  switch (family(v)) {
    case Family::Komma:
      return Value::Komma(-v.AsKomma());
    case Family::Dezimal:
      return NewDezimal(DezimalNeg(*v.AsDezimal()));
    case Family::Ganz:
      break;
  }
  // -INT64_MIN is 2^63, which int64 cannot hold, so that one small value goes through GMP. In the
  // other direction, negating the big ganz 2^63 comes back small.
  if (v.IsSmallGanz() && v.AsSmallGanz() != INT64_MIN) return Value::SmallGanz(-v.AsSmallGanz());
  GanzMpz a(v);
  TempMpz out;
  mpz_neg(out, a);
  return fromTemp(out);
}

NumberResult<Value> Negate(const Value& v) {
  if (v.Kind() == ValueKind::Geld) {
    const Geld* g = v.AsGeld();
    return NewGeld(DezimalNeg(*g->Betrag), g->Waehrung);
  }
  // `NegateNumber` would take any other kind for a ganz, so the kind is checked here and only the
  // error is used.
  auto n = RequireAnyNumber(v, msg::NegationSubject);
  if (!n) return n.error();
  return NegateNumber(v);
}

NumberResult<bool> RequireBool(const Value& v, std::string_view subject) {
  if (v.IsBool()) return v.AsBool();
  return fail(base::Format(msg::ExpectsBool, subject, TypeName(v)));
}

// Being small is the same as fitting int64, so no range test is needed; the two errors tell a ganz
// that is too large from a value of another kind.
NumberResult<int64_t> RequireGanzInt64(const Value& v, std::string_view subject) {
  if (v.IsSmallGanz()) return v.AsSmallGanz();
  if (v.IsBigGanz()) return fail(base::Format(msg::TooBigForInt64, subject));
  return fail(base::Format(msg::ExpectsGanz, subject, TypeName(v)));
}

NumberResult<Value> RequireAnyNumber(const Value& v, std::string_view subject) {
  if (IsNumber(v)) return v;
  return fail(base::Format(msg::ExpectsNumber, subject, TypeName(v)));
}

// ---- Reassignment -----------------------------------------------------------------

base::Result<Value> CoerceReassign(const Value& current, const Value& next) {
  // The family rule binds numbers only: if either side is no number, the new value is stored as it
  // is.
  if (!IsNumber(current) || !IsNumber(next)) return next;
  Family slot = family(current), value = family(next);
  if (slot == value) return next;
  std::string_view slotWord = TypeName(current), valueWord = TypeName(next);
  switch (slot) {
    case Family::Ganz:
      // A ganz slot takes no other family, even when the value is whole, such as 2.0.
      return base::Error(base::Format(msg::Verengung, slotWord, valueWord, valueWord));
    case Family::Komma:
      if (value == Family::Ganz) return Value::Komma(GanzToFloat(next));
      return base::Error(base::Format(msg::Wand, slotWord, slotWord, valueWord));
    case Family::Dezimal:
      if (value == Family::Ganz) return NewDezimal(ToDezimal(next));
      return base::Error(base::Format(msg::Wand, slotWord, slotWord, valueWord));
  }
  return next;
}

// ---- Literals ---------------------------------------------------------------------

static int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Larger than any base in use, so the single test `d >= base` in `ParseGanzRaw` rejects foreign
  // characters, signs included, as well as digits too high for the base, such as 9 in octal.
  return 99;
}

std::optional<Value> ParseGanzRaw(std::string_view raw) {
  int base = 10;
  if (raw.size() >= 2 && raw[0] == '0') {
    switch (raw[1]) {
      case 'b':
      case 'B':
        base = 2;
        break;
      case 'o':
      case 'O':
        base = 8;
        break;
      case 'x':
      case 'X':
        base = 16;
        break;
      default:
        break;
    }
    // A leading zero without a base letter stays decimal, so "012" is 12. A bare "0x" becomes
    // empty here and is refused below.
    if (base != 10) raw.remove_prefix(2);
  }
  if (raw.empty()) return std::nullopt;
  // Digits are checked first: GMP's reader would skip blanks.
  int64_t small = 0;
  bool fits = true;
  // Goes on after an overflow so that the remaining digits are still checked; `small` is no longer
  // used then. 9223372036854775808 overflows when its last 8 is added and is read again by GMP.
  for (char c : raw) {
    int d = digitValue(c);
    if (d >= base) return std::nullopt;
    if (fits)
      fits = !__builtin_mul_overflow(small, int64_t{base}, &small) &&
             !__builtin_add_overflow(small, int64_t{d}, &small);
  }
  if (fits) return Value::SmallGanz(small);
  TempMpz z;
  mpz_set_str(z, std::string(raw).c_str(), base);
  return fromTemp(z);
}

// Walks the whole text as sign, digits, point, digits and exponent before converting it. "5." and
// ".5" pass, "." fails for want of a digit, "1e" for want of an exponent digit, and anything left
// over at the end fails as well.
base::Result<double, std::string> ParseKommaRaw(std::string_view raw) {
  if (raw.empty()) return std::string(msg::ReadEmpty);
  // Only plain decimal notation: strtod alone would also take "inf", "nan"
  // and hexadecimal forms.
  size_t i = 0, digits = 0;
  if (raw[i] == '+' || raw[i] == '-') i++;
  for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; i++) digits++;
  if (i < raw.size() && raw[i] == '.') {
    for (i++; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; i++) digits++;
  }
  if (digits == 0) return std::string(msg::ReadInvalidSyntax);
  if (i < raw.size() && (raw[i] == 'e' || raw[i] == 'E')) {
    i++;
    if (i < raw.size() && (raw[i] == '+' || raw[i] == '-')) i++;
    size_t expDigits = 0;
    for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; i++) expDigits++;
    if (expDigits == 0) return std::string(msg::ReadInvalidSyntax);
  }
  if (i != raw.size()) return std::string(msg::ReadInvalidSyntax);
  bool overflow = false;
  double d = DecimalTextToDouble(raw, overflow);
  if (overflow) return std::string(msg::ReadOutOfRange);
  return d;
}

// The readers only describe what is wrong or return nothing; this puts the literal's text into the
// message. These errors are not catchable.
NumberResult<Value> MaterializeNumber(parser::NumberKind kind, std::string_view raw) {
  switch (kind) {
    case parser::NumberKindGanz: {
      auto v = ParseGanzRaw(raw);
      if (!v) return fail(base::Format(msg::InvalidGanzLiteral, raw));
      return *v;
    }
    case parser::NumberKindDezimal: {
      auto d = ParseDezimal(raw);
      if (!d) return fail(base::Format(msg::InvalidDezimalLiteral, raw, d.error()));
      return NewDezimal(*d);
    }
    case parser::NumberKindKomma: {
      auto d = ParseKommaRaw(raw);
      if (!d) return fail(base::Format(msg::InvalidKommaLiteral, raw, d.error()));
      return Value::Komma(*d);
    }
  }
  return fail(base::Format(msg::InvalidGanzLiteral, raw));
}

}  // namespace brumo::runtime
