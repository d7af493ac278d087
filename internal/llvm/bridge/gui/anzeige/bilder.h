// bilder.h — image files for the GUI: path resolution and decoding.
#pragma once

#include "internal/base/result.h"
#include "internal/llvm/bridge/gui/anzeige/cursor_bild.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brumo::llvm::bridge::gui::anzeige {

// An absolute path unchanged; a relative one joined to the program's base
// folder when that names an existing file or folder, else unchanged.
std::string ResolveAssetPath(const std::string& path);

// Reads and decodes the picture of the file once per path as given, from
// any thread, and reports a failure on standard error the first time;
// true when it could be loaded. Drawing it later makes its texture.
bool LadeBildDaten(const std::string& path);

// Decodes a raster image of any format the runtime reads.
base::Result<Pixelbild> DekodiereBild(const std::string& bytes);

// Whether the path's extension (from its last "." after the last "/" or
// "\\") is ".svg" in any letter case.
bool IstSvg(const std::string& path);

// The application icon from its file's bytes and name: an SVG drawing
// rendered onto a square, any other image decoded and, when a side is
// longer than the window system takes well, scaled down to fit; none when
// the bytes do not decode.
std::optional<Pixelbild> IconBild(const std::string& bytes, const std::string& name);

}  // namespace brumo::llvm::bridge::gui::anzeige
