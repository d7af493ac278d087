// Extended grapheme clusters (Unicode UAX #29) through utf8proc: the walk
// the interpreter's texts and the native runtime's text module share.
// Invalid UTF-8 bytes count as one code point each (U+FFFD).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brumo::base {

// Walks a text one grapheme cluster at a time.
class GraphemeCursor {
 public:
  explicit GraphemeCursor(std::string_view s) : text(s) {}
  // The byte offset where the next cluster ends, advancing past it; false
  // at the end of the text.
  bool Next(size_t& clusterEnd);
  size_t Offset() const { return pos; }

 private:
  std::string_view text;
  size_t pos = 0;
  int32_t state = 0;
};

// The number of clusters in `s`; an ASCII text is counted without a walk.
int64_t ClusterCount(std::string_view s);

// The bytes of clusters `first` to `last` (from 0, both included); none
// when first < 0, last < first or last is past the end. An ASCII text
// without CR is cut without a walk.
std::optional<std::string_view> ClusterSlice(std::string_view s, int64_t first, int64_t last);

}  // namespace brumo::base
