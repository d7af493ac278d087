// cursor.h — mouse cursors: the named ones, the built-in pipette and those
// made from image files, applied to a window once per frame.
#pragma once

#include "internal/llvm/bridge/gui/anzeige/bilder.h"
#include "internal/llvm/bridge/gui/anzeige/schleife.h"
#include "internal/llvm/bridge/gui/registry.h"

namespace brumo::llvm::bridge::gui::anzeige {

// Makes the cursor image of a file with its hot spot (an SVG drawing
// scaled onto the cursor's square, any other picture cut to it), from any
// thread, kept when it could be made; true then. A failure is reported on
// standard error at every call.
bool LadeCursorBild(const std::string& path, int64_t hotX, int64_t hotY);

// The pointer is over the canvas (which has pointer handlers) in this
// frame: its cursor wins over the toolkit's. Caller holds guiMu().
void SetzeCanvasCursor(const guiWidget& canvas);

// Sets the window's cursor for the frame just drawn: the canvas's when one
// asked, else the toolkit's (arrow, text beam, hand, resize arrows).
void WendeCursorAn(Fenster& f);

}  // namespace brumo::llvm::bridge::gui::anzeige
