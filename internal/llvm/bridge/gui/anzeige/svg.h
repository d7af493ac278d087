// svg.h — SVG drawings rasterised with librsvg, which a built program opens
// only when it first needs it.
#pragma once

#include "internal/base/result.h"
#include "internal/llvm/bridge/gui/anzeige/cursor_bild.h"

#include <string>

namespace brumo::llvm::bridge::gui::anzeige {

// The drawing scaled onto a transparent size × size square; the error is
// librsvg's text.
base::Result<Pixelbild> RasterisiereSvg(const std::string& bytes, int size);

}  // namespace brumo::llvm::bridge::gui::anzeige
