// A fast hash of short texts (names, map keys) for the value layer's own
// open-addressing tables.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace brumo::runtime {

// Mixes eight bytes at a time; names and keys are mostly shorter than 16
// bytes, where this beats the library's byte-wise hash several times.
inline uint64_t HashText(std::string_view s) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  const char* p = s.data();
  size_t n = s.size();
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    // Whole loads only: copying the tail byte by byte into a word stalls
    // the load that follows (store forwarding fails).
    uint64_t w;
    if (s.size() >= 8) {
      std::memcpy(&w, s.data() + s.size() - 8, 8);
    } else if (n >= 4) {
      uint32_t a, b;
      std::memcpy(&a, p, 4);
      std::memcpy(&b, p + n - 4, 4);
      w = (static_cast<uint64_t>(a) << 32) | b;
    } else {
      w = (static_cast<uint64_t>(static_cast<unsigned char>(p[0])) << 16) |
          (static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
          static_cast<unsigned char>(p[n - 1]);
    }
    h = (h ^ w) * 0x94D049BB133111EBull;
    h ^= h >> 29;
  }
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 32;
  return h;
}

// Byte equality of two texts, with word loads for the short names and keys
// that lookups compare most (a call of memcmp costs more than the compare).
inline bool SameText(std::string_view a, std::string_view b) {
  size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  if (n >= 8 && n <= 16) {
    uint64_t x1, y1, x2, y2;
    std::memcpy(&x1, p, 8);
    std::memcpy(&y1, q, 8);
    std::memcpy(&x2, p + n - 8, 8);
    std::memcpy(&y2, q + n - 8, 8);
    return ((x1 ^ y1) | (x2 ^ y2)) == 0;
  }
  if (n >= 4 && n < 8) {
    uint32_t x1, y1, x2, y2;
    std::memcpy(&x1, p, 4);
    std::memcpy(&y1, q, 4);
    std::memcpy(&x2, p + n - 4, 4);
    std::memcpy(&y2, q + n - 4, 4);
    return ((x1 ^ y1) | (x2 ^ y2)) == 0;
  }
  if (n < 4) {
    for (size_t i = 0; i < n; i++) {
      if (p[i] != q[i]) return false;
    }
    return true;
  }
  return std::memcmp(p, q, n) == 0;
}

// A slot of the open-addressing tables: the upper half of the hash beside
// the entry number + 1, so most mismatches are settled without comparing
// the texts. 0 marks an empty slot.
inline uint64_t HashSlot(uint64_t hash, size_t entry) {
  return (hash & 0xFFFFFFFF00000000ull) | static_cast<uint64_t>(entry + 1);
}
inline size_t SlotEntry(uint64_t slot) { return static_cast<size_t>(slot & 0xFFFFFFFFull) - 1; }
inline bool SlotHashMatches(uint64_t slot, uint64_t hash) { return (slot >> 32) == (hash >> 32); }

}  // namespace brumo::runtime
