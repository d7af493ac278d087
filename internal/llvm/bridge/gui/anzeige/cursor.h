// cursor.h — mouse cursors: the named ones, the built-in pipette and those
// made from image files, applied to a window once per frame.
#pragma once

#include "internal/llvm/bridge/gui/anzeige/bilder.h"
#include "internal/llvm/bridge/gui/anzeige/schleife.h"
#include "internal/llvm/bridge/gui/registry.h"

namespace brumo::llvm::bridge::gui::anzeige {

// The pointer is over the canvas (which has pointer handlers) in this
// frame: its cursor wins over the toolkit's. Caller holds guiMu().
void SetzeCanvasCursor(const guiWidget& canvas);

// Sets the window's cursor for the frame just drawn: the canvas's when one
// asked, else the toolkit's (arrow, text beam, hand, resize arrows).
void WendeCursorAn(Fenster& f);

}  // namespace brumo::llvm::bridge::gui::anzeige
