// The bytes module: immutable byte strings built from and turned into
// texts, integers, hex and Base64.
#pragma once

#include "internal/runtime/fwd.h"
#include "internal/runtime/module_api.h"

namespace brumo::stdlib::bytes {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::bytes
