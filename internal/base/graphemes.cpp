#include "internal/base/graphemes.h"

#include "internal/base/utf8.h"

#include <utf8proc.h>

namespace brumo::base {

bool GraphemeCursor::Next(size_t& clusterEnd) {
  if (pos >= text.size()) return false;
  // Two ASCII characters other than CR LF always have a boundary between
  // them, whatever came before; most texts are walked a byte at a time
  // here. The state then starts afresh from the next character, which is
  // what the stateful test would have left after an ASCII character.
  auto first = static_cast<unsigned char>(text[pos]);
  if (first < 0x80) {
    if (pos + 1 == text.size()) {
      clusterEnd = ++pos;
      return true;
    }
    auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < 0x80 && !(first == '\r' && second == '\n')) {
      state = 0;
      clusterEnd = ++pos;
      return true;
    }
  }
  size_t len = 0;
  char32_t c = DecodeRune(text, pos, len);
  pos += len;
  while (pos < text.size()) {
    size_t nextLen = 0;
    char32_t d = DecodeRune(text, pos, nextLen);
    // Each consecutive pair goes through the stateful test exactly once, so
    // emoji sequences and regional-indicator pairs are judged correctly.
    if (utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(c),
                                         static_cast<utf8proc_int32_t>(d), &state)) {
      break;
    }
    pos += nextLen;
    c = d;
  }
  clusterEnd = pos;
  return true;
}

int64_t ClusterCount(std::string_view s) {
  if (IsAscii(s)) {
    // Every byte is a cluster, except that CR LF is one.
    auto n = static_cast<int64_t>(s.size());
    for (size_t i = s.find('\r'); i != std::string_view::npos && i + 1 < s.size();
         i = s.find('\r', i + 1)) {
      if (s[i + 1] == '\n') n--;
    }
    return n;
  }
  GraphemeCursor cur(s);
  int64_t n = 0;
  size_t end = 0;
  while (cur.Next(end)) n++;
  return n;
}

std::optional<std::string_view> ClusterSlice(std::string_view s, int64_t first, int64_t last) {
  if (first < 0 || last < first) return std::nullopt;
  if (IsAscii(s) && s.find('\r') == std::string_view::npos) {
    if (static_cast<uint64_t>(last) >= s.size()) return std::nullopt;
    return s.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
  }
  GraphemeCursor cur(s);
  int64_t i = 0;
  size_t start = 0;
  size_t end = 0;
  size_t before = 0;
  while (cur.Next(end)) {
    if (i == first) start = before;
    if (i == last) return s.substr(start, end - start);
    before = end;
    i++;
  }
  return std::nullopt;
}

}  // namespace brumo::base
