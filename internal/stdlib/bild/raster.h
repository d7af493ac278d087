// Rasters of 8-bit RGBA with premultiplied alpha, source-over drawing, and
// the reduction to at most 256 colours for GIF. Knows nothing of script
// values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brumo::stdlib::bild {

// Pixels row after row from the top, four bytes each (R, G, B, A), colour
// premultiplied by alpha. The bytes live wherever the owner put them.
struct Raster {
  int64_t Width = 0;
  int64_t Height = 0;
  uint8_t* Pix = nullptr;  // Width * Height * 4 bytes, stride Width * 4

  uint8_t* At(int64_t x, int64_t y) const { return Pix + (y * Width + x) * 4; }
  size_t Bytes() const { return static_cast<size_t>(Width * Height * 4); }
};

// Draws all of `src` onto `dst` with its (0, 0) at (x, y), clipped to dst,
// Porter-Duff source over in premultiplied colour. src may be dst.
void DrawOver(const Raster& dst, const Raster& src, int64_t x, int64_t y);

using Rgba = std::array<uint8_t, 4>;

// A raster as palette indices for GIF: its own colours in order of first
// appearance when it has at most 256, else the Plan 9 palette with
// Floyd-Steinberg error diffusion from the top-left pixel.
struct Paletted {
  std::vector<Rgba> Palette;
  std::vector<uint8_t> Index;  // Width * Height
};
Paletted ToPaletted(const Raster& r);

// The standard 256 colours of Plan 9.
const std::array<Rgba, 256>& Plan9Palette();

}  // namespace brumo::stdlib::bild
