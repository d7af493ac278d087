// The hash module: digests and HMACs as hex text, Base64 and hex of texts.
#pragma once

#include "internal/runtime/fwd.h"
#include "internal/runtime/module_api.h"

namespace brumo::stdlib::hash {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::hash
