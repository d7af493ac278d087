// The mathe and zufall modules of built programs: the double functions,
// the exact integer power, the extremes of a list of doubles, and draws
// from the one process-wide PCG-DXSM generator the interpreter also uses.
#include "internal/llvm/bridge/mathe.h"

#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/numbers/dezimal.h"
#include "internal/stdlib/zufall/pcg.h"

#include <gmp.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

using namespace brumo::llvm::bridge;
using brumo::base::Format;

static constexpr double Pi = 3.141592653589793;
// A quiet NaN with one fixed bit pattern, so that extremum returns the same NaN whichever sign or
// payload the list held.
static const double MatheNaN = std::bit_cast<double>(uint64_t{0x7FF8000000000001});

double brumo_mathe_sinus(double x) { return std::sin(x); }
double brumo_mathe_kosinus(double x) { return std::cos(x); }
double brumo_mathe_tangens(double x) { return std::tan(x); }
double brumo_mathe_arkussinus(double x) { return std::asin(x); }
// Taken from the arcsine as π/2 − asin(x). For x = 1 both terms are the same double and the result
// is exactly 0; outside −1 to 1 the NaN of asin passes through.
double brumo_mathe_arkuskosinus(double x) { return 1.5707963267948966 - std::asin(x); }
double brumo_mathe_arkustangens(double x) { return std::atan(x); }
// Takes both coordinates to find the quadrant: y = 1, x = −1 gives 3π/4, where the arctangent of
// the quotient would give −π/4.
double brumo_mathe_arkustangens2(double y, double x) { return std::atan2(y, x); }
// Multiplies before it divides, as als_grad does; another order can round differently in the last
// bit.
double brumo_mathe_als_radian(double g) { return (g * Pi) / 180; }
double brumo_mathe_als_grad(double r) { return (r * 180) / Pi; }
// Without a position to raise at, a negative x gives NaN here, as it does in ln, log10 and log2.
double brumo_mathe_wurzel(double x) { return std::sqrt(x); }
double brumo_mathe_exp(double x) { return std::exp(x); }
double brumo_mathe_ln(double x) { return std::log(x); }
// The factor is 1/ln 10. The product is rounded, so a power of ten need not give an exact whole
// number.
double brumo_mathe_log10(double x) { return std::log(x) * 0.4342944819032518; }
double brumo_mathe_log2(double x) { return std::log2(x); }
// A base of 1 divides by zero: the result is infinite, or NaN when x is 1 too.
double brumo_mathe_log(double x, double base) { return std::log(x) / std::log(base); }
double brumo_mathe_hoch_komma(double base, double exp) { return std::pow(base, exp); }
double brumo_mathe_absolut(double x) { return std::fabs(x); }
// NaN and both zeros fail the two comparisons and give 0.
int64_t brumo_mathe_vorzeichen(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
int8_t brumo_mathe_ist_nan(double x) { return std::isnan(x) ? 1 : 0; }
int8_t brumo_mathe_ist_unendlich(double x) { return std::isinf(x) ? 1 : 0; }
int8_t brumo_mathe_ist_endlich(double x) { return std::isfinite(x) ? 1 : 0; }

// base^exp by squaring in 128 bits; nullopt once a value leaves 64 bits.
static std::optional<int64_t> powerInRange(int64_t base, int64_t exp) {
  // 128 bits are enough for one product of two values that passed fits: each is at most 2^63 in
  // size, so the product is at most 2^126.
  __int128 result = 1;
  __int128 b = base;
  // One above INT64_MAX, so that −2^63, a valid result, passes; +2^63 passes as well and is sorted
  // out after the loop.
  constexpr __int128 Limit = static_cast<__int128>(INT64_MAX) + 1;
  auto fits = [&](__int128 v) { return v >= -Limit && v <= Limit; };
  while (exp > 0) {
    // Each set bit of exp multiplies in the current square. For 3^5 the result goes 3, then 3 · 81
    // = 243, while b goes 3, 9, 81.
    if (exp & 1) {
      result *= b;
      if (!fits(result)) return std::nullopt;
    }
    exp >>= 1;
    // Squares only while a bit is left to use it. For 10^18 the last b needed is 10^16; squaring
    // once more would leave the range and reject a result that fits.
    if (exp > 0) {
      b *= b;
      // Giving up here is right: a remaining bit will multiply in this b or a later square, and no
      // factor can bring the result back.
      if (!fits(b)) return std::nullopt;
    }
  }
  // Separates 2^63, which is refused, from (−2)^63, which is INT64_MIN and returned.
  if (result > INT64_MAX) return std::nullopt;
  return static_cast<int64_t>(result);
}

// An exponent of 0 gives 1 for each base, 0 included. After an error the 0 returned is no result.
int64_t brumo_mathe_hoch_ganz(int64_t base, int64_t exp, int64_t line, int64_t col) {
  if (exp < 0) {
    Raise(Format(msg::MatheNegativeExponent, exp, base, exp), line, col);
    return 0;
  }
  if (auto p = powerInRange(base, exp)) return *p;
  // Out of range: the exact digits for the message. |base| >= 2 here, so
  // an exponent this large already says the result has over 2^62 bits.
  std::string digits;
  // Above 1048576 the message shows the power as written, such as 2^2000000, and spares computing
  // more than 2^20 bits.
  if (exp > (int64_t{1} << 20)) {
    digits = Format("%d^%d", base, exp);
  } else {
    mpz_t z;
    mpz_init_set_si(z, base);
    mpz_pow_ui(z, z, static_cast<unsigned long>(exp));
    // mpz_sizeinbase counts neither a minus sign nor the final zero byte, hence the 2 extra.
    std::vector<char> buf(mpz_sizeinbase(z, 10) + 2);
    mpz_get_str(buf.data(), 10, z);
    digits = buf.data();
    mpz_clear(z);
  }
  Raise(Format(msg::MathePowerTooLarge, digits), line, col);
  return 0;
}

double brumo_mathe_n_te_wurzel(double x, int64_t n, int64_t line, int64_t col) {
  if (n < 1) {
    Raise(Format(msg::MatheRootBelowOne, n), line, col);
    return 0.0;
  }
  // std::pow gives NaN for a negative x under a fractional exponent, so n of 2 or more expects x
  // to be at least 0.
  return std::pow(x, 1.0 / static_cast<double>(n));
}

// Of equal values the earlier stays; a NaN anywhere is the result.
static double extremum(uintptr_t listH, bool greater, std::string_view name, int64_t line,
                       int64_t col) {
  const auto* l = reinterpret_cast<const brumo_list*>(listH);
  int64_t n = l == nullptr ? 0 : l->len;
  // Length comes before kind, so a null, empty or one-element list is reported as too few
  // arguments.
  if (n < 2) {
    Raise(Format(msg::MatheExtremumArity, name), line, col);
    return 0.0;
  }
  // The slots are read as the bits of doubles below, which is valid for this kind alone.
  if (l->elemKind != BRUMO_ELEM_KOMMA) {
    Raise(Format(msg::MatheExtremumFirst, name), line, col);
    return 0.0;
  }
  double best = 0.0;
  for (int64_t i = 0; i < n; i++) {
    double v = std::bit_cast<double>(l->dataPtr[i]);
    if (std::isnan(v)) return MatheNaN;
    // The first element seeds best, so its initial 0.0 does not compete: the maximum of −3 and −5
    // is −3.
    if (i == 0 || (greater ? v > best : v < best)) best = v;
  }
  return best;
}

double brumo_mathe_maximum(uintptr_t listH, int64_t line, int64_t col) {
  return extremum(listH, true, "maximum", line, col);
}
double brumo_mathe_minimum(uintptr_t listH, int64_t line, int64_t col) {
  return extremum(listH, false, "minimum", line, col);
}

// ---- zufall ----

namespace {
// Guards both the creation of zufallRng and its state, which each draw changes.
std::mutex zufallRngMu;
std::optional<brumo::stdlib::zufall::Pcg> zufallRng;

// The generator, created from the system's random source on first use;
// the caller holds zufallRngMu.
brumo::stdlib::zufall::Pcg& rng() {
  if (!zufallRng) zufallRng = brumo::stdlib::zufall::Pcg::FromSystem();
  return *zufallRng;
}
}  // namespace

double brumo_zufall_zahl(void) {
  std::lock_guard lock(zufallRngMu);
  return rng().Fraction();
}

int64_t brumo_zufall_ganz(int64_t mn, int64_t mx, int64_t line, int64_t col) {
  if (mn > mx) {
    Raise(Format(msg::ZufallGanzRange, mn, mx), line, col);
    return 0;
  }
  // Subtracted unsigned because the distance can exceed int64_t, as from INT64_MIN to 0.
  uint64_t span = static_cast<uint64_t>(mx) - static_cast<uint64_t>(mn);
  // The generator draws below at most 2^63 - 1 values.
  if (span >= uint64_t{INT64_MAX}) {
    Raise(Format(msg::ZufallGanzTooWide, mn, mx), line, col);
    return 0;
  }
  std::lock_guard lock(zufallRngMu);
  // Both ends can be drawn: 1 to 6 has span 5 and draws below 6. The unsigned sum wraps back
  // correctly for a negative mn.
  return static_cast<int64_t>(static_cast<uint64_t>(mn) + rng().Below(span + 1));
}

int64_t brumo_zufall_setze_saat(int64_t seed) {
  std::lock_guard lock(zufallRngMu);
  // On first use the generator is created from the system source and then seeded at once.
  rng().Seed(seed);
  return 0;
}

uintptr_t brumo_zufall_element(uintptr_t listH, int64_t line, int64_t col) {
  const auto* l = reinterpret_cast<const brumo_list*>(listH);
  if (l == nullptr || l->len == 0) {
    Raise(msg::ZufallElementEmpty, line, col);
    return 0;
  }
  uint64_t i = 0;
  {
    std::lock_guard lock(zufallRngMu);
    i = rng().Below(static_cast<uint64_t>(l->len));
  }
  // The raw slot goes out, so a double leaves as its bits and the caller must know the list's
  // kind.
  return static_cast<uintptr_t>(l->dataPtr[i]);
}

// Fisher–Yates over the raw slots, whatever their kind.
static void shuffleSlots(uint64_t* data, int64_t n) {
  // Held for the whole shuffle, so that draws of other threads do not fall in between.
  std::lock_guard lock(zufallRngMu);
  for (int64_t i = n - 1; i >= 1; i--) {
    // j may equal i, which leaves the element in place; leaving that case out would make some
    // orders impossible. Lists of 0 or 1 elements take no draw.
    auto j = static_cast<int64_t>(rng().Below(static_cast<uint64_t>(i) + 1));
    std::swap(data[i], data[j]);
  }
}

uintptr_t brumo_zufall_gemischt(uintptr_t listH) {
  const auto* l = reinterpret_cast<const brumo_list*>(listH);
  int64_t n = l == nullptr ? 0 : l->len;
  uintptr_t out = AllocTypedList(n == 0 ? uint32_t{BRUMO_ELEM_EMPTY} : l->elemKind, n);
  if (out == 0 || n == 0) return out;
  auto* o = reinterpret_cast<brumo_list*>(out);
  // Shuffling the copy leaves the argument's order alone.
  std::copy(l->dataPtr, l->dataPtr + n, o->dataPtr);
  shuffleSlots(o->dataPtr, n);
  return out;
}

int64_t brumo_zufall_mische(uintptr_t listH) {
  auto* l = reinterpret_cast<brumo_list*>(listH);
  if (l != nullptr) shuffleSlots(l->dataPtr, l->len);
  return 0;
}

uintptr_t brumo_zufall_dezimal(uintptr_t minH, uintptr_t maxH, int64_t line, int64_t col) {
  using namespace brumo::numbers;
  Dezimal lo = LookupDezimal(minH);
  Dezimal hi = LookupDezimal(maxH);
  if (DezimalCompare(lo, hi) > 0) {
    Raise(msg::ZufallDezimalRange, line, col);
    return 0;
  }
  double f = 0.0;
  {
    std::lock_guard lock(zufallRngMu);
    f = rng().Fraction();
  }
  // The shortest decimal that reads back as f.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  auto frac = ParseDezimal(std::string_view(buf, static_cast<size_t>(end - buf)));
  // If a decimal step from here on fails, the result is the lower bound, which lies in the range.
  if (!frac) return RegisterDezimal(lo);
  auto width = DezimalSub(hi, lo);
  if (!width) return RegisterDezimal(lo);
  // Scales the fraction to the width and then shifts it: from 2 to 5 with a fraction of 0.25 it
  // gives 0.75, then 2.75.
  auto scaled = DezimalMul(**width, **frac);
  if (!scaled) return RegisterDezimal(lo);
  auto sum = DezimalAdd(lo, **scaled);
  if (!sum) return RegisterDezimal(lo);
  return RegisterDezimal(**sum);
}
