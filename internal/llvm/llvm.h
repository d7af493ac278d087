// llvm.h — the native compiler's entry points: a parsed program becomes LLVM
// IR text (after the type inference), and IR text becomes an executable
// linked with the project's runtime library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"
#include "internal/llvm/infer/range.h"
#include "internal/parser/ast.h"

namespace brumo::llvm {

namespace infer {
struct ProgramInfo;
}

// Code generation errors print like inference errors: "file:L:C  message".
using CompileError = infer::InferenceError;

// Expands the program's user modules (found from `baseDir`; the program is
// rewritten in place), infers its types and generates its IR module,
// verified, as IR text. The first refusal of any stage comes back unchanged.
// `moduleFiles`, when given, receives the paths of the user modules read.
base::Result<std::string, CompileError> CompileWithBaseDir(
    parser::Program& prog, std::string_view baseDir,
    std::vector<std::string>* moduleFiles = nullptr);

// The code generation stage of CompileWithBaseDir, for a program the
// inference has typed. Code generation reads each expression's type from
// the walker's records; with `strictTypeRecords` an expression without one
// is an internal error (the first such, before any refusal it led to),
// otherwise it takes a stand-in type. CompileWithBaseDir is strict with
// BRUMO_STRICT_TYPES=1, which the test runs set, and in builds with
// assertions.
// `moduleFiles` are the user modules the program was expanded from: an error
// raised in one of them names its file.
base::Result<std::string, CompileError> Generate(infer::ProgramInfo& facts,
                                                 std::string_view baseDir, bool strictTypeRecords,
                                                 const std::vector<std::string>& moduleFiles = {});

// One runtime function as generated code declares it: its C name and its
// IR function type ("i64 (ptr, i64)").
struct RuntimeDeclaration {
  std::string Name;
  std::string Type;
};
std::vector<RuntimeDeclaration> RuntimeDeclarations();

struct LinkOptions {
  std::string ClangPath;      // explicit clang; empty: look it up
  bool Release = false;       // -O2 and section garbage collection; no IR kept
  std::string SysrootDir;     // --sysroot of the clang+lld link; empty: none
  bool UseGccLinker = false;  // link with gcc instead of clang and lld
  bool EmitLL = false;        // keep the IR beside the executable
  // The program's icon file; empty for none. Executables of this target
  // carry no icon: the file is only read, and an unreadable one gets a
  // notice on standard error (never an error).
  std::string IconPath;
};

// Compiles and links `irText` into the executable `outPath` (replacing a file
// there) in a fresh temporary folder, which is removed on every way out.
// Failures carry the tool's output. The runtime variant follows the marker
// globals in the IR text.
base::Result<void> LinkExecutable(const std::string& irText, const std::string& outPath,
                                  const LinkOptions& opts);

// Makes a failed allocation of the build (its own, LLVM's and lld's) end the
// process with the out-of-memory message and exit code 1, after the running
// tool and the link folder are gone: as the new-handler, so that no
// allocation throws, and as LLVM's handler, which would abort. For the
// build command, before its work.
void InstallOutOfMemoryHandlers();

// Removes the link folders in `tempDir` that a build left when it was
// killed: only folders of this user whose owner file (of this user too)
// names a process that no longer exists. Every failure leaves the folder.
void RemoveAbandonedLinkFolders(const std::string& tempDir);

// The output path for a source path without -o, beside the source: the
// name without ".brm" (plus the target's suffix), or, for a source named
// otherwise, the whole name with a suffix of ours; cleaned of "." and ".."
// parts. Never the source path.
std::string DefaultOutputPath(const std::string& sourcePath);

}  // namespace brumo::llvm
