// The module `pack`: ZIP archives and gzip streams.
#pragma once

#include "internal/runtime/fwd.h"

namespace brumo::stdlib::pack {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::pack
