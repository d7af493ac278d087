// Unit tests of the link pipeline: it builds a program that runs, keeps its
// IR only when asked, passes clang's complaints on and leaves no link folder
// behind.
#include "internal/llvm/llvm.h"

#include "internal/lexer/lexer.h"
#include "internal/parser/parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace brumo::llvm {
namespace {

class LinkTest : public testing::Test {
 protected:
  void SetUp() override {
    lexer::InitKeywords();
    dir = std::filesystem::temp_directory_path() / ("brumo-linktest-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "tmp");
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    std::filesystem::remove_all(dir);
  }

  std::string ir(std::string_view source) {
    text = std::string(source);
    lexer::Lexer lex("t.brm", text);
    parser::Parser p("t.brm", std::move(*lex.Tokenize()));
    auto program = p.Parse();
    EXPECT_TRUE(program.ok());
    auto r = CompileWithBaseDir(**program, "");
    EXPECT_TRUE(r.ok()) << r.error().Error();
    return r.ok() ? *r : "";
  }

  std::string run(const std::string& exe) {
    std::string out;
    FILE* f = popen(exe.c_str(), "r");
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    pclose(f);
    return out;
  }

  std::filesystem::path dir;
  std::string text;
};

TEST_F(LinkTest, BuildsRunsAndCleansUp) {
  std::string code = ir("sag(1 + 2)\n");
  std::string exe = (dir / "prog").string();
  LinkOptions keep;
  keep.EmitLL = true;
  ASSERT_TRUE(LinkExecutable(code, exe, keep).ok());
  EXPECT_EQ(run(exe), "3\n");
  EXPECT_TRUE(std::filesystem::exists(exe + ".ll"));
  std::filesystem::remove(exe + ".ll");

  LinkOptions release;
  release.Release = true;
  release.EmitLL = true;  // ignored with Release
  ASSERT_TRUE(LinkExecutable(code, exe, release).ok());
  EXPECT_EQ(run(exe), "3\n");
  EXPECT_FALSE(std::filesystem::exists(exe + ".ll"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

TEST_F(LinkTest, ClangFailurePassesItsOutputOn) {
  auto r = LinkExecutable("this is no IR\n", (dir / "prog").string(), LinkOptions());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Text().rfind("clang (compile) fehlgeschlagen: exit status 1\n", 0), 0u);
  EXPECT_NE(r.error().Text().find("error"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

// The optimiser of a release build turns a call in tail position into a
// jump: recursion without end then looped forever or ended in the overflow
// of its counter instead of the stack overflow that a debug build reports.
TEST_F(LinkTest, ReleaseReportsRunawayTailRecursion) {
  // The report names the function whose call found the stack full; either
  // of two functions that call each other may be the one.
  struct Case {
    std::string_view name, source;
    std::vector<std::string_view> places;
  };
  const Case cases[] = {
      {"self, with gib", "funktion z(n) {\n  gib z(n + 1)\n}\nsag(z(0))\n", {"Zeile 1, Spalte 1"}},
      {"self, without gib", "funktion z(n) {\n  z(n + 1)\n}\nz(0)\n", {"Zeile 1, Spalte 1"}},
      {"mutual",
       "funktion f(n) {\n  gib g(n + 1)\n}\nfunktion g(n) {\n  gib f(n + 1)\n}\nsag(f(0))\n",
       {"Zeile 1, Spalte 1", "Zeile 4, Spalte 1"}},
      {"nested function",
       "funktion außen() {\n  funktion innen(n) {\n    gib innen(n + 1)\n  }\n  gib innen(0)\n}\n"
       "sag(außen())\n",
       {"Zeile 2, Spalte 3"}},
      {"method",
       "klasse Zähler {\n  funktion neu(start) {\n    dies.start = start\n  }\n"
       "  funktion zähle(n) {\n    gib dies.zähle(n + dies.start)\n  }\n}\n"
       "nimm z = neu Zähler(1)\nsag(z.zähle(0))\n",
       {"Zeile 5, Spalte 3"}},
  };
  LinkOptions release;
  release.Release = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string exe = (dir / "prog").string();
    ASSERT_TRUE(LinkExecutable(ir(c.source), exe, release).ok());
    // The bound only keeps a regression from hanging the test.
    FILE* f = popen(("timeout -s KILL 60 " + exe + " 2>&1").c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    int status = pclose(f);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    bool named = false;
    for (std::string_view place : c.places) {
      named = named || out == "Aufruf-Stack zu tief — möglicherweise unendliche Rekursion (" +
                                  std::string(place) + ")\n";
    }
    EXPECT_TRUE(named) << out;
  }
}

TEST(OutputPath, BesideTheSourceNeverTheSource) {
  struct Case {
    std::string_view source, want;
  };
  const Case cases[] = {
      {"hallo.brm", "hallo"},
      {"a/b/prog.test.brm", "a/b/prog.test"},
      {"ohne", "ohne.out"},  // the executable once replaced the source here
      {"a.b/ohne", "a.b/ohne.out"},
      {"prog.txt", "prog.txt.out"},
      {"d/.brm", "d/.brm.out"},
      {"x.brm/y", "x.brm/y.out"},
      // Cleaned as a joined path is.
      {"./bd/../bd/prog.brm", "bd/prog"},
      {"./hallo.brm", "hallo"},
      {"a//b/./c.brm", "a/b/c"},
      {"../x/../ohne", "../ohne.out"},
      {"/a/../b.brm", "/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(DefaultOutputPath(std::string(c.source)), c.want);
  }
}

}  // namespace
}  // namespace brumo::llvm
