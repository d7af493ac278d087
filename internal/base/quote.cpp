// Backslash-escaped quoting of texts and code points.
#include "internal/base/quote.h"

#include "internal/base/utf8.h"

#include <utf8proc.h>

namespace brumo::base {

// Decides which code points may stand for themselves in a quoted text and writes the others as
// backslash escapes. Quote walks UTF-8 text and QuoteRune takes a single code point; both hand
// code points to appendEscaped, which tries the delimiter and backslash first, then printable
// characters, then the short escapes and last the hex forms. Letters, marks, numbers, punctuation,
// symbols and the ASCII space are printable; other spaces, controls and format characters are not.
bool IsPrintable(char32_t c) {
  if (c == U' ') return true;
  if (c > 0x10FFFF) return false;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_PC:
    case UTF8PROC_CATEGORY_PD:
    case UTF8PROC_CATEGORY_PS:
    case UTF8PROC_CATEGORY_PE:
    case UTF8PROC_CATEGORY_PI:
    case UTF8PROC_CATEGORY_PF:
    case UTF8PROC_CATEGORY_PO:
    case UTF8PROC_CATEGORY_SM:
    case UTF8PROC_CATEGORY_SC:
    case UTF8PROC_CATEGORY_SK:
    case UTF8PROC_CATEGORY_SO:
      return true;
    default:
      return false;
  }
}

static const char hexDigits[] = "0123456789abcdef";

static void appendHex(std::string& out, char32_t v, int digits) {
  // Highest digit first: 0x1F with two digits gives 1, then f. Digits beyond the given number are
  // dropped, so the caller must pick a large enough one.
  for (int k = digits - 1; k >= 0; k--) out.push_back(hexDigits[(v >> (4 * k)) & 0xF]);
}

static void appendEscaped(std::string& out, char32_t c, char quote) {
  // Has to come before the printable test, which would let both characters through unescaped. Only
  // the delimiter in use is escaped, so ' stays bare inside double quotes.
  if (c == static_cast<char32_t>(quote) || c == U'\\') {
    out.push_back('\\');
    out.push_back(static_cast<char>(c));
    return;
  }
  if (IsPrintable(c)) {
    AppendUTF8(out, c);
    return;
  }
  switch (c) {
    case U'\a':
      out += "\\a";
      return;
    case U'\b':
      out += "\\b";
      return;
    case U'\f':
      out += "\\f";
      return;
    case U'\n':
      out += "\\n";
      return;
    case U'\r':
      out += "\\r";
      return;
    case U'\t':
      out += "\\t";
      return;
    case U'\v':
      out += "\\v";
      return;
    default:
      break;
  }
  if (c < U' ' || c == 0x7F) {
    out += "\\x";
    appendHex(out, c, 2);
  } else if (c < 0x10000) {
    out += "\\u";
    appendHex(out, c, 4);
  } else {
    out += "\\U";
    appendHex(out, c, 8);
  }
}

std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.push_back('"');
  for (size_t i = 0; i < s.size();) {
    size_t len;
    const char32_t c = DecodeRune(s, i, len);
    if (c == ReplacementChar && len == 1) {
      out += "\\x";
      // The byte is taken from the text itself, because c holds only the replacement character by
      // now.
      appendHex(out, static_cast<unsigned char>(s[i]), 2);
    } else {
      appendEscaped(out, c, '"');
    }
    i += len;
  }
  out.push_back('"');
  return out;
}

std::string QuoteRune(char32_t c) {
  // Surrogates and values past U+10FFFF have no UTF-8 form, so U+FFFD is quoted in their place.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = ReplacementChar;
  std::string out = "'";
  appendEscaped(out, c, '\'');
  out.push_back('\'');
  return out;
}

}  // namespace brumo::base
