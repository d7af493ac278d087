// The mathe module: constants and double functions, exact whole powers,
// extremes, absolute value and sign.
#pragma once

#include "internal/runtime/fwd.h"

namespace brumo::stdlib::mathe {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::mathe
