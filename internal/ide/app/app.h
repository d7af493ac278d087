// The application: creates the nine services, connects them, binds their
// methods to one dispatcher and hands them the transport's context.
#pragma once

#include <memory>
#include <string>

#include "internal/ide/context.h"
#include "internal/ide/dispatcher.h"
#include "internal/ide/files/files.h"
#include "internal/ide/lint/lint.h"
#include "internal/ide/outputweb/server.h"
#include "internal/ide/runner/runner.h"
#include "internal/ide/symbols/symbols.h"
#include "internal/ide/toolchain/toolchain.h"
#include "internal/ide/update/update.h"
#include "internal/ide/workspace/workspace.h"

namespace brumo::ide::app {

// The first argument's absolute path when it names an existing file ending
// in .brm or .brmd (any letter case); "" otherwise.
std::string StartupFileArg(int argc, char** argv);

// The runner's sink: every line and state change goes to the output server.
class RunnerSink : public runner::LineSink {
 public:
  explicit RunnerSink(outputweb::Server& web) : web(web) {}
  void OnRunStart() override { web.Reset(); }
  void OnStdoutLine(const std::string& line) override { web.AppendLine(line, "stdout"); }
  void OnStderrLine(const std::string& line) override { web.AppendLine(line, "stderr"); }
  void OnInputRequested() override { web.MarkInputRequested(); }
  void OnInputConsumed() override { web.ClearInputRequested(); }
  void OnRunEnd(int64_t exitCode, int64_t durationMs) override {
    web.SetFinished(exitCode, durationMs);
  }

 private:
  outputweb::Server& web;
};

struct Options {
  update::Settings Update;
  std::vector<std::string> Browsers = outputweb::DefaultBrowsers();
};

class App {
 public:
  explicit App(std::string startupFile, Options options = {});
  ~App();
  // The start-up hook: the context goes to every service that emits events
  // or opens dialogs. Called once, before the first call.
  void Startup(Context* ctx);
  // Ends a running child and removes its temporary files (window closed).
  void Shutdown();
  const Dispatcher& Methods() const { return dispatcher; }

  std::string Version() const;
  // The start-up file's path, or "" when there is none. A path that is not
  // UTF-8 is refused: the page could name it only with U+FFFD in it, so it
  // would open nothing and could not say why.
  base::Result<std::string> StartupFile() const;

  runner::Runner Runner;
  files::Files Files;
  workspace::Workspace Workspace;
  lint::Linter Linter{Runner};
  outputweb::Server OutputWeb;
  symbols::Symbols Symbols{Workspace};
  toolchain::Service Toolchain;
  update::Service Update;

 private:
  void bindWindow();
  Context* ctx = nullptr;
  std::string startupFile;
  RunnerSink sink{OutputWeb};
  Dispatcher dispatcher;
};

}  // namespace brumo::ide::app
