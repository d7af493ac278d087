// cursor_bild.h — cursor images: the built-in pipette and the halo that
// keeps dark cursors made from image files visible on dark backgrounds.
#pragma once

#include <cstdint>
#include <vector>

namespace brumo::llvm::bridge::gui::anzeige {

// Straight (not premultiplied) RGBA rows from the top.
struct Pixelbild {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pix;
};

// The 24 × 24 pipette (hot spot 3, 20).
Pixelbild PipettenBild();

// A cursor image of side `size` with a light 3 × 3 halo around every
// pixel more than a quarter opaque; a larger source is cut, never scaled.
Pixelbild MitHalo(const Pixelbild& src, int size);

}  // namespace brumo::llvm::bridge::gui::anzeige
