// Tests of mmap as the executables see it: in plain builds the collector's
// fresh memory comes from the huge-page arena, which must behave as the
// kernel's own mappings do.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace {

static bool allZero(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

TEST(FreshMemory, ZeroedWritableAndDisjointWhateverServesIt) {
  // Sizes below, at and beyond the arena (64 MiB), and not page-rounded.
  const size_t sizes[] = {1, 4096, 65536 + 17, size_t{3} << 20, size_t{80} << 20};
  char* prev = nullptr;
  size_t prevSize = 0;
  for (size_t n : sizes) {
    SCOPED_TRACE(n);
    void* m = mmap(reinterpret_cast<void*>(0x10000), n, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    auto* p = static_cast<char*>(m);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u);
    EXPECT_TRUE(allZero(p, n < 65536 ? n : 65536));
    std::memset(p, 0x5a, n);
    EXPECT_EQ(p[n - 1], 0x5a);
    if (prev != nullptr) {
      EXPECT_TRUE(p + n <= prev || prev + prevSize <= p) << "overlaps the request before";
      EXPECT_EQ(prev[prevSize - 1], 0x5a);
    }
    prev = p;
    prevSize = n;
  }
}

TEST(FreshMemory, PlacementAndOtherKindsKeepTheKernelsRules) {
  // A fixed placement over a fresh block replaces its pages with zeroed ones.
  auto* p = static_cast<char*>(
      mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(static_cast<void*>(p), MAP_FAILED);
  std::memset(p, 1, 8192);
  void* fixed = mmap(p + 4096, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  EXPECT_EQ(fixed, p + 4096);
  void* back =
      mmap(p + 4096, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  EXPECT_EQ(back, p + 4096);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[4096], 0);
  // Read-only and zero-length requests are the kernel's.
  void* ro = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(ro, MAP_FAILED);
  EXPECT_TRUE(allZero(static_cast<char*>(ro), 4096));
  EXPECT_EQ(mmap(nullptr, 0, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0),
            MAP_FAILED);
  EXPECT_EQ(munmap(ro, 4096), 0);
  EXPECT_EQ(munmap(p, 8192), 0);
}

}  // namespace
