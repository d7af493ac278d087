// schrift.h — the embedded fonts of the GUI: DejaVu Sans Mono, which has
// the German letters, € and the sort marks ▲ ▼ that the toolkit's default
// font lacks, and its bold cut.
#pragma once

struct ImFont;
struct ImFontAtlas;

namespace brumo::llvm::bridge::gui::anzeige {

// The text size of the theme, in pixels.
inline constexpr float TextSize = 15.0f;
// A second size for large canvas texts, which scaled from the small one
// would be blurred.
inline constexpr float LargeTextSize = 30.0f;

struct Fonts {
  ImFont* Regular = nullptr;
  ImFont* Large = nullptr;
  ImFont* Bold = nullptr;  // at the regular size
};

// Adds the embedded fonts to the atlas, in the order of Fonts (which keeps pointing
// at the embedded bytes; they live for the whole run).
Fonts AddEmbeddedFonts(ImFontAtlas& atlas);

}  // namespace brumo::llvm::bridge::gui::anzeige
