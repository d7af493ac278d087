// The interpreter's regular-expression cache: one compile per pattern text,
// errors kept, named groups in either spelling.
#include "internal/runtime/interpreter.h"

#include "internal/lexer/token.h"
#include "internal/runtime/numbers.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

namespace brumo::runtime {
namespace {

TEST(RegexCompile, CachesPatternsAndErrors) {
  InitNumbers();
  Interpreter interp;
  const auto& ok = interp.RegexCompile("a+b");
  ASSERT_NE(ok.Regex, nullptr);
  EXPECT_EQ(&interp.RegexCompile("a+b"), &ok);
  EXPECT_TRUE(RE2::FullMatch("aab", *ok.Regex));

  const auto& bad = interp.RegexCompile("a(");
  EXPECT_EQ(bad.Regex, nullptr);
  EXPECT_FALSE(bad.Error.empty());
  EXPECT_EQ(&interp.RegexCompile("a("), &bad);
}

TEST(RegexCompile, NamedGroupsInBothSpellings) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  const Case cases[] = {
      {"(?<jahr>\\d{4})-(?P<monat>\\d\\d)", "2024-03", true},
      {"[(?<x>)]+", "(?<x>)", true},  // inside a class nothing is rewritten
      {"\\(?<x>", "(<x>", true},      // an escaped parenthesis is no group
  };
  InitNumbers();
  Interpreter interp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const auto& r = interp.RegexCompile(c.pattern);
    ASSERT_NE(r.Regex, nullptr) << r.Error;
    EXPECT_EQ(RE2::FullMatch(c.text, *r.Regex), c.match);
  }
  EXPECT_EQ(interp.RegexCompile("(?<jahr>\\d{4})").Regex->NamedCapturingGroups().count("jahr"), 1u);
}

}  // namespace
}  // namespace brumo::runtime
