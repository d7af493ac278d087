// The geld module: money values made from numbers, taken apart, converted
// at an exact rate, rounded to a step and formatted. The operators on
// money belong to the runtime.
#pragma once

#include "internal/runtime/fwd.h"

namespace brumo::stdlib::geld {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::geld
