// komma: IEEE doubles and their text form.
#include "internal/runtime/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace brumo::runtime {

// Whole doubles up to this magnitude print as integers with ".0"; the bound
// keeps the int64 round trip exact with room to spare.
static constexpr double WholeTextLimit = 9200000000000000000.0;

// Shortest round-trip digits beyond this exponent range use scientific form.
static constexpr int PlainMinExponent = -4;
static constexpr int PlainMaxExponent = 5;

std::string KommaText(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "+Inf" : "-Inf";
  if (d >= -WholeTextLimit && d <= WholeTextLimit && d == std::trunc(d)) {
    return std::to_string(static_cast<int64_t>(d)) + ".0";
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view sci(buf, res.ptr - buf);
  size_t e = sci.find('e');
  int exponent = 0;
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  if (exponent < PlainMinExponent || exponent > PlainMaxExponent) return std::string(sci);

  // Plain notation: lay the significant digits out around the point.
  std::string digits;
  bool negative = sci[0] == '-';
  for (char c : sci.substr(0, e)) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  std::string out = negative ? "-" : "";
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  size_t intDigits = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= intDigits) {
    // Not reached for whole values (handled above), kept for safety.
    digits.append(intDigits - digits.size(), '0');
    return out + digits + ".0";
  }
  out += digits.substr(0, intDigits);
  out += '.';
  out += digits.substr(intDigits);
  return out;
}

}  // namespace brumo::runtime
