// The module loader where no program can watch it: a registered builder wins
// over a file and runs once, a failed module is not cached, and the base
// folder is fixed when the loader is made.
#include "internal/runtime/module_loader.h"

#include "internal/lexer/token.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/module_registry.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/treewalk/treewalk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace brumo::runtime {
namespace {

namespace fs = std::filesystem;

// Each test gets a new interpreter and tree-walker over its own temporary folder, writes small
// modules there and loads them by name through LoadModule. Two counters show what really ran:
// builderCalls for the registered builder, and the script global `zaehler`, which the module files
// raise from their top-level statements.
int builderCalls = 0;

Module* buildTestModule(Interpreter&) {
  ++builderCalls;
  auto* m = GcNew<Module>();
  m->Name = "testmodul";
  m->Path = "<stdlib:testmodul>";
  m->Env = NewEnvironment();
  return m;
}

class ModuleLoaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitNumbers();
    lexer::InitKeywords();
  }
  void SetUp() override {
    char tmpl[] = "/tmp/module_loader_test_XXXXXX";
    // mkdtemp writes the final name over the X's, so the template has to be a writable array.
    root = ::mkdtemp(tmpl);
    interp = std::make_unique<Interpreter>();
    engine = std::make_unique<treewalk::TreeWalker>(*interp);
    interp->SetBaseDir(root.string());
    // The modules' `zaehler +=` needs this global to exist before the first load.
    interp->Globals()->Define("zaehler", Value::SmallGanz(0));
  }
  void TearDown() override { fs::remove_all(root); }
  void file(const std::string& name, const std::string& text) {
    fs::create_directories((root / name).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it.
    std::ofstream(root / name) << text;
  }
  int64_t zaehler() { return interp->Globals()->Get("zaehler")->AsSmallGanz(); }

  fs::path root;
  std::unique_ptr<Interpreter> interp;
  // Declared after interp, which it is built on, so it is destroyed first.
  std::unique_ptr<treewalk::TreeWalker> engine;
  const lexer::Position pos{"test.brm", 1, 1};
};

TEST_F(ModuleLoaderTest, RegisteredBuilderWinsOverFileAndRunsOnce) {
  RegisterStdlibModule("testmodul", buildTestModule);
  file("testmodul.brm", "zaehler += 1\n");
  // The counter outlives the fixture, so a repeated run in the same process must start again from
  // 0.
  builderCalls = 0;
  auto first = interp->LoadModule("testmodul", pos);
  auto second = interp->LoadModule("testmodul", pos);
  ASSERT_TRUE(first && second);
  // Equal pointers: the second load hands back the same module, not an equal copy.
  EXPECT_EQ(*first, *second);
  EXPECT_EQ(builderCalls, 1);
  EXPECT_EQ(zaehler(), 0);  // the file was never run
}

TEST_F(ModuleLoaderTest, FileModuleRunsOnceAndFailedModuleIsNotCached) {
  file("gut.brm", "zaehler += 1\nteile fest X = 1\n");
  // The count rises before the division fails, so even a failed run leaves its trace.
  file("kaputt.brm", "zaehler += 10\nnimm x = 1 / 0\n");
  auto a = interp->LoadModule("gut", pos);
  auto b = interp->LoadModule("gut", pos);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(zaehler(), 1);

  for (int run = 0; run < 2; ++run) {
    auto r = interp->LoadModule("kaputt", pos);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().IsPlain());
    EXPECT_EQ(r.error().Text().rfind("Fehler in Modul \"kaputt\": ", 0), 0u) << r.error().Text();
    EXPECT_EQ(interp->CurrentLoadingModule(), nullptr);
  }
  // 1 from gut plus 10 for each of two failed loads; a cached failure would give 11.
  EXPECT_EQ(zaehler(), 21);  // the failed module's first statement ran again
}

TEST_F(ModuleLoaderTest, BaseFolderIsFixedWhenTheLoaderIsMade) {
  file("eins/m.brm", "teile fest WO = \"eins\"\n");
  file("zwei/m.brm", "teile fest WO = \"zwei\"\n");
  // The order matters: Loader() makes the loader while the base is still eins, and only then does
  // the base change to zwei.
  interp->SetBaseDir((root / "eins").string());
  (void)interp->Loader();
  interp->SetBaseDir((root / "zwei").string());
  auto m = interp->LoadModule("m", pos);
  ASSERT_TRUE(m);
  EXPECT_EQ((*m)->Env->Get("WO")->Text(), "eins");
  auto missing = interp->LoadModule("fehlt", pos);
  ASSERT_FALSE(missing);
  // The error names the folder that was searched, which shows the fixed base for a missing file
  // too.
  EXPECT_NE(
      missing.error().Text().find("Datei fehlt.brm existiert nicht in " + (root / "eins").string()),
      std::string::npos)
      << missing.error().Text();
}

}  // namespace
}  // namespace brumo::runtime
