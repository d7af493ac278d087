// The value-free work of the regex module on RE2: the leftmost match from
// a position, the walk over successive matches, template expansion,
// replacing, splitting and escaping, and the process-wide pattern cache of
// built programs. Plain C++ types only, so the interpreter's module and the
// native runtime share one implementation.
#pragma once

#include "internal/base/utf8.h"

#include <re2/re2.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumo::stdlib::regex {

using Piece = re2::StringPiece;

// A match: the whole match first, then every capturing group; a group that
// took no part has a null data pointer.
using Groups = std::vector<Piece>;

// The number of pieces of a full match: the whole match and every group.
size_t GroupCount(const re2::RE2& re);

// The leftmost match that begins at or after `pos`, with `n` pieces.
bool MatchAt(const re2::RE2& re, std::string_view text, size_t pos, Groups& g, size_t n);

inline size_t OffsetOf(std::string_view text, const Piece& p) {
  return static_cast<size_t>(p.data() - text.data());
}

// Calls `report` with every match from the left: an empty match right
// where the previous one ended is skipped, and after an empty match the
// search moves on one code point.
template <class F>
void ForEachMatch(const re2::RE2& re, std::string_view text, size_t n, F report) {
  Groups g;
  size_t pos = 0;
  int64_t prevEnd = -1;
  while (pos <= text.size()) {
    if (!MatchAt(re, text, pos, g, n)) break;
    size_t start = OffsetOf(text, g[0]);
    size_t end = start + g[0].size();
    bool accept = true;
    if (end == pos) {
      if (static_cast<int64_t>(start) == prevEnd) accept = false;
      if (pos < text.size()) {
        size_t len;
        base::DecodeRune(text, pos, len);
        pos += len;
      } else {
        pos = text.size() + 1;
      }
    } else {
      pos = end;
    }
    prevEnd = static_cast<int64_t>(end);
    if (accept) report(g);
  }
}

// Appends the template with "$$", "$name" and "${name}" filled from `g`;
// a missing or unmatched group gives nothing.
void Expand(std::string& out, std::string_view tmpl, const re2::RE2& re, const Groups& g);

// Every match of `re` in `text` replaced by the expanded template.
std::string ReplaceAll(const re2::RE2& re, std::string_view text, std::string_view tmpl);

// The leftmost match replaced by the template expanded once against its
// groups; nullopt without a match.
std::optional<std::string> ReplaceFirst(const re2::RE2& re, std::string_view text,
                                        std::string_view tmpl);

// The pieces of `text` between the matches, empty pieces kept; the empty
// text gives one empty piece.
std::vector<std::string_view> SplitAt(const re2::RE2& re, std::string_view text);

// `text` with a backslash before every character special in a pattern.
std::string Escape(std::string_view text);

// The compiled pattern from the process-wide cache, compiled and stored on
// a miss; null with the engine's text in `error` when it does not compile
// (such a pattern is not stored). Safe from several threads; entries live
// until the program ends.
const re2::RE2* CompileCached(std::string_view pattern, std::string& error);

}  // namespace brumo::stdlib::regex
