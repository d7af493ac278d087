// The compile command: the bytecode listing of a source file, as text or
// as JSON.
#include "cmd/brumo/commands.h"
#include "cmd/brumo/frontend.h"
#include "cmd/brumo/messages_compile.h"
#include "internal/bytecode/bytecode.h"
#include "internal/platform/platform.h"

namespace brumo::cmd {

base::Result<void> runCompile(Args args) {
  FlagSet flags("compile");
  bool* json = flags.Bool("json", false, std::string(msg::compile::HelpJson));
  auto path = FlagsAndPath(flags, args, msg::compile::Usage);
  if (!path) return std::move(path).error();
  auto program = ParseFile(*path);
  if (!program) return std::move(program).error();
  auto fn = bytecode::Compile(**program, *path);
  if (!fn) {
    platform::WriteStderr(fn.error().Error() + "\n");
    return base::Error(std::string(msg::compile::Failed));
  }
  base::Result<void> written;
  if (*json) {
    auto text = bytecode::MarshalJSON(**fn);
    if (!text) return std::move(text).error();
    written = platform::WriteStdout(*text + "\n");
  } else {
    written = platform::WriteStdout(bytecode::Disassemble(**fn));
  }
  // The tree and the compiled functions live until the process ends.
  (void)program->release();
  (void)fn->release();
  return written;
}

}  // namespace brumo::cmd
