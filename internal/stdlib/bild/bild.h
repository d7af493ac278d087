// The module `bild`: raster images behind integer handles.
#pragma once

#include "internal/runtime/fwd.h"

namespace brumo::stdlib::bild {

runtime::Module* Build(runtime::Interpreter& interp);

}  // namespace brumo::stdlib::bild
