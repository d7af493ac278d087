// The text module: measuring, searching, case, trimming, replacing,
// filling, cutting, splitting and joining texts, counted in graphemes.
#pragma once

#include "internal/runtime/module_api.h"

namespace brumo::stdlib::text {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::text
