// A started program whose standard streams stay pipes of ours while it
// runs: the caller reads its output as it comes, writes its input line by
// line, waits for its end or kills it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"

namespace brumo::platform {

struct ChildSpec {
  std::vector<std::string> Args;  // the program, then its arguments
  std::string Dir;                // working folder; empty: this process's
  // The whole environment as "name=value"; nullopt inherits this process's.
  std::optional<std::vector<std::string>> Env;
};

// Where a start failed: creating one of the three pipes, or the start.
enum class ChildStep { StdoutPipe, StderrPipe, StdinPipe, Start };
struct ChildError {
  ChildStep Step;
  base::Error Cause;
};

class Child {
 public:
  // Starts the program in a process group of its own with all three
  // standard streams piped (the pipes are made in the order of ChildStep).
  static base::Result<std::unique_ptr<Child>, ChildError> Start(const ChildSpec& spec);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The read ends of the program's output; -1 once handed over with Take.
  int TakeStdout();
  int TakeStderr();
  // Writes the bytes to the program's input; fails once the input is
  // closed or the program has gone (never with a signal to us).
  base::Result<void> WriteStdin(std::string_view bytes);
  void CloseStdin();
  // Waits for the program's end: its exit status, or -1 when it was ended
  // by a signal or the status cannot be obtained. Call once.
  int64_t Wait();
  // Ends the program and everything it started in its process group.
  base::Result<void> Kill();

 private:
  Child() = default;
  pid_t pid = -1;
  int outFd = -1, errFd = -1, inFd = -1;
  std::mutex inMu;      // guards inFd and waited
  bool waited = false;  // reaped; guarded by inMu
};

}  // namespace brumo::platform
