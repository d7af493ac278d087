// The process's own state (environment, working folder, user) and starting
// other programs without a shell: an argument vector, input and output in
// memory, and a time limit that ends the program's whole process group.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/base/result.h"

namespace brumo::platform {

// ---- this process ----

// The variable's value, or nullopt when it is not set. Names are compared
// as the host does (exactly, on POSIX).
std::optional<std::string> GetEnv(const std::string& name);
// Sets or removes a variable of this process; errors read "setenv: …".
base::Result<void> SetEnv(const std::string& name, const std::string& value);
base::Result<void> UnsetEnv(const std::string& name);
// The environment as "name=value" entries, in the system's order.
std::vector<std::string> Environment();
// Whether two variable names name the same variable on this host.
bool SameEnvName(std::string_view a, std::string_view b);
// This process's environment with `overrides` (name, value) merged over it:
// an override takes the place of the variable it names, new names follow
// at the end in their order; a later override of a name wins.
std::vector<std::string> MergedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& overrides);

base::Result<std::string> WorkingDir();
base::Result<void> ChangeDir(const std::string& path);
// The account name of the effective user.
base::Result<std::string> UserName();
// The user's home folder (HOME on POSIX).
base::Result<std::string> HomeDir();
// The words for the system and processor this program was built for.
std::string_view OsName();
std::string_view ArchName();
// The arguments this process was started with, after the program's own
// path (from the system's record of the command line).
std::vector<std::string> ProgramArguments();
// Ends the process at once with `code` (the host keeps its low 8 bits);
// nothing further runs, no buffer of ours is pending.
[[noreturn]] void ExitNow(int64_t code);

// ---- other programs ----

// The program `name` as starting it would find it: a name with a "/" stands
// for itself; any other is looked up in the folders of PATH in order (PATH
// unset: /bin:/usr/bin), where an empty entry means the working folder, as
// posix_spawnp and the shells read it. Returns the first that is an
// executable regular file (the folder joined with the name, "./name" for
// the working folder), or nullopt.
std::optional<std::string> FindProgram(std::string_view name);

// Starts the program (args[0], looked up as FindProgram does) with its
// standard input on /dev/null and does not wait for it: a thread of its own
// reaps it, so it never stays a zombie. False when it could not start.
bool StartDetached(const std::vector<std::string>& args);

struct ProgramSpec {
  std::vector<std::string> Args;  // the program, then its arguments
  std::string Dir;                // working folder; empty: this process's
  // The whole environment as "name=value"; nullopt inherits this process's.
  std::optional<std::vector<std::string>> Env;
  std::optional<std::string> Stdin;  // nullopt: the null device
  int64_t TimeoutMs = 0;             // 0: no limit
  bool MergeStderr = false;          // stderr into the stdout buffer
  // Output bytes (both streams together) beyond which the program is ended.
  uint64_t MaxOutputBytes = UINT64_MAX;
  // When set, holds the program's process group while it runs and 0 once it
  // has ended, so that a signal handler can end it. The caller may mark it -1
  // before the start; a handler that finds -1 may leave -2 there, and the
  // program is then ended as soon as it has started.
  std::atomic<int>* RunningGroup = nullptr;
};

struct ProgramResult {
  std::string Stdout;
  std::string Stderr;
  int64_t ExitCode = 0;  // the 8-bit status; -1 when ended by a signal
};

enum class RunFailure {
  NotFound,        // the program could not be found on the search path
  StartFailed,     // any other failure to start it
  TimedOut,        // ended at the time limit
  OutputTooLarge,  // ended because its output passed MaxOutputBytes
};
struct RunError {
  RunFailure Kind;
  std::string Text;  // the system's description
};

// Starts the program and waits for it, feeding its input and collecting
// both outputs at the same time. The program runs in a process group of its
// own, which is killed at the time limit.
base::Result<ProgramResult, RunError> RunProgram(const ProgramSpec& spec);

}  // namespace brumo::platform
