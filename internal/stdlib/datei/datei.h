// The datei module: files and folders.
#pragma once

#include "internal/runtime/module_api.h"

namespace brumo::stdlib::datei {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::datei
