// The pure parts of the toolchain manager: short URLs, the path check of
// unpacking, progress figures, the folders and Verify. Installations over
// HTTP are covered end to end by tests/toolchain_check.py.
#include "internal/toolchain/toolchain.h"

#include "internal/platform/files.h"
#include "internal/toolchain/toolchain_internal.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace brumo::toolchain {
namespace {

// Compares tables of inputs with expected results and runs Verify against a real folder tree under
// /tmp. testBundle supplies the fixed names that the expected paths and messages repeat, and Env
// changes the variables the manager reads and puts them back, so that the tests do not disturb one
// another. VerifyTest points the install base into its own temporary folder and adds files step by
// step, so the order of its checks matters. Many expected texts repeat the user messages word for
// word and have to change along with them.
TEST(ShortURL, HostAndFileName) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"https://example.org/a/b/tc.zip", "example.org/…/tc.zip"},
      {"http://127.0.0.1:8080/datei/x.zip", "127.0.0.1:8080/…/x.zip"},
      {"https://example.org", "example.org"},
      {"https://example.org/", "example.org/…/"},
      {"ftp://h/x", "ftp:/…/x"},
  };
  for (const auto& [url, want] : cases) EXPECT_EQ(ShortURL(url), want) << url;
}

TEST(StagedTarget, StaysBelowTheStagingFolder) {
  const std::string s = "/b/.staging-1";
  // Leaving the staging folder at any point is refused, even when the path comes back, as in
  // "../.staging-1/x"; stepping from tc to tc2 stays inside. Names that resolve to the staging
  // folder itself give nothing either. The last row passes its length, 16, because the literal
  // would otherwise end at the NUL and read as the harmless "tc/a"; taken whole, it climbs three
  // levels from a depth of two.
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"tc/bin/clang", "/b/.staging-1/tc/bin/clang"},
      {"tc/bin/", "/b/.staging-1/tc/bin"},
      {"./tc//lib/../bin/x", "/b/.staging-1/tc/bin/x"},
      {"tc/../tc2/y", "/b/.staging-1/tc2/y"},
      {"a\\..\\..\\x", "/b/.staging-1/a\\..\\..\\x"},  // one name on this system
      {"../x", std::nullopt},
      {"tc/../../x", std::nullopt},
      {"../.staging-1/x", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"tc/..", std::nullopt},
      {std::string_view("tc/a\0/../../../x", 16), std::nullopt},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(StagedTarget(s, name), want) << name;
}

std::vector<Status> progressOf(int64_t length, int64_t assumed, const std::vector<size_t>& reads) {
  std::vector<Status> seen;
  Progress p = [&](const Status& s) { seen.push_back(s); };
  // The reader keeps a reference to p, so p has to outlive it.
  ProgressReader r(p, "h/…/tc.zip", length, assumed);
  for (size_t n : reads) r.Read(n);
  return seen;
}

TEST(ProgressReader, AnnouncesThenEveryTwoPercentBelowHundred) {
  // The reads add up to 0, 10, 25, 26, 29, 529, 989 and 1004 of 1000 bytes. The empty first read
  // already brings the announcement, which names the assumed size (187504083 bytes, about 179 MiB)
  // although a length is known. At 10 bytes the figure has grown by one point only, so the next
  // report waits for 25.
  auto seen = progressOf(1000, 187'504'083, {0, 10, 15, 1, 3, 500, 460, 15});
  std::vector<std::pair<int, std::string>> got;
  for (const Status& s : seen) {
    EXPECT_EQ(s.Phase, "download");
    got.emplace_back(s.Percent, s.Message);
  }
  const std::vector<std::pair<int, std::string>> want = {
      {0, "Lade Toolchain (h/…/tc.zip, ~179 MiB) …"},
      {2, "Lade Toolchain … 2%"},    // 25 bytes
      {52, "Lade Toolchain … 52%"},  // 529
      {98, "Lade Toolchain … 98%"},  // 989; 1004 would be 100
  };
  EXPECT_EQ(got, want);
}

TEST(ProgressReader, WithoutLengthTheAssumedSizeCounts) {
  // A body beyond the assumed size never reports 100.
  auto seen = progressOf(-1, 100, {1, 1, 1, 96, 50});
  std::vector<int> percents;
  for (const Status& s : seen) percents.push_back(s.Percent);
  // The reads add up to 1, 2, 3, 99 and 149 of 100 assumed bytes. The announcement gives 0, byte 2
  // gives 2, byte 3 is a single point more and stays silent, and 99 is the last figure.
  EXPECT_EQ(percents, (std::vector<int>{0, 2, 99}));
  EXPECT_EQ(seen[0].Message, "Lade Toolchain (h/…/tc.zip, ~0 MiB) …");
}

// Sets environment variables for one test and restores them afterwards.
class Env {
 public:
  // A null value unsets the variable. The old value is copied before the change, since setenv may
  // invalidate what getenv returned; the name is kept as a pointer and has to outlive this object,
  // as a literal does.
  void Set(const char* name, const char* value) {
    const char* old = getenv(name);
    saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~Env() {
    // Backwards, so that a variable set twice ends with the value it had before the first change.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second) {
        setenv(it->first, it->second->c_str(), 1);
      } else {
        unsetenv(it->first);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

// `systemDir`, when not empty, is where the system's C runtime is looked
// for: its start and end files, and the compiler runtime's version folders
// with their begin and end files. The bundle holds views of it.
Bundle testBundle(const std::string& systemDir) {
  Bundle b;
  b.Distribution = "llvm-test";
  b.Release = "1";
  b.LlvmVersion = "22.1.8";
  b.ArchiveName = "tc.zip";
  b.Folder = "tc";
  b.ClangName = "clang";
  b.Sources = {"https://example.org/tc.zip"};
  // With no start files SystemRuntimeDir finds nothing, whatever the machine running the tests has
  // installed.
  if (systemDir.empty()) return b;
  // The first folder does not exist, so the search has to go on to the second.
  b.SystemRuntime.CRuntimeDirs = {"/nonexistent", systemDir};
  b.SystemRuntime.StartFiles = {"Scrt1.o", "crti.o"};
  b.SystemRuntime.EndFiles = {"crtn.o"};
  b.SystemRuntime.CompilerRuntimeRoot = systemDir;
  b.SystemRuntime.CompilerBegin = "crtbeginS.o";
  b.SystemRuntime.CompilerEnd = "crtendS.o";
  return b;
}

TEST(InstallBaseDir, FromTheVariableOrTheCacheFolder) {
  struct Case {
    const char *dir, *xdg, *home;
    std::string_view want;  // empty: the error
  };
  // An empty BRUMO_TOOLCHAIN_DIR counts like an unset one. In the last row the relative cache
  // folder is ignored and HOME is empty, which leaves nothing to build a path from.
  const Case cases[] = {
      {"/t/tc", "/x", "/h", "/t/tc"},
      {"", "/x", "/h", "/x/brumo/toolchain"},
      {nullptr, "rel", "/h", "/h/.cache/brumo/toolchain"},
      {nullptr, nullptr, "/h", "/h/.cache/brumo/toolchain"},
      {nullptr, "rel", "", ""},
  };
  for (const Case& c : cases) {
    // Lives for one row, so that no row sees the variables of the one before.
    Env env;
    env.Set("BRUMO_TOOLCHAIN_DIR", c.dir);
    env.Set("XDG_CACHE_HOME", c.xdg);
    env.Set("HOME", c.home);
    Manager m(testBundle(""));
    auto base = m.InstallBaseDir();
    if (c.want.empty()) {
      ASSERT_FALSE(base);
      EXPECT_EQ(base.error().Text(),
                "Cache-Verzeichnis nicht auflösbar: weder $XDG_CACHE_HOME noch $HOME ist gesetzt");
      EXPECT_FALSE(m.BundleRoot());
      EXPECT_FALSE(m.IsInstalled());
    } else {
      ASSERT_TRUE(base) << c.want;
      EXPECT_EQ(*base, c.want);
      EXPECT_EQ(*m.ClangPath(), std::string(c.want) + "/tc/bin/clang");
    }
  }
}

class VerifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/brumo-toolchain-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // The base is not created here: each test starts without a bundle.
    env.Set("BRUMO_TOOLCHAIN_DIR", (dir + "/base").c_str());
  }
  void TearDown() override { (void)platform::RemoveAll(dir); }

  // The path needs a folder part, which is created first. A failed ASSERT leaves only this helper,
  // not the test that called it.
  void file(const std::string& path, uint32_t mode) {
    ASSERT_TRUE(platform::MakeDirAll(path.substr(0, path.rfind('/')), 0755));
    ASSERT_TRUE(platform::WriteFileAtomic(path, "#!/bin/sh\n", mode));
    // chmod ignores the umask, so the mode is exact however the file was created.
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
  }
  // Folds the report into one string, such as "done 100 …", so that a single comparison covers
  // phase, figure and message.
  std::string verify(const Bundle& b, std::optional<std::string>* error) {
    Verification v = Manager(b).Verify();
    *error = v.Error ? std::optional<std::string>(v.Error->Text()) : std::nullopt;
    return v.Report.Phase + " " + std::to_string(v.Report.Percent) + " " + v.Report.Message;
  }

  std::string dir;
  Env env;
};

TEST_F(VerifyTest, BundleMarkerAndSystemRuntime) {
  std::optional<std::string> error;
  // Has to outlive the bundle below, which keeps views into it; a temporary passed to testBundle
  // would leave them dangling.
  const std::string system = dir + "/system";
  const Bundle none = testBundle(system);
  EXPECT_EQ(verify(none, &error),
            "error -1 keine Toolchain installiert — `brumo toolchain install` ausführen");
  EXPECT_EQ(error, "toolchain nicht installiert");
  EXPECT_EQ(Manager(none).SystemRuntimeDir(), std::nullopt);

  // The system's toolchain is the C runtime that build links against
  // inside brumo (no clang): every start and end file, and a compiler
  // runtime folder with both of its files.
  for (const char* name : {"Scrt1.o", "crti.o", "crtn.o", "12/crtbeginS.o"}) {
    file(system + "/" + name, 0644);
    // Each file alone still leaves the set incomplete; after the last one, folder 12 lacks its end
    // file.
    EXPECT_EQ(verify(none, &error).substr(0, 5), "error") << name;
  }
  // Now 12 holds only the begin file and 13 only the end file: halves from two version folders do
  // not make a pair.
  file(system + "/13/crtendS.o", 0644);
  EXPECT_EQ(verify(none, &error).substr(0, 5), "error");
  // Completes 12, which is then used although the higher version 13 is still without its begin
  // file.
  file(system + "/12/crtendS.o", 0644);
  EXPECT_EQ(
      verify(none, &error),
      "done 100 System-Toolchain OK (LLVM und lld in brumo, C-Laufzeit des Systems): " + system);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(Manager(none).SystemRuntimeDir(), system);
  EXPECT_EQ(Manager(testBundle("")).SystemRuntimeDir(), std::nullopt);

  // A bundle is judged by itself, whatever the system has.
  const std::string root = dir + "/base/tc";
  // From here on clang exists, so the system files, still complete, no longer count.
  file(root + "/bin/clang", 0755);
  EXPECT_EQ(verify(none, &error),
            "error -1 Install unvollständig (Marker fehlt) — `brumo toolchain update` ausführen");
  EXPECT_EQ(error, "install-marker fehlt");
  ASSERT_TRUE(platform::MakeDirAll(root + "/.brumo-toolchain-ok", 0755));
  EXPECT_EQ(verify(none, &error).substr(0, 5), "error");
  // The folder has to go first, as a file cannot be renamed over it.
  ASSERT_TRUE(platform::Remove(root + "/.brumo-toolchain-ok"));
  file(root + "/.brumo-toolchain-ok", 0644);
  EXPECT_EQ(verify(none, &error), "done 100 Toolchain OK (llvm-test 1, LLVM 22.1.8): " + root);
  EXPECT_EQ(error, std::nullopt);

  // A folder in clang's place is no installation.
  ASSERT_TRUE(platform::RemoveAll(root + "/bin"));
  ASSERT_TRUE(platform::MakeDirAll(root + "/bin/clang", 0755));
  EXPECT_FALSE(Manager(none).IsInstalled());
}

TEST(WithTestSources, OnlyBothTogetherAndOnlyLoopback) {
  struct Case {
    const char *sources, *digest;
    bool taken;
  };
  // Blanks may repeat between URLs, as in the first row. One refused URL drops the whole list, and
  // a value of blanks alone is set but holds no URL.
  const Case cases[] = {
      {"http://127.0.0.1:9/a.zip  http://localhost:9/b.zip", "ab", true},
      {"http://[::1]:9/a.zip", "ab", true},
      {"http://127.0.0.1:9/a.zip", nullptr, false},
      {nullptr, "ab", false},
      {"http://127.0.0.1:9/a.zip https://example.org/a.zip", "ab", false},
      {"http://127.0.0.1.example.org/a.zip", "ab", false},
      {"https://127.0.0.1:9/a.zip", "ab", false},
      {"   ", "ab", false},
  };
  for (const Case& c : cases) {
    Env env;
    env.Set("BRUMO_TOOLCHAIN_TEST_SOURCES", c.sources);
    env.Set("BRUMO_TOOLCHAIN_TEST_SHA256", c.digest);
    Bundle b = WithTestSources(testBundle(""));
    // testBundle sets no digest, so "ab" can only come from the variable. Together with the next
    // check this shows that sources and digest change both or not at all.
    EXPECT_EQ(b.Sha256 == "ab", c.taken) << (c.sources ? c.sources : "-");
    EXPECT_EQ(b.Sources != testBundle("").Sources, c.taken);
  }
}

}  // namespace
}  // namespace brumo::toolchain
