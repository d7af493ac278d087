// The compile and the link inside brumo against clang-22 and its driver:
// an object file byte for byte the one clang makes from the same IR, and
// a link line the one clang's driver hands lld.
#include "internal/llvm/link_internal.h"

#include "internal/platform/process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace brumo::llvm {
namespace {

// A loop over checked additions with a call, a string constant and a
// global: what optimisation, loop strength reduction, vectorisation and
// the sections of a release build all act on.
constexpr std::string_view Ir = R"(
source_filename = "brumo"

@.str = private constant [3 x i8] c"ab\00"
@counter = internal global i64 0

declare void @brumo_sag_int(i64)
declare { i64, i1 } @llvm.sadd.with.overflow.i64(i64, i64)
declare void @brumo_throw_overflow(ptr, i64, i64)

define i64 @sum(ptr %xs, i64 %n) {
entry:
  br label %loop
loop:
  %i = phi i64 [ 0, %entry ], [ %next, %body ]
  %acc = phi i64 [ 0, %entry ], [ %s, %body ]
  %done = icmp sge i64 %i, %n
  br i1 %done, label %exit, label %body
body:
  %p = getelementptr i64, ptr %xs, i64 %i
  %x = load i64, ptr %p
  %r = call { i64, i1 } @llvm.sadd.with.overflow.i64(i64 %acc, i64 %x)
  %s = extractvalue { i64, i1 } %r, 0
  %o = extractvalue { i64, i1 } %r, 1
  %next = add i64 %i, 1
  br i1 %o, label %overflow, label %loop
overflow:
  call void @brumo_throw_overflow(ptr @.str, i64 %acc, i64 %x)
  unreachable
exit:
  store i64 %acc, ptr @counter
  call void @brumo_sag_int(i64 %acc)
  ret i64 %acc
}
)";

class InProcessTools : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("brumo-inprocess-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  platform::ProgramResult run(std::vector<std::string> args, std::string folder = "") {
    platform::ProgramSpec spec;
    spec.Args = std::move(args);
    spec.Dir = std::move(folder);
    spec.MergeStderr = true;
    auto r = platform::RunProgram(spec);
    EXPECT_TRUE(r.ok());
    return r.ok() ? *r : platform::ProgramResult{};
  }

  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir;
};

TEST_F(InProcessTools, ObjectFileIsClangs) {
  const std::string ir = std::string(Ir);
  std::ofstream((dir / "in.ll").string()) << ir;
  // Instrumented programs mark their functions for the address sanitizer,
  // whose reports name the module as the file clang was given.
  std::string marked = ir;
  const std::string head = "define i64 @sum(ptr %xs, i64 %n)";
  marked.insert(marked.find(head) + head.size(), " sanitize_address");
  std::ofstream((dir / "out.ll").string()) << marked;
  for (bool sanitize : {false, true}) {
    for (bool release : {false, true}) {
      SCOPED_TRACE(std::string(release ? "release" : "debug") + (sanitize ? ", sanitized" : ""));
      auto ours = CompileObjectFile(sanitize ? marked : ir, release, sanitize);
      ASSERT_TRUE(ours.ok());
      std::vector<std::string> clang = {"clang-22",
                                        "-c",
                                        "-target",
                                        std::string(HostTarget().Triple),
                                        "-Wno-override-module",
                                        sanitize ? "out.ll" : (dir / "in.ll").string(),
                                        "-o",
                                        (dir / "clang.o").string()};
      if (release) {
        clang.insert(clang.end(),
                     {"-O2", "-ffunction-sections", "-fdata-sections", "-mllvm", "-disable-lsr"});
      }
      if (sanitize) clang.emplace_back("-fsanitize=address");
      platform::ProgramResult r = run(clang, dir.string());
      ASSERT_EQ(r.ExitCode, 0) << r.Stdout;
      EXPECT_EQ(*ours, read(dir / "clang.o"));
    }
  }
}

TEST_F(InProcessTools, BrokenIrFailsWithItsDiagnostic) {
  auto r = CompileObjectFile("define i64 @f() {\n  ret i32 0\n}\n", false);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Cause, "exit status 1");
  EXPECT_NE(r.error().Output.find("out.ll:2:"), std::string::npos) << r.error().Output;
}

// The driver prints lld's command line with -###, each argument quoted.
std::vector<std::string> driverLinkLine(const std::string& printed) {
  std::string line = printed.substr(printed.rfind("\n \"") + 1);
  std::vector<std::string> args;
  for (size_t at = line.find('"'); at != std::string::npos; at = line.find('"', at + 1)) {
    size_t end = line.find('"', at + 1);
    args.push_back(line.substr(at + 1, end - at - 1));
    at = end;
  }
  return args;
}

// Both kinds of link: the dynamic one of every variant, and the static one
// of console programs, whose archives of the C, mathematics and C++
// libraries come before the objects.
TEST_F(InProcessTools, LinkLineIsTheDrivers) {
  const Target target = HostTarget();
  const std::vector<std::string> memory = {"-Wl,--undefined=__wrap_mmap", "-Wl,--wrap=mmap"};
  std::vector<std::string> staticBefore(target.StaticLinkFlags.begin(),
                                        target.StaticLinkFlags.end());
  staticBefore.insert(staticBefore.end(), memory.begin(), memory.end());
  std::vector<std::string> inputs;
  for (const char* name : {"out.o", "bridge.a", "libgc.a"}) {
    inputs.push_back((dir / name).string());
    std::ofstream(inputs.back()) << "";
  }
  struct Case {
    const char* name;
    const DriverLink& driver;
    std::vector<std::string> driverOptions;  // what selects the kind of link
    std::vector<std::string> before;
    std::vector<std::string> libraries;
  };
  const Case cases[] = {
      {"dynamic",
       target.Driver,
       {target.RuntimeLinkFlags.begin(), target.RuntimeLinkFlags.end()},
       memory,
       {"-lglfw", "-Wl,-Bstatic", "-lstdc++", "-Wl,-Bdynamic", "-lm"}},
      {"static", target.StaticDriver, {"-static-pie"}, staticBefore, {}},
  };
  for (const Case& c : cases) {
    auto crt = FindHostCRuntime(c.driver);
    ASSERT_TRUE(crt.has_value()) << c.name;
    for (bool release : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (release ? " release" : " debug"));
      std::vector<std::string> clang = {"clang-22", "-###", "-target", std::string(target.Triple)};
      clang.insert(clang.end(), target.LinkFlags.begin(), target.LinkFlags.end());
      clang.insert(clang.end(), c.driverOptions.begin(), c.driverOptions.end());
      clang.insert(clang.end(), c.before.begin(), c.before.end());
      clang.insert(clang.end(), inputs.begin(), inputs.end());
      clang.insert(clang.end(), {"-o", "prog"});
      clang.insert(clang.end(), c.libraries.begin(), c.libraries.end());
      if (release) clang.emplace_back("-Wl,--gc-sections");
      platform::ProgramResult r = run(clang, dir.string());
      ASSERT_EQ(r.ExitCode, 0) << r.Stdout;
      std::vector<std::string> want = driverLinkLine(r.Stdout);
      ASSERT_FALSE(want.empty()) << r.Stdout;
      want.erase(want.begin());  // the linker's path
      EXPECT_EQ(LinkerArguments(c.driver, *crt, c.before, inputs, c.libraries, "prog", release),
                want);
    }
  }
}

}  // namespace
}  // namespace brumo::llvm
