// The embedded font, carried in the runtime archive so that a built program
// needs no font file on the machine that runs it.
#include "internal/llvm/bridge/gui/anzeige/schrift.h"

#include <imgui.h>

// The TrueType files, included byte for byte when the runtime is built.
#define BRUMO_GUI_EINBETTEN(name, file) \
  __asm__(                              \
      ".pushsection .rodata\n"          \
      ".p2align 3\n"                    \
      ".globl " #name                   \
      "_start\n"                        \
      ".hidden " #name "_start\n" #name \
      "_start:\n"                       \
      ".incbin \"" file                 \
      "\"\n"                            \
      ".globl " #name                   \
      "_end\n"                          \
      ".hidden " #name "_end\n" #name   \
      "_end:\n"                         \
      ".popsection\n")
BRUMO_GUI_EINBETTEN(brumo_gui_schrift, BRUMO_GUI_SCHRIFT_TTF);
BRUMO_GUI_EINBETTEN(brumo_gui_schrift_fett, BRUMO_GUI_SCHRIFT_FETT_TTF);
extern "C" const char brumo_gui_schrift_start[];
extern "C" const char brumo_gui_schrift_end[];
extern "C" const char brumo_gui_schrift_fett_start[];
extern "C" const char brumo_gui_schrift_fett_end[];

namespace brumo::llvm::bridge::gui::anzeige {

// Latin-1 and Latin Extended-A, general punctuation (– — “ ” …), €, arrows,
// box drawing and geometric shapes (▲ ▼ ●), check marks.
static const ImWchar glyphRanges[] = {
    0x0020, 0x017F, 0x2010, 0x205E, 0x20AC, 0x20AC, 0x2190,
    0x21FF, 0x2500, 0x25FF, 0x2713, 0x2717, 0,
};

Fonts AddEmbeddedFonts(ImFontAtlas& atlas) {
  Fonts f;
  auto add = [&](const char* start, const char* end, float size) {
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;
    cfg.OversampleH = 2;
    return atlas.AddFontFromMemoryTTF(const_cast<char*>(start), static_cast<int>(end - start), size,
                                      &cfg, glyphRanges);
  };
  // The order is the atlas's font index (see Schrift).
  f.Regular = add(brumo_gui_schrift_start, brumo_gui_schrift_end, TextSize);
  f.Large = add(brumo_gui_schrift_start, brumo_gui_schrift_end, LargeTextSize);
  f.Bold = add(brumo_gui_schrift_fett_start, brumo_gui_schrift_fett_end, TextSize);
  return f;
}

}  // namespace brumo::llvm::bridge::gui::anzeige
