// Construction, binding and start-up of the IDE's services.
#include "internal/ide/app/app.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/ide/app/messages.h"
#include "internal/ide/files/messages.h"
#include "internal/ide/version.h"
#include "internal/platform/platform.h"

namespace brumo::ide::app {

// Turns the command line into a start-up path, connects the services and offers their methods by
// name through one dispatcher. The constructor wires and binds before any context exists; Startup
// then passes the context on, and window calls that arrive earlier succeed without doing anything.
// The path is filtered here by extension and file kind, while its encoding is checked only when
// the page asks for it.
std::string StartupFileArg(int argc, char** argv) {
  if (argc < 2) return "";
  const std::string arg = argv[1];
  size_t slash = arg.rfind('/');
  size_t dot = arg.rfind('.');
  // A dot before the last slash belongs to a folder, not to an extension: "/a.brm/spiel" has its
  // dot at 2 and its slash at 6 and gives "".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = arg.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".brm" && ext != ".brmd") return "";
  if (platform::StatPath(arg) != platform::FileKind::File) return "";
  auto abs = platform::AbsolutePath(arg);
  return abs ? *abs : arg;
}

App::App(std::string startupFile, Options options)
    : OutputWeb(std::move(options.Browsers)),
      Update(std::move(options.Update)),
      startupFile(std::move(startupFile)) {
  Files.SetSymbolInvalidator(&Symbols);
  Files.SetPathGuard(&Workspace);
  Runner.SetLineSink(&sink);
  OutputWeb.SetStdinHandler([this](const std::string& line) { return Runner.SendInput(line); });

  dispatcher.Bind("main.App.Version",
                  [this](const Json&) -> base::Result<Json> { return Json(Version()); });
  dispatcher.Bind("main.App.StartupFile", [this](const Json&) -> base::Result<Json> {
    auto path = StartupFile();
    if (!path) return path.error();
    return Json(*path);
  });
  bindWindow();
  runner::Bind(dispatcher, Runner);
  files::Bind(dispatcher, Files);
  workspace::Bind(dispatcher, Workspace);
  lint::Bind(dispatcher, Linter);
  outputweb::Bind(dispatcher, OutputWeb);
  symbols::Bind(dispatcher, Symbols);
  toolchain::Bind(dispatcher, Toolchain);
  update::Bind(dispatcher, Update);
}

// Members are destroyed in reverse order, sink before Runner, so the child has to end here, while
// the sink it reports to still exists.
App::~App() { Shutdown(); }

void App::bindWindow() {
  const std::string p = "shell.Window.";
  // p may be captured by reference because plain is used only inside this function; the bound
  // inner lambda keeps just this and fn.
  auto plain = [this, &p](const std::string& name, void (Context::*fn)()) {
    dispatcher.Bind(p + name, [this, fn](const Json&) -> base::Result<Json> {
      if (ctx) (ctx->*fn)();
      return Json();
    });
  };
  plain("Minimise", &Context::MinimiseWindow);
  plain("ToggleMaximise", &Context::ToggleMaximiseWindow);
  plain("Quit", &Context::QuitWindow);
  dispatcher.Bind(p + "OpenURL", [this](const Json& a) -> base::Result<Json> {
    auto url = TextArg(a, 0);
    if (!url) return url.error();
    // Addresses come from outside (the update answer): only web addresses
    // go to the system's handler, never a file or another scheme.
    if (url->rfind("https://", 0) != 0 && url->rfind("http://", 0) != 0) {
      return base::Error(std::string(msg::NotWebAddress));
    }
    if (ctx) ctx->OpenURL(*url);
    return Json();
  });
  dispatcher.Bind(p + "StartDrag", [this](const Json& a) -> base::Result<Json> {
    auto x = IntArg(a, 0);
    if (!x) return x.error();
    auto y = IntArg(a, 1);
    if (!y) return y.error();
    if (ctx) ctx->StartWindowDrag(*x, *y);
    return Json();
  });
}

void App::Startup(Context* c) {
  ctx = c;
  Files.SetContext(c);
  Workspace.SetContext(c);
  OutputWeb.SetContext(c);
  Runner.SetContext(c);
  Toolchain.SetContext(c);
}

void App::Shutdown() { Runner.Shutdown(); }

base::Result<std::string> App::StartupFile() const {
  // The message carries the path's raw bytes; Dump replaces the invalid ones when the answer is
  // written for the page.
  if (!base::ValidUTF8(startupFile)) {
    return base::Error(base::Format(files::msg::NameNotUtf8, startupFile));
  }
  return startupFile;
}

std::string App::Version() const { return std::string(ide::Version); }

}  // namespace brumo::ide::app
