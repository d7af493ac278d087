#include "internal/base/graphemes.h"

#include "internal/base/utf8.h"

#include <utf8proc.h>

namespace brumo::base {

bool GraphemeCursor::Next(size_t& clusterEnd) {
  if (pos >= text.size()) return false;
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

}  // namespace brumo::base
