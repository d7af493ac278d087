// The csv module: CSV text to lists of rows or karten and back.
#pragma once

#include "internal/runtime/fwd.h"
#include "internal/runtime/module_api.h"

namespace brumo::stdlib::csv {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::csv
