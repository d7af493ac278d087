// komma: IEEE doubles and their text form.
#include "internal/numbers/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace brumo::numbers {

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

// Whether a decimal text's first significant digit stands at or above the
// units place: tells an overflow from an underflow when the reader gives up.
static bool leadsAtOrAboveUnits(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) i++;
  int64_t lead = 0;  // the power of ten of the first significant digit, plus one
  bool seen = false, point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; i++) {
    if (text[i] == '.') {
      point = true;
    } else if (text[i] != '0' || seen) {
      seen = true;
      if (!point) lead++;
    } else if (point) {
      lead--;
    }
  }
  int64_t exponent = 0;
  bool negative = false;
  if (i < text.size()) {
    i++;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The bounds of a double are far inside this cap.
    for (; i < text.size() && exponent < (int64_t{1} << 40); i++)
      exponent = exponent * 10 + (text[i] - '0');
  }
  return lead + (negative ? -exponent : exponent) > 0;
}

double DecimalTextToDouble(std::string_view text, bool& overflow) {
  overflow = false;
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  double d = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), d);
  if (res.ec == std::errc::result_out_of_range) {
    if (leadsAtOrAboveUnits(text)) {
      overflow = true;
      d = HUGE_VAL;
    } else {
      d = 0;
    }
  }
  return negative ? -d : d;
}

}  // namespace brumo::numbers
