// imports.h — user modules on the native path: the import expansion that
// turns a program and the user modules it imports into one program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"
#include "internal/llvm/llvm.h"
#include "internal/parser/ast.h"

namespace brumo::llvm {

// Rewrites `prog` in place into the combined program: each user module it
// imports (directly or through other modules) is found from `baseDir` (then
// the folder "lib" beside brumo), read and parsed once, and its statements
// stand at the place of its first `nutze`, with its top-level names
// prefixed "module$"; `teile` is unwrapped and `m.name` of an imported
// module becomes the prefixed name. A program that imports no user module
// and exports nothing stays as it is. Modules named by `isStdlib` stay
// `nutze` statements. The first missing, unreadable, malformed or cyclic
// module, or a private name used from outside, ends it with the error
// positioned at the `nutze` or the use. `moduleFiles`, when given, receives
// the paths of the module files read.
base::Result<void, CompileError> resolveImports(parser::Program& prog, const std::string& baseDir,
                                                bool (*isStdlib)(std::string_view),
                                                std::vector<std::string>* moduleFiles = nullptr);

// A name of the combined program as its file writes it: "Tier" for the
// class Tier of a module tier ("tier$Tier"); other names stay as they are.
std::string_view writtenName(std::string_view name);

// `message` with every module-prefixed name in it written as its file
// writes it (writtenName): the prefixes are the expansion's own, the user
// never wrote them.
std::string withWrittenNames(std::string_view message);

}  // namespace brumo::llvm
