// Destructuring of list and map patterns into a scope.
#include "internal/runtime/treewalk/destructure.h"

#include "internal/parser/ast.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brumo::runtime::treewalk {
namespace {

// Checks pattern binding by running a table of patterns and values, each in a fresh scope, and
// comparing the displayed bindings and the full error text. Two further checks share one scope:
// names bound there as constants first show that the rest list is a copy, and then block a second
// binding.
static lexer::Position pos(int32_t line, int32_t column) { return {"prog.brm", line, column}; }

TEST(BindPattern, ListAndMapPatterns) {
  // The patterns sit at column 6 while the table's calls pass column 1, so the expected "1:1"
  // proves that errors use the position argument.
  parser::ListPattern abRest(pos(1, 6));
  abRest.Names = {"a", "b"};
  abRest.Rest = "rest";
  parser::ListPattern justA(pos(1, 6));
  justA.Names = {"a"};
  parser::MapPattern xy(pos(1, 6));
  xy.Keys = {"x", "y"};
  auto list = [](std::vector<int64_t> xs) {
    ValueVector items;
    for (int64_t x : xs) items.push_back(Value::SmallGanz(x));
    return NewList(std::move(items));
  };
  Value m = NewMap();
  m.AsMap()->Set("x", Value::SmallGanz(1));
  struct Case {
    std::string name;
    const parser::Pattern* pattern;
    Value v;
    std::vector<std::pair<std::string, std::string>> bound;
    std::string error;
  };
  const Case cases[] = {
      {"kurze Liste", &abRest, list({1}), {{"a", "1"}, {"b", "nichts"}, {"rest", "[]"}}, ""},
      {"lange Liste",
       &abRest,
       list({1, 2, 3, 4}),
       {{"a", "1"}, {"b", "2"}, {"rest", "[3, 4]"}},
       ""},
      {"Überschuss", &justA, list({1, 2, 3}), {{"a", "1"}}, ""},
      {"Karte", &xy, m, {{"x", "1"}, {"y", "nichts"}}, ""},
      {"Karte aus Liste",
       &xy,
       list({1}),
       {},
       "prog.brm:1:1: Karten-Destructuring erwartet karte, bekam liste"},
      {"Liste aus text",
       &justA,
       NewString("ab"),
       {},
       "prog.brm:1:1: Listen-Destructuring erwartet liste, bekam text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment* env = NewEnvironment();
    auto r = BindPattern(*c.pattern, c.v, *env, false, pos(1, 1));
    EXPECT_EQ(r.ok() ? "" : r.error().Text(), c.error);
    // Failing cases list no bindings, so for them only the message is compared.
    for (const auto& [name, display] : c.bound) EXPECT_EQ(Display(*env->Get(name)), display);
  }
  // The rest list is new storage.
  Value src = list({1, 2, 3});
  Environment* env = NewEnvironment();
  ASSERT_TRUE(BindPattern(abRest, src, *env, true, pos(1, 1)).ok());
  // With two names bound, the rest starts at index 2 and holds 3. Overwriting that slot in the
  // source would show up as `nichts` if the storage were shared.
  src.AsList()->Values()[2] = Nichts;
  EXPECT_EQ(Display(*env->Get("rest")), "[3]");
  EXPECT_TRUE(env->IsConst("a"));
  // A constant in the way stops the binding with its message.
  auto again = BindPattern(justA, list({9}), *env, false, pos(2, 1));
  ASSERT_FALSE(again.ok());
  EXPECT_TRUE(
      again.error().Text().starts_with("prog.brm:2:1: 'a' ist fest (deklariert in Zeile 1)"));
}

}  // namespace
}  // namespace brumo::runtime::treewalk
