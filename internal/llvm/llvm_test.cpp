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

TEST(OutputPath, BesideTheSourceNeverTheSource) {
  struct Case {
    std::string_view source, want;
  };
  const Case cases[] = {
      {"hallo.brm", "hallo"},       {"a/b/prog.test.brm", "a/b/prog.test"},
      {"ohne", "ohne.out"},  // the executable once replaced the source here
      {"a.b/ohne", "a.b/ohne.out"}, {"prog.txt", "prog.txt.out"},
      {"d/.brm", "d/.brm.out"},     {"x.brm/y", "x.brm/y.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(DefaultOutputPath(std::string(c.source)), c.want);
  }
}

}  // namespace
}  // namespace brumo::llvm
