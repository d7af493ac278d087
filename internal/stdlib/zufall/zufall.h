// The zufall module: fractions, whole numbers and decimals in a range,
// random elements and shuffles, all from one seedable PCG-DXSM generator
// per module instance.
#pragma once

#include "internal/runtime/fwd.h"

namespace brumo::stdlib::zufall {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::zufall
