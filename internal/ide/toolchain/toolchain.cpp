// `brumo toolchain verify` and `install` as children of the IDE.
#include "internal/ide/toolchain/toolchain.h"

#include "internal/base/utf8.h"
#include "internal/ide/dispatcher.h"
#include "internal/ide/runner/lines.h"
#include "internal/ide/runner/runner.h"
#include "internal/ide/toolchain/messages.h"
#include "internal/platform/child.h"
#include "internal/platform/process.h"

#include <unistd.h>

#include <thread>

namespace brumo::ide::toolchain {

// Runs the brumo program as a child and turns the JSON lines it prints into status objects. Verify
// waits for the child to end and keeps the last status, while Install reads the output as it comes
// and emits each status to the context. ctx and cmd are shared between threads under mu: Install
// publishes its child in cmd, so that Cancel can kill it from another thread while Install is
// still reading.
static Json status(std::string_view phase, int64_t percent, const std::string& message) {
  return Json{{"phase", phase}, {"percent", percent}, {"message", message}};
}

std::optional<Json> ParseStatus(const std::string& line) {
  std::string_view t = base::TrimWhiteSpace(line);
  if (t.empty() || t[0] != '{') return std::nullopt;
  auto parsed = ParseJson(t);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  Json& doc = *parsed;
  // Keys of another type do not decode; missing keys are empty.
  auto bad = [&](const char* key, bool (Json::*is)() const noexcept) {
    auto it = doc.find(key);
    // A null counts as missing. A percent of "x" or 50.5 gives no status at all, while
    // {"phase":"skip"} gives percent 0 and an empty message.
    return it != doc.end() && !it->is_null() && !((*it).*is)();
  };
  if (bad("phase", &Json::is_string) || bad("message", &Json::is_string) ||
      bad("percent", &Json::is_number_integer)) {
    return std::nullopt;
  }
  return status(TextField(doc, "phase"), IntField(doc, "percent"), TextField(doc, "message"));
}

bool Ready(const Json& s) {
  const std::string phase = TextField(s, "phase");
  return phase == "done" || phase == "skip";
}

void Service::SetContext(Context* c) {
  std::lock_guard<std::mutex> lock(mu);
  ctx = c;
}

void Service::emit(const Json& s) {
  Context* c;
  {
    std::lock_guard<std::mutex> lock(mu);
    // Copied out so that Emit runs without mu: a context may be slow or call back into the
    // service.
    c = ctx;
  }
  if (c) c->Emit("toolchain:progress", s);
}

Json Service::Verify() {
  auto brumo = runner::Locate();
  if (!brumo) return status("missing", -1, brumo.error().Text());
  platform::ProgramSpec spec;
  spec.Args = {*brumo, "toolchain", "verify"};
  // The exit status is not looked at: a status line counts even when the command fails.
  auto ran = platform::RunProgram(spec);
  std::optional<Json> last;
  if (ran) {
    const std::string& out = ran->Stdout;
    size_t begin = 0;
    while (begin < out.size()) {
      size_t nl = out.find('\n', begin);
      // A last line without a newline ends where the text ends.
      if (nl == std::string::npos) nl = out.size();
      if (auto s = ParseStatus(out.substr(begin, nl - begin))) last = std::move(s);
      begin = nl + 1;
    }
  }
  if (!last) return status("missing", -1, std::string(msg::StatusUnknown));
  return *last;
}

base::Result<void> Service::Install() {
  auto brumo = runner::Locate();
  if (!brumo) {
    emit(status("error", -1, brumo.error().Text()));
    return brumo.error();
  }
  platform::ChildSpec spec;
  spec.Args = {*brumo, "toolchain", "install"};
  auto started = platform::Child::Start(spec);
  if (!started) {
    emit(status("error", -1, started.error().Cause.Text()));
    return started.error().Cause;
  }
  // Install and cmd share the child, so it lives until both have let go.
  std::shared_ptr<platform::Child> child(std::move(*started));
  child->CloseStdin();
  {
    std::lock_guard<std::mutex> lock(mu);
    cmd = child;
  }
  std::string errText;
  int errFd = child->TakeStderr();
  // stderr needs its own reader: if it had to wait for the end of stdout, a child that fills the
  // stderr pipe would block and neither would finish.
  std::thread errReader([&errText, errFd] {
    runner::ReadLines(errFd, [&](std::string&& line) {
      errText += line;
      errText += '\n';
    });
  });
  std::optional<Json> last;
  runner::ReadLines(child->TakeStdout(), [&](std::string&& line) {
    if (auto s = ParseStatus(line)) {
      last = *s;
      emit(*s);
    }
  });
  // errText belongs to the reader thread until this join.
  errReader.join();
  int64_t code = child->Wait();
  {
    std::lock_guard<std::mutex> lock(mu);
    // A later Install may have put its own child here, which must stay.
    if (cmd == child) cmd.reset();
  }
  // A last phase of "skip" or "done" outweighs a failing exit status.
  if (code == 0 || (last && Ready(*last))) return {};
  std::string text(base::TrimWhiteSpace(errText));
  // The event carries the child's own words, the returned error its exit status.
  emit(status("error", -1, text.empty() ? std::string(msg::InstallFailed) : text));
  return base::Error(code < 0 ? "signal: killed" : "exit status " + std::to_string(code));
}

void Service::Cancel() {
  std::lock_guard<std::mutex> lock(mu);
  if (cmd) (void)cmd->Kill();
}

// The handlers keep a reference to s, so it must live as long as they can be called.
void Bind(Dispatcher& d, Service& s) {
  d.Bind("toolchain.Service.Verify",
         [&s](const Json&) -> base::Result<Json> { return s.Verify(); });
  d.Bind("toolchain.Service.Install", [&s](const Json&) { return Answer(s.Install()); });
  d.Bind("toolchain.Service.Cancel", [&s](const Json&) -> base::Result<Json> {
    s.Cancel();
    return Json();
  });
}

}  // namespace brumo::ide::toolchain
