// The pfad module: lexical path operations with the host's rules.
#pragma once

#include "internal/runtime/module_api.h"

namespace brumo::stdlib::pfad {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::pfad
