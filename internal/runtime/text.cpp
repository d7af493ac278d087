// Grapheme clusters and NFC-aware equality on top of utf8proc.
#include "internal/runtime/text.h"

#include "internal/base/nfc.h"
#include "internal/base/utf8.h"

#include <utf8proc.h>

#include <cstdlib>
#include <cstring>

namespace brumo::runtime {

int64_t GraphemeCount(std::string_view s) { return base::ClusterCount(s); }

std::optional<std::string_view> GraphemeSlice(std::string_view s, int64_t first, int64_t last) {
  return base::ClusterSlice(s, first, last);
}

std::optional<std::string_view> GraphemeAt(std::string_view s, int64_t i) {
  return GraphemeSlice(s, i, i);
}

int64_t GraphemeCount(const String& s) {
  if (s.ClusterCount >= 0) return s.ClusterCount;
  const int64_t n = GraphemeCount(s.View());
  s.SetClusterCount(n);
  return n;
}

std::optional<std::string_view> GraphemeSlice(const String& s, int64_t first, int64_t last) {
  if (!s.OneByteClusters) {
    // A known count settles positions past the end without a walk.
    if (s.ClusterCount >= 0 && last >= s.ClusterCount) return std::nullopt;
    return GraphemeSlice(s.View(), first, last);
  }
  int64_t n = static_cast<int64_t>(s.Size);
  if (first < 0 || last < first || last >= n) return std::nullopt;
  return s.View().substr(first, last - first + 1);
}

std::optional<std::string_view> GraphemeAt(const String& s, int64_t i) {
  return GraphemeSlice(s, i, i);
}

Value Graphemes(std::string_view s) {
  ValueVector items;
  items.reserve(GraphemeCount(s));
  GraphemeCursor cur(s);
  size_t start = 0;
  size_t end = 0;
  while (cur.Next(end)) {
    items.push_back(NewString(s.substr(start, end - start)));
    start = end;
  }
  return NewList(std::move(items));
}

bool NfcEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // NFC leaves ASCII as it is, but other text can normalise to ASCII (the
  // Kelvin sign becomes K), so only texts that are their own NFC form are
  // settled by bytes: most Latin text, umlauts included.
  if (BelowCombiningMarks(a) && BelowCombiningMarks(b)) return false;
  std::string na;
  std::string nb;
  if (!base::Nfc(a, na) || !base::Nfc(b, nb)) return false;
  return na == nb;
}

bool NfcEqual(const String& a, const String& b) {
  if (a.Size == b.Size && std::memcmp(a.Data(), b.Data(), a.Size) == 0) return true;
  if (a.Latin && b.Latin) return false;
  return NfcEqual(a.View(), b.View());
}

std::string TruncateGraphemes(std::string_view s, int64_t max) {
  GraphemeCursor cur(s);
  int64_t count = 0;
  size_t end = 0;
  size_t keep = 0;  // end of cluster max - 1
  while (cur.Next(end)) {
    count++;
    if (count == max - 1) keep = end;
    if (count > max) return std::string(s.substr(0, keep)) + "…";
  }
  return std::string(s);
}

}  // namespace brumo::runtime
