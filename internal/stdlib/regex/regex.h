// The regex module: RE2 patterns from the interpreter's cache for tests,
// matches with groups, replacement templates and splitting.
#pragma once

#include "internal/runtime/fwd.h"
#include "internal/runtime/module_api.h"

namespace brumo::stdlib::regex {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::regex
