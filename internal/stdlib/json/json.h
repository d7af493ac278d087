// The json module: JSON text to script values and back.
#pragma once

#include <string>
#include <string_view>

#include "internal/base/result.h"
#include "internal/runtime/fwd.h"
#include "internal/runtime/module_api.h"

namespace brumo::stdlib::json {

runtime::Module* Build(runtime::Interpreter& interp);

// `v` as JSON text, compact or indented with `indent` per level; the
// writer's errors are the ones of json.erzeugt ("json.erzeugt: ..."). For
// modules that send JSON (netz).
base::Result<std::string> Encode(const runtime::Value& v, bool pretty, std::string_view indent);

// One JSON text as a script value; errors as json.geparst gives them.
base::Result<runtime::Value> Decode(std::string_view text);

}  // namespace brumo::stdlib::json
