// The images of the built-in pipette cursor and of cursors made from
// image files.
#include "internal/llvm/bridge/gui/anzeige/cursor_bild.h"

#include <algorithm>
#include <cmath>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// Fills every pixel with dx² + dy² <= r², edge included, and skips those outside the image. Pixels
// are overwritten, not blended, so the last disc drawn wins.
void scheibe(Pixelbild& b, int cx, int cy, int r, const uint8_t col[4]) {
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      int x = cx + dx, y = cy + dy;
      if (dx * dx + dy * dy > r * r || x < 0 || y < 0 || x >= b.Width || y >= b.Height) continue;
      std::copy(col, col + 4, b.Pix.begin() + (y * b.Width + x) * 4);
    }
  }
}

}  // namespace

Pixelbild PipettenBild() {
  constexpr int Side = 24, Steps = 40;
  Pixelbild b;
  b.Width = b.Height = Side;
  b.Pix.assign(Side * Side * 4, 0);
  const uint8_t outline[4] = {245, 245, 245, 255}, body[4] = {25, 25, 30, 255};
  // Stamps 41 overlapping discs from (3, 20) to (15, 8). Adding 0.5 before truncating rounds these
  // positive coordinates: i = 20 gives t = 0.5, so 9.5 and 14.5 become (9, 14).
  auto stem = [&](int r, const uint8_t col[4]) {
    for (int i = 0; i <= Steps; ++i) {
      double t = static_cast<double>(i) / Steps;
      scheibe(b, static_cast<int>(std::trunc(3 + 12 * t + 0.5)),
              static_cast<int>(std::trunc(20 - 12 * t + 0.5)), r, col);
    }
  };
  // Each body shape is one pixel smaller in radius than the outline under it, which leaves a rim.
  // The tip comes last, or the stem's body would cover it.
  stem(3, outline);
  scheibe(b, 17, 6, 5, outline);
  stem(2, body);
  scheibe(b, 17, 6, 4, body);
  scheibe(b, 3, 20, 1, outline);
  return b;
}

Pixelbild MitHalo(const Pixelbild& src, int size) {
  Pixelbild out;
  out.Width = out.Height = size;
  out.Pix.assign(static_cast<size_t>(size) * size * 4, 0);
  int w = std::min(size, src.Width), h = std::min(size, src.Height);
  // More than a quarter opaque (16384 of 65535 in 16 bits).
  constexpr int HaloAlpha = 64;
  // The whole halo is laid down before any source pixel; in a single pass a later pixel's halo
  // would overwrite neighbours already drawn.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (src.Pix[(y * src.Width + x) * 4 + 3] <= HaloAlpha) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int hx = x + dx, hy = y + dy;
          if (hx < 0 || hy < 0 || hx >= size || hy >= size) continue;
          uint8_t* p = &out.Pix[(hy * size + hx) * 4];
          p[0] = p[1] = p[2] = 250;
          p[3] = 255;
        }
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* s = &src.Pix[(y * src.Width + x) * 4];
      uint8_t* d = &out.Pix[(y * size + x) * 4];
      int a = s[3];
      // Blends the source over the halo: black at alpha 128 on 250 gives 250 * 127 / 255 = 124,
      // and the alpha stays 128 + 127 = 255.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a)) / 255);
      d[3] = static_cast<uint8_t>(a + d[3] * (255 - a) / 255);
    }
  }
  return out;
}

}  // namespace brumo::llvm::bridge::gui::anzeige
