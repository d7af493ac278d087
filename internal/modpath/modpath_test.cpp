// Unit tests of the module-file search.
#include "internal/modpath/modpath.h"

#include "internal/platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace brumo::modpath {
namespace {

TEST(Candidates, OrderAndCleaning) {
  struct Case {
    std::string base, lib, name;
    std::vector<std::string> want;
  };
  // The second base holds ".", ".." and a trailing slash, which must all be cleaned away:
  // "/a/./b/../c/" becomes "/a/c". The third has no base, so its paths stay relative.
  const Case cases[] = {
      {"/a/b", "", "helfer", {"/a/b/helfer.brm", "/a/b/helfer/helfer.brm"}},
      {"/a/./b/../c/",
       "/x/lib",
       "m",
       {"/a/c/m.brm", "/a/c/m/m.brm", "/x/lib/m.brm", "/x/lib/m/m.brm"}},
      {"", "", "m", {"m.brm", "m/m.brm"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Candidates(c.base, c.lib, c.name), c.want) << c.base;
  }
}

TEST(Resolve, FirstFileThatIsNoFolder) {
  namespace fs = std::filesystem;
  // mkdtemp writes the chosen name over the X's, so this must be a writable array; afterwards it
  // holds the path of the new folder.
  char tmpl[] = "/tmp/brumo_modpath_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path root = tmpl;
  const fs::path base = root / "base";
  const fs::path lib = root / "lib";
  // Creates the parent folders too, so base, lib and their subfolders need no setup of their own.
  auto touch = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  };
  fs::create_directories(base / "ordner.brm");  // a folder is passed over
  touch(base / "ordner" / "ordner.brm");
  // With both forms present, the flat file must win over beide/beide.brm.
  touch(base / "beide.brm");
  touch(base / "beide" / "beide.brm");
  touch(lib / "nurlib.brm");
  touch(lib / "tief" / "tief.brm");

  struct Case {
    std::string name;
    std::optional<fs::path> want;
  };
  const Case cases[] = {
      {"ordner", base / "ordner" / "ordner.brm"},
      {"beide", base / "beide.brm"},
      {"nurlib", lib / "nurlib.brm"},
      {"tief", lib / "tief" / "tief.brm"},
      {"fehlt", std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = Resolve(base.string(), lib.string(), c.name);
    if (!c.want) {
      EXPECT_FALSE(got.has_value()) << c.name;
    } else {
      EXPECT_EQ(got, std::optional<std::string>(c.want->string())) << c.name;
    }
  }
  // Without a lib folder only the base candidates count.
  EXPECT_FALSE(Resolve(base.string(), "", "nurlib").has_value());
  // Reached even after a failed check, because EXPECT carries on; an ASSERT after mkdtemp would
  // return early and leave the tree behind.
  fs::remove_all(root);
}

TEST(BibliothekNebenExe, LibBesideTheExecutable) {
  auto exe = platform::ExecutablePath();
  // ASSERT, because the next check dereferences exe.
  ASSERT_TRUE(exe.ok());
  EXPECT_EQ(BibliothekNebenExe(), platform::DirName(*exe) + "/lib");
}

}  // namespace
}  // namespace brumo::modpath
