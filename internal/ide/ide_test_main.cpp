// Test entry of the IDE's tests: the real brumo comes first on the search
// path, and a child that closes its input early must not end the test.
#include "internal/platform/platform.h"
#include "internal/platform/process.h"

#include <gtest/gtest.h>

#include <csignal>

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  std::string dir = brumo::platform::DirName(BRUMO_TEST_BRUMO);
  auto path = brumo::platform::GetEnv("PATH");
  (void)brumo::platform::SetEnv("PATH", dir + (path ? ":" + *path : ""));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
