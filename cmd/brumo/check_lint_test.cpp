// Unit test of check's shadowing rule, which needs registered modules.
#include "cmd/brumo/check_lint.h"

#include "internal/lexer/lexer.h"
#include "internal/parser/parser.h"
#include "internal/runtime/module_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace brumo::cmd {
namespace {

namespace fs = std::filesystem;

// Checks which warnings ShadowWarnings gives for real files and folders on disk. Each case lays
// out its own folder, turns a short source into a tree with parse, and compares the warnings,
// written as "line:column message", with the expected list. A source that fails in the lexer or
// the parser yields null, which the test rejects before using the tree.
std::unique_ptr<parser::Program> parse(std::string_view source) {
  lexer::Lexer lex("t.brm", source);
  auto tokens = lex.Tokenize();
  if (!tokens) return nullptr;
  parser::Parser p("t.brm", std::move(*tokens));
  auto program = p.Parse();
  return program ? std::move(*program) : nullptr;
}

TEST(ShadowWarnings, LocalFileOfAStdlibName) {
  lexer::InitKeywords();
  // ShadowWarnings skips names that are not registered. These two are registered for the cases
  // that expect a warning, while helfer stays unknown on purpose.
  runtime::RegisterStdlibModule("text",
                                [](runtime::Interpreter&) -> runtime::Module* { return nullptr; });
  runtime::RegisterStdlibModule("liste",
                                [](runtime::Interpreter&) -> runtime::Module* { return nullptr; });

  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/brumo_check_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  // Creates the parent folders too, which text/text.brm needs.
  auto touch = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  };
  const std::string suffix = " wird vom eingebauten stdlib-Modul ";
  const std::string tail = " überschattet — die lokale Datei wird ignoriert";

  struct Case {
    std::string_view name;
    std::vector<fs::path> files;    // made inside the folder before the check
    std::vector<fs::path> folders;  // likewise
    std::string_view source;
    std::vector<std::string> want;  // "line:column message"
  };
  // A folder named text.brm does not count as a module file: alone it gives no warning, and beside
  // text/text.brm the search moves on to that second candidate. With both files present, only
  // text.brm is reported.
  const Case cases[] = {
      {"file beside the source",
       {"text.brm"},
       {},
       "sag 1\nnutze text",
       {"2:1 lokale Datei " + (dir / "a" / "text.brm").string() + suffix + "text" + tail}},
      {"a folder of that name", {}, {"text.brm"}, "nutze text", {}},
      {"inside a subfolder",
       {"text/text.brm"},
       {"text.brm"},
       "  nutze text",
       {"1:3 lokale Datei " + (dir / "a" / "text" / "text.brm").string() + suffix + "text" + tail}},
      {"the first candidate wins",
       {"text.brm", "text/text.brm"},
       {},
       "nutze text",
       {"1:1 lokale Datei " + (dir / "a" / "text.brm").string() + suffix + "text" + tail}},
      {"not a stdlib module", {"helfer.brm"}, {}, "nutze helfer", {}},
      {"only top-level nutze",
       {"text.brm", "liste.brm"},
       {},
       "funktion f() { nutze text }\nwenn a { nutze text }\nnutze liste",
       {"3:1 lokale Datei " + (dir / "a" / "liste.brm").string() + suffix + "liste" + tail}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a fresh folder "a" under its own numbered folder, so
    // the expected paths stay the same shape.
    const fs::path caseDir = dir / std::to_string(++n);
    const fs::path folder = caseDir / "a";
    fs::create_directories(folder);
    for (const fs::path& f : c.files) touch(folder / f);
    for (const fs::path& f : c.folders) fs::create_directories(folder / f);
    auto program = parse(c.source);
    ASSERT_NE(program, nullptr) << c.name;
    std::vector<std::string> got;
    // t.brm is never created; its path only tells ShadowWarnings which folder to search, as no
    // base folder is passed.
    for (const LintWarning& w : ShadowWarnings(*program, (folder / "t.brm").string())) {
      got.push_back(std::to_string(w.Line) + ":" + std::to_string(w.Column) + " " + w.Message);
    }
    std::vector<std::string> want;
    for (std::string w : c.want) {
      // The expected texts name dir/a; the case runs in dir/<n>/a.
      const std::string from = (dir / "a").string();
      size_t at = w.find(from);
      // In the first case dir/a/text.brm becomes dir/1/a/text.brm.
      if (at != std::string::npos) w.replace(at, from.size(), folder.string());
      want.push_back(w);
    }
    // A mismatch does not end the test, so the later cases and the removal of the folder still
    // run.
    EXPECT_EQ(got, want) << c.name;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brumo::cmd
