// UTF-8 decoding with one replacement character per invalid byte.
#include "internal/base/utf8.h"

#include <cstdint>
#include <cstring>

namespace brumo::base {

bool IsAscii(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size();
  size_t i = 0;
  // Eight bytes at a time: any high bit set means a non-ASCII byte.
  for (; i + 8 <= n; i += 8) {
    // memcpy reads the word from any address, where a plain uint64_t load would need p + i to be
    // aligned.
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) return false;
  }
  for (; i < n; i++) {
    if (p[i] & 0x80) return false;
  }
  return true;
}

// Needs i < s.size(), as s[i] is read unchecked. len stays 1 on every failing path and grows only
// once the whole sequence has passed, so a caller that adds len always moves on and tries the next
// byte afresh.
char32_t DecodeRune(std::string_view s, size_t i, size_t& len) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  len = 1;
  if (b0 < 0x80) return b0;
  size_t need;
  char32_t c;
  char32_t min;
  // C0 and C1 could only start overlong forms, and F5 and above only values past U+10FFFF, so they
  // end in the last branch together with stray continuation bytes.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, c = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, c = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    return ReplacementChar;
  }
  for (size_t k = 1; k <= need; k++) {
    if (i + k >= s.size()) return ReplacementChar;
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return ReplacementChar;
    c = (c << 6) | (b & 0x3F);
  }
  // The continuation bytes are well formed here, but the value may not be: E0 80 80 gives 0, below
  // the min of 0x800, and ED A0 80 gives the surrogate D800.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return ReplacementChar;
  len = need + 1;
  return c;
}

bool ValidRuneAt(std::string_view s, size_t i) {
  size_t len;
  const char32_t c = DecodeRune(s, i, len);
  // A real U+FFFD in the text is the three bytes EF BF BD, so len tells it from a failed decode,
  // which leaves 1.
  return c != ReplacementChar || len == 3;
}

bool ValidUTF8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      i++;
      continue;
    }
    size_t len;
    if (DecodeRune(s, i, len) == ReplacementChar && len != 3) return false;
    i += len;
  }
  return true;
}

std::u32string DecodeUTF8(std::string_view s) {
  std::u32string out;
  // There is at most one code point per byte, so the loop never reallocates.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t len;
    out.push_back(DecodeRune(s, i, len));
    i += len;
  }
  return out;
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view TrimWhiteSpace(std::string_view s) {
  size_t start = 0;
  size_t end = 0;  // end of the last code point that is no white space
  bool leading = true;
  for (size_t i = 0; i < s.size();) {
    size_t len = 0;
    const char32_t c = DecodeRune(s, i, len);
    if (!ValidRuneAt(s, i) || !IsWhiteSpace(c)) {
      if (leading) start = i;
      leading = false;
      end = i + len;
    }
    i += len;
  }
  // For " a b " start is 1 and end is 4, which gives "a b". Text of white space alone gives an
  // empty view that does not point into s.
  return leading ? std::string_view() : s.substr(start, end - start);
}

// U+20AC takes the three-byte branch and becomes E2 82 AC, with six bits in each continuation
// byte.
void AppendUTF8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = ReplacementChar;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string EncodeUTF8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) AppendUTF8(out, c);
  return out;
}

void AppendReplacingInvalid(std::string& out, std::string_view s) {
  // Start of the valid bytes not yet copied; they go out in one append when an invalid byte or the
  // end comes.
  size_t run = 0;
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    if (DecodeRune(s, i, len) == ReplacementChar && len == 1) {
      out.append(s, run, i - run);
      AppendUTF8(out, ReplacementChar);
      run = i + 1;
    }
    i += len;
  }
  out.append(s, run);
}

}  // namespace brumo::base
