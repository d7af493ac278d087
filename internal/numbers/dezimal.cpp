// dezimal: exact decimals (GMP coefficient, int32 exponent), their
// arithmetic, reading and texts, and the texts of money amounts.
#include "internal/numbers/dezimal.h"
#include "internal/numbers/dezimal_internal.h"
#include "internal/numbers/messages.h"
#include "internal/numbers/mpz.h"
#include "internal/platform/heap.h"

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace brumo::numbers {

static NumberError exponentRange() {
  return NumberError{std::string(msg::DezimalExponentRange), true};
}

const Dezimal* MakeDezimalTaking(const MpzHeader& c, int32_t exponent) {
  auto* d = static_cast<Dezimal*>(platform::GcAlloc(sizeof(Dezimal)));
  d->Coefficient = c;
  d->Exponent = exponent;
  return d;
}

const Dezimal* MakeDezimal(int64_t coefficient, int32_t exponent) {
  TempMpz c;
  mpz_set_si(c, coefficient);
  return MakeDezimalTaking(c.release(), exponent);
}

static NumberResult<const Dezimal*> make(TempMpz& c, int64_t exponent) {
  if (!FitsInt32(exponent)) return exponentRange();
  return MakeDezimalTaking(c.release(), static_cast<int32_t>(exponent));
}

// out = c × 10^k, refused when the result would not fit (ResultFits). A zero
// coefficient stays zero without building the power.
static bool scale10(mpz_ptr out, mpz_srcptr c, uint64_t k) {
  if (mpz_sgn(c) == 0 || k == 0) {
    mpz_set(out, c);
    return true;
  }
  double bits = static_cast<double>(mpz_sizeinbase(c, 2)) + static_cast<double>(k) * Log2Of10;
  if (!ResultFits(bits)) return false;
  mpz_ui_pow_ui(out, 10, k);
  mpz_mul(out, out, c);
  return true;
}

// Decimal digits of |c|, exact (mpz_sizeinbase may count one too many).
static uint64_t digitCount(mpz_srcptr c) {
  if (mpz_sgn(c) == 0) return 1;
  size_t n = mpz_sizeinbase(c, 10);
  if (n <= 1) return 1;
  TempMpz p;
  mpz_ui_pow_ui(p, 10, n - 1);
  return mpz_cmpabs(c, p) >= 0 ? n : n - 1;
}

// ---- Small coefficients ------------------------------------------------------
//
// Most amounts have a coefficient of one limb. Their sums, products and
// quotients are computed in 128-bit integers and stored with the limb in
// the same block as the number: no GMP temporaries, one allocation instead
// of several. Anything larger, or a result that would not fit one limb or
// the exponent range, takes the general path below, which gives the same
// value or the error.

// The coefficient as an int64, when it has at most one limb below 2^63.
static bool smallCoefficient(const Dezimal& d, int64_t& out) {
  const MpzHeader& c = d.Coefficient;
  if (c.Size == 0) {
    out = 0;
    return true;
  }
  if ((c.Size != 1 && c.Size != -1) || c.Limbs[0] > uint64_t{INT64_MAX}) return false;
  const auto limb = static_cast<int64_t>(c.Limbs[0]);
  out = c.Size < 0 ? -limb : limb;
  return true;
}

static constexpr uint64_t maxLimb = ~uint64_t{0};

// A number of one limb (or zero), its limb kept just after it.
static const Dezimal* makeSmall(__int128 v, int64_t exponent) {
  struct withLimb {
    Dezimal d;
    uint64_t limb;
  };
  // Its one pointer is to its own limb, so the collector need not scan it.
  auto* b = static_cast<withLimb*>(platform::GcAllocAtomic(sizeof(withLimb)));
  const unsigned __int128 mag = v < 0 ? -static_cast<unsigned __int128>(v) : v;
  b->limb = static_cast<uint64_t>(mag);
  b->d.Coefficient.Alloc = 1;
  b->d.Coefficient.Size = v == 0 ? 0 : (v < 0 ? -1 : 1);
  b->d.Coefficient.Limbs = &b->limb;
  b->d.Exponent = static_cast<int32_t>(exponent);
  return &b->d;
}

// Whether v fits one limb.
static bool fitsLimb(__int128 v) {
  return v >= -static_cast<__int128>(maxLimb) && v <= static_cast<__int128>(maxLimb);
}

static constexpr uint64_t pow10Small[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL,
                                          1000000000000000000ULL,
                                          10000000000000000000ULL};
static constexpr int64_t pow10SmallMax = 19;

// a ± b of small coefficients, or null where the general path must answer.
static const Dezimal* addSmall(const Dezimal& a, const Dezimal& b, bool subtract) {
  int64_t x, y;
  if (!smallCoefficient(a, x) || !smallCoefficient(b, y)) return nullptr;
  // Equal places (a running sum of amounts) need no scaling, and two
  // coefficients within int64 always give one limb.
  if (a.Exponent == b.Exponent) {
    return makeSmall(subtract ? __int128{x} - y : __int128{x} + y, a.Exponent);
  }
  const int64_t e = std::min(a.Exponent, b.Exponent);
  const int64_t ka = int64_t{a.Exponent} - e, kb = int64_t{b.Exponent} - e;
  // 2^63 × 10^19 stays below 2^127.
  if (ka > pow10SmallMax || kb > pow10SmallMax) return nullptr;
  const __int128 sx = static_cast<__int128>(x) * pow10Small[ka];
  const __int128 sy = static_cast<__int128>(y) * pow10Small[kb];
  // Each side fits one limb, so the sum cannot overflow 128 bits.
  if (!fitsLimb(sx) || !fitsLimb(sy)) return nullptr;
  const __int128 r = subtract ? sx - sy : sx + sy;
  if (!fitsLimb(r)) return nullptr;
  return makeSmall(r, e);
}

static const Dezimal* mulSmall(const Dezimal& a, const Dezimal& b) {
  int64_t x, y;
  if (!smallCoefficient(a, x) || !smallCoefficient(b, y)) return nullptr;
  const int64_t e = int64_t{a.Exponent} + b.Exponent;
  if (!FitsInt32(e)) return nullptr;
  const __int128 r = static_cast<__int128>(x) * y;
  if (!fitsLimb(r)) return nullptr;
  return makeSmall(r, e);
}

// a / b rounded to `places` places, as divide() computes it, for small
// coefficients whose scaled dividend fits 128 bits; b is not zero.
static const Dezimal* divSmall(const Dezimal& a, const Dezimal& b, int32_t places) {
  int64_t x, y;
  if (!smallCoefficient(a, x) || !smallCoefficient(b, y)) return nullptr;
  const int64_t s = int64_t{a.Exponent} - b.Exponent + places;
  if (s < 0 || s > pow10SmallMax) return nullptr;
  const __int128 num = static_cast<__int128>(x) * pow10Small[s];
  const __int128 den = y;
  __int128 q = num / den;
  const __int128 r = num % den;
  if (r != 0) {
    const unsigned __int128 r2 = (r < 0 ? -static_cast<unsigned __int128>(r) : r) * 2;
    const unsigned __int128 d = den < 0 ? -static_cast<unsigned __int128>(den) : den;
    if (r2 >= d) q += (num > 0) == (den > 0) ? 1 : -1;
  }
  if (!fitsLimb(q)) return nullptr;
  return makeSmall(q, -int64_t{places});
}

namespace {

// The two coefficients brought to the smaller exponent. `x`/`y` point to the
// operands' own limbs when no scaling is needed.
struct Aligned {
  TempMpz sa, sb;
  mpz_srcptr x = nullptr, y = nullptr;
  int32_t exponent = 0;
};

}  // namespace

static bool align(const Dezimal& a, const Dezimal& b, Aligned& out) {
  out.exponent = std::min(a.Exponent, b.Exponent);
  out.x = Mpz(a.Coefficient);
  out.y = Mpz(b.Coefficient);
  if (a.Exponent > out.exponent) {
    uint64_t k = static_cast<uint64_t>(int64_t{a.Exponent} - out.exponent);
    if (!scale10(out.sa, out.x, k)) return false;
    out.x = out.sa;
  }
  if (b.Exponent > out.exponent) {
    uint64_t k = static_cast<uint64_t>(int64_t{b.Exponent} - out.exponent);
    if (!scale10(out.sb, out.y, k)) return false;
    out.y = out.sb;
  }
  return true;
}

NumberResult<const Dezimal*> DezimalAdd(const Dezimal& a, const Dezimal& b) {
  if (const Dezimal* r = addSmall(a, b, false)) return r;
  Aligned al;
  if (!align(a, b, al)) return TooBig();
  TempMpz r;
  mpz_add(r, al.x, al.y);
  return make(r, al.exponent);
}

NumberResult<const Dezimal*> DezimalSub(const Dezimal& a, const Dezimal& b) {
  if (const Dezimal* r = addSmall(a, b, true)) return r;
  Aligned al;
  if (!align(a, b, al)) return TooBig();
  TempMpz r;
  mpz_sub(r, al.x, al.y);
  return make(r, al.exponent);
}

NumberResult<const Dezimal*> DezimalMul(const Dezimal& a, const Dezimal& b) {
  if (const Dezimal* r = mulSmall(a, b)) return r;
  int64_t e = int64_t{a.Exponent} + b.Exponent;
  if (!FitsInt32(e)) return exponentRange();
  uint64_t bits = mpz_sizeinbase(Mpz(a.Coefficient), 2) + mpz_sizeinbase(Mpz(b.Coefficient), 2);
  if (!ResultFits(static_cast<double>(bits))) return TooBig();
  TempMpz r;
  mpz_mul(r, Mpz(a.Coefficient), Mpz(b.Coefficient));
  return make(r, e);
}

// num / den truncated, then one unit away from zero when twice the remainder
// reaches the divisor: ties round away from zero.
static void divideRounded(mpz_ptr q, mpz_srcptr num, mpz_srcptr den) {
  TempMpz r;
  mpz_tdiv_qr(q, r, num, den);
  if (mpz_sgn(r.get()) == 0) return;
  mpz_mul_2exp(r, r, 1);
  if (mpz_cmpabs(r, den) < 0) return;
  if (mpz_sgn(num) * mpz_sgn(den) > 0) {
    mpz_add_ui(q, q, 1);
  } else {
    mpz_sub_ui(q, q, 1);
  }
}

// a / b with `places` places after the point (b is not zero).
static NumberResult<const Dezimal*> divide(const Dezimal& a, const Dezimal& b, int32_t places) {
  if (const Dezimal* r = divSmall(a, b, places)) return r;
  int64_t s = int64_t{a.Exponent} - b.Exponent + places;
  TempMpz num, den;
  mpz_srcptr n = Mpz(a.Coefficient);
  mpz_srcptr d = Mpz(b.Coefficient);
  if (s >= 0) {
    if (!scale10(num, n, static_cast<uint64_t>(s))) return TooBig();
    n = num;
  } else {
    // A divisor far larger than the dividend gives 0 without building it.
    if (static_cast<uint64_t>(-s) > digitCount(n) + 1) {
      TempMpz zero;
      return make(zero, -int64_t{places});
    }
    if (!scale10(den, d, static_cast<uint64_t>(-s))) return TooBig();
    d = den;
  }
  TempMpz q;
  divideRounded(q, n, d);
  return make(q, -int64_t{places});
}

NumberResult<const Dezimal*> DezimalDiv(const Dezimal& a, const Dezimal& b) {
  if (DezimalIsZero(b)) return NumberError{std::string(msg::DivisionByZero), true};
  return divide(a, b, DezimalDivisionPlaces);
}

NumberResult<const Dezimal*> DezimalMod(const Dezimal& a, const Dezimal& b) {
  if (DezimalIsZero(b)) return NumberError{std::string(msg::ModuloByZero), true};
  Aligned al;
  if (!align(a, b, al)) return TooBig();
  TempMpz r;
  mpz_tdiv_r(r, al.x, al.y);
  return make(r, al.exponent);
}

const Dezimal* DezimalNeg(const Dezimal& a) {
  TempMpz r;
  mpz_neg(r, Mpz(a.Coefficient));
  return MakeDezimalTaking(r.release(), a.Exponent);
}

int DezimalSign(const Dezimal& a) { return mpz_sgn(Mpz(a.Coefficient)); }
bool DezimalIsZero(const Dezimal& a) { return mpz_sgn(Mpz(a.Coefficient)) == 0; }

int DezimalCompare(const Dezimal& a, const Dezimal& b) {
  int sa = DezimalSign(a);
  int sb = DezimalSign(b);
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  if (a.Exponent == b.Exponent) {
    int c = mpz_cmp(Mpz(a.Coefficient), Mpz(b.Coefficient));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // The position of the leading digit decides unless the two are close; only
  // then are the coefficients aligned, which keeps far exponents cheap.
  // mpz_sizeinbase may count one digit too many, hence the margin of 2.
  int64_t lead = static_cast<int64_t>(mpz_sizeinbase(Mpz(a.Coefficient), 10)) + a.Exponent;
  int64_t leadB = static_cast<int64_t>(mpz_sizeinbase(Mpz(b.Coefficient), 10)) + b.Exponent;
  if (lead - leadB >= 2) return sa;
  if (leadB - lead >= 2) return -sa;
  Aligned al;
  bool ok = align(a, b, al);
  assert(ok && "equal leading digits keep the alignment within the operands' size");
  (void)ok;
  int c = mpz_cmp(al.x, al.y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

double DezimalToDouble(const Dezimal& a) {
  mpz_srcptr c = Mpz(a.Coefficient);
  if (mpz_sgn(c) == 0) return 0.0;
  if (a.Exponent == 0) return MpzToDouble(c);
  // The reader rounds correctly; digits and exponent go through it unchanged.
  std::string text(mpz_sizeinbase(c, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, c);
  text.resize(std::strlen(text.data()));
  text += 'e';
  text += std::to_string(a.Exponent);
  bool overflow = false;
  return DecimalTextToDouble(text, overflow);
}

// ---- Reading ----------------------------------------------------------------

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool WellFormedDezimalText(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) i++;
  bool digits = false, point = false;
  for (; i < s.size(); i++) {
    if (isDigit(s[i])) {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i == s.size()) return true;
  if (s[i] != 'e' && s[i] != 'E') return false;
  i++;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  int64_t exponent = 0;
  for (; i < s.size(); i++) {
    if (!isDigit(s[i])) return false;
    exponent = exponent * 10 + (s[i] - '0');
    if (exponent > int64_t{INT32_MAX} + (negative ? 1 : 0)) return false;
  }
  return true;
}

base::Result<const Dezimal*, std::string> ParseDezimal(std::string_view text) {
  if (text.empty()) return std::string(msg::ReadEmpty);
  size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  std::string digits;
  int64_t fraction = 0;
  bool point = false;
  for (; i < text.size(); i++) {
    char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      digits.push_back(ch);
      if (point) fraction++;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return std::string(msg::ReadInvalidSyntax);
  int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    i++;
    bool negExp = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negExp = text[i++] == '-';
    if (i == text.size()) return std::string(msg::ReadInvalidSyntax);
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
      // Beyond int32 the value is out of range anyway; stop counting early.
      if (exponent < (int64_t{1} << 40)) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negExp) exponent = -exponent;
  }
  if (i != text.size()) return std::string(msg::ReadInvalidSyntax);
  int64_t e = exponent - fraction;
  if (!FitsInt32(e)) return std::string(msg::DezimalExponentRange);
  TempMpz c;
  mpz_set_str(c, digits.c_str(), 10);
  if (negative) mpz_neg(c, c);
  return MakeDezimalTaking(c.release(), static_cast<int32_t>(e));
}

// ---- Rounding -----------------------------------------------------------------

NumberResult<const Dezimal*> DezimalRoundHalfEven(const Dezimal& a, int32_t places) {
  int64_t target = -int64_t{places};
  if (a.Exponent >= target) return &a;
  uint64_t k = static_cast<uint64_t>(target - a.Exponent);
  mpz_srcptr c = Mpz(a.Coefficient);
  TempMpz q;
  // A result of zero needs no exponent: a rounding unit beyond 32 bits must
  // not make it an error.
  auto finish = [&]() { return make(q, mpz_sgn(q.get()) == 0 ? 0 : target); };
  // Below a tenth of the rounding unit the value rounds to zero.
  if (k > digitCount(c) + 1) return finish();
  TempMpz p, r;
  mpz_ui_pow_ui(p, 10, k);
  mpz_tdiv_qr(q, r, c, p);
  mpz_mul_2exp(r, r, 1);
  int half = mpz_cmpabs(r, p);
  if (half > 0 || (half == 0 && mpz_odd_p(q.get()))) {
    if (mpz_sgn(c) > 0) {
      mpz_add_ui(q, q, 1);
    } else {
      mpz_sub_ui(q, q, 1);
    }
  }
  return finish();
}

namespace {

enum class Toward { Ceil, Floor, Zero };

}  // namespace

static NumberResult<const Dezimal*> whole(const Dezimal& a, Toward toward) {
  if (a.Exponent >= 0) return &a;
  mpz_srcptr c = Mpz(a.Coefficient);
  uint64_t k = static_cast<uint64_t>(-int64_t{a.Exponent});
  TempMpz q;
  if (k > digitCount(c)) {
    // |a| < 1: the result is -1, 0 or 1.
    int s = mpz_sgn(c);
    if (toward == Toward::Ceil && s > 0) mpz_set_si(q, 1);
    if (toward == Toward::Floor && s < 0) mpz_set_si(q, -1);
    return make(q, 0);
  }
  TempMpz p;
  mpz_ui_pow_ui(p, 10, k);
  switch (toward) {
    case Toward::Ceil:
      mpz_cdiv_q(q, c, p);
      break;
    case Toward::Floor:
      mpz_fdiv_q(q, c, p);
      break;
    case Toward::Zero:
      mpz_tdiv_q(q, c, p);
      break;
  }
  return make(q, 0);
}

NumberResult<const Dezimal*> DezimalCeil(const Dezimal& a) { return whole(a, Toward::Ceil); }
NumberResult<const Dezimal*> DezimalFloor(const Dezimal& a) { return whole(a, Toward::Floor); }
NumberResult<const Dezimal*> DezimalTrunc(const Dezimal& a) { return whole(a, Toward::Zero); }

// ---- Texts ----------------------------------------------------------------

const Geld* MakeGeld(const Dezimal* betrag, std::string_view waehrung) {
  auto* g = static_cast<Geld*>(platform::GcAlloc(sizeof(Geld)));
  char* bytes = nullptr;
  if (!waehrung.empty()) {
    bytes = static_cast<char*>(platform::GcAlloc(waehrung.size()));
    std::memcpy(bytes, waehrung.data(), waehrung.size());
  }
  g->Betrag = betrag;
  g->Waehrung = std::string_view(bytes, waehrung.size());
  return g;
}

std::string DezimalText(const Dezimal& d) {
  mpz_srcptr c = Mpz(d.Coefficient);
  bool negative = mpz_sgn(c) < 0;
  std::string digits(mpz_sizeinbase(c, 10) + 2, '\0');
  mpz_get_str(digits.data(), 10, c);
  digits.resize(std::strlen(digits.data()));
  if (negative) digits.erase(0, 1);

  std::string out;
  if (d.Exponent >= 0) {
    if (digits == "0") return "0";
    out = negative ? "-" : "";
    out += digits;
    out.append(static_cast<size_t>(d.Exponent), '0');
    return out;
  }
  size_t places = static_cast<size_t>(-static_cast<int64_t>(d.Exponent));
  // Only the places that hold digits matter: trailing zeros are dropped, and
  // a very negative exponent must not build a huge run of zeros first.
  size_t lastNonZero = digits.find_last_not_of('0');
  if (lastNonZero == std::string::npos) return "0";
  size_t trailing = digits.size() - 1 - lastNonZero;
  if (trailing >= places) {
    digits.resize(digits.size() - places);
    return (negative ? "-" : "") + digits;
  }
  digits.resize(digits.size() - trailing);
  places -= trailing;
  if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
  out = negative ? "-" : "";
  out.append(digits, 0, digits.size() - places);
  out += '.';
  out.append(digits, digits.size() - places, std::string::npos);
  return out;
}

std::string GeldBetragText(const Dezimal& betrag) {
  std::string text = DezimalText(betrag);
  size_t point = text.find('.');
  if (point == std::string::npos) return text + ".00";
  if (text.size() - point - 1 == 1) text += '0';
  return text;
}

std::string GeldText(const Geld& g) {
  std::string out = GeldBetragText(*g.Betrag);
  out += ' ';
  out += g.Waehrung;
  return out;
}

}  // namespace brumo::numbers
