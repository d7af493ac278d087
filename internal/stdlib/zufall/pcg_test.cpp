#include "internal/stdlib/zufall/pcg.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace brumo::stdlib::zufall {
namespace {

// The published PCG-DXSM sequence for the state words hi = 1, lo = 2.
TEST(Pcg, MatchesPublishedSequence) {
  const uint64_t want[] = {
      0xc4f5a58656eef510, 0x9dcec3ad077dec6c, 0xc8d04605312f8088, 0xcbedc0dcb63ac19a,
      0x3bf98798cae97950, 0x0a8c6d7f8d485abc, 0x7ffa3780429cd279, 0x730ad2626b1c2f8e,
      0x21ff2330f4a0ad99, 0x2f0901a1947094b0, 0xa9735a3cfbe36cef, 0x71ddb0a01a12c84a,
  };
  Pcg p(1, 2);
  for (uint64_t w : want) EXPECT_EQ(p.Next(), w);
}

TEST(Pcg, SeedSetsBothWords) {
  struct Case {
    int64_t seed;
    uint64_t hi, lo;
  };
  const Case cases[] = {
      {0, 0, 0x9E3779B97F4A7C15},
      {-1, ~uint64_t{0}, ~uint64_t{0} ^ 0x9E3779B97F4A7C15},
      {42, 42, 42 ^ 0x9E3779B97F4A7C15},
  };
  for (const Case& c : cases) {
    Pcg p(7, 7);
    p.Seed(c.seed);
    EXPECT_EQ(p.Hi(), c.hi);
    EXPECT_EQ(p.Lo(), c.lo);
  }
}

// Bounded draws use one draw for powers of two and reduce others by the
// high word of the product; fractions are the low 53 bits scaled.
TEST(Pcg, DerivedDraws) {
  Pcg a(1, 2), b(1, 2);
  EXPECT_EQ(a.Below(1), 0u);
  b.Next();
  EXPECT_EQ(a.Below(8), b.Next() & 7);
  uint64_t raw = b.Next();
  EXPECT_EQ(a.Below(10), static_cast<uint64_t>((static_cast<unsigned __int128>(raw) * 10) >> 64));
  raw = b.Next();
  EXPECT_EQ(a.Fraction(),
            static_cast<double>(raw & ((uint64_t{1} << 53) - 1)) / 9007199254740992.0);
  for (int i = 0; i < 1000; i++) {
    EXPECT_LT(a.Below(3), 3u);
    double f = a.Fraction();
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 1.0);
  }
}

TEST(Pcg, SystemSeedsDiffer) {
  Pcg a = Pcg::FromSystem();
  Pcg b = Pcg::FromSystem();
  EXPECT_FALSE(a.Hi() == b.Hi() && a.Lo() == b.Lo());
}

}  // namespace
}  // namespace brumo::stdlib::zufall
