// The toolchain command: install, update, verify, path and status of the
// toolchain that build links with. The IDE reads its status lines.
#include "internal/toolchain/toolchain.h"
#include "cmd/brumo/commands.h"
#include "cmd/brumo/messages_toolchain.h"
#include "internal/base/format.h"
#include "internal/base/json_writer.h"
#include "internal/llvm/target.h"
#include "internal/platform/platform.h"

namespace brumo::cmd {

namespace {

// One status as one line of compact JSON. The JSON writer cannot fail:
// invalid UTF-8 in a message becomes U+FFFD; writing it out can.
base::Result<void> writeStatus(const toolchain::Status& s) {
  base::JsonWriter w(false);
  w.BeginObject();
  w.Key("phase");
  w.String(s.Phase);
  w.Key("percent");
  w.Int(s.Percent);
  w.Key("message");
  w.String(s.Message);
  w.EndObject();
  return platform::WriteStdout(w.Take() + "\n");
}

// A progress line of install and update: the install's own result decides
// the command's, so a line that cannot be written is only lost.
void printStatus(const toolchain::Status& s) { (void)writeStatus(s); }

}  // namespace

base::Result<void> runToolchain(Args args) {
  // Further arguments are ignored.
  const std::string action = args.empty() ? "status" : args[0];
  const toolchain::Manager manager(toolchain::WithTestSources(llvm::HostTarget().Toolchain));
  const toolchain::Bundle& b = manager.Description();
  if (action == "install" || action == "update") return manager.Install(printStatus);
  if (action == "verify") {
    toolchain::Verification v = manager.Verify();
    auto written = writeStatus(v.Report);
    if (v.Error) return *v.Error;
    return written;
  }
  if (action == "path") {
    auto root = manager.BundleRoot();
    if (root && manager.IsInstalled()) return platform::WriteStdout(*root + "\n");
    // The system's toolchain, as status and verify name it (also where no
    // cache folder, and so no bundle, can be named).
    if (auto dir = manager.SystemRuntimeDir()) return platform::WriteStdout(*dir + "\n");
    if (!root) return std::move(root).error();
    return base::Error(base::Format(msg::ToolchainPathMissing, *root));
  }
  if (action == "status") {
    auto root = manager.BundleRoot();
    const std::string folder = root ? *root : "";
    if (manager.IsInstalled()) {
      return platform::WriteStdout(
          base::Format(msg::ToolchainInstalled, b.Distribution, b.Release, b.LlvmVersion, folder));
    }
    // What verify accepts and build links with, status and path name too.
    if (auto dir = manager.SystemRuntimeDir()) {
      return platform::WriteStdout(base::Format(msg::ToolchainSystem, *dir));
    }
    return platform::WriteStdout(base::Format(msg::ToolchainMissing, folder));
  }
  return base::Error(base::Format(msg::ToolchainUnknownAction, action));
}

}  // namespace brumo::cmd
