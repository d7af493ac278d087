// Unsigned numbers in seven-bit groups, low group first: the packed nodes
// store their small steps and lengths in a byte or two this way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brumo::parser {

inline void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Reads the number at `at` and moves `at` past it. The bytes must have been
// written by PutVarint.
inline uint64_t ReadVarint(const char*& at) {
  // Almost every number the nodes store fits one byte.
  uint64_t v = static_cast<uint8_t>(*at++);
  if (v < 0x80) return v;
  v &= 0x7f;
  for (int shift = 7;; shift += 7) {
    const auto b = static_cast<uint8_t>(*at++);
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return v;
  }
}

// The same at the index `at` of `in`.
inline uint64_t GetVarint(std::string_view in, size_t& at) {
  const char* p = in.data() + at;
  const uint64_t v = ReadVarint(p);
  at = static_cast<size_t>(p - in.data());
  return v;
}

}  // namespace brumo::parser
