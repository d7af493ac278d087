// Test entry: the collector must be set up before any test allocates.
#include "internal/platform/platform.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  brumo::platform::InitCollector();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
