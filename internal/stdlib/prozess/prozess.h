// The prozess module: runs other programs without a shell.
#pragma once

#include "internal/runtime/module_api.h"

namespace brumo::stdlib::prozess {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::prozess
