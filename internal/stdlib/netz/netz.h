// The netz module: HTTP and HTTPS requests that answer with Antwort values.
#pragma once

#include "internal/runtime/module_api.h"

namespace brumo::stdlib::netz {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::netz
