#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "internal/lazylib/lazylib.h"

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

// A run that fails ends with 1, whatever failed (never the shell's 127).
TEST(LazyLibraryDeathTest, AMissingLibraryIsNamedAndEndsTheProgram) {
  EXPECT_EXIT(brumo_lazy_test_absent(1), testing::ExitedWithCode(1),
              "Die Bibliothek libbrumo-fehlt.so.0 lässt sich nicht laden");
}

// Opened first, a library that cannot be loaded is an answer, not the end;
// one that can is opened once.
TEST(LazyLibrary, OpenAnswersWithTheMessage) {
  for (int i = 0; i < 2; ++i) {
    const std::string err = brumo::lazylib::Open(brumo_lazy_test_missing_soname);
    EXPECT_EQ(err.rfind("Die Bibliothek libbrumo-fehlt.so.0 lässt sich nicht laden: ", 0), 0u)
        << err;
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
  EXPECT_EQ(brumo::lazylib::Open(brumo_lazy_curl_soname), "");
  EXPECT_EQ(brumo::lazylib::Open(brumo_lazy_curl_soname), "");
}

}  // namespace
