// brumo: start-up and dispatch of the sub-commands.
#include "cmd/brumo/commands.h"
#include "cmd/brumo/messages.h"
#include "cmd/brumo/startup.h"
#include "internal/base/format.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"

#include <string>
#include <vector>

namespace brumo::cmd {

base::Error NotAvailable(std::string_view command) {
  return base::Error(base::Format(msg::NotAvailable, command));
}

// The usage text; a failure to write it is the writer's error.
static bool printUsage() {
  auto written = platform::WriteStdout(msg::Usage);
  if (!written) platform::WriteStderr(written.error().Text() + "\n");
  return static_cast<bool>(written);
}

using Command = base::Result<void> (*)(Args);

static Command lookup(const std::string& word) {
  struct Entry {
    std::string_view word;
    Command run;
  };
  static constexpr Entry table[] = {
      {"lex", runLex},         {"parse", runParse}, {"check", runCheck},         {"run", runRun},
      {"compile", runCompile}, {"build", runBuild}, {"toolchain", runToolchain},
  };
  for (const Entry& e : table) {
    if (e.word == word) return e.run;
  }
  return nullptr;
}

static int dispatch(const std::vector<std::string>& argv) {
  if (argv.size() < 2) {
    (void)printUsage();
    return 1;
  }
  const std::string& word = argv[1];
  if (word == "-h" || word == "--help") return printUsage() ? 0 : 1;
  if (word == "-v" || word == "--version") {
    auto written = platform::WriteStdout(base::Format(msg::VersionLine, msg::Version));
    if (written) return 0;
    platform::WriteStderr(written.error().Text() + "\n");
    return 1;
  }
  Command command = lookup(word);
  if (command == nullptr) {
    platform::WriteStderr(base::Format(msg::UnknownCommand, word));
    (void)printUsage();
    return 1;
  }
  const Args args(argv.data() + 2, argv.size() - 2);
  auto result = command(args);
  if (result) return 0;
  platform::WriteStderr(result.error().Text() + "\n");
  return 1;
}

}  // namespace brumo::cmd

int main(int argc, char** argv) {
  brumo::platform::ReserveLargeStack();
  brumo::platform::InitCollector();
  brumo::cmd::Startup();
  // Output to a reader that has gone (`brumo lex x.brm | head -1`) is lost,
  // as writes to a full disk are; no command dies of the signal for it.
  brumo::platform::IgnoreBrokenPipe();
  // Ctrl+C during a file's replacement leaves no temporary file beside it.
  brumo::platform::RemovePendingReplacementsOnEndSignals();
  std::vector<std::string> args(argv, argv + argc);
  brumo::platform::ExitOnLargeStack([&] { return brumo::cmd::dispatch(args); });
}
