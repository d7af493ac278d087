// The JSON writer: layout, string escapes and the shortest double form.
#include "internal/stdlib/json/json_writer.h"

#include "internal/base/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace brumo::stdlib::json {

void Writer::newline() {
  if (!pretty) return;
  out += '\n';
  // Depth is the number of open containers, so callers push or pop `counts` before the line break.
  // `indent` is a view, so the caller's text must outlive the writer.
  for (size_t i = 0; i < counts.size(); i++) out += indent;
}

void Writer::beforeValue() {
  // A value after a key belongs to a member that Key has already counted and separated, so it gets
  // no comma or line break.
  if (afterKey) {
    afterKey = false;
    return;
  }
  // A top-level value has no container to count in.
  if (counts.empty()) return;
  if (counts.back()++ > 0) out += ',';
  newline();
}

void Writer::Key(std::string_view key) {
  beforeValue();
  AppendQuoted(out, key);
  out += pretty ? ": " : ":";
  // Makes the next value skip its separator. Each key must be followed by exactly one value.
  afterKey = true;
}

void Writer::open(char c) {
  beforeValue();
  out += c;
  counts.push_back(0);
}

void Writer::close(char c) {
  // Needs an open container. The level is popped before the line break, so the closing bracket
  // lines up with the line that opened it. An empty container gets no break and stays "[]".
  bool empty = counts.back() == 0;
  counts.pop_back();
  if (!empty) newline();
  out += c;
}

void Writer::Double(double d) {
  beforeValue();
  AppendShortestDouble(out, d);
}

void Writer::AppendQuoted(std::string& out, std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    // Copy the run that needs no attention in one piece.
    size_t run = i;
    while (run < s.size()) {
      unsigned char c = static_cast<unsigned char>(s[run]);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      run++;
    }
    out.append(s.data() + i, run - i);
    i = run;
    if (i >= s.size()) break;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      size_t len;
      char32_t r = base::DecodeRune(s, i, len);
      // Length 1 means an invalid byte, while a genuine U+FFFD is longer and is copied.
      if (r == base::ReplacementChar && len == 1) {
        out += "\xEF\xBF\xBD";
      } else {
        out.append(s.data() + i, len);
      }
      i += len;
      continue;
    }
    i++;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xF];
        break;
    }
  }
  out += '"';
}

void Writer::AppendShortestDouble(std::string& out, double d) {
  if (d == 0) {
    // -0.0 equals 0 as well, so only the sign bit tells them apart.
    out += std::signbit(d) ? "-0" : "0";
    return;
  }
  // Shortest round-trip digits in scientific form: "-1.234567e+06".
  char buf[64];
  // With no precision given, to_chars yields the shortest digits that read back as d. They fit
  // easily into 64 bytes. d must be finite, as the split below relies on an exponent.
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  size_t e = sci.find('e');
  int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  std::string_view mantissa = sci.substr(0, e);
  if (!mantissa.empty() && mantissa[0] == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  // Digits and exponent now stand apart: 1234567 gives "1234567" and 6, written as 1.234567e+06.
  if (exponent < -4 || exponent >= 6) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    int a = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits: 1e-05, but 1.5e+300.
    if (a < 10) out += '0';
    out += std::to_string(a);
    return;
  }
  if (exponent < 0) {
    out += "0.";
    // For 0.0001 the exponent is -4, so three zeros go before the digit.
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
    return;
  }
  size_t whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) {
    out += digits;
    // For 100 the digits are "1" and three places are needed, so two zeros are added.
    out.append(whole - digits.size(), '0');
    return;
  }
  // For 123456.7 the exponent 5 gives six whole digits, and the rest follows the point.
  out.append(digits, 0, whole);
  out += '.';
  out.append(digits, whole, std::string::npos);
}

}  // namespace brumo::stdlib::json
