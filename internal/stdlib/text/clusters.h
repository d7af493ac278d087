// Grapheme positions in long texts without a walk from the start each time:
// a loop over text.zeichen_bei(t, i) stays linear.
#pragma once

#include "internal/runtime/module_api.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace brumo::stdlib::text {

// The module's cache of cluster indexes for the last few long texts asked
// about. It lives in collector memory (the module's state) and holds each
// text it indexes, so a cached text is never freed and its record never
// reused while the entry stands.
class ClusterCache {
 public:
  // Bytes from the first byte of cluster `first` to the last byte of
  // cluster `last`, both included; nullopt when first < 0, last < first or
  // last is at or past the count.
  std::optional<std::string_view> Slice(const runtime::String& s, int64_t first, int64_t last);

 private:
  struct Entry {
    const runtime::String* Text = nullptr;
    // The byte offset where every Stride-th cluster starts.
    uint64_t* Starts = nullptr;
    int64_t Count = 0;
    // Where the cluster after the last slice starts: a loop that walks the
    // text position by position continues from there.
    int64_t NextIndex = 0;
    uint64_t NextOffset = 0;
  };
  static constexpr int Entries = 4;

  Entry& indexFor(const runtime::String& s);

  Entry entries[Entries];
  int next = 0;
};

}  // namespace brumo::stdlib::text
