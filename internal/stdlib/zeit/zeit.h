// The zeit module: points in time as Zeit values, calendar components,
// RFC 3339 and German pattern texts, comparison, the local zone and sleep.
#pragma once

#include "internal/runtime/fwd.h"

namespace brumo::stdlib::zeit {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::zeit
