// Unit tests of the native compiler's joints with its runtime library: every
// declared runtime function has the C prototype of bridge.h and a definition
// in the embedded archive, and the link pipeline builds a program that runs,
// keeps its IR only when asked, and leaves no link folder behind.
#include "internal/llvm/llvm.h"

#include "internal/base/utf8.h"
#include "internal/lexer/lexer.h"
#include "internal/llvm/bridge/bridge.h"
#include "internal/parser/parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

extern "C" {
extern const char brumo_payload_bridge_start[];
extern const char brumo_payload_bridge_end[];
}

namespace brumo::llvm {
namespace {

// The IR spelling of a C type as the code generator declares it.
template <class T>
std::string irType() {
  if constexpr (std::is_void_v<T>) return "void";
  if constexpr (std::is_same_v<T, double>) return "double";
  if constexpr (std::is_pointer_v<T>) return "ptr";
  if constexpr (std::is_integral_v<T>) return "i" + std::to_string(sizeof(T) * 8);
  return "?";
}

template <class R, class... A>
std::string irSignature(R (*)(A...)) {
  std::string out = irType<R>() + " (";
  std::string sep;
  ((out += sep + irType<A>(), sep = ", "), ...);
  return out + ")";
}

TEST(Runtime, DeclarationsAgreeWithTheLibrary) {
  const std::map<std::string, std::string> prototypes = {
      {"brumo_sag_int", irSignature(&brumo_sag_int)},
      {"brumo_sag_bool", irSignature(&brumo_sag_bool)},
      {"brumo_sag_komma", irSignature(&brumo_sag_komma)},
      {"brumo_sag_text", irSignature(&brumo_sag_text)},
      {"brumo_sag_fehler", irSignature(&brumo_sag_fehler)},
      {"brumo_throw_overflow", irSignature(&brumo_throw_overflow)},
      {"brumo_throw_division_by_zero", irSignature(&brumo_throw_division_by_zero)},
      {"brumo_throw_modulo_by_zero", irSignature(&brumo_throw_modulo_by_zero)},
      {"brumo_run_with_unwind", irSignature(&brumo_run_with_unwind)},
      {"brumo_longjmp_top", irSignature(&brumo_longjmp_top)},
      {"brumo_thrown_active_load", irSignature(&brumo_thrown_active_load)},
      {"brumo_thrown_handle_load", irSignature(&brumo_thrown_handle_load)},
      {"brumo_thrown_clear", irSignature(&brumo_thrown_clear)},
      {"brumo_emit_gc_stats", irSignature(&brumo_emit_gc_stats)},
      {"brumo_string_create", irSignature(&brumo_string_create)},
      {"brumo_string_concat", irSignature(&brumo_string_concat)},
      {"brumo_string_länge", irSignature(&brumo_string_länge)},
      {"brumo_frage", irSignature(&brumo_frage)},
      {"brumo_text_ganz", irSignature(&brumo_text_ganz)},
      {"brumo_text_bool", irSignature(&brumo_text_bool)},
      {"brumo_text_komma", irSignature(&brumo_text_komma)},
      {"brumo_try_push", irSignature(&brumo_try_push)},
      {"brumo_try_pop", irSignature(&brumo_try_pop)},
      {"brumo_fehler_nachricht", irSignature(&brumo_fehler_nachricht)},
      {"brumo_fehler_zeile", irSignature(&brumo_fehler_zeile)},
      {"brumo_fehler_spalte", irSignature(&brumo_fehler_spalte)},
  };
  std::string_view archive(
      brumo_payload_bridge_start,
      static_cast<size_t>(brumo_payload_bridge_end - brumo_payload_bridge_start));
  for (const RuntimeDeclaration& d : RuntimeDeclarations()) {
    SCOPED_TRACE(d.Name);
    if (d.Name == "_setjmp") continue;  // the C library's
    auto p = prototypes.find(d.Name);
    ASSERT_NE(p, prototypes.end()) << "declared but not in the table";
    EXPECT_EQ(d.Type, p->second);
    // The archive's symbol index lists every defined name, UTF-8 included.
    EXPECT_NE(archive.find(d.Name + '\0'), std::string_view::npos);
  }
}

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
    text = base::DecodeUTF8(source);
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
  std::u32string text;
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

TEST(OutputPath, BesideTheSourceWithoutExtension) {
  EXPECT_EQ(DefaultOutputPath("hallo.brm"), "hallo");
  EXPECT_EQ(DefaultOutputPath("a/b/prog.test.brm"), "a/b/prog.test");
  EXPECT_EQ(DefaultOutputPath("ohne"), "ohne");
}

}  // namespace
}  // namespace brumo::llvm
