// The run command: flags before the source file, program arguments after
// it, then the program in the tree-walking interpreter.
#include "cmd/brumo/commands.h"
#include "cmd/brumo/flags.h"
#include "cmd/brumo/frontend.h"
#include "cmd/brumo/messages_run.h"
#include "internal/bytecode/bytecode.h"
#include "internal/parser/ast.h"
#include "internal/platform/platform.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/snapshot.h"
#include "internal/runtime/treewalk/treewalk.h"
#include "internal/vm/vm.h"

#include <memory>
#include <unordered_map>

namespace brumo::cmd {

base::Result<void> runRun(Args args) {
  // The source is the first argument that is not empty and no flag; what
  // follows it belongs to the program.
  size_t source = args.size();
  for (size_t i = 0; i < args.size(); ++i) {
    if (!args[i].empty() && args[i][0] != '-') {
      source = i;
      break;
    }
  }
  if (source == args.size()) return base::Error(std::string(msg::run::UsageNoSource));

  FlagSet flags("run");
  bool* emitVars = flags.Bool("emit-vars", false, std::string(msg::run::HelpEmitVars));
  bool* ide = flags.Bool("ide", false, std::string(msg::run::HelpIde));
  bool* vm = flags.Bool("vm", false, std::string(msg::run::HelpVm));
  std::string* baseDirFlag = flags.Text("base-dir", "", std::string(msg::run::HelpBaseDir));
  auto parsed = flags.Parse(args.subspan(0, source + 1));
  if (!parsed) return parsed.error();
  if (flags.Args().size() != 1) return base::Error(std::string(msg::run::UsagePositional));
  const std::string path = flags.Args()[0];

  auto program = ParseFile(path);
  if (!program) return program.error();

  // The interpreter lives in traced memory (operator new), like the tree.
  auto interp = std::make_unique<runtime::Interpreter>();
  if (!baseDirFlag->empty()) {
    auto abs = platform::AbsolutePath(*baseDirFlag);
    interp->SetBaseDir(abs ? *abs : *baseDirFlag);
  } else if (auto abs = platform::AbsolutePath(path)) {
    interp->SetBaseDir(platform::DirName(*abs));
  }
  interp->SetUserArgs(
      std::vector<std::string>(args.begin() + static_cast<ptrdiff_t>(source) + 1, args.end()));
  interp->SetIdeModus(*ide);

  // The compiled program lives until the process ends: function values of
  // the run point into it.
  std::unique_ptr<bytecode::Function> compiled;
  if (*vm) {
    auto fn = bytecode::Compile(**program, path);
    if (!fn) {
      platform::WriteStderr(fn.error().Error() + "\n");
      return base::Error(std::string(msg::run::CompileFailed));
    }
    compiled = std::move(*fn);
  }

  // Only names declared from here on appear in the snapshot.
  runtime::GlobalNames before;
  if (*emitVars) before = runtime::SnapshotGlobalNames(*interp->Globals());

  // The tree-walker is the interpreter's engine in both ways of running:
  // module files and their functions run on it. It lives in traced memory.
  auto engine = std::make_unique<runtime::treewalk::TreeWalker>(*interp);
  base::Result<void, runtime::EvalError> result;
  if (compiled) {
    vm::VM machine(*interp);
    auto r = machine.Run(*compiled);
    if (!r) result = std::move(r).error();
  } else {
    result = engine->Run(**program);
  }
  // The snapshot comes also after a failed run, before the error. Only the
  // tree-walker records where names were declared.
  if (*emitVars) {
    static const std::unordered_map<std::string_view, lexer::Position> none;
    const auto& origins = compiled ? none : interp->OriginOfTopLevel();
    auto origin = [&origins](std::string_view name) -> std::optional<lexer::Position> {
      auto it = origins.find(name);
      if (it == origins.end()) return std::nullopt;
      return it->second;
    };
    platform::WriteProgramOutput(
        runtime::MarshalVars(runtime::EmitVarsSince(*interp->Globals(), before, origin)));
  }
  (void)compiled.release();
  if (!result) {
    platform::WriteStderr(result.error().Text() + "\n");
    return base::Error(std::string(msg::run::RuntimeFailed));
  }
  return {};
}

}  // namespace brumo::cmd
