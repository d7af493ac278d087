// The toolchain service: asks `brumo toolchain verify` whether the native
// build toolchain is installed, and runs `brumo toolchain install` with its
// status lines passed on as "toolchain:progress" events.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "internal/base/result.h"
#include "internal/ide/context.h"

namespace brumo::platform {
class Child;
}
namespace brumo::ide {
class Dispatcher;
}

namespace brumo::ide::toolchain {

// A status line of `brumo toolchain`: {"phase", "percent", "message"}
// when the line, trimmed, begins with "{" and decodes as one.
std::optional<Json> ParseStatus(const std::string& line);
// The phase is "done" or "skip".
bool Ready(const Json& status);

class Service {
 public:
  // The last status `brumo toolchain verify` prints; "missing" when none.
  Json Verify();
  base::Result<void> Install();
  void Cancel();
  void SetContext(Context* c);

 private:
  void emit(const Json& status);
  std::mutex mu;  // guards ctx and cmd
  Context* ctx = nullptr;
  std::shared_ptr<platform::Child> cmd;  // the running installer
};

// Binds "toolchain.Service.Verify", "…Install" and "…Cancel".
void Bind(Dispatcher& d, Service& s);

}  // namespace brumo::ide::toolchain
