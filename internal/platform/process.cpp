// POSIX implementation of process.h: the environment through setenv and
// environ, programs through posix_spawnp with pipes and poll.
#include "internal/platform/process.h"

#include "internal/base/bounded.h"
#include "internal/platform/platform.h"
#include "internal/platform/spawn_internal.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// Reads and changes this process's own state and runs other programs, either waited for or left on
// their own. A waited run goes from RunProgram, which checks the request and opens the pipes,
// through spawn to SpawnInOwnGroup, which sets up the child. RunProgram then moves input and
// output in one poll loop, reaps the child and turns its status into a result or a RunError.
// StartDetached takes a shorter way and hands the reaping to a thread. The environment and the
// working folder are shared by the whole process, so a change made here also reaches programs
// started later without their own.
extern char** environ;

namespace brumo::platform {

std::optional<std::string> GetEnv(const std::string& name) {
  // No variable has such a name; the C lookup would find another one.
  if (name.find('\0') != std::string::npos || name.find('=') != std::string::npos) {
    return std::nullopt;
  }
  const char* v = std::getenv(name.c_str());
  if (v == nullptr) return std::nullopt;
  // The value is copied because a later setenv or unsetenv may invalidate the pointer that getenv
  // returned.
  return std::string(v);
}

base::Result<void> SetEnv(const std::string& name, const std::string& value) {
  if (name.find('\0') != std::string::npos || value.find('\0') != std::string::npos ||
      ::setenv(name.c_str(), value.c_str(), 1) != 0) {
    return SysError("setenv", errno == 0 ? EINVAL : errno);
  }
  return {};
}

base::Result<void> UnsetEnv(const std::string& name) {
  if (name.find('\0') != std::string::npos) return SysError("unsetenv", EINVAL);
  if (::unsetenv(name.c_str()) != 0) return SysError("unsetenv", errno);
  return {};
}

std::vector<std::string> Environment() {
  std::vector<std::string> out;
  // environ itself can be null, for instance after clearenv, and then the result is empty.
  for (char** e = environ; e != nullptr && *e != nullptr; e++) out.emplace_back(*e);
  return out;
}

bool SameEnvName(std::string_view a, std::string_view b) { return a == b; }

// Each override is searched for in the list built so far, including names appended by earlier
// overrides, which is how a later one wins. With A=1, B=2 and the overrides (A,3), (C,4), (C,5)
// the result is A=3, B=2, C=5.
std::vector<std::string> MergedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> env = Environment();
  for (const auto& [name, value] : overrides) {
    std::string entry = name + "=" + value;
    bool replaced = false;
    for (std::string& e : env) {
      const size_t eq = e.find('=');
      // An entry without "=" has no name to compare and passes through unchanged.
      if (eq == std::string::npos || !SameEnvName(std::string_view(e).substr(0, eq), name))
        continue;
      e = entry;
      replaced = true;
      break;
    }
    if (!replaced) env.push_back(std::move(entry));
  }
  return env;
}

base::Result<std::string> WorkingDir() {
  std::vector<char> buf(4096);
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) return std::string(buf.data());
    // ERANGE means that the path did not fit, so the buffer doubles (4096, 8192, ...) and the call
    // is repeated; any other error is final.
    if (errno != ERANGE) return SysError("getwd", errno);
    buf.resize(buf.size() * 2);
  }
}

base::Result<void> ChangeDir(const std::string& path) {
  // A zero byte would cut the name short and name another folder.
  if (path.find('\0') != std::string::npos) return SysError("chdir " + path, EINVAL);
  // The working folder belongs to the process, so this moves relative paths for all its threads.
  if (::chdir(path.c_str()) != 0) return SysError("chdir " + path, errno);
  return {};
}

base::Result<std::string> UserName() {
  const uid_t uid = ::geteuid();
  std::vector<char> buf(16384);
  struct passwd pw;
  struct passwd* found = nullptr;
  // getpwuid_r returns its error number instead of setting errno. A user without an entry is no
  // error to it: it returns 0 and leaves found null, hence the two checks below.
  const int rc = ::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found);
  if (rc != 0) return SysError("user: lookup userid " + std::to_string(uid), rc);
  if (found == nullptr) return base::Error("user: unknown userid " + std::to_string(uid));
  // pw_name points into buf, so the name has to be copied out before the return.
  return std::string(pw.pw_name);
}

base::Result<std::string> HomeDir() {
  const char* home = std::getenv("HOME");
  // A HOME that is set but empty counts as not defined.
  if (home == nullptr || *home == '\0') return base::Error("$HOME is not defined");
  return std::string(home);
}

std::string_view OsName() { return "linux"; }

std::string_view ArchName() {
#if defined(__x86_64__)
  return "amd64";
#elif defined(__aarch64__)
  return "arm64";
#else
  return "unknown";
#endif
}

// Splits the kernel's record at its zero bytes. For "prog\0a\0\0" it skips "prog" and returns "a"
// and "", so empty arguments survive. If the record cannot be read, the list is empty, the same as
// for a start without arguments.
std::vector<std::string> ProgramArguments() {
  std::vector<std::string> out;
  auto cmdline = ReadFile("/proc/self/cmdline");
  if (!cmdline) return out;
  // Each argument ends with a zero byte; the first is the program itself.
  std::string_view rest = *cmdline;
  bool first = true;
  while (!rest.empty()) {
    size_t end = rest.find('\0');
    if (!first) out.emplace_back(rest.substr(0, end));
    first = false;
    // A last piece without its zero byte has already been added above; there is nothing left to
    // step over.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return out;
}

// Masking makes the kept bits explicit: 256 becomes 0 and -1 becomes 255.
void ExitNow(int64_t code) { ::_exit(static_cast<int>(code & 0xFF)); }

// ---- running programs ----

namespace {

// Owns a descriptor; closing early is allowed.
struct OwnedFd {
  int fd = -1;
  OwnedFd() = default;
  // Copying is forbidden because two owners would close the same descriptor number twice, and the
  // second close could hit a file opened in between.
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  ~OwnedFd() { Close(); }
  void Close() {
    if (fd >= 0) ::close(fd);
    // The -1 makes a second Close harmless, and it also tells RunProgram's loop that this stream
    // is finished.
    fd = -1;
  }
};

// Blocks SIGPIPE on this thread while it writes into a program's input, so
// a program that stops reading gives EPIPE instead of ending us; a pending
// SIGPIPE is taken away before the mask is restored.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    // The SIGPIPE of a failed write goes to the writing thread, so blocking it for this thread is
    // enough and leaves the other threads' masks alone.
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  }
  ~SigpipeGuard() {
    sigset_t pending;
    sigpending(&pending);
    // If SIGPIPE was already blocked before the guard, a pending one may belong to the caller and
    // is left in place.
    if (sigismember(&pending, SIGPIPE) == 1 && sigismember(&old, SIGPIPE) != 1) {
      const struct timespec zero {};
      // The zero timeout makes this take the pending signal without ever waiting for one. It has
      // to come before the mask is restored, or the signal would be delivered then.
      sigtimedwait(&pipeSet, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }

 private:
  sigset_t pipeSet;
  sigset_t old;
};

// Frees the spawn attributes and file actions on every path.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
};

using Clock = std::chrono::steady_clock;

// Limits beyond this many milliseconds do not fit a nanosecond clock and
// count as no limit.
constexpr int64_t MaxTimeoutMs = 9223372036854;
// Bytes read from a program's output per call.
constexpr size_t ReadChunkBytes = 1 << 16;

}  // namespace

// Builds the child's setup first and checks the strings for zero bytes before anything is started.
// args must not be empty, since argv[0] names the program. SpawnSetup frees the setup on the early
// returns too.
int SpawnInOwnGroup(const std::vector<std::string>& args, const std::string& dir,
                    const std::optional<std::vector<std::string>>& env, int stdinFd, int stdoutFd,
                    int stderrFd, pid_t* pid) {
  SpawnSetup s;
  // The copies made by dup2 do not carry the close-on-exec flag, so the child keeps its three
  // streams while the originals opened with O_CLOEXEC vanish at exec. stdoutFd and stderrFd may be
  // the same descriptor, which merges the two streams.
  posix_spawn_file_actions_adddup2(&s.actions, stdinFd, 0);
  posix_spawn_file_actions_adddup2(&s.actions, stdoutFd, 1);
  posix_spawn_file_actions_adddup2(&s.actions, stderrFd, 2);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&s.actions, dir.c_str());
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, and so does a blocked one. Without these resets a
  // child would inherit the SIGPIPE setting of IgnoreBrokenPipe and the mask of SigpipeGuard.
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&s.attr, &none);
  posix_spawnattr_setsigdefault(&s.attr, &defaults);
  // A group of its own, so that ending the program also ends what it started.
  posix_spawnattr_setpgroup(&s.attr, 0);
  // The attributes set above take effect only when their flags are named here.
  posix_spawnattr_setflags(&s.attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // A zero byte would end an argument, a variable or the folder early, so
  // the child would get other ones than asked for.
  auto holdsZero = [](const std::string& t) { return t.find('\0') != std::string::npos; };
  if (holdsZero(dir)) return EINVAL;
  for (const std::string& a : args) {
    if (holdsZero(a)) return EINVAL;
  }
  if (env) {
    for (const std::string& e : *env) {
      if (holdsZero(e)) return EINVAL;
    }
  }
  std::vector<char*> argv;
  // argv and envp borrow the strings of args and env, which must stay unchanged until posix_spawnp
  // returns.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (env) {
    for (const std::string& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
  // An env that is given but empty yields a list with just the final null, so the child starts
  // with no variables; only nullopt passes on this process's environment.
  return posix_spawnp(pid, argv[0], &s.actions, &s.attr, argv.data(), env ? envp.data() : environ);
}

// The folders posix_spawnp searches when PATH is not set (glibc's).
constexpr std::string_view DefaultSearchPath = "/bin:/usr/bin";

static bool isExecutableFile(const std::string& path) {
  struct stat st;
  // The regular-file test is needed because folders usually carry the execute bit too. access
  // judges by the real user id, not the effective one.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// For PATH "/a::/b" and the name "x" it tries "/a/x", "./x" and "/b/x" in that order. A PATH that
// is set but empty is one empty entry, so only "./x" is tried; the default folders are used just
// when PATH is unset.
std::optional<std::string> FindProgram(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    if (isExecutableFile(path)) return path;
    return std::nullopt;
  }
  const std::optional<std::string> path = GetEnv("PATH");
  std::string_view dirs = path ? std::string_view(*path) : DefaultSearchPath;
  for (;;) {
    const size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate += '/';
    candidate += name;
    if (isExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

// No spawn attributes are passed, so unlike a program from SpawnInOwnGroup this one stays in the
// caller's process group and inherits its signal mask. Its output goes to this process's own
// stdout and stderr.
bool StartDetached(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // A zero byte would end an argument early.
  for (const std::string& a : args) {
    if (a.find('\0') != std::string::npos) {
      posix_spawn_file_actions_destroy(&actions);
      return false;
    }
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // The pid is captured by value because the detached thread outlives this call. Waiting for that
  // one pid keeps it from reaping children that RunProgram waits for.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

// Starts the program with its ends of the pipes; returns its pid.
static base::Result<pid_t, RunError> spawn(const ProgramSpec& spec, int stdinFd, int stdoutFd,
                                           int stderrFd) {
  pid_t pid = 0;
  const int rc = SpawnInOwnGroup(spec.Args, spec.Dir, spec.Env, stdinFd, stdoutFd, stderrFd, &pid);
  if (rc == 0) return pid;
  const std::string& prog = spec.Args[0];
  // A bare name was searched for on the path, while a name with "/" was tried as it stands, so the
  // two get different texts under the same kind.
  if (rc == ENOENT) {
    if (prog.find('/') == std::string::npos) {
      return RunError{RunFailure::NotFound,
                      "exec: \"" + prog + "\": executable file not found in $PATH"};
    }
    return RunError{RunFailure::NotFound, "fork/exec " + prog + ": " + std::strerror(rc)};
  }
  return RunError{RunFailure::StartFailed, "fork/exec " + prog + ": " + std::strerror(rc)};
}

// The cast cuts off part of a millisecond, and the added 1 makes up for it: with 0.4 ms left the
// result is 1, not 0, so RunProgram does not give up early. The cap of 1000000 keeps the value
// within poll's int; a longer wait just takes several rounds.
static int remainingMs(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count() + 1;
  if (left <= 0) return 0;
  return left > 1000000 ? 1000000 : static_cast<int>(left);
}

base::Result<ProgramResult, RunError> RunProgram(const ProgramSpec& spec) {
  if (spec.Args.empty()) return RunError{RunFailure::StartFailed, "exec: no command"};
  for (const std::string& a : spec.Args) {
    if (a.find('\0') != std::string::npos) {
      return RunError{RunFailure::StartFailed, "exec: argument holds a zero byte"};
    }
  }
  if (spec.Env) {
    for (const std::string& e : *spec.Env) {
      if (e.find('\0') != std::string::npos) {
        return RunError{RunFailure::StartFailed,
                        "fork/exec " + spec.Args[0] + ": " + std::strerror(EINVAL)};
      }
    }
  }
  // The folder is checked before the start because a missing one would otherwise come back from
  // the spawn as ENOENT, which spawn reports as a program that was not found.
  if (!spec.Dir.empty()) {
    struct stat st;
    if (spec.Dir.find('\0') != std::string::npos) {
      return RunError{RunFailure::StartFailed, SysError("chdir " + spec.Dir, EINVAL).Text()};
    }
    if (::stat(spec.Dir.c_str(), &st) != 0) {
      return RunError{RunFailure::StartFailed, SysError("chdir " + spec.Dir, errno).Text()};
    }
    if (!S_ISDIR(st.st_mode)) {
      return RunError{RunFailure::StartFailed, SysError("chdir " + spec.Dir, ENOTDIR).Text()};
    }
  }
  // These owners close whatever is open on each return below. O_CLOEXEC on the pipes matters for
  // the child as well: if it kept a copy of inWrite, it would never see the end of its own input.
  OwnedFd inRead, inWrite, outRead, outWrite, errRead, errWrite;
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0)
    return RunError{RunFailure::StartFailed, SysError("pipe", errno).Text()};
  outRead.fd = p[0];
  outWrite.fd = p[1];
  if (!spec.MergeStderr) {
    if (::pipe2(p, O_CLOEXEC) != 0)
      return RunError{RunFailure::StartFailed, SysError("pipe", errno).Text()};
    errRead.fd = p[0];
    errWrite.fd = p[1];
  }
  if (spec.Stdin) {
    if (::pipe2(p, O_CLOEXEC) != 0)
      return RunError{RunFailure::StartFailed, SysError("pipe", errno).Text()};
    inRead.fd = p[0];
    inWrite.fd = p[1];
  } else {
    inRead.fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (inRead.fd < 0)
      return RunError{RunFailure::StartFailed, SysError("open /dev/null", errno).Text()};
  }

  SigpipeGuard sigpipe;
  const bool limited = spec.TimeoutMs > 0 && spec.TimeoutMs <= MaxTimeoutMs;
  // The clock starts before the spawn, so the time taken to start the program counts against the
  // limit.
  const Clock::time_point deadline =
      limited ? Clock::now() + std::chrono::milliseconds(spec.TimeoutMs) : Clock::time_point::max();
  auto pid = spawn(spec, inRead.fd, outWrite.fd, spec.MergeStderr ? outWrite.fd : errWrite.fd);
  // The child's ends must be closed here. While this process held a write end, reading the output
  // would never reach its end, and while it held inRead, writing to a program that had gone would
  // not give EPIPE.
  inRead.Close();
  outWrite.Close();
  errWrite.Close();
  if (!pid) return pid.error();
  // A negative mark below the caller's "starting" asks for the end of the
  // program before its group was known.
  if (spec.RunningGroup != nullptr && spec.RunningGroup->exchange(*pid) < -1)
    ::kill(-*pid, SIGKILL);

  // poll reports room for some bytes, not for the whole input. A blocking write of a large input
  // could then wait for the child while the child waits for its output to be read, and neither
  // would go on.
  if (inWrite.fd >= 0) ::fcntl(inWrite.fd, F_SETFL, ::fcntl(inWrite.fd, F_GETFL) | O_NONBLOCK);
  ProgramResult result;
  std::string_view input = spec.Stdin ? std::string_view(*spec.Stdin) : std::string_view();
  // With nothing to send, closing at once gives the program the end of its input.
  if (inWrite.fd >= 0 && input.empty()) inWrite.Close();
  bool timedOut = false;
  bool tooLarge = false;
  std::vector<char> buf(ReadChunkBytes);
  // Runs until the three pipes are closed, not until the program exits: a process it started that
  // still holds an output open keeps the loop going, up to the time limit if there is one.
  while (outRead.fd >= 0 || errRead.fd >= 0 || inWrite.fd >= 0) {
    int wait = -1;
    if (limited) {
      wait = remainingMs(deadline);
      if (wait == 0) {
        timedOut = true;
        break;
      }
    }
    struct pollfd fds[3];
    OwnedFd* owners[3];
    std::string* sinks[3];
    nfds_t n = 0;
    // The poll set is rebuilt each round from the streams still open. fds, owners and sinks run in
    // parallel, and a null sink marks the input pipe. With MergeStderr, errRead stays -1 and is
    // left out.
    for (auto [owner, sink] : {std::pair{&outRead, &result.Stdout}, {&errRead, &result.Stderr}}) {
      if (owner->fd < 0) continue;
      fds[n] = {owner->fd, POLLIN, 0};
      owners[n] = owner;
      sinks[n++] = sink;
    }
    if (inWrite.fd >= 0) {
      fds[n] = {inWrite.fd, POLLOUT, 0};
      owners[n] = &inWrite;
      sinks[n++] = nullptr;
    }
    // A return of 0 is not handled here: no revents are set, the loop below does nothing, and the
    // next round's remainingMs decides whether time is up.
    const int ready = ::poll(fds, n, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < n; i++) {
      if (fds[i].revents == 0) continue;
      if (sinks[i] == nullptr) {
        const ssize_t w = ::write(fds[i].fd, input.data(), input.size());
        if (w > 0) input.remove_prefix(static_cast<size_t>(w));
        // A full pipe or an interrupted write leaves the input open for another round. Any other
        // error, such as EPIPE, ends just the input; the output is still collected.
        if ((w < 0 && errno != EAGAIN && errno != EINTR) || input.empty()) owners[i]->Close();
        continue;
      }
      const ssize_t r = ::read(fds[i].fd, buf.data(), buf.size());
      if (r > 0) {
        // The bound is for both outputs together.
        const std::string& other = sinks[i] == &result.Stdout ? result.Stderr : result.Stdout;
        // With a bound of 100 and 30 bytes in the other stream, this one gets 70. The min keeps
        // the unsigned subtraction from wrapping below zero.
        const uint64_t room =
            spec.MaxOutputBytes - std::min<uint64_t>(other.size(), spec.MaxOutputBytes);
        if (!base::AppendWithin(*sinks[i], {buf.data(), static_cast<size_t>(r)}, room))
          tooLarge = true;
      } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
        // A read of 0 means that no process holds the write end any more.
        owners[i]->Close();
      }
    }
    if (tooLarge) break;
  }
  if (timedOut || tooLarge) ::kill(-*pid, SIGKILL);
  inWrite.Close();
  outRead.Close();
  errRead.Close();

  int status = 0;
  // A program may close its outputs and keep running, so the wait must still watch the deadline.
  // It therefore polls with WNOHANG, sleeping 1 ms at first and up to 10 ms later, instead of
  // blocking in waitpid.
  for (int pause = 1;;) {
    const pid_t w = ::waitpid(*pid, &status, WNOHANG);
    if (w == *pid) break;
    if (w < 0 && errno != EINTR) {
      // If waitpid fails, the exit status is unknown; -1 marks that and later becomes the exit
      // code -1.
      status = -1;
      break;
    }
    if (limited && !timedOut && Clock::now() >= deadline) {
      timedOut = true;
      ::kill(-*pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    if (pause < 10) pause++;
  }
  if (spec.RunningGroup != nullptr) spec.RunningGroup->store(0);
  // A program whose end is noticed at or after the deadline counts as timed out even if it exited
  // by itself. The time limit is tested first, so it also wins over output that grew too large.
  if (limited && Clock::now() >= deadline) timedOut = true;
  if (timedOut) return RunError{RunFailure::TimedOut, "signal: killed"};
  if (tooLarge) return RunError{RunFailure::OutputTooLarge, "signal: killed"};
  if (status != -1 && WIFEXITED(status)) {
    result.ExitCode = WEXITSTATUS(status);
  } else {
    result.ExitCode = -1;
  }
  return result;
}

}  // namespace brumo::platform
