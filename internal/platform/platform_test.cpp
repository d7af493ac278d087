// Tests of the platform layer: path cleaning and the collector's view of
// memory that C++ containers own.
#include "internal/platform/platform.h"

#include "internal/platform/asan.h"
#include "internal/platform/files.h"
#include "internal/platform/heap.h"
#include "internal/platform/process.h"

#include <gc.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace brumo::platform {
namespace {

TEST(Paths, CleanJoinAndDirName) {
  struct Case {
    std::string in, want;
  };
  const Case cases[] = {
      {"", "."},  {"a/b/../c", "a/c"}, {"/../x", "/x"}, {"../a/./b//", "../a/b"},
      {"/", "/"}, {"a/..", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanPath(c.in), c.want) << c.in;
  EXPECT_EQ(JoinPath("/base", "lib/x.brm"), "/base/lib/x.brm");
  EXPECT_EQ(DirName("x.brm"), ".");
  EXPECT_EQ(DirName("/a/b/x.brm"), "/a/b");
  EXPECT_EQ(DirName("/x"), "/");
}

TEST(Collector, KeepsObjectsHeldInStdContainers) {
  constexpr int n = 20000;
  std::vector<int*> held;
  for (int i = 0; i < n; i++) {
    auto* p = static_cast<int*>(GC_MALLOC_ATOMIC(sizeof(int)));
    *p = i;
    held.push_back(p);
  }
  GC_gcollect();
  // Fresh allocations would reuse freed blocks and overwrite the values.
  for (int i = 0; i < n; i++) *static_cast<int*>(GC_MALLOC_ATOMIC(sizeof(int))) = -1;
  int intact = 0;
  for (int i = 0; i < n; i++) intact += *held[i] == i;
  EXPECT_EQ(intact, n);
}

static bool permanentValueFreed = false;

// Makes a permanent block holding the only pointer to a collected object,
// keeping none of its own on the stack: the block is handed back hidden.
[[gnu::noinline]] static GC_hidden_pointer makePermanentHolder() {
  auto** block = static_cast<int**>(GcAllocPermanentUncleared(4096 - GcPermanentSlack));
  auto* value = static_cast<int*>(GC_MALLOC(sizeof(int)));
  *value = 42;
  GC_REGISTER_FINALIZER(
      value, [](void*, void*) { permanentValueFreed = true; }, nullptr, nullptr, nullptr);
  block[100] = value;
  return GC_HIDE_POINTER(block);
}

// A permanent block is never freed, and what it points to stays alive,
// though nothing else names the block.
TEST(Collector, PermanentBlocksKeepWhatTheyHold) {
  const GC_hidden_pointer hidden = makePermanentHolder();
  for (int i = 0; i < 3; i++) {
    GC_gcollect();
    GC_invoke_finalizers();
    // Fresh objects would take the memory of a block or value freed by now.
    for (int j = 0; j < 1000; j++) *static_cast<int*>(GC_MALLOC_ATOMIC(64)) = -1;
  }
  EXPECT_FALSE(permanentValueFreed);
  auto** block = static_cast<int**>(GC_REVEAL_POINTER(hidden));
  EXPECT_EQ(*block[100], 42);
}

#ifdef BRUMO_ASAN
// Clang's instrumented new[] marks an array's cookie unaddressable (gcc does
// not, so the mark is made by hand here). Memory freed with the mark must
// not keep it: the collector hands the block to the next allocation, whose
// first bytes would then read as out of bounds.
TEST(Collector, FreedMemoryLeavesNoSanitizerMark) {
  for (size_t size : {size_t{24}, size_t{64}, size_t{4096}, size_t{100000}}) {
    char* block = new char[size];
    ASAN_POISON_MEMORY_REGION(block, 8);
    delete[] block;
    EXPECT_EQ(__asan_region_is_poisoned(block, size), nullptr) << size;
  }
}
#endif

// The VmFlags line of the mapping that holds `addr`, empty when none does.
static std::string mappingFlags(const void* p) {
  const auto addr = reinterpret_cast<uintptr_t>(p);
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    uintptr_t lo = 0, hi = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &lo, &hi) == 2) {
      inside = lo <= addr && addr < hi;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

static bool hugePagesOffered() {
  return ::access("/sys/kernel/mm/transparent_hugepage/enabled", F_OK) == 0;
}

// A large block lies in a heap section that asks for huge pages (the
// "hg" flag of its mapping), so filling it costs few page faults.
TEST(Collector, LargeHeapSectionsAskForHugePages) {
#ifndef BRUMO_HUGE_ARENA
  GTEST_SKIP() << "the shared collector of this build maps its heap itself";
#endif
  if (!hugePagesOffered()) GTEST_SKIP() << "kernel without transparent huge pages";
  const size_t bytes = size_t{64} << 20;
  void* block = GC_MALLOC_ATOMIC(bytes);
  ASSERT_NE(block, nullptr);
  const std::string flags = mappingFlags(block);
  EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
}

// Blocks outside the collector's heap: zeroed, writable to their last byte,
// not the collector's; from 2 MiB on a mapping of their own on huge pages,
// which freeing unmaps whole, rounding included.
TEST(Collector, BlocksOutsideTheHeap) {
  const size_t twoMiB = size_t{2} << 20;
  const size_t sizes[] = {
      1, 4096 + 3, size_t{1} << 20, twoMiB, (size_t{3} << 20) + 1, size_t{16} << 20};
  for (size_t n : sizes) {
    SCOPED_TRACE(n);
    auto* p = static_cast<char*>(AllocOutside(n));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GC_base(p), nullptr);
    bool zero = true;
    for (size_t i = 0; i < n; i += 4093) zero = zero && p[i] == 0;
    EXPECT_TRUE(zero && p[n - 1] == 0);
    p[0] = 1;
    p[n - 1] = 1;
    if (n < twoMiB) {
      FreeOutside(p, n);
      continue;
    }
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % twoMiB, 0u);
    const std::string flags = mappingFlags(p);
    if (hugePagesOffered()) {
      EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    }
    const size_t mapped = (n + twoMiB - 1) / twoMiB * twoMiB;
    FreeOutside(p, n);
    unsigned char resident = 0;
    EXPECT_NE(mincore(p, 4096, &resident), 0);
    EXPECT_NE(mincore(p + mapped - 4096, 4096, &resident), 0);
  }
}

TEST(Files, ReadFileReportsTheReason) {
  auto r = ReadFile("/nonexistent/brumo-test");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Text(), "open /nonexistent/brumo-test: No such file or directory");
}

// A device without end is read only up to the bound, never until memory
// runs out.
TEST(Files, ReadFileBoundedStopsAnEndlessDevice) {
  bool tooLarge = false;
  auto r = ReadFileBounded("/dev/zero", 1 << 20, tooLarge);
  ASSERT_FALSE(r);
  EXPECT_TRUE(tooLarge);
  EXPECT_EQ(r.error().Text(), "read /dev/zero: File too large");
  auto empty = ReadFileBounded("/dev/null", 1 << 20, tooLarge);
  ASSERT_TRUE(empty);
  EXPECT_FALSE(tooLarge);
  EXPECT_EQ(*empty, "");
}

// A file of known size is read whole at and below the bound, refused one
// byte past it; sizes around the first read's room and beyond it.
TEST(Files, ReadFileBoundedAtTheBound) {
  char dir[] = "/tmp/brumo-read-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/f";
  for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{70000}}) {
    SCOPED_TRACE(size);
    std::string content(size, 'x');
    for (size_t i = 0; i < size; i += 7) content[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(WriteFileAtomic(file, content, 0644));
    auto whole = ReadFile(file);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, content);
    bool tooLarge = true;
    auto atBound = ReadFileBounded(file, size, tooLarge);
    ASSERT_TRUE(atBound);
    EXPECT_FALSE(tooLarge);
    EXPECT_EQ(*atBound, content);
    if (size == 0) continue;
    auto below = ReadFileBounded(file, size - 1, tooLarge);
    EXPECT_FALSE(below);
    EXPECT_TRUE(tooLarge);
  }
  ::unlink(file.c_str());
  ::rmdir(dir);
}

// Runs `body` in a child process without superuser rights (those would pass
// every permission test); whether it returned true.
static bool asPlainUser(bool (*body)()) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A read-only file is not replaced although its folder is writable.
static bool readOnlyFileStays() {
  char dir[] = "/tmp/brumo-perm-XXXXXX";
  if (::mkdtemp(dir) == nullptr) return false;
  const std::string file = std::string(dir) + "/f";
  bool ok = static_cast<bool>(WriteFileAtomic(file, "alt", 0444));
  ok = ok && !WriteFileAtomic(file, "neu", 0644);
  auto content = ReadFile(file);
  ok = ok && content && *content == "alt";
  ::unlink(file.c_str());
  ::rmdir(dir);
  return ok;
}

// A writable file in a folder that takes no new files is still written.
static bool writableFileInClosedFolder() {
  char dir[] = "/tmp/brumo-perm-XXXXXX";
  if (::mkdtemp(dir) == nullptr) return false;
  const std::string file = std::string(dir) + "/f";
  bool ok = static_cast<bool>(WriteFileAtomic(file, "alt", 0644));
  ok = ok && ::chmod(dir, 0555) == 0;
  ok = ok && static_cast<bool>(WriteFileAtomic(file, "neu", 0644));
  auto content = ReadFile(file);
  ok = ok && content && *content == "neu";
  ::chmod(dir, 0755);
  ::unlink(file.c_str());
  ::rmdir(dir);
  return ok;
}

TEST(Files, WholeFileWritesFollowTheFilesPermission) {
  EXPECT_TRUE(asPlainUser(readOnlyFileStays));
  EXPECT_TRUE(asPlainUser(writableFileInClosedFolder));
}

// The one PATH search: an empty entry is the working folder, a name with
// a "/" stands for itself, and only executable regular files count.
TEST(Programs, FindProgramReadsPathAsTheSpawnDoes) {
  auto made = MakeTempDir("brumo-path-");
  ASSERT_TRUE(made) << made.error().Text();
  const std::string root = *made;
  ASSERT_TRUE(MakeDir(root + "/bin", 0755));
  ASSERT_TRUE(MakeDir(root + "/here", 0755));
  ASSERT_TRUE(MakeDir(root + "/bin/ordner", 0755));
  ASSERT_TRUE(WriteFileAtomic(root + "/bin/werkzeug", "#!/bin/sh\n", 0755));
  ASSERT_TRUE(WriteFileAtomic(root + "/bin/lesbar", "x", 0644));
  ASSERT_TRUE(WriteFileAtomic(root + "/here/lokal", "#!/bin/sh\n", 0755));
  const std::optional<std::string> savedPath = GetEnv("PATH");
  auto savedDir = WorkingDir();
  ASSERT_TRUE(savedDir);
  ASSERT_TRUE(ChangeDir(root + "/here"));
  struct Case {
    std::string path, name;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {root + "/bin", "werkzeug", root + "/bin/werkzeug"},
      {"/nirgends:" + root + "/bin", "werkzeug", root + "/bin/werkzeug"},
      {root + "/bin", "lesbar", std::nullopt},  // not executable
      {root + "/bin", "ordner", std::nullopt},  // a folder
      {root + "/bin", "lokal", std::nullopt},
      {root + "/bin:", "lokal", "./lokal"},  // the empty entry: the working folder
      {":" + root + "/bin", "lokal", "./lokal"},
      {root + "/bin", root + "/here/lokal", root + "/here/lokal"},
      {root + "/bin", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.name);
    ASSERT_TRUE(SetEnv("PATH", c.path));
    EXPECT_EQ(FindProgram(c.name), c.want);
  }
  ASSERT_TRUE(ChangeDir(*savedDir));
  if (savedPath) (void)SetEnv("PATH", *savedPath);
  EXPECT_TRUE(RemoveAll(root));
}

TEST(Files, TempFoldersAndTheSignalHandlersRemoval) {
  auto dir = MakeTempDir("brumo-temp-");
  ASSERT_TRUE(dir) << dir.error().Text();
  EXPECT_NE(dir->find("/brumo-temp-"), std::string::npos);
  auto info = Stat(*dir);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Kind, FileKind::Folder);
  struct stat st;
  ASSERT_EQ(::stat(dir->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  auto file = MakeTempFile("brumo-temp-", ".brm");
  ASSERT_TRUE(file) << file.error().Text();
  EXPECT_TRUE(file->ends_with(".brm"));
  EXPECT_TRUE(Remove(*file));
  // Files, a link and nested folders below the folder all go, the link's
  // target stays.
  ASSERT_TRUE(MakeDirAll(*dir + "/a/b/c", 0755));
  for (const char* f : {"/x", "/a/y", "/a/b/z", "/a/b/c/w"}) {
    ASSERT_TRUE(WriteFileAtomic(*dir + f, "inhalt", 0644));
  }
  auto outside = MakeTempFile("brumo-ziel-", "");
  ASSERT_TRUE(outside);
  ASSERT_EQ(::symlink(outside->c_str(), (*dir + "/a/verweis").c_str()), 0);
  RemoveAllInSignalHandler(dir->c_str());
  EXPECT_EQ(StatPath(*dir), FileKind::Missing);
  EXPECT_EQ(StatPath(*outside), FileKind::File);
  EXPECT_TRUE(Remove(*outside));
}

}  // namespace
}  // namespace brumo::platform
