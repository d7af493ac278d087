// Source-over drawing and palette reduction.
#include "internal/stdlib/bild/raster.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace brumo::stdlib::bild {

// Blends one RGBA raster over another and turns a raster into palette indices. DrawOver clips
// first and then writes straight into the pixels dst points at, which change although dst itself
// is const. ToPaletted tries to keep the exact colours and hands over to dither when there are too
// many, and dither searches the table from Plan9Palette. Rasters only point at their pixels, so
// the owner must keep the memory alive during a call.
void DrawOver(const Raster& dst, const Raster& src, int64_t x, int64_t y) {
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  // The overlap is the half-open range x0..x1 in dst coordinates. A 4 wide src at x = -1 on a 10
  // wide dst gives x0 = 0 and x1 = 3, and the row pointer below then starts at source column 1.
  const int64_t x1 = std::min(dst.Width, x + src.Width), y1 = std::min(dst.Height, y + src.Height);
  if (x0 >= x1 || y0 >= y1) return;
  // Drawing an image onto itself reads from a copy, as if the source were
  // read completely first.
  std::vector<uint8_t> copy;
  const uint8_t* sp = src.Pix;
  // Without the copy, drawing at (1, 0) would write column 1 and then read that new value as the
  // source of column 2.
  if (src.Pix == dst.Pix) {
    copy.assign(src.Pix, src.Pix + src.Bytes());
    sp = copy.data();
  }
  for (int64_t yy = y0; yy < y1; ++yy) {
    uint8_t* d = dst.At(x0, yy);
    const uint8_t* s = sp + ((yy - y) * src.Width + (x0 - x)) * 4;
    for (int64_t xx = x0; xx < x1; ++xx, d += 4, s += 4) {
      const uint32_t sa = s[3];
      for (int c = 0; c < 4; ++c) {
        // 16-bit arithmetic as in premultiplied RGBA64, then back to 8 bits.
        const uint32_t dv = d[c], sv = s[c];
        // The factor 257 widens 8 bits to 16, since 255 * 257 = 65535. The largest product, 65535
        // * 65535, still fits uint32_t. The result fits a byte because premultiplied colour keeps
        // sv <= sa. For example dv = 200, sv = 128, sa = 128 gives (25599 + 32896) / 256 = 228.
        d[c] = static_cast<uint8_t>(((dv * (65535 - 257 * sa) * 257) / 65535 + 257 * sv) / 256);
      }
    }
  }
}

const std::array<Rgba, 256>& Plan9Palette() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::array<Rgba, 256> palette = [] {
    std::array<Rgba, 256> c{};
    for (int r = 0, i = 0; r != 4; ++r) {
      for (int v = 0; v != 4; ++v, i += 16) {
        for (int g = 0, j = v - r; g != 4; ++g) {
          for (int b = 0; b != 4; ++b, ++j) {
            int den = std::max({r, g, b});
            Rgba col;
            // Here r, g and b are all 0. This branch avoids dividing by zero and yields four
            // greys: 0, 17, 34 and 51.
            if (den == 0) {
              const auto grey = static_cast<uint8_t>(0x11 * v);
              col = {grey, grey, grey, 0xff};
            } else {
              const int num = 17 * (4 * den + v);
              col = {static_cast<uint8_t>(r * num / den), static_cast<uint8_t>(g * num / den),
                     static_cast<uint8_t>(b * num / den), 0xff};
            }
            // Each block of 16 is filled as a rotation, and the mask wraps a negative j. For r =
            // 3, v = 0, g = b = 0, i is 192 and j is -3, so slot 205 gets (204, 0, 0).
            c[static_cast<size_t>(i + (j & 0x0f))] = col;
          }
        }
      }
    }
    return c;
  }();
  return palette;
}

static uint32_t key(const uint8_t* p) {
  uint32_t k;
  std::memcpy(&k, p, 4);
  return k;
}

static int32_t clamp16(int32_t v) { return v < 0 ? 0 : v > 0xffff ? 0xffff : v; }

static uint32_t sqDiff(int32_t x, int32_t y) {
  const uint32_t d = static_cast<uint32_t>(x - y);
  // Unsigned wrap-around makes the square right for negative differences too. The shift by 2 lets
  // four channels be summed in 32 bits: 4 * 1073709056 is just below 2^32.
  return (d * d) >> 2;
}

// Nearest palette colour in 16-bit RGBA space with error diffusion to the
// right and the next row (weights 7, 3, 5, 1 of 16).
static void dither(const Raster& r, Paletted& out) {
  const auto& pal = Plan9Palette();
  std::array<std::array<int32_t, 4>, 256> pal16;
  for (size_t i = 0; i < 256; ++i) {
    for (int c = 0; c < 4; ++c) pal16[i][c] = pal[i][c] * 0x101;
  }
  out.Palette.assign(pal.begin(), pal.end());
  const size_t w = static_cast<size_t>(r.Width);
  // Pixel x keeps its error at x + 1. The spare cell on each side lets the writes to x and x + 2
  // run at the row ends without edge tests.
  std::vector<std::array<int32_t, 4>> curr(w + 2), next(w + 2);
  for (int64_t y = 0; y < r.Height; ++y) {
    for (size_t x = 0; x < w; ++x) {
      const uint8_t* p = r.At(static_cast<int64_t>(x), y);
      std::array<int32_t, 4> e;
      // Errors are stored in sixteenths and divided only here. The clamp keeps e within 0..65535,
      // which sqDiff relies on.
      for (int c = 0; c < 4; ++c) e[c] = clamp16(p[c] * 0x101 + curr[x + 1][c] / 16);
      size_t best = 0;
      uint32_t bestSum = UINT32_MAX;
      for (size_t i = 0; i < 256; ++i) {
        uint32_t sum = sqDiff(e[0], pal16[i][0]) + sqDiff(e[1], pal16[i][1]) +
                       sqDiff(e[2], pal16[i][2]) + sqDiff(e[3], pal16[i][3]);
        // The strict comparison lets the lowest index win among equally near colours.
        if (sum < bestSum) {
          best = i;
          bestSum = sum;
          if (sum == 0) break;
        }
      }
      out.Index[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(best);
      for (int c = 0; c < 4; ++c) {
        const int32_t err = e[c] - pal16[best][c];
        next[x][c] += err * 3;
        next[x + 1][c] += err * 5;
        next[x + 2][c] += err * 1;
        curr[x + 2][c] += err * 7;
      }
    }
    std::swap(curr, next);
    // After the swap, next holds the finished row's errors, which must be cleared or they would
    // leak into a later row.
    for (auto& q : next) q = {0, 0, 0, 0};
  }
}

Paletted ToPaletted(const Raster& r) {
  Paletted out;
  const size_t n = static_cast<size_t>(r.Width * r.Height);
  out.Index.resize(n);
  std::unordered_map<uint32_t, uint8_t> seen;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = r.Pix + i * 4;
    auto it = seen.find(key(p));
    if (it != seen.end()) {
      out.Index[i] = it->second;
      continue;
    }
    // Reached only for a colour not seen before, so exactly 256 colours are still kept as they are
    // and the index stays within a byte.
    if (seen.size() == 256) {
      // Drops the partial palette and indices. Index has to be sized again because dither writes
      // into it by position.
      out = Paletted{};
      out.Index.resize(n);
      dither(r, out);
      return out;
    }
    const auto idx = static_cast<uint8_t>(seen.size());
    seen.emplace(key(p), idx);
    out.Palette.push_back({p[0], p[1], p[2], p[3]});
    out.Index[i] = idx;
  }
  return out;
}

}  // namespace brumo::stdlib::bild
