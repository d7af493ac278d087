// Starting a program in a process group of its own with given standard
// streams, and the error of a failed system call: shared by the waiting
// runner and the streaming child.
#pragma once

#include "internal/base/error.h"

#include <sys/types.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumo::platform {

// "op: " and the system's text for errno value err.
inline base::Error SysError(std::string_view op, int err) {
  return base::Error(std::string(op) + ": " + std::strerror(err));
}

// Starts args[0] (looked up on PATH) in dir with the three descriptors as its
// standard streams, default signal handling and no blocked signals, in a new
// process group; env replaces the environment when given. Returns
// posix_spawnp's result (0 on success) and sets *pid.
int SpawnInOwnGroup(const std::vector<std::string>& args, const std::string& dir,
                    const std::optional<std::vector<std::string>>& env, int stdinFd, int stdoutFd,
                    int stderrFd, pid_t* pid);

}  // namespace brumo::platform
