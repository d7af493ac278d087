// The word-wise text compare and hash of the lookup tables.
#include "internal/runtime/hash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace brumo::runtime {
namespace {

// Every length around the word sizes, with one differing byte at every place.
TEST(SameText, FindsEveryDifferingByte) {
  for (size_t n = 0; n <= 40; n++) {
    std::string a(n, 'x');
    EXPECT_TRUE(SameText(a, std::string(n, 'x'))) << n;
    EXPECT_FALSE(SameText(a, std::string(n + 1, 'x'))) << n;
    for (size_t i = 0; i < n; i++) {
      std::string b = a;
      b[i] = 'y';
      EXPECT_FALSE(SameText(a, b)) << n << " at " << i;
    }
  }
}

TEST(HashText, SpreadsShortNames) {
  // Names that differ in one byte, at the start, the middle or the end,
  // must land apart in a small table.
  std::set<uint64_t> slots;
  for (int i = 0; i < 1000; i++) slots.insert(HashText("n" + std::to_string(i)) & 4095);
  EXPECT_GT(slots.size(), 850u);
  EXPECT_NE(HashText("ab"), HashText("ba"));
  EXPECT_NE(HashText(""), HashText(std::string(1, '\0')));
  EXPECT_NE(HashText("abcdefgh"), HashText("abcdefgh" + std::string(1, '\0')));
}

}  // namespace
}  // namespace brumo::runtime
