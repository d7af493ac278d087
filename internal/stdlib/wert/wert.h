// The wert module: type-checked casts and pass-through constructors for
// values whose type a program learns only at run time.
#pragma once

#include "internal/runtime/fwd.h"

namespace brumo::stdlib::wert {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::wert
