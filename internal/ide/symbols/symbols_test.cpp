// The module symbol index: the line scan, the search in the workspace and
// the cache that a write through the file service clears.
#include "internal/ide/symbols/symbols.h"

#include "internal/ide/dispatcher.h"
#include "internal/ide/files/files.h"
#include "internal/ide/test_util.h"
#include "internal/ide/workspace/workspace.h"

#include <gtest/gtest.h>

namespace brumo::ide::symbols {
namespace {

// Runs the source scan and the name check on fixed inputs, then drives the lookup through a
// dispatcher on real files in a scratch workspace. The fixture hands the index to the file service
// as its invalidator, so a write through that service can tell the index which path changed. The
// last test relies on this link, because the index otherwise answers from its cache.
TEST(ExtractSymbols, DeclarationsAndTheirDocumentation) {
  struct Case {
    std::string name, source;
    Json want;
  };
  const Case cases[] = {
      {"doc lines above a function",
       "/// Addiert.\n  ///  Zwei Zahlen.  \nteile funktion plus(a, b) {\n",
       Json::array({{{"name", "plus"},
                     {"kind", "funktion"},
                     {"doc", "Addiert.\nZwei Zahlen."},
                     {"line", 3}}})},
      {"an empty line clears the doc", "/// weg\n\nteile fest PI = 3\n",
       Json::array({{{"name", "PI"}, {"kind", "fest"}, {"doc", ""}, {"line", 3}}})},
      {"blanks and crlf", "  teile   klasse\tKonto {\r\nfunktion f() {\r\n",
       Json::array({{{"name", "Konto"}, {"kind", "klasse"}, {"doc", ""}, {"line", 1}}})},
      {"umlaut names", "teile funktion größe_2()\n",
       Json::array({{{"name", "größe_2"}, {"kind", "funktion"}, {"doc", ""}, {"line", 1}}})},
      {"nothing exported", "funktion f() {\n}\nteilefunktion g()\nteile funktion 1x\n", Json()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = ExtractSymbols(c.source);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.want);
  }
  // The second line has 1048577 bytes, one more than MaxLineBytes, and fails the whole scan
  // although the first line was readable.
  auto tooLong = ExtractSymbols("a\n" + std::string(MaxLineBytes + 1, 'x') + "\n");
  ASSERT_FALSE(tooLong);
}

TEST(ValidModuleName, LettersNumbersAndUnderscore) {
  for (const char* ok : {"geo", "_x", "größe", "Straße2"}) EXPECT_TRUE(ValidModuleName(ok)) << ok;
  for (const char* bad : {"", "1geo", "a-b", "a.b", "a b"}) {
    EXPECT_FALSE(ValidModuleName(bad)) << bad;
  }
}

class SymbolsTest : public testing::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    sym = std::make_unique<Symbols>(ws);
    files.SetSymbolInvalidator(sym.get());
    Bind(d, *sym);
    files::Bind(d, files);
  }
  base::Result<Json> List(const std::string& name) {
    return d.Call("symbols.Symbols.ListUserModuleSymbols", {name});
  }
  // Declared before sym and so destroyed after it: the index holds a reference to the workspace.
  workspace::Workspace ws;
  files::Files files;
  std::unique_ptr<Symbols> sym;
  Dispatcher d;
};

TEST_F(SymbolsTest, FindsModulesInTheWorkspace) {
  auto noRoot = List("geo");
  ASSERT_TRUE(noRoot);
  EXPECT_TRUE(noRoot->is_null());
  // No root is set yet, so this also fixes the order of the checks: a bad name is an error even
  // where a good one gives null.
  auto bad = List("1geo");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().Text(), "ungültiger Modul-Name");

  Write("ws/lib/geo.brm", "teile funktion fläche()\n");
  // The path a/b/c has two separators and is entered; a/b/c/d has three, which is MaxFolderDepth,
  // and is not.
  Write("ws/a/b/c/tief.brm", "teile fest T = 1\n");
  Write("ws/a/b/c/d/zutief.brm", "teile fest Z = 1\n");
  Write("ws/node_modules/nm.brm", "teile fest N = 1\n");
  ASSERT_TRUE(ws.SetRoot(root + "/ws"));
  auto geo = List("geo");
  ASSERT_TRUE(geo);
  EXPECT_EQ((*geo)[0]["name"], "fläche");
  ASSERT_TRUE(List("tief"));
  EXPECT_FALSE(List("tief")->is_null());
  EXPECT_TRUE(List("zutief")->is_null());
  EXPECT_TRUE(List("nm")->is_null());
  EXPECT_TRUE(List("GEO")->is_null());  // letter case counts
}

TEST_F(SymbolsTest, AWriteThroughTheFileServiceIsSeenNextTime) {
  std::string path = Write("ws/geo.brm", "teile funktion a()\n");
  ASSERT_TRUE(ws.SetRoot(root + "/ws"));
  // This lookup fills the cache, so the "b" below needs the write to have made that entry stale.
  ASSERT_EQ((*List("geo"))[0]["name"], "a");
  ASSERT_TRUE(d.Call("files.Files.WriteFile", {path, "teile funktion b()\n"}));
  EXPECT_EQ((*List("geo"))[0]["name"], "b");
  ASSERT_TRUE(d.Call("symbols.Symbols.Invalidate", {path}));
}

}  // namespace
}  // namespace brumo::ide::symbols
