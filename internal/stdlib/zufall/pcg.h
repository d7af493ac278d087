// PCG-DXSM: a 128-bit linear congruential state with the DXSM output
// function. Plain C++ with no interpreter values, so that the native runtime
// library links the same generator.
#pragma once

#include <cstdint>

namespace brumo::stdlib::zufall {

class Pcg {
 public:
  // The state S = hi × 2^64 + lo, taken as it is.
  Pcg(uint64_t hi, uint64_t lo) : hi(hi), lo(lo) {}

  // A generator seeded from the operating system's random source, so that
  // runs differ until a program seeds it itself.
  static Pcg FromSystem();

  // The state a seed gives: hi = the seed's two's-complement word, lo = hi
  // XOR the golden-ratio constant. Draws nothing.
  void Seed(int64_t seed);

  // One 64-bit draw: advances the state, then mixes the new state.
  uint64_t Next();
  // A multiple of 2^-53 in [0, 1) from the low 53 bits of one draw.
  double Fraction();
  // An unbiased draw in [0, n) for 1 <= n <= 2^63 - 1. A power of two
  // (1 included) costs exactly one draw; others may reject and draw again.
  uint64_t Below(uint64_t n);

  uint64_t Hi() const { return hi; }
  uint64_t Lo() const { return lo; }

 private:
  uint64_t hi;
  uint64_t lo;
};

}  // namespace brumo::stdlib::zufall
