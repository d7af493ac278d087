// The lint service with the real `brumo check`, and fakes for a check that
// hangs and one that prints no JSON.
#include "internal/ide/lint/lint.h"

#include "internal/ide/dispatcher.h"
#include "internal/ide/runner/runner.h"
#include "internal/ide/test_util.h"

#include <gtest/gtest.h>

namespace brumo::ide::lint {
namespace {

class LintTest : public testing::ScratchTest {
 protected:
  base::Result<Json> Check(Json args, std::chrono::milliseconds deadline = Linter::Deadline) {
    runner::Runner r;
    Linter l(r, deadline);
    Dispatcher d;
    Bind(d, l);
    auto result = d.Call("linter.Linter.CheckCode", args);
    EXPECT_TRUE(TempEntries().empty());  // the copy never outlives the call
    return result;
  }
};

TEST_F(LintTest, FindingsOfTheRealCheck) {
  auto syntax = Check({"sag (\n"});
  ASSERT_TRUE(syntax) << syntax.error().Text();
  EXPECT_EQ((*syntax)["ok"], false);
  ASSERT_EQ((*syntax)["diagnostics"].size(), 1u);
  const Json& d = (*syntax)["diagnostics"][0];
  EXPECT_EQ(d["phase"], "parse");
  EXPECT_FALSE(d.contains("severity"));
  for (const char* key : {"line", "column", "endLine", "endColumn", "message"}) {
    EXPECT_TRUE(d.contains(key)) << key;
  }

  auto lint = Check({"nimm a = 1.5f\nwenn a == 1.5f {\n  sag a\n}\n"});
  ASSERT_TRUE(lint);
  EXPECT_EQ((*lint)["ok"], true);
  ASSERT_EQ((*lint)["diagnostics"].size(), 1u);
  EXPECT_EQ((*lint)["diagnostics"][0]["phase"], "lint");

  auto clean = Check({"sag 1\n"});
  ASSERT_TRUE(clean);
  EXPECT_EQ(*clean, (Json{{"ok", true}, {"diagnostics", Json::array()}}));
}

TEST_F(LintTest, AnUnsavedBufferIsCheckedAgainstItsOriginFolder) {
  // A module file json.brm beside the edited file shadows the library
  // module: the check sees it only when it looks in the origin's folder.
  Write("proj/json.brm", "teile fest X = 1\n");
  auto seen = Check({"nutze json\n", root + "/proj/haupt.brm"});
  ASSERT_TRUE(seen);
  ASSERT_EQ((*seen)["diagnostics"].size(), 1u);
  EXPECT_NE((*seen)["diagnostics"][0]["message"].get<std::string>().find("json.brm"),
            std::string::npos);
  auto unseen = Check({"nutze json\n"});
  ASSERT_TRUE(unseen);
  EXPECT_TRUE((*unseen)["diagnostics"].empty());
}

TEST_F(LintTest, FailuresOfTheCheck) {
  struct Case {
    std::string name, script;
    std::chrono::milliseconds deadline;
    std::string want;
  };
  // Only the first case is meant to reach its deadline; the others get one
  // a loaded machine cannot reach, so that they fail for their own reason.
  const Case cases[] = {
      {"past the deadline", "sleep 5\n", std::chrono::milliseconds(300),
       "brumo check fehlgeschlagen: "},
      {"failed without output", "echo kaputt >&2\nexit 1\n", std::chrono::seconds(30),
       "brumo check fehlgeschlagen: kaputt\n"},
      {"no JSON", "echo nein\n", std::chrono::seconds(30),
       "ungültige JSON-Antwort von brumo check: kein JSON-Objekt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBrumo(c.script);
    auto r = Check({"sag 1\n"}, c.deadline);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().Text(), c.want);
  }
  (void)platform::SetEnv("PATH", "/nonexistent");
  auto none = Check({"sag 1\n"});
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().Text(),
            "brumo nicht gefunden — bitte brumo-lang/brumo gebaut bereitstellen");
}

}  // namespace
}  // namespace brumo::ide::lint
