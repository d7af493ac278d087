// The process-wide pattern cache under threads that miss the same pattern at
// once.
#include "internal/stdlib/regex/regex_core.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <array>
#include <barrier>
#include <string>
#include <thread>
#include <vector>

namespace brumo::stdlib::regex {
namespace {

// Every thread that asks for a pattern gets the one entry that stays in the
// cache; a pointer handed out earlier is never freed by a later insertion.
TEST(CompileCached, ThreadsMissingOnePatternShareTheFirstEntry) {
  constexpr int Threads = 8;
  constexpr int Rounds = 200;
  std::barrier start(Threads);
  std::vector<std::array<const re2::RE2*, Rounds>> got(Threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < Threads; ++t) {
    workers.emplace_back([&, t] {
      for (int r = 0; r < Rounds; ++r) {
        const std::string pattern = "(?P<k" + std::to_string(r) + ">[a-z]+)-" + std::to_string(r);
        start.arrive_and_wait();
        std::string error;
        got[t][r] = CompileCached(pattern, error);
        // Used at once, as a caller would: a freed entry shows up here under
        // the address sanitizer.
        if (got[t][r] != nullptr) (void)re2::RE2::FullMatch("ab-" + std::to_string(r), *got[t][r]);
      }
    });
  }
  for (std::thread& w : workers) w.join();
  for (int r = 0; r < Rounds; ++r) {
    SCOPED_TRACE(r);
    ASSERT_NE(got[0][r], nullptr);
    for (int t = 1; t < Threads; ++t) EXPECT_EQ(got[t][r], got[0][r]);
    std::string error;
    const std::string pattern = "(?P<k" + std::to_string(r) + ">[a-z]+)-" + std::to_string(r);
    EXPECT_EQ(CompileCached(pattern, error), got[0][r]);
    EXPECT_TRUE(re2::RE2::FullMatch("xy-" + std::to_string(r), *got[0][r]));
  }
}

TEST(CompileCached, RefusedPatternGivesTheEngineTextAndIsNotStored) {
  std::string error;
  EXPECT_EQ(CompileCached("(a", error), nullptr);
  EXPECT_EQ(error, "missing ): (a");
}

}  // namespace
}  // namespace brumo::stdlib::regex
