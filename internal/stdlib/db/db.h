// The db module: SQLite databases behind integer handles.
#pragma once

#include "internal/runtime/module_api.h"

namespace brumo::stdlib::db {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::db
