// The interpreter's regular-expression cache: one compile per pattern text,
// errors kept, named groups in either spelling; the names a fresh
// interpreter predeclares.
#include "internal/runtime/interpreter.h"

#include "internal/lexer/token.h"
#include "internal/parser/predeclared.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/numbers.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <algorithm>
#include <vector>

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

// The native inference refuses declarations by this list: it must name
// exactly what a fresh interpreter defines before a program runs.
TEST(Predeclared, ListNamesTheInterpretersGlobals) {
  InitNumbers();
  Interpreter interp;
  std::vector<std::string_view> want;
  for (std::string_view n : parser::PredeclaredFunctions) {
    want.push_back(n);
    EXPECT_FALSE(interp.Globals()->IsConst(n)) << n;
  }
  for (std::string_view n : parser::TypeConstantNames) {
    want.push_back(n);
    EXPECT_TRUE(interp.Globals()->IsConst(n)) << n;
  }
  std::vector<std::string_view> got = interp.Globals()->Names();
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace brumo::runtime
