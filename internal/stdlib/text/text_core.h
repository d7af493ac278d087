// The value-free work of the text module: Unicode normalisation, simple
// case mapping, white space, and byte-wise searching, replacing and
// splitting. Plain C++ types only, so the native runtime can link it too.
// Bytes that are not valid UTF-8 are kept as they are.
#pragma once

#include "internal/base/graphemes.h"
#include "internal/base/utf8.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumo::stdlib::text {

// The text in Unicode Normalization Form C; invalid UTF-8 comes back
// unchanged.
std::string Nfc(std::string_view s);
// The same as a view: `s` itself when it is its own NFC form (most texts),
// else the form written into `storage`.
std::string_view NfcView(std::string_view s, std::string& storage);

// Unicode's White_Space property.
bool IsWhiteSpace(char32_t c);

// Every code point through Unicode's simple (one-to-one) mapping, without
// language rules: "ß" stays "ß" in upper case, "ẞ" lowers to "ß".
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
// The same for ASCII text, written into `out` (s.size() bytes); false, with
// `out` unspecified, when `s` holds a byte outside ASCII.
bool AsciiToUpper(std::string_view s, char* out);
bool AsciiToLower(std::string_view s, char* out);

// The text without the white space at its start and/or end (at least one
// of the two).
std::string_view TrimWhiteSpace(std::string_view s, bool left, bool right);

// Number of code points; an invalid byte counts as one.
int64_t CodePointCount(std::string_view s);

// Non-overlapping occurrences of `needle` (not empty), from the left.
int64_t CountOccurrences(std::string_view s, std::string_view needle);

// Every (or only the first) non-overlapping occurrence of `from` (not
// empty), from the left, replaced by `to`.
std::string Replace(std::string_view s, std::string_view from, std::string_view to, bool all);
// The size Replace would produce, so that it can be checked first; nullopt
// beyond 64 bits.
std::optional<uint64_t> ReplacedSize(std::string_view s, std::string_view from, std::string_view to,
                                     bool all);

// The pieces between occurrences of `sep` (not empty), empty ones kept.
std::vector<std::string_view> Split(std::string_view s, std::string_view sep);
// The same pieces one at a time: the piece that starts at byte `pos`, with
// `pos` moved past its separator, or past the end after the last piece.
// Nothing is left once `pos` is beyond the end.
inline std::string_view NextSplitPart(std::string_view s, std::string_view sep, size_t& pos) {
  // One byte, the common case: a plain byte search.
  size_t at = sep.size() == 1 ? s.find(sep[0], pos) : s.find(sep, pos);
  if (at == std::string_view::npos) at = s.size();
  std::string_view part = s.substr(pos, at - pos);
  pos = at + sep.size();
  return part;
}
// The same pieces, each handed to `f` in order, without collecting them.
template <class F>
void ForEachSplitPart(std::string_view s, std::string_view sep, F&& f) {
  for (size_t pos = 0; pos <= s.size();) f(NextSplitPart(s, sep, pos));
}

// The lines, each handed to `f` in order: one final line break dropped,
// "\r\n" and "\n" end a line, a lone "\r" stays; the empty text has no lines.
template <class F>
void ForEachLine(std::string_view s, F&& f) {
  if (s.empty()) return;
  if (s.ends_with("\r\n")) {
    s.remove_suffix(2);
  } else if (s.ends_with('\n')) {
    s.remove_suffix(1);
  }
  size_t pos = 0;
  for (size_t at = s.find('\n'); at != std::string_view::npos; at = s.find('\n', pos)) {
    size_t end = at > pos && s[at - 1] == '\r' ? at - 1 : at;
    f(s.substr(pos, end - pos));
    pos = at + 1;
  }
  f(s.substr(pos));
}

// The maximal runs of code points that are not white space, each handed to
// `f` in order.
template <class F>
void ForEachWord(std::string_view s, F&& f) {
  size_t start = 0;
  bool inWord = false;
  for (size_t i = 0; i < s.size();) {
    size_t len = 0;
    char32_t c = base::DecodeRune(s, i, len);
    const bool ws = base::ValidRuneAt(s, i) && IsWhiteSpace(c);
    if (ws && inWord) f(s.substr(start, i - start));
    if (!ws && !inWord) start = i;
    inWord = !ws;
    i += len;
  }
  if (inWord) f(s.substr(start));
}

// The grapheme clusters of `s` as byte ranges.
std::vector<std::string_view> Clusters(std::string_view s);
// The same clusters, each handed to `f` in order.
template <class F>
void ForEachCluster(std::string_view s, F&& f) {
  base::GraphemeCursor cur(s);
  size_t start = 0;
  size_t end = 0;
  while (cur.Next(end)) {
    f(s.substr(start, end - start));
    start = end;
  }
}

// The number of clusters before byte `b`: an occurrence that starts inside
// a cluster reports the next.
int64_t ClusterIndexOfByte(std::string_view t, size_t b);

// Whole clusters at the start and/or end of `t` that equal, byte for byte,
// a cluster of `set`; an empty set removes nothing.
std::string_view TrimSet(std::string_view t, std::string_view set, bool left, bool right);

}  // namespace brumo::stdlib::text
