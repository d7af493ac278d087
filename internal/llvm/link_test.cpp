// The link pipeline without the code generator: a hand-written IR module
// that calls the runtime is built, run and checked, and each option and
// failure of the pipeline is tried on it.
#include "internal/llvm/llvm.h"
#include "internal/llvm/target.h"

#include "internal/platform/process.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace brumo::llvm {
namespace {

// Prints a text, asks for a line and prints it, divides two decimals, then
// raises an overflow that nothing catches.
constexpr std::string_view Program = R"(
@.hallo = private constant [6 x i8] c"hallo\00"
@.prompt = private constant [15 x i8] c"@brumo_gui_mode"
@.third = private constant [1 x i8] c"3"
@.plus = private constant [2 x i8] c"+\00"

declare i64 @brumo_string_create(ptr, i64)
declare void @brumo_sag_text(i64)
declare i64 @brumo_frage(i64, i64, i64)
declare i64 @brumo_dezimal_from_ganz(i64)
declare i64 @brumo_dezimal_from_string(i64)
declare i64 @brumo_dezimal_div(i64, i64, i64, i64)
declare void @brumo_sag_dezimal(i64)
declare void @brumo_throw_overflow(ptr, i64, i64)
declare i8 @brumo_thrown_active_load()
declare void @brumo_longjmp_top()
declare void @brumo_run_with_unwind()
declare void @brumo_emit_gc_stats()

define void @brumo_main_body() {
entry:
  %t = call i64 @brumo_string_create(ptr @.hallo, i64 5)
  call void @brumo_sag_text(i64 %t)
  %p = call i64 @brumo_string_create(ptr @.prompt, i64 15)
  %line = call i64 @brumo_frage(i64 %p, i64 2, i64 3)
  call void @brumo_sag_text(i64 %line)
  %one = call i64 @brumo_dezimal_from_ganz(i64 1)
  %ts = call i64 @brumo_string_create(ptr @.third, i64 1)
  %three = call i64 @brumo_dezimal_from_string(i64 %ts)
  %q = call i64 @brumo_dezimal_div(i64 %one, i64 %three, i64 2, i64 9)
  call void @brumo_sag_dezimal(i64 %q)
  call void @brumo_throw_overflow(ptr @.plus, i64 3, i64 7)
  %f = call i8 @brumo_thrown_active_load()
  %pending = icmp ne i8 %f, 0
  br i1 %pending, label %unwind, label %ok
unwind:
  call void @brumo_longjmp_top()
  unreachable
ok:
  ret void
}

define i32 @main() {
entry:
  call void @brumo_run_with_unwind()
  call void @brumo_emit_gc_stats()
  ret i32 0
}
)";

class HandWrittenLink : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("brumo-handlink-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "tmp");
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    std::filesystem::remove_all(dir);
  }
  bool linkFolderGone() { return std::filesystem::is_empty(dir / "tmp"); }

  // Runs the built program with a line of input, in IDE mode, with the
  // collector statistics switched on.
  platform::ProgramResult run(const std::string& exe) {
    platform::ProgramSpec spec;
    spec.Args = {exe};
    spec.Stdin = "Max\r\n";
    spec.Env = std::vector<std::string>{"BRUMO_IDE=1", "BRUMO_GC_STATS=1"};
    spec.TimeoutMs = 10000;
    auto r = platform::RunProgram(spec);
    EXPECT_TRUE(r.ok());
    return r.ok() ? *r : platform::ProgramResult{};
  }

  void expectProgramOutput(const std::string& exe) {
    platform::ProgramResult r = run(exe);
    EXPECT_EQ(r.Stdout,
              "hallo\n@brumo_gui_mode\x1e"
              "brumo-input-request\x1e\nMax\n0.3333333333333333\n");
    EXPECT_EQ(
        r.Stderr.rfind("Überlauf in Ganz-Arithmetik bei + (Zeile 3, Spalte 7)\nBRUMO_GC heap=", 0),
        0u)
        << r.Stderr;
    EXPECT_EQ(r.ExitCode, 1);
  }

  std::filesystem::path dir;
};

TEST_F(HandWrittenLink, BuildsWithClang) {
  std::string exe = (dir / "prog").string();
  ASSERT_TRUE(LinkExecutable(std::string(Program), exe, LinkOptions()).ok());
  expectProgramOutput(exe);
  EXPECT_FALSE(std::filesystem::exists(exe + ".ll"));
  EXPECT_TRUE(linkFolderGone());
}

TEST_F(HandWrittenLink, BuildsWithGccOptimised) {
  std::string exe = (dir / "prog").string();
  LinkOptions gcc;
  gcc.UseGccLinker = true;
  gcc.Release = true;
  ASSERT_TRUE(LinkExecutable(std::string(Program), exe, gcc).ok());
  expectProgramOutput(exe);
  EXPECT_TRUE(linkFolderGone());
}

TEST_F(HandWrittenLink, FailuresLeaveNoFolder) {
  std::string exe = (dir / "prog").string();
  LinkOptions missing;
  missing.ClangPath = "/nowhere/clang";
  auto r = LinkExecutable(std::string(Program), exe, missing);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Text(), "clang nicht gefunden unter \"/nowhere/clang\"");

  std::string undefined = std::string(Program) +
                          "declare void @brumo_nirgends()\n"
                          "define void @use() {\n  call void @brumo_nirgends()\n  ret void\n}\n";
  r = LinkExecutable(undefined, exe, LinkOptions());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Text().rfind("linker (clang+lld) fehlgeschlagen: exit status 1\n", 0), 0u);
  EXPECT_NE(r.error().Text().find("brumo_nirgends"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(exe));
  EXPECT_TRUE(linkFolderGone());
}

// The marker global picks the runtime variant: a gui function links only
// against the GUI variant's archive.
TEST_F(HandWrittenLink, GuiMarkerPicksTheGuiRuntime) {
  const std::string guiCall =
      "declare i64 @brumo_gui_trennlinie()\n"
      "define i64 @use() {\n  %id = call i64 @brumo_gui_trennlinie()\n  ret i64 %id\n}\n";
  std::string exe = (dir / "prog").string();
  ASSERT_TRUE(LinkExecutable("@brumo_gui_mode = global i32 1\n" + std::string(Program) + guiCall,
                             exe, LinkOptions())
                  .ok());
  expectProgramOutput(exe);

  auto r = LinkExecutable(std::string(Program) + guiCall, exe, LinkOptions());
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().Text().find("brumo_gui_trennlinie"), std::string::npos);
  EXPECT_TRUE(linkFolderGone());
}

// The shared libraries a built program names, and whether it names the
// loader that maps them: readelf's view of its dynamic section and headers.
struct Loading {
  bool interpreter = false;
  std::vector<std::string> needed;
};
Loading loadingOf(const std::string& exe) {
  platform::ProgramSpec spec;
  spec.Args = {"readelf", "--dynamic", "--program-headers", exe};
  auto r = platform::RunProgram(spec);
  EXPECT_TRUE(r.ok() && r->ExitCode == 0);
  Loading l;
  if (!r.ok()) return l;
  l.interpreter = r->Stdout.find("INTERP") != std::string::npos;
  std::istringstream lines(r->Stdout);
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find("Shared library: [");
    if (at != std::string::npos)
      l.needed.push_back(line.substr(at + 17, line.find(']', at) - at - 17));
  }
  std::sort(l.needed.begin(), l.needed.end());
  return l;
}

// A console program is linked statically: it starts without the loader, and
// the C, mathematics and C++ libraries are linked in, with the sine of the
// C library's mathematics (not the runtime's stand-in, which would open the
// shared library).
TEST_F(HandWrittenLink, ConsoleProgramLoadsNoLibrary) {
  if (SanitizedPrograms) GTEST_SKIP() << "instrumented programs load the sanitizers' runtimes";
  const std::string sine =
      "declare double @brumo_mathe_sinus(double)\n"
      "declare void @brumo_sag_komma(double)\n"
      "define i32 @sine() {\n"
      "  %s = call double @brumo_mathe_sinus(double 1.0)\n"
      "  call void @brumo_sag_komma(double %s)\n"
      "  ret i32 0\n}\n";
  std::string exe = (dir / "prog").string();
  for (bool release : {false, true}) {
    SCOPED_TRACE(release ? "release" : "debug");
    LinkOptions opts;
    opts.Release = release;
    ASSERT_TRUE(LinkExecutable(std::string(Program), exe, opts).ok());
    Loading l = loadingOf(exe);
    EXPECT_FALSE(l.interpreter);
    EXPECT_EQ(l.needed, std::vector<std::string>{});
    expectProgramOutput(exe);

    std::string sineProgram = std::string(Program);
    sineProgram.replace(sineProgram.find("call void @brumo_run_with_unwind()"),
                        std::string_view("call void @brumo_run_with_unwind()").size(),
                        "call i32 @sine()");
    ASSERT_TRUE(LinkExecutable(sineProgram + sine, exe, opts).ok());
    EXPECT_FALSE(loadingOf(exe).interpreter);
    EXPECT_EQ(run(exe).Stdout.rfind("0.8414709848078965\n", 0), 0u) << run(exe).Stdout;
  }
}

// A program that opens shared libraries while it runs (those the runtime
// loads at their first call, or the C library's name services) is linked
// dynamically, so that they find the one C library of the process; at its
// start it still loads only that.
TEST_F(HandWrittenLink, ProgramsThatOpenLibrariesLinkDynamically) {
  if (SanitizedPrograms) GTEST_SKIP() << "instrumented programs load the sanitizers' runtimes";
  const std::string png = (dir / "bild.png").string();
  struct Case {
    const char* name;
    std::string body;
  };
  const Case cases[] = {
      {"image library",
       "  %id = call i64 @brumo_bild_neu(i64 2, i64 2, i64 1, i64 1)\n"
       "  %p = call i64 @brumo_string_create(ptr @.png, i64 " +
           std::to_string(png.size()) +
           ")\n"
           "  %w = call i64 @brumo_bild_schreibe_png(i64 %id, i64 %p, i64 1, i64 1)\n"},
      {"user lookup",
       "  %u = call i64 @brumo_umgebung_benutzer(i64 1, i64 1)\n"
       "  call void @brumo_sag_text(i64 %u)\n"},
  };
  for (bool release : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (release ? " release" : " debug"));
      std::filesystem::remove(png);
      const std::string ir =
          "@.png = private constant [" + std::to_string(png.size()) + " x i8] c\"" + png +
          "\"\n"
          "declare i64 @brumo_string_create(ptr, i64)\n"
          "declare void @brumo_sag_text(i64)\n"
          "declare i64 @brumo_bild_neu(i64, i64, i64, i64)\n"
          "declare i64 @brumo_bild_schreibe_png(i64, i64, i64, i64)\n"
          "declare i64 @brumo_umgebung_benutzer(i64, i64)\n"
          "declare void @brumo_run_with_unwind()\n"
          "define void @brumo_main_body() {\nentry:\n" +
          c.body +
          "  ret void\n}\n"
          "define i32 @main() {\nentry:\n  call void @brumo_run_with_unwind()\n  ret i32 0\n}\n";
      std::string exe = (dir / "prog").string();
      LinkOptions opts;
      opts.Release = release;
      ASSERT_TRUE(LinkExecutable(ir, exe, opts).ok());
      Loading l = loadingOf(exe);
      EXPECT_TRUE(l.interpreter);
      EXPECT_EQ(l.needed, (std::vector<std::string>{"ld-linux-x86-64.so.2", "libc.so.6"}));
      platform::ProgramResult r = run(exe);
      EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
      if (std::string_view(c.name) == "user lookup") {
        const struct passwd* me = getpwuid(geteuid());
        ASSERT_NE(me, nullptr);
        EXPECT_EQ(r.Stdout, std::string(me->pw_name) + "\n");
      } else {
        std::ifstream in(png, std::ios::binary);
        std::string head(4, '\0');
        in.read(head.data(), 4);
        EXPECT_EQ(head, "\x89PNG");
      }
    }
  }
}

// A target on another file system is reached by copying, and the copy can
// still be run, also where it replaces a file that was not executable.
TEST_F(HandWrittenLink, MovesAcrossFileSystems) {
  struct stat tmp {
  }, shm{};
  if (stat((dir / "tmp").c_str(), &tmp) != 0 || stat("/dev/shm", &shm) != 0 ||
      tmp.st_dev == shm.st_dev) {
    GTEST_SKIP() << "no second file system to move to";
  }
  std::string exe = "/dev/shm/brumo-handlink-" + std::to_string(getpid());
  for (bool existing : {false, true}) {
    SCOPED_TRACE(existing);
    if (existing) {
      std::ofstream(exe) << "alt";
      ASSERT_EQ(chmod(exe.c_str(), 0644), 0);
    }
    ASSERT_TRUE(LinkExecutable(std::string(Program), exe, LinkOptions()).ok());
    struct stat built {};
    ASSERT_EQ(stat(exe.c_str(), &built), 0);
    EXPECT_NE(built.st_mode & S_IXUSR, 0u);
    expectProgramOutput(exe);
  }
  std::filesystem::remove(exe);
}

// A build that a signal ends while a tool runs ends the tool and removes
// the link folder, with what the tool had written into it, before the signal
// ends the process. The stand-in for clang leaves a file in the folder, notes
// its process id and sends the signal to the build.
TEST_F(HandWrittenLink, EndingSignalsRemoveTheFolder) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must share `dir`
  const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  for (int sig : signals) {
    SCOPED_TRACE(sig);
    std::string tool = (dir / "clang").string();
    std::string pidFile = (dir / "tool.pid").string();
    {
      std::ofstream script(tool);
      // Arguments 5 and 6 are "-I" and the link folder.
      script << "#!/bin/sh\ntouch \"$6/out.o.tmp\"\necho $$ > " << pidFile << "\nkill -" << sig
             << " $PPID\nexec sleep 60\n";
    }
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    LinkOptions opts;
    opts.ClangPath = tool;
    EXPECT_EXIT((void)LinkExecutable(std::string(Program), (dir / "prog").string(), opts),
                testing::KilledBySignal(sig), "");
    EXPECT_TRUE(linkFolderGone());
    pid_t toolPid = 0;
    std::ifstream(pidFile) >> toolPid;
    ASSERT_GT(toolPid, 0);
    EXPECT_NE(kill(toolPid, 0), 0) << "the tool still runs";
  }
}

// A build killed outright (SIGKILL, a time-out) cannot clear up; the next
// build removes the folder it left.
TEST_F(HandWrittenLink, NextBuildRemovesTheFolderOfAKilledBuild) {
  GTEST_FLAG_SET(death_test_style, "fast");
  std::string tool = (dir / "clang").string();
  {
    std::ofstream script(tool);
    script << "#!/bin/sh\ntouch \"$6/out.o.tmp\"\nkill -KILL $PPID\nexit 0\n";
  }
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  LinkOptions opts;
  opts.ClangPath = tool;
  EXPECT_EXIT((void)LinkExecutable(std::string(Program), (dir / "prog").string(), opts),
              testing::KilledBySignal(SIGKILL), "");
  ASSERT_FALSE(linkFolderGone());
  {
    std::ofstream script(tool);
    script << "#!/bin/sh\nexit 1\n";
  }
  EXPECT_FALSE(LinkExecutable(std::string(Program), (dir / "prog").string(), opts).ok());
  EXPECT_TRUE(linkFolderGone());
}

// Only folders named like link folders, of this user, whose owner file (a
// file of this user, not a link) names a process that is gone.
TEST_F(HandWrittenLink, AbandonedFoldersOnlyAreRemoved) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child) + "\n";
  const std::filesystem::path tmp = dir / "tmp";
  auto folder = [&](const std::string& name, const std::string* owner) {
    std::filesystem::create_directory(tmp / name);
    std::ofstream(tmp / name / "out.o") << "x";
    if (owner != nullptr) std::ofstream(tmp / name / "brumo.pid") << *owner;
  };
  const std::string live = std::to_string(getpid()) + "\n";
  const std::string garbage = "abc\n";
  folder("brumo-link-dead", &dead);
  folder("brumo-link-live", &live);
  folder("brumo-link-none", nullptr);
  folder("brumo-link-garbage", &garbage);
  folder("other-dead", &dead);
  folder("target", &dead);
  std::filesystem::create_directory_symlink(tmp / "target", tmp / "brumo-link-symlink");
  folder("brumo-link-ownerlink", nullptr);
  std::ofstream(tmp / "dead.pid") << dead;
  std::filesystem::create_symlink(tmp / "dead.pid", tmp / "brumo-link-ownerlink" / "brumo.pid");
  const bool root = geteuid() == 0;
  if (root) {
    folder("brumo-link-stranger", &dead);
    ASSERT_EQ(chown((tmp / "brumo-link-stranger").c_str(), 12345, 12345), 0);
  }

  RemoveAbandonedLinkFolders(tmp.string());

  EXPECT_FALSE(std::filesystem::exists(tmp / "brumo-link-dead"));
  for (const char* kept : {"brumo-link-live", "brumo-link-none", "brumo-link-garbage", "other-dead",
                           "target", "brumo-link-ownerlink"}) {
    EXPECT_TRUE(std::filesystem::exists(tmp / kept / "out.o")) << kept;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(tmp / "brumo-link-symlink"));
  if (root) {
    EXPECT_TRUE(std::filesystem::exists(tmp / "brumo-link-stranger" / "out.o"));
  }
}

}  // namespace
}  // namespace brumo::llvm
