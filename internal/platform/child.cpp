// Programs with piped standard streams that are read while they run.
#include "internal/platform/child.h"

#include "internal/platform/spawn_internal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brumo::platform {

static void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

namespace {
// The two ends of one pipe, closed unless handed on.
struct Pipe {
  int ends[2] = {-1, -1};
  ~Pipe() {
    closeFd(ends[0]);
    closeFd(ends[1]);
  }
  bool Open() { return ::pipe2(ends, O_CLOEXEC) == 0; }
};
}  // namespace

base::Result<std::unique_ptr<Child>, ChildError> Child::Start(const ChildSpec& spec) {
  if (spec.Args.empty()) return ChildError{ChildStep::Start, base::Error("exec: no command")};
  Pipe out, err, in;
  if (!out.Open()) return ChildError{ChildStep::StdoutPipe, SysError("pipe", errno)};
  if (!err.Open()) return ChildError{ChildStep::StderrPipe, SysError("pipe", errno)};
  if (!in.Open()) return ChildError{ChildStep::StdinPipe, SysError("pipe", errno)};

  pid_t pid = -1;
  const int rc =
      SpawnInOwnGroup(spec.Args, spec.Dir, spec.Env, in.ends[0], out.ends[1], err.ends[1], &pid);
  if (rc != 0) return ChildError{ChildStep::Start, SysError("fork/exec " + spec.Args[0], rc)};

  std::unique_ptr<Child> child(new Child());
  child->pid = pid;
  child->outFd = out.ends[0];
  child->errFd = err.ends[0];
  child->inFd = in.ends[1];
  out.ends[0] = err.ends[0] = in.ends[1] = -1;
  return child;
}

Child::~Child() {
  closeFd(outFd);
  closeFd(errFd);
  CloseStdin();
  if (!waited && pid > 0) {
    // Nobody waits for it any more: end it rather than leave a zombie.
    (void)Kill();
    (void)Wait();
  }
}

int Child::TakeStdout() {
  int fd = outFd;
  outFd = -1;
  return fd;
}

int Child::TakeStderr() {
  int fd = errFd;
  errFd = -1;
  return fd;
}

base::Result<void> Child::WriteStdin(std::string_view bytes) {
  std::lock_guard<std::mutex> lock(inMu);
  if (inFd < 0) return SysError("write", EBADF);
  while (!bytes.empty()) {
    // The caller ignores SIGPIPE; a program that has gone gives EPIPE.
    ssize_t n = ::write(inFd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return SysError("write", errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

void Child::CloseStdin() {
  std::lock_guard<std::mutex> lock(inMu);
  closeFd(inFd);
}

int64_t Child::Wait() {
  if (waited) return -1;
  // Wait without reaping first, so that Kill never signals a reused id.
  siginfo_t info;
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
    if (errno != EINTR) break;
  }
  int status = 0;
  pid_t got;
  {
    std::lock_guard<std::mutex> lock(inMu);
    do {
      got = ::waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    waited = true;
  }
  if (got != pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

base::Result<void> Child::Kill() {
  std::lock_guard<std::mutex> lock(inMu);
  if (waited || pid <= 0) return SysError("kill", ESRCH);
  if (::kill(-pid, SIGKILL) != 0 && ::kill(pid, SIGKILL) != 0) return SysError("kill", errno);
  return {};
}

}  // namespace brumo::platform
