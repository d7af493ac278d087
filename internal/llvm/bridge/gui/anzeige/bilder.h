// bilder.h — image files for the GUI: path resolution and decoding.
#pragma once

#include "internal/base/result.h"
#include "internal/llvm/bridge/gui/anzeige/cursor_bild.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brumo::llvm::bridge::gui::anzeige {

// An absolute path unchanged; a relative one joined to the program's base
// folder when that names an existing file or folder, else unchanged.
std::string ResolveAssetPath(const std::string& path);

// Decodes a raster image of any format the runtime reads.
base::Result<Pixelbild> DekodiereBild(const std::string& bytes);

}  // namespace brumo::llvm::bridge::gui::anzeige
