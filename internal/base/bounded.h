// Appending to a buffer that must stay within a byte bound.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace brumo::base {

// Appends `bytes` to `to` unless `to` would then be longer than `max`; then
// `to` is left as it was and the answer is false. The buffer doubles as it
// grows but never reserves past `max`, so a bounded read takes the room its
// caller allowed for, not up to twice that.
inline bool AppendWithin(std::string& to, std::string_view bytes, uint64_t max) {
  if (to.size() > max || bytes.size() > max - to.size()) return false;
  const uint64_t need = to.size() + bytes.size();
  if (need > to.capacity()) {
    const uint64_t want = std::min(max, std::max<uint64_t>(need, 2 * uint64_t{to.capacity()}));
    // reserve() on a string that holds a block rounds up to twice that
    // block; a fresh string gets exactly what it asks for.
    std::string grown;
    grown.reserve(static_cast<size_t>(want));
    grown.append(to);
    to.swap(grown);
  }
  to.append(bytes);
  return true;
}

}  // namespace brumo::base
