// Tests of the platform layer: path cleaning and the collector's view of
// memory that C++ containers own.
#include "internal/platform/platform.h"

#include <gc.h>
#include <gtest/gtest.h>

#include <vector>

namespace brumo::platform {
namespace {

TEST(Paths, CleanJoinAndDirName) {
  struct Case { std::string in, want; };
  const Case cases[] = {
      {"", "."}, {"a/b/../c", "a/c"}, {"/../x", "/x"}, {"../a/./b//", "../a/b"},
      {"/", "/"}, {"a/..", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanPath(c.in), c.want) << c.in;
  EXPECT_EQ(JoinPath("/base", "lib/x.brm"), "/base/lib/x.brm");
  EXPECT_EQ(DirName("x.brm"), ".");
  EXPECT_EQ(DirName("/a/b/x.brm"), "/a/b");
  EXPECT_EQ(DirName("/x"), "/");
}

TEST(Collector, KeepsObjectsHeldInStdContainers) {
  constexpr int n = 20000;
  std::vector<int*> held;
  for (int i = 0; i < n; i++) {
    auto* p = static_cast<int*>(GC_MALLOC_ATOMIC(sizeof(int)));
    *p = i;
    held.push_back(p);
  }
  GC_gcollect();
  // Fresh allocations would reuse freed blocks and overwrite the values.
  for (int i = 0; i < n; i++) *static_cast<int*>(GC_MALLOC_ATOMIC(sizeof(int))) = -1;
  int intact = 0;
  for (int i = 0; i < n; i++) intact += *held[i] == i;
  EXPECT_EQ(intact, n);
}

TEST(Files, ReadFileReportsTheReason) {
  auto r = ReadFile("/nonexistent/brumo-test");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Text(), "open /nonexistent/brumo-test: No such file or directory");
}

// A device without end is read only up to the bound, never until memory
// runs out.
TEST(Files, ReadFileBoundedStopsAnEndlessDevice) {
  bool tooLarge = false;
  auto r = ReadFileBounded("/dev/zero", 1 << 20, tooLarge);
  ASSERT_FALSE(r);
  EXPECT_TRUE(tooLarge);
  EXPECT_EQ(r.error().Text(), "read /dev/zero: File too large");
  auto empty = ReadFileBounded("/dev/null", 1 << 20, tooLarge);
  ASSERT_TRUE(empty);
  EXPECT_FALSE(tooLarge);
  EXPECT_EQ(*empty, "");
}

}  // namespace
}  // namespace brumo::platform
