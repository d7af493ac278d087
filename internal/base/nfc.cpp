// NFC on utf8proc's tables. utf8proc's own normaliser puts the marks after
// a starter into canonical order with a bubble sort, which takes the square
// of a run's length; here each run is sorted stably by combining class
// instead, and utf8proc only decomposes single code points and composes.
#include "internal/base/nfc.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace brumo::base {

// Room for one code point's full canonical decomposition (Unicode's
// longest is 4); a longer one is written on a second try.
static constexpr size_t DecompositionRoom = 8;

// Nothing below U+0300 decomposes, and nothing can combine without a
// mark. Checked on valid UTF-8 only: ASCII, and two-byte sequences with the
// lead bytes 0xC2 to 0xCB; anything else takes the slow path.
bool BelowCombiningMarks(std::string_view s) {
  constexpr uint64_t Highs = 0x8080808080808080ull;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  // Most texts are ASCII: eight bytes at a time, the last eight once more
  // where the length is not a multiple of eight.
  size_t i = 0;
  uint64_t w;
  for (; i + 8 <= n; i += 8) {
    std::memcpy(&w, p + i, 8);
    if ((w & Highs) != 0) break;
  }
  if (i == n) return true;
  if (i + 8 > n && n >= 8) {
    std::memcpy(&w, p + n - 8, 8);
    if ((w & Highs) == 0) return true;
  }
  for (; i < n; i++) {
    unsigned char c = p[i];
    if (c < 0x80) continue;
    if (c < 0xC2 || c > 0xCB || i + 1 >= n || (p[i + 1] & 0xC0) != 0x80) return false;
    i++;
  }
  return true;
}

static utf8proc_propval_t combiningClass(utf8proc_int32_t c) {
  return utf8proc_get_property(c)->combining_class;
}

// The canonical order: every run of non-starters sorted stably by class.
static void orderMarks(std::vector<utf8proc_int32_t>& cps) {
  auto byClass = [](utf8proc_int32_t a, utf8proc_int32_t b) {
    return combiningClass(a) < combiningClass(b);
  };
  size_t i = 0;
  while (i < cps.size()) {
    if (combiningClass(cps[i]) == 0) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < cps.size() && combiningClass(cps[end]) != 0) ++end;
    if (end - i > 1) std::stable_sort(cps.begin() + i, cps.begin() + end, byClass);
    i = end;
  }
}

bool Nfc(std::string_view s, std::string& out) {
  // Most texts are their own normal form.
  if (BelowCombiningMarks(s)) {
    out.assign(s);
    return true;
  }
  const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  std::vector<utf8proc_int32_t> cps;
  cps.reserve(s.size() + 1);
  size_t i = 0;
  while (i < s.size()) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t len =
        utf8proc_iterate(p + i, static_cast<utf8proc_ssize_t>(s.size() - i), &c);
    if (len <= 0) return false;
    i += static_cast<size_t>(len);
    const size_t at = cps.size();
    cps.resize(at + DecompositionRoom);
    int boundClass = 0;
    utf8proc_ssize_t n = utf8proc_decompose_char(
        c, cps.data() + at, static_cast<utf8proc_ssize_t>(DecompositionRoom), options, &boundClass);
    if (n < 0) return false;
    if (static_cast<size_t>(n) > DecompositionRoom) {
      cps.resize(at + static_cast<size_t>(n));
      n = utf8proc_decompose_char(c, cps.data() + at, n, options, &boundClass);
      if (n < 0) return false;
    }
    cps.resize(at + static_cast<size_t>(n));
  }
  orderMarks(cps);
  // Composes in place and writes the UTF-8 bytes over the code points,
  // followed by a zero byte: one slot more than the code points.
  const size_t count = cps.size();
  cps.push_back(0);
  const utf8proc_ssize_t bytes =
      utf8proc_reencode(cps.data(), static_cast<utf8proc_ssize_t>(count), options);
  if (bytes < 0) return false;
  out.assign(reinterpret_cast<const char*>(cps.data()), static_cast<size_t>(bytes));
  return true;
}

}  // namespace brumo::base
