// The lint service: runs `brumo check` on a temporary copy of an editor
// buffer, under a deadline, and hands its findings to the front end.
#pragma once

#include <chrono>
#include <string>

#include "internal/base/result.h"
#include "internal/ide/context.h"

namespace brumo::ide {
class Dispatcher;
}
namespace brumo::ide::runner {
class Runner;
}

namespace brumo::ide::lint {

class Linter {
 public:
  // How long one check may run before the child is killed.
  static constexpr std::chrono::milliseconds Deadline{5000};

  explicit Linter(runner::Runner& runner, std::chrono::milliseconds deadline = Deadline)
      : runner(runner), deadline(deadline) {}
  // {"ok", "diagnostics": [{"phase", "line", "column", "endLine",
  // "endColumn", "message"}] or null}. With an originPath, `brumo check`
  // looks for module files beside it rather than beside the copy.
  base::Result<Json> CheckCode(const std::string& code, const std::string& originPath = "");

 private:
  runner::Runner& runner;
  std::chrono::milliseconds deadline;
};

// Binds "linter.Linter.CheckCode".
void Bind(Dispatcher& d, Linter& l);

}  // namespace brumo::ide::lint
