// link.cpp — the link pipeline: the IR text, the runtime archive and the
// collector archive go into a fresh temporary folder, clang compiles and
// lld links them, the executable moves to its place and the folder goes.
#include "internal/base/format.h"
#include "internal/llvm/llvm.h"
#include "internal/llvm/messages.h"
#include "internal/llvm/target.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

// The archives brumo carries (payload.S).
extern "C" {
// Declared as arrays, so each name stands for the address of the first embedded byte; as pointers,
// the archive's own bytes would be read as an address. C linkage keeps the names unmangled to
// match the assembler's symbols.
extern const char brumo_payload_bridge_start[];
extern const char brumo_payload_bridge_end[];
extern const char brumo_payload_libgc_start[];
extern const char brumo_payload_libgc_end[];
}

extern char** environ;

namespace brumo::llvm {

namespace {

// Removes the link folder on every way out.
class TempDir {
 public:
  base::Result<void> Create() {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the six X's in place, so the
    // pattern must be a writable string.
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/brumo-link-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
      return base::Error(base::Format(msg::TempDir, std::strerror(errno)));
    // Set only once the folder exists: an empty path tells the destructor there is nothing to
    // remove.
    path = pattern;
    return {};
  }
  ~TempDir() {
    if (path.empty()) return;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  const std::string& Path() const { return path; }

 private:
  std::string path;
};

base::Result<void> writeFile(const std::string& path, std::string_view bytes,
                             std::string_view failure) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return base::Error(base::Format(failure, std::strerror(errno)));
  // write may accept only part of the bytes, so the loop drops what was taken and goes on with the
  // rest. Empty input leaves an empty file.
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) {
      // Saved first because close may change errno.
      int e = errno;
      close(fd);
      return base::Error(base::Format(failure, std::strerror(e)));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  // Some file systems report a failed write only at close, so its result counts too.
  if (close(fd) != 0) return base::Error(base::Format(failure, std::strerror(errno)));
  return {};
}

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

// Runs `argv` (found on the search path), waits for it and collects its
// output; fails only when it cannot be started.
base::Result<ProcessResult> runProcess(const std::vector<std::string>& argv) {
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the tool; the copies that dup2 makes as its
  // descriptors 1 and 2 do not inherit the flag and stay open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return base::Error(std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  // These pointers borrow the strings of `argv`, which must stay unchanged until the spawn
  // returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, the read loop below would never see end of file.
  close(pipeFds[1]);
  // posix_spawnp returns the error number itself, so rc is reported and not errno.
  if (rc != 0) {
    close(pipeFds[0]);
    return base::Error(std::strerror(rc));
  }
  ProcessResult result;
  char buf[4096];
  // The pipe is drained before waitpid: a tool that filled it would block on writing while the
  // parent waited for its exit.
  for (;;) {
    ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n > 0) {
      result.output.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A tool ended by a signal gets the shell's convention: SIGKILL, signal 9, gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

bool onSearchPath(std::string_view name) {
  // A name with a slash is a path and is tested directly, as posix_spawnp would treat it.
  if (name.find('/') != std::string_view::npos) return access(std::string(name).c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    size_t colon = dirs.find(':');
    // For "/a:/b" the first pass takes "/a" and leaves "/b"; there colon is npos, so substr takes
    // the whole rest and the loop ends. Empty entries are skipped.
    std::string dir(dirs.substr(0, colon));
    if (!dir.empty() && access((dir + "/" + std::string(name)).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return false;
}

// The first candidate found wins, so their order is the preference. The name is returned as
// listed, and posix_spawnp looks it up again.
base::Result<std::string> resolveClang(const Target& target) {
  for (std::string_view c : target.ClangCandidates) {
    if (onSearchPath(c)) return std::string(c);
  }
  return base::Error(std::string(msg::ClangMissing));
}

// The view copies nothing and needs no terminating zero; its length is the distance between the
// two symbols, which must bound the same archive.
std::string_view payload(const char* start, const char* end) {
  return std::string_view(start, static_cast<size_t>(end - start));
}

// Fails with the tool's output when it did not succeed.
base::Result<void> runTool(const std::vector<std::string>& argv, std::string_view failure,
                           std::string_view what) {
  auto r = runProcess(argv);
  if (!r) {
    // An empty `what` means a message with two fields, cause and output; otherwise `what` comes
    // first as a third. A tool that never started has no output, hence the empty last field.
    if (what.empty()) return base::Error(base::Format(failure, r.error().Text(), ""));
    return base::Error(base::Format(failure, what, r.error().Text(), ""));
  }
  if (r->exitCode == 0) return {};
  std::string status = base::Format("exit status %d", r->exitCode);
  if (what.empty()) return base::Error(base::Format(failure, status, r->output));
  return base::Error(base::Format(failure, what, status, r->output));
}

}  // namespace

base::Result<void> LinkExecutable(const std::string& irText, const std::string& outPath,
                                  const LinkOptions& opts) {
  Target target = HostTarget();
  auto clang = resolveClang(target);
  if (!clang) return clang.error();
  // Declared before the steps that use the folder, so each return below, early or not, removes it.
  TempDir dir;
  if (auto r = dir.Create(); !r) return r;
  const std::string& d = dir.Path();
  if (auto r =
          writeFile(d + "/bridge.a", payload(brumo_payload_bridge_start, brumo_payload_bridge_end),
                    msg::BridgeWrite);
      !r) {
    return r;
  }
  if (auto r =
          writeFile(d + "/libgc.a", payload(brumo_payload_libgc_start, brumo_payload_libgc_end),
                    msg::LibgcWrite);
      !r) {
    return r;
  }
  // With EmitLL in a build that is not a release, the IR goes beside the executable, "prog.ll" for
  // "prog", and outlives the folder, even if a later step fails.
  std::string irPath = opts.EmitLL && !opts.Release ? outPath + ".ll" : d + "/out.ll";
  if (auto r = writeFile(irPath, irText, msg::IrWrite); !r) return r;

  // -target overrides the triple of the IR module, and -Wno-override-module silences clang's
  // warning about that.
  std::vector<std::string> compile = {
      *clang, "-c", "-target",   std::string(target.Triple), "-Wno-override-module",
      irPath, "-o", d + "/out.o"};
  if (opts.Release)
    compile.insert(compile.end(), {"-O2", "-ffunction-sections", "-fdata-sections"});
  if (auto r = runTool(compile, msg::CompileFailed, ""); !r) return r;

  std::vector<std::string> link = {*clang, "-target", std::string(target.Triple)};
  for (std::string_view f : target.LinkFlags) link.emplace_back(f);
  // The object precedes the archives and these precede the system libraries, since a linker
  // reading in order takes from an archive only what is still undefined. The output stays in the
  // folder, so a failed link leaves an older executable at outPath untouched.
  link.insert(link.end(),
              {d + "/out.o", d + "/bridge.a", d + "/libgc.a", "-o", d + "/brumo-out.bin"});
  for (std::string_view l : target.SystemLibraries) link.emplace_back(l);
  // Works with the per-function and per-datum sections of the release compile: the linker can drop
  // only whole sections.
  if (opts.Release) link.emplace_back("-Wl,--gc-sections");
  if (auto r = runTool(link, msg::LinkFailed, "clang+lld"); !r) return r;

  std::error_code ec;
  std::filesystem::rename(d + "/brumo-out.bin", outPath, ec);
  if (ec) {
    // Across file systems: copy, then the folder's removal drops the original.
    std::filesystem::copy_file(d + "/brumo-out.bin", outPath,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return base::Error(base::Format(msg::MoveFailed, ec.message()));
    std::filesystem::permissions(outPath, std::filesystem::perms(0755), ec);
  }
  return {};
}

std::string DefaultOutputPath(const std::string& sourcePath) {
  size_t slash = sourcePath.rfind('/');
  std::string dir = slash == std::string::npos ? "" : sourcePath.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
  // The dot is sought only after the last slash, so "a.b/main" keeps its folder name. Only the
  // last extension goes: "x/prog.one.two" becomes "x/prog.one" plus the target's suffix.
  size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.resize(dot);
  return dir + base + std::string(HostTarget().ExecutableSuffix);
}

}  // namespace brumo::llvm
