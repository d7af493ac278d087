// Decimals and number conversions of the native runtime: dezimal objects
// on the number core's exact arithmetic, and texts and doubles read as
// ganz, komma and dezimal.
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/numbers/dezimal.h"
#include "internal/numbers/mpz.h"

#include <gmp.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace brumo::llvm::bridge {

using numbers::Dezimal;

// The limb that a zero decimal's view points at: GMP never writes to it.
static uint64_t zeroLimb = 0;

// Size 0 already means zero to GMP; the limb is there only so that the pointer is valid.
static Dezimal zeroDezimal() {
  Dezimal d;
  d.Coefficient.Alloc = 1;
  d.Coefficient.Size = 0;
  d.Coefficient.Limbs = &zeroLimb;
  d.Exponent = 0;
  return d;
}

Dezimal LookupDezimal(uintptr_t h) {
  std::string_view data = LookupString(h);
  // Data too short for the header reads as zero, so callers get a usable number and no error.
  if (data.size() < sizeof(brumo_dezimal_data)) return zeroDezimal();
  auto* z = reinterpret_cast<const brumo_dezimal_data*>(data.data());
  // The sign of size is the sign of the number, its magnitude the count of limbs: -2 is a negative
  // number with two limbs. Widening before the negation avoids an overflow at the smallest value
  // of a narrower type.
  int64_t limbs = z->size < 0 ? -int64_t{z->size} : z->size;
  // A length that does not match the limb count also reads as zero, so no limb outside the object
  // is touched. The stored exponent is kept.
  if (limbs == 0 || data.size() != sizeof(brumo_dezimal_data) + limbs * sizeof(uint64_t)) {
    Dezimal d = zeroDezimal();
    d.Exponent = z->exponent;
    return d;
  }
  // A read-only view on the object's own limbs: valid while the caller
  // holds the handle.
  Dezimal d;
  d.Coefficient.Alloc = static_cast<int32_t>(limbs);
  d.Coefficient.Size = z->size;
  // The cast only satisfies the field type. The coefficient may be read but never used as the
  // target of a GMP operation, which would change the object itself.
  d.Coefficient.Limbs = const_cast<uint64_t*>(z->limbs);
  d.Exponent = z->exponent;
  return d;
}

// Copies header and limbs into one new object. 123.45 as coefficient 12345 with exponent -2 needs
// one limb, so 8 bytes follow the header; a zero has none.
uintptr_t RegisterDezimal(const Dezimal& d) {
  int64_t limbs = d.Coefficient.Size < 0 ? -int64_t{d.Coefficient.Size} : d.Coefficient.Size;
  size_t dataSize = sizeof(brumo_dezimal_data) + static_cast<size_t>(limbs) * sizeof(uint64_t);
  // The block holds only numbers and no handles, so the collector need not scan it.
  auto* t = static_cast<brumo_text*>(AllocAtomic(sizeof(brumo_text) + dataSize));
  if (t == nullptr) return 0;
  // The object has the layout of a text with a different tag, which is why LookupDezimal can fetch
  // its data through LookupString.
  t->tag = BRUMO_TAG_DEZIMAL;
  t->reserved = 0;
  t->len = static_cast<int64_t>(dataSize);
  auto* z = reinterpret_cast<brumo_dezimal_data*>(t->bytes);
  z->exponent = d.Exponent;
  z->size = d.Coefficient.Size;
  if (limbs > 0)
    std::memcpy(z->limbs, d.Coefficient.Limbs, static_cast<size_t>(limbs) * sizeof(uint64_t));
  return reinterpret_cast<uintptr_t>(t);
}

std::string DezimalForm(uintptr_t h) { return numbers::DezimalText(LookupDezimal(h)); }

// The result of a number-core operation as a new object, or the operation's
// error made pending at the position.
static uintptr_t fromResult(const numbers::NumberResult<const Dezimal*>& r, int64_t line,
                            int64_t col) {
  if (!r) {
    Raise(r.error().Message, line, col);
    return 0;
  }
  return RegisterDezimal(**r);
}

// On false, out is left untouched and nothing is raised, so each caller decides what an unreadable
// text means.
static bool parseDezimal(std::string_view text, uintptr_t& out) {
  GcInitOnce();
  auto r = numbers::ParseDezimal(text);
  if (!r) return false;
  out = RegisterDezimal(**r);
  return true;
}

static int compare(uintptr_t a, uintptr_t b) {
  Dezimal x = LookupDezimal(a), y = LookupDezimal(b);
  return numbers::DezimalCompare(x, y);
}

// Decimal digits with an optional sign and no blanks, any length.
static bool plainInteger(std::string_view s) {
  size_t i = s.empty() || (s[0] != '+' && s[0] != '-') ? 0 : 1;
  // Covers the empty text and a lone sign: in both cases no digit follows.
  if (i == s.size()) return false;
  for (; i < s.size(); i++) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// Removes underscores wherever they stand: 1_000 becomes 1000, and a lone underscore becomes the
// empty text, which plainInteger refuses.
static std::string withoutUnderscores(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != '_') out += c;
  }
  return out;
}

}  // namespace brumo::llvm::bridge

using namespace brumo::llvm::bridge;
using brumo::numbers::Dezimal;
namespace msg = brumo::llvm::bridge::msg;
namespace numbers = brumo::numbers;

extern "C" {

uintptr_t brumo_dezimal_from_string(uintptr_t s) {
  uintptr_t out = 0;
  if (parseDezimal(LookupString(s), out)) return out;
  // An unreadable text silently becomes zero here; brumo_dezimal_from_text raises instead.
  return RegisterDezimal(zeroDezimal());
}

uintptr_t brumo_dezimal_from_ganz(int64_t n) {
  GcInitOnce();
  return RegisterDezimal(*numbers::MakeDezimal(n, 0));
}

// 15 significant digits, the general notation of the C library.
static constexpr int KommaDezimalDigits = 15;

uintptr_t brumo_dezimal_from_komma(double f, int64_t line, int64_t col) {
  // NaN and the infinities are sorted out first, since they would be printed as words and not as
  // digits.
  if (std::isnan(f)) {
    Raise(msg::DezimalNaN, line, col);
    return 0;
  }
  if (std::isinf(f)) {
    Raise(msg::DezimalInf, line, col);
    return 0;
  }
  char buf[64];
  // Going through 15 digits hides the binary rounding: 0.1 + 0.2 gives 0.3, not
  // 0.30000000000000004. Longer values lose digits: 1234567890123456 becomes 1.23456789012346e+15.
  // The text has at most 22 characters, so the buffer suffices.
  std::snprintf(buf, sizeof buf, "%.*g", KommaDezimalDigits, f);
  uintptr_t out = 0;
  if (parseDezimal(buf, out)) return out;
  Raise(brumo::base::Format(msg::DezimalInternalParse, KommaForm(f)), line, col);
  return 0;
}

uintptr_t brumo_dezimal_from_text(uintptr_t s, int64_t line, int64_t col) {
  uintptr_t out = 0;
  if (parseDezimal(LookupString(s), out)) return out;
  Raise(brumo::base::Format(msg::DezimalFromText, LookupString(s)), line, col);
  return 0;
}

uintptr_t brumo_dezimal_add(uintptr_t a, uintptr_t b, int64_t line, int64_t col) {
  GcInitOnce();
  return fromResult(numbers::DezimalAdd(LookupDezimal(a), LookupDezimal(b)), line, col);
}

uintptr_t brumo_dezimal_sub(uintptr_t a, uintptr_t b, int64_t line, int64_t col) {
  GcInitOnce();
  return fromResult(numbers::DezimalSub(LookupDezimal(a), LookupDezimal(b)), line, col);
}

uintptr_t brumo_dezimal_mul(uintptr_t a, uintptr_t b, int64_t line, int64_t col) {
  GcInitOnce();
  return fromResult(numbers::DezimalMul(LookupDezimal(a), LookupDezimal(b)), line, col);
}

uintptr_t brumo_dezimal_div(uintptr_t a, uintptr_t b, int64_t line, int64_t col) {
  GcInitOnce();
  Dezimal y = LookupDezimal(b);
  // Checked before the division, so that a zero divisor raises the runtime's own message; the
  // modulo below does the same with its own.
  if (numbers::DezimalIsZero(y)) {
    Raise(msg::DivisionByZero, line, col);
    return 0;
  }
  return fromResult(numbers::DezimalDiv(LookupDezimal(a), y), line, col);
}

uintptr_t brumo_dezimal_mod(uintptr_t a, uintptr_t b, int64_t line, int64_t col) {
  GcInitOnce();
  Dezimal y = LookupDezimal(b);
  if (numbers::DezimalIsZero(y)) {
    Raise(msg::ModuloByZero, line, col);
    return 0;
  }
  return fromResult(numbers::DezimalMod(LookupDezimal(a), y), line, col);
}

// Takes no position, so unlike the other operations it has no way to raise at the place of the
// call.
uintptr_t brumo_dezimal_neg(uintptr_t a) {
  GcInitOnce();
  return RegisterDezimal(*numbers::DezimalNeg(LookupDezimal(a)));
}

uintptr_t brumo_text_dezimal(uintptr_t h) { return RegisterString(DezimalForm(h)); }

// All five comparisons rest on the one three-way result of compare, so they cannot contradict each
// other.
int8_t brumo_dezimal_lt(uintptr_t a, uintptr_t b) { return compare(a, b) < 0 ? 1 : 0; }
int8_t brumo_dezimal_le(uintptr_t a, uintptr_t b) { return compare(a, b) <= 0 ? 1 : 0; }
int8_t brumo_dezimal_gt(uintptr_t a, uintptr_t b) { return compare(a, b) > 0 ? 1 : 0; }
int8_t brumo_dezimal_ge(uintptr_t a, uintptr_t b) { return compare(a, b) >= 0 ? 1 : 0; }
int8_t brumo_dezimal_eq(uintptr_t a, uintptr_t b) { return compare(a, b) == 0 ? 1 : 0; }

// Beyond this many places a whole decimal cannot fit int64.
static constexpr int32_t MaxGanzPlaces = 19;

// Drops the fraction, then multiplies the coefficient by the power of ten: coefficient 12 with
// exponent 2 gives 12 * 100 = 1200.
int64_t brumo_ganz_from_dezimal(uintptr_t h, int64_t line, int64_t col) {
  GcInitOnce();
  Dezimal d = LookupDezimal(h);
  auto t = numbers::DezimalTrunc(d);
  bool fits = false;
  int64_t v = 0;
  if (t) {
    const Dezimal& w = **t;
    mpz_srcptr c = numbers::Mpz(w.Coefficient);
    // Zero is settled before the exponent is looked at; otherwise a zero with exponent 50 would
    // count as out of range.
    if (mpz_sgn(c) == 0) return 0;
    // Even 1 * 10^19 exceeds int64, so nothing valid is lost, and a huge exponent never makes GMP
    // build a huge power.
    if (w.Exponent <= MaxGanzPlaces) {
      numbers::TempMpz z;
      mpz_ui_pow_ui(z, 10, static_cast<unsigned long>(w.Exponent));
      mpz_mul(z, z, c);
      fits = numbers::FitsInt64(z);
      // Only after the check, because mpz_get_si silently cuts off a value that is too large.
      if (fits) v = mpz_get_si(z);
    }
  }
  if (fits) return v;
  // A failed truncation ends here too. The message shows the decimal before its fraction was
  // dropped.
  Raise(brumo::base::Format(msg::DezimalBeyondGanz, numbers::DezimalText(d)), line, col);
  return 0;
}

double brumo_komma_from_dezimal(uintptr_t h) { return numbers::DezimalToDouble(LookupDezimal(h)); }

int64_t brumo_str_als_ganz(uintptr_t tH, int64_t line, int64_t col) {
  std::string_view text = LookupString(tH);
  std::string s = withoutUnderscores(text);
  if (!plainInteger(s)) {
    // Both messages quote the text as it was given, underscores included.
    Raise(brumo::base::Format(msg::NotGanz, text), line, col);
    return 0;
  }
  bool negative = s[0] == '-';
  size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
  // Accumulate the magnitude; stop at once beyond 2^63.
  constexpr uint64_t limit = uint64_t{1} << 63;
  uint64_t magnitude = 0;
  for (; i < s.size(); i++) {
    uint64_t digit = static_cast<uint64_t>(s[i] - '0');
    // Tests before multiplying, so the product cannot wrap. With magnitude 922337203685477580, a
    // digit 8 gives (limit - 8) / 10 = 922337203685477580 and passes, reaching exactly 2^63; a
    // digit 9 gives one less and stops.
    if (magnitude > (limit - digit) / 10) {
      magnitude = limit + 1;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  // 2^63 itself is valid only with a minus sign, as the smallest int64.
  if (magnitude > limit || (magnitude == limit && !negative)) {
    Raise(brumo::base::Format(msg::GanzBeyondInt64, text), line, col);
    return 0;
  }
  // Negated while still unsigned: for 2^63 a signed negation would overflow, whereas this gives
  // the smallest int64.
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

double brumo_str_als_komma(uintptr_t tH, int64_t line, int64_t col) {
  std::string_view text = LookupString(tH);
  std::optional<double> v = numbers::KommaFromText(text);
  if (!v) {
    // Underscores are not removed beforehand as for ganz; what counts as a number is up to
    // KommaFromText.
    Raise(brumo::base::Format(msg::NotKomma, text), line, col);
    return 0.0;
  }
  return *v;
}

// A finite value beyond int64 raises the range error, as the decimal
// conversion does: the processor's conversion would give the smallest int64.
int64_t brumo_ganz_from_komma(double f, int64_t line, int64_t col) {
  // NaN has to be caught here: it fails both range comparisons below and would reach the cast.
  if (std::isnan(f) || std::isinf(f)) {
    Raise(msg::KommaNotGanz, line, col);
    return 0;
  }
  double t = std::trunc(f);
  // 2^63 is exact as a double but 2^63 - 1 is not, hence >= above; -2^63 is itself a valid int64,
  // hence < below.
  if (t >= 9223372036854775808.0 || t < -9223372036854775808.0) {
    Raise(brumo::base::Format(msg::KommaBeyondGanz, KommaForm(f)), line, col);
    return 0;
  }
  return static_cast<int64_t>(t);
}

}  // extern "C"
