// Normalisation, case mapping and byte-wise text operations on utf8proc.
#include "internal/stdlib/text/text_core.h"

#include "internal/base/graphemes.h"
#include "internal/base/nfc.h"
#include "internal/base/utf8.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace brumo::stdlib::text {

std::string Nfc(std::string_view s) {
  std::string out;
  if (!base::Nfc(s, out)) return std::string(s);
  return out;
}

std::string_view NfcView(std::string_view s, std::string& storage) {
  if (base::BelowCombiningMarks(s)) return s;
  storage = Nfc(s);
  return storage;
}

bool IsWhiteSpace(char32_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

static constexpr char32_t SharpS = 0xDF;

// Maps each valid code point with `map`; invalid bytes are copied.
template <class Map>
static std::string mapCodePoints(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(map(b)));
      i++;
      continue;
    }
    if (!base::ValidRuneAt(s, i)) {
      out.push_back(s[i]);
      i++;
      continue;
    }
    size_t len = 0;
    char32_t c = base::DecodeRune(s, i, len);
    base::AppendUTF8(out, map(c));
    i += len;
  }
  return out;
}

// Flips the case bit of the letters from `first` to `last` in ASCII text,
// eight bytes at a time; stops at the first byte outside ASCII.
static bool asciiCase(std::string_view s, char* out, char first, char last) {
  constexpr uint64_t Ones = 0x0101010101010101ull;
  constexpr uint64_t Highs = 0x8080808080808080ull;
  // Per byte b < 0x80: b + (0x80 - x) has its high bit set exactly when
  // b >= x, and no byte carries into the next.
  const uint64_t fromFirst = Ones * static_cast<uint64_t>(0x80 - first);
  const uint64_t pastLast = Ones * static_cast<uint64_t>(0x80 - last - 1);
  const size_t n = s.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if ((w & Highs) != 0) return false;
    // 0x80 >> 2 is the case bit 0x20.
    w ^= ((w + fromFirst) & ~(w + pastLast) & Highs) >> 2;
    std::memcpy(out + i, &w, 8);
  }
  if (i < n && n >= 8) {
    // The last eight bytes once more: mapping a byte twice reads it from
    // `s` both times, so the overlap is harmless.
    uint64_t w;
    std::memcpy(&w, s.data() + n - 8, 8);
    if ((w & Highs) != 0) return false;
    w ^= ((w + fromFirst) & ~(w + pastLast) & Highs) >> 2;
    std::memcpy(out + n - 8, &w, 8);
    return true;
  }
  for (; i < n; i++) {
    const char c = s[i];
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    out[i] = c >= first && c <= last ? static_cast<char>(c ^ 0x20) : c;
  }
  return true;
}

bool AsciiToUpper(std::string_view s, char* out) { return asciiCase(s, out, 'a', 'z'); }
bool AsciiToLower(std::string_view s, char* out) { return asciiCase(s, out, 'A', 'Z'); }

std::string ToUpper(std::string_view s) {
  std::string out(s.size(), '\0');
  if (AsciiToUpper(s, out.data())) return out;
  return mapCodePoints(s, [](char32_t c) -> char32_t {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    // Simple case mapping has no upper case for ß; utf8proc gives ẞ.
    if (c == SharpS) return c;
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
  });
}

std::string ToLower(std::string_view s) {
  std::string out(s.size(), '\0');
  if (AsciiToLower(s, out.data())) return out;
  return mapCodePoints(s, [](char32_t c) -> char32_t {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
  });
}

std::string_view TrimWhiteSpace(std::string_view s, bool left, bool right) {
  size_t start = 0;
  size_t end = s.size();
  bool leading = true;  // still inside the white space at the start
  size_t lastEnd = 0;   // end of the last code point that is not white space
  for (size_t i = 0; i < s.size();) {
    size_t len = 0;
    char32_t c = base::DecodeRune(s, i, len);
    const bool ws = base::ValidRuneAt(s, i) && IsWhiteSpace(c);
    if (!ws) {
      if (leading) start = i;
      leading = false;
      lastEnd = i + len;
    }
    i += len;
  }
  if (leading) return std::string_view();  // nothing but white space
  if (right) end = lastEnd;
  if (!left) start = 0;
  return s.substr(start, end - start);
}

int64_t CodePointCount(std::string_view s) {
  int64_t n = 0;
  for (size_t i = 0; i < s.size(); n++) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      i++;
      continue;
    }
    size_t len = 0;
    base::DecodeRune(s, i, len);
    i += len;
  }
  return n;
}

int64_t CountOccurrences(std::string_view s, std::string_view needle) {
  int64_t n = 0;
  for (size_t at = s.find(needle); at != std::string_view::npos;
       at = s.find(needle, at + needle.size())) {
    n++;
  }
  return n;
}

// Where the occurrences replaced by Replace start.
static std::vector<size_t> occurrences(std::string_view s, std::string_view from, bool all) {
  std::vector<size_t> at;
  for (size_t i = s.find(from); i != std::string_view::npos; i = s.find(from, i + from.size())) {
    at.push_back(i);
    if (!all) break;
  }
  return at;
}

std::optional<uint64_t> ReplacedSize(std::string_view s, std::string_view from, std::string_view to,
                                     bool all) {
  const uint64_t count = occurrences(s, from, all).size();
  const uint64_t kept = s.size() - count * from.size();
  if (to.size() != 0 && count > (UINT64_MAX - kept) / to.size()) return std::nullopt;
  return kept + count * to.size();
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to, bool all) {
  const std::vector<size_t> at = occurrences(s, from, all);
  std::string out;
  out.reserve(s.size() - at.size() * from.size() + at.size() * to.size());
  size_t pos = 0;
  for (size_t i : at) {
    out.append(s.substr(pos, i - pos));
    out.append(to);
    pos = i + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

std::vector<std::string_view> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> out;
  ForEachSplitPart(s, sep, [&](std::string_view part) { out.push_back(part); });
  return out;
}

// The grapheme position of byte `b`: the clusters walked until their bytes
// reach b, so an occurrence that starts inside a cluster reports the next.
int64_t ClusterIndexOfByte(std::string_view t, size_t b) {
  if (b == 0) return 0;
  base::GraphemeCursor cur(t);
  int64_t n = 0;
  size_t end = 0;
  while (cur.Next(end)) {
    n++;
    if (end >= b) break;
  }
  return n;
}

// The clusters of `s` as byte ranges.
std::vector<std::string_view> Clusters(std::string_view s) {
  std::vector<std::string_view> out;
  ForEachCluster(s, [&](std::string_view cluster) { out.push_back(cluster); });
  return out;
}

// Whole clusters of t that equal, byte for byte, a cluster of the set.
std::string_view TrimSet(std::string_view t, std::string_view set, bool left, bool right) {
  const std::vector<std::string_view> members = Clusters(set);
  if (members.empty() || t.empty()) return t;
  auto inSet = [&](std::string_view c) {
    return std::find(members.begin(), members.end(), c) != members.end();
  };
  const std::vector<std::string_view> parts = Clusters(t);
  size_t from = 0;
  size_t to = parts.size();
  if (left) {
    while (from < to && inSet(parts[from])) from++;
  }
  if (right) {
    while (to > from && inSet(parts[to - 1])) to--;
  }
  if (from == to) return std::string_view();
  const size_t begin = static_cast<size_t>(parts[from].data() - t.data());
  const size_t end = static_cast<size_t>(parts[to - 1].data() - t.data()) + parts[to - 1].size();
  return t.substr(begin, end - begin);
}

}  // namespace brumo::stdlib::text
