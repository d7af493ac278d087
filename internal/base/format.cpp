// Placeholder filling for message texts.
#include "internal/base/format.h"

#include "internal/base/quote.h"
#include "internal/base/utf8.h"

#include <cinttypes>
#include <cstdio>

namespace brumo::base {

// Counts code points, which is what a width in a message pads to.
static size_t runeCount(std::string_view s) {
  // DecodeRune reports a length of 1 for an invalid byte, so each such byte counts as one. "äöü"
  // is 6 bytes but counts as 3, which leaves three blanks to fill under %-6s.
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    size_t len;
    DecodeRune(s, i, len);
    i += len;
    n++;
  }
  return n;
}

// %g keeps six significant digits, so 1234567.0 comes out as 1.23457e+06.
static std::string renderFloat(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

// The verb picks the form and the argument's kind decides whether it fits. A pair that does not
// fit breaks out of the switch to the two fallbacks at the end, so a mismatch shows up in the
// message instead of failing.
static std::string render(char verb, const FormatArg& a) {
  using K = FormatArg::Kind;
  switch (verb) {
    case 'd':
      if (a.kind == K::Int || a.kind == K::Rune) return std::to_string(a.integer);
      break;
    case 'X':
      if (a.kind == K::Int || a.kind == K::Rune) {
        char buf[32];
        if (a.integer < 0) {
          // Negating the smallest int64_t would overflow, so one is added before the negation and
          // again after it, in unsigned arithmetic. For -255 that is 254 + 1, printed as -FF.
          std::snprintf(buf, sizeof buf, "-%" PRIX64, static_cast<uint64_t>(-(a.integer + 1)) + 1);
        } else {
          std::snprintf(buf, sizeof buf, "%" PRIX64, static_cast<uint64_t>(a.integer));
        }
        return buf;
      }
      break;
    case 'c':
      if (a.kind == K::Rune || a.kind == K::Int) {
        std::string out;
        AppendUTF8(out, static_cast<char32_t>(a.integer));
        return out;
      }
      break;
    case 'q':
      if (a.kind == K::Rune) return QuoteRune(static_cast<char32_t>(a.integer));
      if (a.kind == K::Text) return Quote(a.text);
      break;
    case 's':
    case 'v':
    case 'w':
    case 'T':
      switch (a.kind) {
        case K::Text:
          return std::string(a.text);
        case K::Int:
        case K::Rune:
          return std::to_string(a.integer);
        case K::Float:
          return renderFloat(a.real);
      }
      break;
    default:
      break;
  }
  // Reached by a text under %c or an unknown verb, which prints it unchanged; under %d the text
  // "abc" becomes %!d(abc).
  if (a.kind == K::Text && verb != 'd' && verb != 'X') return std::string(a.text);
  return std::string("%!") + verb + "(" +
         (a.kind == K::Text ? std::string(a.text) : std::to_string(a.integer)) + ")";
}

std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); i++) {
    const char c = format[i];
    // A lone % at the very end has no verb and is copied as it stands.
    if (c != '%' || i + 1 >= format.size()) {
      out.push_back(c);
      continue;
    }
    if (format[i + 1] == '%') {
      out.push_back('%');
      i++;
      continue;
    }
    size_t j = i + 1;
    bool left = false;
    if (format[j] == '-') left = true, j++;
    size_t width = 0;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9')
      width = width * 10 + (format[j++] - '0');
    // The text ended inside a placeholder: what was read from the % on is copied literally and no
    // argument is used up.
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    const char verb = format[j];
    i = j;
    if (next == args.end()) {
      out += std::string("%!") + verb + "(MISSING)";
      continue;
    }
    std::string piece = render(verb, *next++);
    // The width is a minimum and never cuts: "IDENT" under %-12s gets seven blanks, a 15-letter
    // name stays whole.
    const size_t n = runeCount(piece);
    if (n < width) {
      if (left)
        piece.append(width - n, ' ');
      else
        piece.insert(0, width - n, ' ');
    }
    out += piece;
  }
  return out;
}

}  // namespace brumo::base
