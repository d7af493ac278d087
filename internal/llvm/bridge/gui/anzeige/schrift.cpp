// The embedded font, carried in the runtime archive so that a built program
// needs no font file on the machine that runs it.
#include "internal/llvm/bridge/gui/anzeige/schrift.h"

#include <imgui.h>

// The TrueType file, included byte for byte when the runtime is built.
__asm__(
    ".pushsection .rodata\n"
    ".p2align 3\n"
    ".globl brumo_gui_schrift_start\n"
    ".hidden brumo_gui_schrift_start\n"
    "brumo_gui_schrift_start:\n"
    ".incbin \"" BRUMO_GUI_SCHRIFT_TTF "\"\n"
    ".globl brumo_gui_schrift_end\n"
    ".hidden brumo_gui_schrift_end\n"
    "brumo_gui_schrift_end:\n"
    ".popsection\n");
extern "C" const char brumo_gui_schrift_start[];
extern "C" const char brumo_gui_schrift_end[];

namespace brumo::llvm::bridge::gui::anzeige {

// Latin-1 and Latin Extended-A, general punctuation (– — “ ” …), €, arrows,
// box drawing and geometric shapes (▲ ▼ ●), check marks.
static const ImWchar glyphRanges[] = {
    0x0020, 0x017F, 0x2010, 0x205E, 0x20AC, 0x20AC, 0x2190, 0x21FF,
    0x2500, 0x25FF, 0x2713, 0x2717, 0,
};

Fonts AddEmbeddedFonts(ImFontAtlas& atlas) {
  Fonts f;
  auto add = [&](float size) {
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;
    cfg.OversampleH = 2;
    return atlas.AddFontFromMemoryTTF(const_cast<char*>(brumo_gui_schrift_start),
                                      static_cast<int>(brumo_gui_schrift_end - brumo_gui_schrift_start),
                                      size, &cfg, glyphRanges);
  };
  f.Regular = add(TextSize);
  f.Large = add(LargeTextSize);
  return f;
}

}  // namespace brumo::llvm::bridge::gui::anzeige
