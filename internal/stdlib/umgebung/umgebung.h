// The umgebung module: the process's environment, working folder and exit.
#pragma once

#include "internal/runtime/module_api.h"

namespace brumo::stdlib::umgebung {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::umgebung
