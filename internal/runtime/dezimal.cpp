// dezimal: exact decimals (GMP coefficient, int32 exponent) and money texts.
#include "internal/runtime/dezimal.h"
#include "internal/runtime/numbers_internal.h"

#include <gmp.h>

#include <cstring>
#include <string>

namespace brumo::runtime {

// Takes over c, so the caller must not clear it afterwards. The value is coefficient times ten to
// the exponent: 12345 with -2 is 123.45.
const Dezimal* MakeDezimalTaking(mpz_ptr c, int32_t exponent) {
  auto* d = static_cast<Dezimal*>(AllocNumberObject(sizeof(Dezimal)));
  d->Coefficient = TakeMpz(c);
  d->Exponent = exponent;
  return d;
}

const Dezimal* MakeDezimal(int64_t coefficient, int32_t exponent) {
  mpz_t c;
  mpz_init_set_si(c, coefficient);
  return MakeDezimalTaking(c, exponent);
}

// The currency bytes are copied, so the view passed in may be short-lived. The amount is kept as a
// pointer and must outlive the result.
const Geld* MakeGeld(const Dezimal* betrag, std::string_view waehrung) {
  auto* g = static_cast<Geld*>(AllocNumberObject(sizeof(Geld)));
  char* bytes = nullptr;
  if (!waehrung.empty()) {
    bytes = static_cast<char*>(AllocNumberObject(waehrung.size()));
    std::memcpy(bytes, waehrung.data(), waehrung.size());
  }
  g->Betrag = betrag;
  g->Waehrung = std::string_view(bytes, waehrung.size());
  return g;
}

std::string DezimalText(const Dezimal& d) {
  mpz_srcptr c = Mpz(d.Coefficient);
  bool negative = mpz_sgn(c) < 0;
  // mpz_sizeinbase leaves out the sign and the terminator, hence the 2. It may also be one too
  // high, so the string is cut to its real length.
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
  // Widened before negating, because -INT32_MIN does not fit in 32 bits.
  size_t places = static_cast<size_t>(-static_cast<int64_t>(d.Exponent));
  // Pads so that a digit remains before the point: 5 with exponent -3 becomes "0005", which splits
  // into "0" and "005".
  if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
  std::string intPart = digits.substr(0, digits.size() - places);
  std::string frac = digits.substr(digits.size() - places);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (intPart == "0" && frac.empty()) return "0";
  out = negative ? "-" : "";
  out += intPart;
  if (!frac.empty()) out += "." + frac;
  return out;
}

// Shows at least two places without rounding: 5 gives 5.00, 5.5 gives 5.50, and 1.234 stays.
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

}  // namespace brumo::runtime
