// brumo-ide [datei.brm]: the desktop IDE in one frameless window.
#include "cmd/brumo-ide/messages.h"
#include "internal/ide/app/app.h"
#include "internal/ide/desktop/window.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"

#include <csignal>

int main(int argc, char** argv) {
  // A child that closes its input early must not end the IDE.
  std::signal(SIGPIPE, SIG_IGN);
  using namespace brumo;
  // Lives until the process ends; calls may still run on their threads.
  auto* app = new ide::app::App(ide::app::StartupFileArg(argc, argv));
  auto ran = ide::desktop::Run(argc, argv, app->Methods(),
                               [app](ide::Context* ctx) { app->Startup(ctx); });
  if (!ran) {
    platform::WriteStderr(std::string(cmd::ide::msg::StartFailed) + ran.error().Text() + "\n");
    platform::ExitNow(1);
  }
  // The window is closed: a running program ends and its temporary copies go.
  app->Shutdown();
  platform::ExitNow(0);
}
