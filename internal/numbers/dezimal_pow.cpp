// dezimal powers: the whole part of the exponent exactly, a fractional rest
// through fixed-point logarithm and exponential.
#include "internal/numbers/dezimal.h"
#include "internal/numbers/dezimal_internal.h"
#include "internal/numbers/messages.h"
#include "internal/numbers/mpz.h"

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace brumo::numbers {

// Extra digits carried through the logarithm and exponential so that the
// places asked for are right after the rounding of every series step.
static constexpr int64_t GuardDigits = 24;
// The fractional power's series cost grows with the square of the working
// digits; beyond this many they would run for minutes, so the power is
// refused instead.
static constexpr int64_t MaxWorkingDigits = 20000;
// exp(r) halves r this many times before its series, then squares back.
static constexpr int ExpHalvings = 12;

namespace {

// Fixed-point numbers: an integer X stands for X / 10^digits.
struct Fixed {
  int64_t digits;
  TempMpz one;  // 10^digits
  explicit Fixed(int64_t d) : digits(d) { mpz_ui_pow_ui(one, 10, static_cast<unsigned long>(d)); }
};

}  // namespace

// 2·atanh(z) = ln((1+z)/(1-z)) for a small fixed-point z.
static void twoAtanh(const Fixed& f, mpz_ptr out, mpz_srcptr z) {
  TempMpz z2, term, part;
  mpz_mul(z2, z, z);
  mpz_tdiv_q(z2, z2, f.one);
  mpz_set(term, z);
  mpz_set(out, z);
  for (unsigned long k = 3; mpz_sgn(term.get()) != 0; k += 2) {
    mpz_mul(term, term, z2);
    mpz_tdiv_q(term, term, f.one);
    mpz_tdiv_q_ui(part, term, k);
    mpz_add(out, out, part);
  }
  mpz_mul_2exp(out, out, 1);
}

// ln of a positive integer c: c = m · 2^j with m in [1, 2), ln m through
// atanh((m-1)/(m+1)), plus j · ln 2.
static void lnInteger(const Fixed& f, mpz_ptr out, mpz_srcptr c, mpz_srcptr ln2) {
  size_t j = mpz_sizeinbase(c, 2) - 1;
  TempMpz m, num, den, z;
  mpz_mul(m, c, f.one);
  mpz_tdiv_q_2exp(m, m, j);
  mpz_sub(num, m, f.one);
  mpz_add(den, m, f.one);
  mpz_mul(z, num, f.one);
  mpz_tdiv_q(z, z, den);
  twoAtanh(f, out, z);
  TempMpz jl;
  mpz_mul_ui(jl, ln2, j);
  mpz_add(out, out, jl);
}

// exp(r) for 0 <= r < ln 10 in fixed point: halve, sum the series, square.
static void expSmall(const Fixed& f, mpz_ptr out, mpz_srcptr r) {
  TempMpz x, term;
  mpz_tdiv_q_2exp(x, r, ExpHalvings);
  mpz_set(out, f.one);
  mpz_set(term, f.one);
  for (unsigned long k = 1; mpz_sgn(term.get()) != 0; k++) {
    mpz_mul(term, term, x);
    mpz_tdiv_q(term, term, f.one);
    mpz_tdiv_q_ui(term, term, k);
    mpz_add(out, out, term);
  }
  for (int i = 0; i < ExpHalvings; i++) {
    mpz_mul(out, out, out);
    mpz_tdiv_q(out, out, f.one);
  }
}

// A fixed-point value of a decimal c·10^e (may truncate).
static void toFixed(const Fixed& f, mpz_ptr out, const Dezimal& d) {
  int64_t s = f.digits + d.Exponent;
  mpz_srcptr c = Mpz(d.Coefficient);
  if (s >= 0) {
    TempMpz p;
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(s));
    mpz_mul(out, c, p);
    return;
  }
  if (static_cast<uint64_t>(-s) > mpz_sizeinbase(c, 10) + 1) {
    mpz_set_ui(out, 0);
    return;
  }
  TempMpz p;
  mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(-s));
  mpz_tdiv_q(out, c, p);
}

// exp(rest × ln base) with `places` places after the point, for base > 0 and
// 0 < |rest| < 1. The result's coefficient is rounded half away from zero.
static NumberResult<const Dezimal*> fractionalPower(const Dezimal& base, const Dezimal& rest,
                                                    int64_t places) {
  // A rough value in doubles places the result's leading digit, which fixes
  // how many digits the exact steps need.
  long exp2 = 0;
  double mant = mpz_get_d_2exp(&exp2, Mpz(base.Coefficient));
  double lnBase = std::log(mant) + static_cast<double>(exp2) * std::log(2.0) +
                  static_cast<double>(base.Exponent) * std::log(10.0);
  double t = DezimalToDouble(rest) * lnBase;
  double leading = std::floor(t / std::log(10.0));
  if (leading + static_cast<double>(places) < -static_cast<double>(GuardDigits)) {
    TempMpz zero;
    if (!FitsInt32(-places)) return NumberError{std::string(msg::DezimalExponentRange), true};
    return MakeDezimalTaking(zero.release(), static_cast<int32_t>(-places));
  }
  double wanted =
      std::max(leading + static_cast<double>(places), 0.0) + GuardDigits +
      std::log10(std::fabs(static_cast<double>(base.Exponent)) + static_cast<double>(exp2) + 2.0);
  if (wanted > static_cast<double>(MaxWorkingDigits)) return TooBig();
  Fixed f(static_cast<int64_t>(wanted));

  // ln base = ln c + e · ln 10.
  TempMpz third, ln2, ln10, lnC, ten, l;
  mpz_tdiv_q_ui(third, f.one, 3);
  twoAtanh(f, ln2, third);
  mpz_set_ui(ten, 10);
  lnInteger(f, ln10, ten, ln2);
  lnInteger(f, lnC, Mpz(base.Coefficient), ln2);
  mpz_mul_si(l, ln10, base.Exponent);
  mpz_add(l, l, lnC);

  // t = rest × ln base, then t = q · ln 10 + r with 0 <= r < ln 10.
  TempMpz restFixed, tf, q, r;
  toFixed(f, restFixed, rest);
  mpz_mul(tf, restFixed, l);
  mpz_tdiv_q(tf, tf, f.one);
  mpz_fdiv_qr(q, r, tf, ln10);
  if (!mpz_fits_slong_p(q)) return TooBig();
  int64_t q10 = mpz_get_si(q);

  TempMpz e;
  expSmall(f, e, r);
  // The value is e / 10^digits · 10^q10; its coefficient at `places` places
  // is e · 10^(q10 + places - digits), rounded.
  int64_t shift = q10 + places - f.digits;
  TempMpz coef;
  if (shift >= 0) {
    TempMpz p;
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(shift));
    mpz_mul(coef, e, p);
  } else if (static_cast<uint64_t>(-shift) <= mpz_sizeinbase(e, 10) + 1) {
    TempMpz p, rem;
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(-shift));
    mpz_tdiv_qr(coef, rem, e, p);
    mpz_mul_2exp(rem, rem, 1);
    if (mpz_cmp(rem, p) >= 0) mpz_add_ui(coef, coef, 1);
  }
  if (!FitsInt32(-places)) return NumberError{std::string(msg::DezimalExponentRange), true};
  return MakeDezimalTaking(coef.release(), static_cast<int32_t>(-places));
}

NumberResult<const Dezimal*> DezimalPow(const Dezimal& base, const Dezimal& exponent) {
  TempMpz result;
  if (DezimalIsZero(base)) {
    // Zero to a negative power is one divided by zero: the division's
    // error, not a made-up 0.
    if (DezimalSign(exponent) < 0) return NumberError{std::string(msg::DivisionByZero), true};
    return MakeDezimalTaking(result.release(), 0);
  }
  if (DezimalIsZero(exponent)) {
    mpz_set_ui(result, 1);
    return MakeDezimalTaking(result.release(), 0);
  }

  // Split the exponent into its whole part (toward zero) and the rest.
  auto wholeExp = DezimalTrunc(exponent);
  if (!wholeExp) return wholeExp.error();
  auto rest = DezimalSub(exponent, **wholeExp);
  if (!rest) return rest.error();
  bool hasRest = !DezimalIsZero(**rest);
  if (hasRest && DezimalSign(base) < 0) {
    return NumberError{std::string(msg::PowNegativeBaseFraction), true};
  }

  // The whole part, exactly, by GMP's repeated squaring. Trailing zeros of
  // the base's coefficient only add places, which no text shows; dropping
  // them first keeps 1.0 ^ 10^12 as cheap as 1 ^ 10^12.
  mpz_srcptr bc = Mpz(base.Coefficient);
  TempMpz normC;
  int64_t normE = base.Exponent;
  mpz_set(normC, bc);
  if (base.Exponent < 0) {
    TempMpz stripped, ten;
    mpz_set_ui(ten, 10);
    uint64_t zeros = mpz_remove(stripped, bc, ten);
    uint64_t drop = std::min<uint64_t>(zeros, static_cast<uint64_t>(-normE));
    if (drop > 0) {
      TempMpz p;
      mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(drop));
      mpz_divexact(normC, bc, p);
      normE += static_cast<int64_t>(drop);
    }
  }
  const Dezimal& whole = **wholeExp;
  mpz_srcptr wc = Mpz(whole.Coefficient);
  const Dezimal* power = nullptr;
  if (mpz_sgn(wc) == 0) {
    mpz_set_ui(result, 1);
    power = MakeDezimalTaking(result.release(), 0);
  } else if (mpz_cmpabs_ui(normC, 1) == 0 && normE == 0) {
    // ±1 to any whole power stays ±1, however large the exponent; a whole
    // exponent with a positive exponent of its own is a multiple of 10.
    bool odd = whole.Exponent == 0 && mpz_odd_p(wc);
    mpz_set_si(result, mpz_sgn(normC.get()) < 0 && odd ? -1 : 1);
    power = MakeDezimalTaking(result.release(), 0);
  } else {
    // Any other base grows with the exponent, so an exponent beyond int64 is
    // refused before it is built.
    if (mpz_sizeinbase(wc, 2) > 64 || whole.Exponent > 19) return TooBig();
    TempMpz n;
    mpz_set(n, wc);
    if (whole.Exponent > 0) {
      TempMpz p;
      mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(whole.Exponent));
      mpz_mul(n, n, p);
    }
    if (!mpz_fits_slong_p(n)) return TooBig();
    int64_t k = mpz_get_si(n);
    uint64_t mag = k < 0 ? static_cast<uint64_t>(-(k + 1)) + 1 : static_cast<uint64_t>(k);
    double bits = static_cast<double>(mpz_sizeinbase(normC, 2)) * static_cast<double>(mag);
    if (!ResultFits(bits)) return TooBig();
    __int128 e = static_cast<__int128>(normE) * static_cast<__int128>(mag);
    if (e < std::numeric_limits<int32_t>::min() || e > std::numeric_limits<int32_t>::max()) {
      return NumberError{std::string(msg::DezimalExponentRange), true};
    }
    // A positive power is used at its full scale: its text, and every sum or
    // comparison with a whole number, holds the coefficient's digits and
    // the exponent's zeros. When that cannot fit, the power is refused
    // before GMP spends its time on it (1.5 ^ 10^9 is 10^9 places).
    if (k > 0) {
      constexpr double DigitsPerBit = 0.30103;  // log10(2)
      const double e64 = static_cast<double>(e);
      const double digits = bits * DigitsPerBit + 1 + (e64 < 0 ? -e64 : e64);
      if (!TextFits(static_cast<uint64_t>(digits) + 3)) return TooBig();
    }
    mpz_pow_ui(result, normC, mag);
    power = MakeDezimalTaking(result.release(), static_cast<int32_t>(e));
    if (k < 0) {
      TempMpz one;
      mpz_set_ui(one, 1);
      Dezimal oneD = DezimalView(one);
      auto reciprocal = DezimalDiv(oneD, *power);
      if (!reciprocal) return reciprocal.error();
      power = *reciprocal;
    }
  }
  if (!hasRest) return power;

  // Places of the fractional factor: the digits of the base's coefficient,
  // plus those of the exponent's coefficient when they are more, plus six,
  // minus the base's exponent.
  int64_t baseDigits = static_cast<int64_t>(mpz_sizeinbase(bc, 10));
  int64_t expDigits = static_cast<int64_t>(mpz_sizeinbase(Mpz(exponent.Coefficient), 10));
  int64_t places = baseDigits + (expDigits > baseDigits ? expDigits : 0) + 6 - base.Exponent;
  if (places > MaxWorkingDigits) return TooBig();
  auto factor = fractionalPower(base, **rest, places);
  if (!factor) return factor.error();
  return DezimalMul(*power, **factor);
}

}  // namespace brumo::numbers
