// Trimming an over-sized anonymous mapping to an aligned one, shared by the
// collector's huge-page arena and the blocks kept outside its heap.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace brumo::platform {

// `raw` is a mapping of `bytes + align` bytes (align a power of two); gives
// back the first `align`-aligned address inside it and unmaps the head
// before it and the tail after its `bytes`.
inline void* TrimToAlignment(void* raw, size_t bytes, size_t align) {
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + align - 1) & ~(uintptr_t{align} - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t tail = start + bytes + align - (aligned + bytes);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace brumo::platform
