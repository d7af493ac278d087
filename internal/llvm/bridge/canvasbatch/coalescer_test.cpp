#include "internal/llvm/bridge/canvasbatch/coalescer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brumo::llvm::bridge::canvasbatch {
namespace {

TEST(Coalescer, OneFlushPerBurstAndANewOneAfterDrain) {
  Coalescer c;
  EXPECT_TRUE(c.Mark(3));
  EXPECT_FALSE(c.Mark(3));
  EXPECT_FALSE(c.Mark(7));
  auto ids = c.Drain();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int64_t>{3, 7}));
  EXPECT_TRUE(c.Drain().empty());
  // A canvas marked after the drain schedules the next flush.
  EXPECT_TRUE(c.Mark(7));
}

}  // namespace
}  // namespace brumo::llvm::bridge::canvasbatch
