// The build command: flags before and after the path, the front end, the
// native compiler and the link pipeline.
#include "cmd/brumo/commands.h"
#include "cmd/brumo/flags.h"
#include "cmd/brumo/frontend.h"
#include "cmd/brumo/messages_build.h"
#include "internal/base/format.h"
#include "internal/llvm/llvm.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"

namespace brumo::cmd {

namespace {

struct BuildFlags {
  FlagSet set{"build"};
  std::string* output = set.Text("o", "", std::string(msg::BuildOutputHelp));
  bool* release = set.Bool("release", false, std::string(msg::BuildReleaseHelp));
  std::string* baseDir = set.Text("base-dir", "", std::string(msg::BuildBaseDirHelp));
  std::string* icon = set.Text("icon", "", std::string(msg::BuildIconHelp));
  bool* emitLL = set.Bool("emit-ll", false, std::string(msg::BuildEmitLLHelp));
};

}  // namespace

base::Result<void> runBuild(Args args) {
  BuildFlags flags;
  // Flags may stand before the path and again after it; only one path.
  if (auto r = flags.set.Parse(args); !r) return r;
  if (flags.set.Args().empty()) return base::Error(std::string(msg::BuildUsage));
  std::vector<std::string> rest = flags.set.Args();
  std::string path = rest[0];
  if (rest.size() > 1) {
    if (auto r = flags.set.Parse(std::span<const std::string>(rest).subspan(1)); !r) return r;
    if (!flags.set.Args().empty()) return base::Error(std::string(msg::BuildUsage));
  }
  std::string out = flags.output->empty() ? llvm::DefaultOutputPath(path) : *flags.output;
  // The executable, and the IR kept beside it, must not replace the source.
  // Checked before anything is compiled or written.
  std::vector<std::string> written = {out};
  if (*flags.emitLL && !*flags.release) written.push_back(out + ".ll");
  for (const std::string& w : written) {
    if (w == path || platform::SameFile(w, path)) {
      return base::Error(base::Format(msg::BuildOutputIsSource, w));
    }
  }
  auto program = ParseFile(path);
  if (!program) return std::move(program).error();
  // User modules are found from the base folder: the option's, else the
  // source's own folder.
  std::string baseDir = *flags.baseDir;
  if (!baseDir.empty()) {
    auto abs = platform::AbsolutePath(baseDir);
    if (abs) baseDir = *abs;
  } else if (auto abs = platform::AbsolutePath(path)) {
    baseDir = platform::DirName(*abs);
  }
  std::vector<std::string> modules;
  auto ir = llvm::CompileWithBaseDir(**program, baseDir, &modules);
  if (!ir) {
    platform::WriteStderr(ir.error().Error() + "\n");
    return base::Error(std::string(msg::BuildCompileFailed));
  }
  // Nor a module the program imports; only now are they known, and still
  // nothing is written.
  for (const std::string& w : written) {
    for (const std::string& m : modules) {
      if (platform::SameFile(w, m)) return base::Error(base::Format(msg::BuildOutputIsModule, w));
    }
  }
  llvm::LinkOptions opts;
  opts.Release = *flags.release;
  opts.EmitLL = *flags.emitLL;
  opts.IconPath = *flags.icon;
  if (auto r = llvm::LinkExecutable(*ir, out, opts); !r) return r;
  return platform::WriteStdout(base::Format(msg::BuildDone, out));
}

}  // namespace brumo::cmd
