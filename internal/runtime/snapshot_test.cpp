// The snapshot line: entries, limits, cycles and the JSON form.
#include "internal/runtime/snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brumo::runtime {
namespace {

static Value smallGanz(int64_t i) { return Value::SmallGanz(i); }

// Element i holds the number i, so a child's key and its value text match in the lists built here.
static Value numbers(int64_t n) {
  ValueVector items;
  for (int64_t i = 0; i < n; i++) items.push_back(smallGanz(i));
  return NewList(std::move(items));
}

// The innermost [1] counts as a level: nested(5) is [[[[[1]]]]], and a count below 1 still gives
// [1].
static Value nested(int levels) {
  Value v = NewList(std::vector<Value>{smallGanz(1)});
  for (int i = 1; i < levels; i++) v = NewList(std::vector<Value>{v});
  return v;
}

// With the defaults no name is left out, and a null lookup is not called, so each origin is
// written as null.
static std::string line(Environment* env, const GlobalNames& before = {},
                        const OriginLookup& origin = nullptr) {
  return MarshalVars(EmitVarsSince(*env, before, origin));
}

TEST(Snapshot, LinesForSmallPrograms) {
  const std::string m = std::string(SnapshotMarker);
  Environment* empty = NewEnvironment();
  EXPECT_EQ(line(empty), m + "[]\n");

  Environment* env = NewEnvironment();
  env->Define("sag", NewBuiltin("sag", nullptr));
  // Taken after "sag" is defined and before the variables, so "sag" stays out of the line; taken
  // later, it would drop the variables too.
  GlobalNames before = SnapshotGlobalNames(*env);
  ASSERT_TRUE(env->DeclareVar("n", smallGanz(5), lexer::Position{"p.brm", 1, 1}).ok());
  ASSERT_TRUE(env->DefineConst("t", NewString("a\"<b>"), lexer::Position{"p.brm", 2, 1}).ok());
  Value xs = NewList(std::vector<Value>{smallGanz(1), NewString("x")});
  // The list becomes its own third element, hence size 3. Its display shows [...] there, while the
  // walk finds the list already on its path and writes <zyklisch>.
  xs.AsList()->Values().push_back(xs);
  env->Define("xs", xs);
  auto origin = [](std::string_view name) -> std::optional<lexer::Position> {
    // Column 6 differs from the column 1 given at the declaration, so the expected line shows that
    // the origin comes from this lookup.
    if (name == "n") return lexer::Position{"p.brm", 1, 6};
    return std::nullopt;
  };
  EXPECT_EQ(
      line(env, before, origin),
      m + "[{\"name\":\"n\",\"type\":\"ganz\",\"size\":null,\"value\":\"5\",\"konstante\":false,"
          "\"origin\":{\"line\":1,\"column\":6}},"
          "{\"name\":\"t\",\"type\":\"text\",\"size\":5,\"value\":\"\\\"a\\\"\\u003cb\\u003e\\\"\","
          "\"konstante\":true,\"origin\":null},"
          "{\"name\":\"xs\",\"type\":\"liste\",\"size\":3,\"value\":\"[1, \\\"x\\\", [...]]\","
          "\"konstante\":false,\"origin\":null,\"children\":["
          "{\"key\":\"0\",\"type\":\"ganz\",\"size\":null,\"value\":\"1\"},"
          "{\"key\":\"1\",\"type\":\"text\",\"size\":1,\"value\":\"\\\"x\\\"\"},"
          "{\"key\":\"2\",\"type\":\"liste\",\"size\":3,\"value\":\"\\u003czyklisch\\u003e\","
          "\"childrenTruncated\":true}]}]\n");
}

TEST(Snapshot, LimitsCutTheTree) {
  Environment* env = NewEnvironment();
  env->Define("viele", numbers(150));
  env->Define("tief", nested(5));
  env->Define("lang", NewString(std::string(500, 'x')));
  auto* klass = GcNew<Class>();
  klass->Name = "P";
  Value inst = NewInstance(klass);
  inst.AsInstance()->SetField("selbst", inst);
  env->Define("p", inst);
  auto entries = EmitVarsSince(*env, {}, nullptr);
  ASSERT_EQ(entries.size(), 4u);

  EXPECT_EQ(entries[0].Size, 150);
  EXPECT_EQ(entries[0].Children.size(), 100u);
  EXPECT_EQ(entries[0].Children.back().Key, "99");
  EXPECT_TRUE(entries[0].ChildrenTruncated);

  // Depth 1, 2 and 3 are listed; the non-empty list on level 3 is cut.
  const ChildEntry* level = &entries[1].Children.at(0);
  // Starting at the child on level 1, two steps reach level 3. Three of the five lists are then
  // peeled off, which leaves [[1]].
  for (int depth = 2; depth <= 3; depth++) level = &level->Children.at(0);
  EXPECT_TRUE(level->Children.empty());
  EXPECT_TRUE(level->ChildrenTruncated);
  EXPECT_EQ(level->Value, "[[1]]");

  EXPECT_EQ(entries[2].Size, 500);
  // The opening quote and 198 letters are 199 clusters; the ellipsis is the 200th, so the closing
  // quote is lost.
  EXPECT_EQ(entries[2].Value, "\"" + std::string(198, 'x') + "…");

  ASSERT_EQ(entries[3].Children.size(), 1u);
  EXPECT_EQ(entries[3].Children[0].Value, "<zyklisch>");
  EXPECT_EQ(entries[3].Type, "P");
  EXPECT_EQ(entries[3].Size, std::nullopt);
}

TEST(Snapshot, BudgetIsSharedByAllVariables) {
  Environment* env = NewEnvironment();
  std::vector<std::string> names;
  for (int i = 0; i < 30; i++) names.push_back("v" + std::to_string(i));
  for (const std::string& n : names) env->Define(n, numbers(300));
  auto entries = EmitVarsSince(*env, {}, nullptr);
  ASSERT_EQ(entries.size(), 30u);
  for (size_t i = 0; i < entries.size(); i++) {
    SCOPED_TRACE(i);
    // Each list uses 100 of the 2000 shared entries, so v0 to v19 spend them all. Later lists stop
    // before their first element but keep their size and value text.
    EXPECT_EQ(entries[i].Children.size(), i < 20 ? 100u : 0u);
    EXPECT_TRUE(entries[i].ChildrenTruncated);
    EXPECT_EQ(entries[i].Size, 300);
    EXPECT_TRUE(entries[i].Value.ends_with("…"));
  }
}

TEST(Snapshot, HugeAndSelfContainingValuesStayCheap) {
  // A list that holds itself twice at every level would display as an
  // endless text; a long text of combining marks is one cluster per mark.
  Value a = NewList(std::vector<Value>{});
  a.AsList()->Values().push_back(a);
  a.AsList()->Values().push_back(a);
  Value big = numbers(200000);
  std::string marks = "e";
  // Each mark takes two bytes, so the quoted text has 10003. The byte budget doubles from 1024 to
  // 16384 before it fits, because every shorter prefix holds just two clusters: the quote and the
  // marked letter.
  for (int i = 0; i < 5000; i++) marks += "\u0301";
  Environment* env = NewEnvironment();
  env->Define("a", a);
  env->Define("big", big);
  env->Define("marks", NewString(marks));
  auto entries = EmitVarsSince(*env, {}, nullptr);
  EXPECT_EQ(entries[0].Value, "[[...], [...]]");
  EXPECT_EQ(entries[1].Value.substr(0, 10), "[0, 1, 2, ");
  EXPECT_TRUE(entries[1].Value.ends_with("…"));
  EXPECT_EQ(entries[2].Size, 1);
  EXPECT_EQ(entries[2].Value, "\"" + marks + "\"");
}

}  // namespace
}  // namespace brumo::runtime
