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
inline uint64_t GetVarint(std::string_view in, size_t& at) {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    const auto b = static_cast<uint8_t>(in[at++]);
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return v;
  }
}

}  // namespace brumo::parser
