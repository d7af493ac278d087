// brumo-ide-testhost [--port=<n>] [datei.brm]: the IDE's back end and page
// on 127.0.0.1 for browser tests. Prints the page's address (with the
// session's token) as one line and serves until its input ends.
#include "cmd/brumo-ide/messages.h"
#include "internal/ide/app/app.h"
#include "internal/ide/testhost/testhost.h"
#include "internal/platform/platform.h"

#include <unistd.h>

#include <charconv>
#include <csignal>

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  using namespace brumo;
  int port = 0;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]).rfind("--port=", 0) == 0) {
    std::string_view p = std::string_view(argv[1]).substr(7);
    if (std::from_chars(p.data(), p.data() + p.size(), port).ec != std::errc()) {
      platform::WriteStderr(std::string(cmd::ide::msg::HostUsage) + "\n");
      return 1;
    }
    first = 2;
  }
  std::vector<char*> rest = {argv[0]};
  for (int i = first; i < argc; ++i) rest.push_back(argv[i]);
  ide::app::App app(ide::app::StartupFileArg(static_cast<int>(rest.size()), rest.data()));
  ide::testhost::TestHost host(app.Methods());
  app.Startup(&host);
  auto url = host.Start(port);
  if (!url) {
    platform::WriteStderr(std::string(cmd::ide::msg::StartFailed) + url.error().Text() + "\n");
    return 1;
  }
  if (auto written = platform::WriteStdout(*url + "\n"); !written) {
    platform::WriteStderr(written.error().Text() + "\n");
    return 1;
  }
  char buf[256];
  while (::read(0, buf, sizeof buf) > 0) {
  }
  host.Stop();
  app.Shutdown();
  return 0;
}
