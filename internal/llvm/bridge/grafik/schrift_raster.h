// Rasterising a TrueType face into a font with FreeType: used when brumo
// is built (schrift_gen) and by the tests, never by built programs.
#pragma once

#include <string>
#include <vector>

#include "internal/llvm/bridge/grafik/schrift.h"

namespace brumo::llvm::bridge::grafik {

// Opens the font file at schriftPixel pixels, 72 dpi, full hinting, and
// rasterises the glyphs; code points the font lacks are left out.
Ergebnis<Schrift> AusFontDatei(const std::string& pfad, const std::vector<char32_t>& glyphen);

}  // namespace brumo::llvm::bridge::grafik
