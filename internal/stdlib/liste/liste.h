// The liste module: access, search, change, callbacks, sorting and
// aggregates over lists.
#pragma once

#include "internal/runtime/module_api.h"

namespace brumo::stdlib::liste {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::liste
