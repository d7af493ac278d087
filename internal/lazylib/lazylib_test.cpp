#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

extern "C" int brumo_lazy_test_absent(int);

namespace {

// The first call goes through the resolver, the second straight to the
// function: both must see the arguments as the caller passed them.
TEST(LazyLibrary, ArgumentsReachTheFunctionOnEveryCall) {
  // Read through volatile so the compiler cannot work the results out.
  volatile double a = 3.0, b = 4.0, c = 0.5;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(hypot(a, b), 5.0);
    EXPECT_EQ(fma(b, a, c), 12.5);
  }
}

TEST(LazyLibrary, VariadicCallsKeepTheirVectorArguments) {
  for (int i = 0; i < 2; ++i) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int n = dprintf(fds[1], "%d %.2f %s %.1f", 7, 2.5, "x", -1.0);
    close(fds[1]);
    char buf[64] = {};
    const ssize_t got = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    EXPECT_EQ(n, got);
    EXPECT_EQ(std::string(buf), "7 2.50 x -1.0");
  }
}

TEST(LazyLibraryDeathTest, AMissingLibraryIsNamedAndEndsTheProgram) {
  EXPECT_EXIT(brumo_lazy_test_absent(1), testing::ExitedWithCode(127),
              "Die Bibliothek libbrumo-fehlt.so.0 lässt sich nicht laden");
}

}  // namespace
