// Sparse cluster indexes: every Stride-th cluster start of a long text.
#include "internal/stdlib/text/clusters.h"

#include <cstring>
#include <vector>

namespace brumo::stdlib::text {

// Shorter texts are walked from the start; the walk is as cheap as a
// lookup there.
static constexpr uint64_t IndexMinBytes = 256;
// One recorded start per Stride clusters: a lookup walks at most Stride - 1
// clusters, and the index costs at most 8 / Stride bytes per text byte.
static constexpr int64_t Stride = 32;

ClusterCache::Entry& ClusterCache::indexFor(const runtime::String& s) {
  for (Entry& e : entries) {
    if (e.Text == &s) return e;
  }
  std::vector<uint64_t> starts;
  runtime::GraphemeCursor cur(s.View());
  int64_t count = 0;
  size_t begin = 0;
  size_t end = 0;
  while (cur.Next(end)) {
    if (count % Stride == 0) starts.push_back(begin);
    count++;
    begin = end;
  }
  s.SetClusterCount(count);
  Entry& e = entries[next];
  next = (next + 1) % Entries;
  auto* copy = static_cast<uint64_t*>(
      runtime::GcAllocAtomic(std::max<size_t>(starts.size(), 1) * sizeof(uint64_t)));
  if (!starts.empty()) std::memcpy(copy, starts.data(), starts.size() * sizeof(uint64_t));
  e = Entry{&s, copy, count, 0, 0};
  return e;
}

std::optional<std::string_view> ClusterCache::Slice(const runtime::String& s, int64_t first,
                                                    int64_t last) {
  if (s.OneByteClusters || s.Size < IndexMinBytes) return runtime::GraphemeSlice(s, first, last);
  Entry& e = indexFor(s);
  if (first < 0 || last < first || last >= e.Count) return std::nullopt;
  const std::string_view text = s.View();
  // Start from the nearest known cluster start at or before `first`.
  int64_t from = first / Stride * Stride;
  size_t base = e.Starts[first / Stride];
  if (e.NextIndex <= first && e.NextIndex > from) {
    from = e.NextIndex;
    base = e.NextOffset;
  }
  runtime::GraphemeCursor cur(text.substr(base));
  size_t end = 0;
  size_t start = 0;
  for (int64_t i = first - from; i > 0; i--) {
    cur.Next(end);
    start = end;
  }
  for (int64_t i = last - first + 1; i > 0; i--) cur.Next(end);
  e.NextIndex = last + 1;
  e.NextOffset = base + end;
  return text.substr(base + start, end - start);
}

}  // namespace brumo::stdlib::text
