// Hex and Base64 codecs.
#include "internal/stdlib/bytes/codec.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/stdlib/bytes/messages.h"

#include <array>
#include <cstring>

namespace brumo::stdlib::bytes {

// Converts between bytes and their hex or Base64 characters and checks UTF-8. The encoders and
// decoders write through a bare pointer and do no bounds checks on it, so the caller must size the
// buffer beforehand. Decoders stop at the first fault and put a finished description into `fault`;
// bytes written up to then stay in the buffer, and on success `fault` is left untouched.
static constexpr char HexDigits[] = "0123456789abcdef";
static constexpr char Base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Real values run from 0 to 63, so this marker cannot be mistaken for one.
static constexpr uint8_t NotBase64 = 0xFF;

// Inverts the alphabet at compile time: 'a' stands at position 26, so t['a'] is 26. "=" and line
// breaks keep the marker, which is how the decoder comes to treat them separately.
static constexpr std::array<uint8_t, 256> base64Table() {
  std::array<uint8_t, 256> t{};
  for (auto& x : t) x = NotBase64;
  for (int i = 0; i < 64; i++) t[static_cast<uint8_t>(Base64Alphabet[i])] = static_cast<uint8_t>(i);
  return t;
}
static constexpr std::array<uint8_t, 256> Base64Values = base64Table();

void HexEncode(std::span<const uint8_t> in, char* out) {
  for (uint8_t b : in) {
    *out++ = HexDigits[b >> 4];
    *out++ = HexDigits[b & 0xF];
  }
}

static int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

static std::string describeByte(unsigned char c) {
  std::string hex = "0x";
  hex += HexDigits[c >> 4];
  hex += HexDigits[c & 0xF];
  // Printable ASCII is shown as a character next to its hex form. Other bytes appear in hex only,
  // since one such as 0xc3 is no character by itself.
  if (c >= 0x20 && c < 0x7F)
    return base::Format(msg::BadHexBytePrintable, hex, static_cast<char32_t>(c));
  return base::Format(msg::BadHexByte, hex);
}

bool HexDecode(std::string_view in, uint8_t* out, std::string& fault) {
  // Writing i + 1 on the left avoids size() - 1, which would wrap around for empty input.
  for (size_t i = 0; i + 1 < in.size(); i += 2) {
    int hi = hexValue(static_cast<unsigned char>(in[i]));
    if (hi < 0) {
      fault = describeByte(static_cast<unsigned char>(in[i]));
      return false;
    }
    int lo = hexValue(static_cast<unsigned char>(in[i + 1]));
    if (lo < 0) {
      fault = describeByte(static_cast<unsigned char>(in[i + 1]));
      return false;
    }
    *out++ = static_cast<uint8_t>(hi << 4 | lo);
  }
  return true;
}

void Base64Encode(std::span<const uint8_t> in, char* out) {
  size_t i = 0;
  for (; i + 3 <= in.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indices. "foo" is 0x666F6F, giving 25, 38, 61,
    // 47, or "Zm9v".
    uint32_t v = uint32_t{in[i]} << 16 | uint32_t{in[i + 1]} << 8 | in[i + 2];
    *out++ = Base64Alphabet[v >> 18];
    *out++ = Base64Alphabet[v >> 12 & 0x3F];
    *out++ = Base64Alphabet[v >> 6 & 0x3F];
    *out++ = Base64Alphabet[v & 0x3F];
  }
  size_t rest = in.size() - i;
  if (rest == 0) return;
  // Missing bytes count as zero bits. A lone "f" becomes 0x660000, whose first two indices 25 and
  // 32 give "Zg", followed by "==".
  uint32_t v = uint32_t{in[i]} << 16 | (rest == 2 ? uint32_t{in[i + 1]} << 8 : 0);
  *out++ = Base64Alphabet[v >> 18];
  *out++ = Base64Alphabet[v >> 12 & 0x3F];
  *out++ = rest == 2 ? Base64Alphabet[v >> 6 & 0x3F] : '=';
  *out++ = '=';
}

static bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

std::optional<size_t> Base64Decode(std::string_view in, uint8_t* out, std::string& fault) {
  auto bad = [&](size_t offset) {
    fault = base::Format(msg::BadBase64At, offset);
    return std::nullopt;
  };
  size_t si = 0, n = 0;
  for (;;) {
    // One group of four characters, line breaks skipped.
    uint8_t group[4] = {0, 0, 0, 0};
    size_t have = 0;
    bool padded = false;
    while (have < 4) {
      if (si == in.size()) {
        // Input without padding may end only between groups. Inside a group it is a fault, placed
        // `have` characters back: "Zm9vY" reports 4.
        if (have == 0) return n;
        return bad(si - have);
      }
      char c = in[si++];
      uint8_t v = Base64Values[static_cast<unsigned char>(c)];
      if (v != NotBase64) {
        group[have++] = v;
        continue;
      }
      if (isLineBreak(c)) continue;
      // "=" can stand only after two or three characters of a group; one character holds just 6
      // bits, too few for a byte.
      if (c != '=' || have < 2) return bad(si - 1);
      if (have == 2) {
        // A second "=" must follow.
        while (si < in.size() && isLineBreak(in[si])) si++;
        if (si == in.size()) return bad(in.size());
        if (in[si] != '=') return bad(si - 1);
        si++;
      }
      while (si < in.size() && isLineBreak(in[si])) si++;
      if (si < in.size()) return bad(si);
      padded = true;
      break;
    }
    // Places not filled are still 0. "YQ==" has the values 24 and 16, so v is 0x610000 and its top
    // byte is "a". Two, three or four characters give one, two or three bytes.
    uint32_t v =
        uint32_t{group[0]} << 18 | uint32_t{group[1]} << 12 | uint32_t{group[2]} << 6 | group[3];
    out[n++] = static_cast<uint8_t>(v >> 16);
    if (have >= 3) out[n++] = static_cast<uint8_t>(v >> 8);
    if (have == 4) out[n++] = static_cast<uint8_t>(v);
    if (padded) return n;
  }
}

bool ValidUTF8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    // Eight ASCII bytes at a time.
    while (i + 8 <= s.size()) {
      uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      // The mask tests the top bit of all eight bytes at once. One that is set sends the rest of
      // this stretch to the slower path below.
      if ((word & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    if (i >= s.size()) break;
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      i++;
      continue;
    }
    size_t len;
    char32_t c = base::DecodeRune(s, i, len);
    // A genuine U+FFFD in the text is three bytes long and passes. Only the replacement character
    // with length 1 marks a malformed sequence.
    if (c == base::ReplacementChar && len == 1) return false;
    i += len;
  }
  return true;
}

}  // namespace brumo::stdlib::bytes
