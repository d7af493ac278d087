// komma: IEEE doubles and their text form.
#include "internal/numbers/numbers.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

static bool equalsIgnoringCase(std::string_view s, std::string_view word) {
  if (s.size() != word.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  }
  return true;
}

// Whether `s` has the form of a komma text: an optional sign, then the word
// inf, infinity or nan (any case), or digits with an optional point and exponent,
// or hexadecimal digits with a power-of-two exponent. strtod alone would
// also take "inf", "nan(...)" and hexadecimal digits without an exponent.
static bool kommaSyntax(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  if (equalsIgnoringCase(s, "inf") || equalsIgnoringCase(s, "infinity") ||
      equalsIgnoringCase(s, "nan")) {
    return true;
  }
  const bool hex = s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  if (hex) s.remove_prefix(2);
  auto isDigit = [hex](char c) {
    return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
  };
  size_t i = 0, digits = 0;
  for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && isDigit(s[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  const char mark = hex ? 'p' : 'e';
  if (i == s.size()) return !hex;
  if (std::tolower(static_cast<unsigned char>(s[i])) != mark) return false;
  if (++i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// Reads a komma text of that form; a value beyond the range of a double is
// refused rather than turned into infinity.
static std::optional<double> readKomma(const std::string& s) {
  if (!kommaSyntax(s)) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  if (errno == ERANGE && std::isinf(d)) return std::nullopt;
  return d;
}

std::optional<double> KommaFromText(std::string_view text) {
  if (!text.empty() && text.back() == 'f') text.remove_suffix(1);
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c != '_') s += c;
  }
  return readKomma(s);
}

}  // namespace brumo::numbers
