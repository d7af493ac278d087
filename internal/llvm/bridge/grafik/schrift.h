// The built-in text: one monospaced font rasterised into a glyph image,
// text laid out as quads in whole pixels, and drawn through the quad
// renderer with the glyph image as one texture.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "internal/base/utf8.h"
#include "internal/llvm/bridge/grafik/grafikwert.h"

namespace brumo::llvm::bridge::grafik {

class Wand;

// Width of the glyph image and the gap between glyphs and at its border.
inline constexpr int64_t atlasBreite = 256;
inline constexpr int64_t glyphRand = 1;
// The font size: pixels at 72 dpi.
inline constexpr int64_t schriftPixel = 16;

// U+0020…U+007E, then äöüÄÖÜß€: 103 code points.
std::vector<char32_t> StandardGlyphen();

struct GanzRechteck {
  int64_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  int64_t Breite() const { return X1 - X0; }
  int64_t Höhe() const { return Y1 - Y0; }
  bool Leer() const { return X1 <= X0 || Y1 <= Y0; }
};

struct Glyph {
  GanzRechteck Rechteck;  // empty for a glyph without pixels
  int64_t Vorschub = 0;
  int64_t VersatzX = 0;  // top-left of the rectangle from the pen on the baseline
  int64_t VersatzY = 0;  // negative above the baseline
};

struct Quad {
  GanzRechteck Quelle;  // in the glyph image
  GanzRechteck Ziel;    // in framebuffer pixels
};

struct Schrift {
  std::vector<uint8_t> Atlas;  // RGBA, atlasBreite wide, premultiplied white
  int64_t AtlasHöhe = 0;
  std::unordered_map<char32_t, Glyph> Glyphen;
  int64_t Zeilenhöhe = 0;
  int64_t Grundlinie = 0;

  // Calls `quad` for each glyph with pixels, in text order; skala ≤ 0 is 1.
  // A template, so that drawing text allocates nothing.
  template <class F>
  void LegeJe(std::string_view text, int64_t x, int64_t y, int64_t skala, F quad) const;
  std::vector<Quad> Lege(std::string_view text, int64_t x, int64_t y, int64_t skala) const;
  // The widest line's sum of advances at scale 1.
  int64_t Textbreite(std::string_view text) const;
};

// Calls `cp` for each code point of the UTF-8 text (U+FFFD per invalid byte).
template <class F>
void JeZeichen(std::string_view text, F cp) {
  size_t at = 0;
  while (at < text.size()) {
    size_t len = 0;
    char32_t c = base::DecodeRune(text, at, len);
    at += len > 0 ? len : 1;
    cp(c);
  }
}

template <class F>
void Schrift::LegeJe(std::string_view text, int64_t x, int64_t y, int64_t skala, F quad) const {
  if (skala <= 0) skala = 1;
  int64_t stift = x, zeile = y, grund = y + Grundlinie * skala;
  JeZeichen(text, [&](char32_t c) {
    if (c == U'\n') {
      zeile += Zeilenhöhe * skala;
      grund = zeile + Grundlinie * skala;
      stift = x;
      return;
    }
    auto g = Glyphen.find(c);
    if (g == Glyphen.end()) return;
    const Glyph& gl = g->second;
    if (!gl.Rechteck.Leer()) {
      int64_t zx = stift + gl.VersatzX * skala, zy = grund + gl.VersatzY * skala;
      quad(Quad{gl.Rechteck, GanzRechteck{zx, zy, zx + gl.Rechteck.Breite() * skala,
                                          zy + gl.Rechteck.Höhe() * skala}});
    }
    stift += gl.Vorschub * skala;
  });
}

// The shelf layout of glyph images: places each w × h box in order,
// returns the rectangles and sets the image height.
std::vector<GanzRechteck> LegeGlyphenAus(const std::vector<std::pair<int64_t, int64_t>>& größen,
                                         int64_t& bildHöhe);

// The built-in font, made once per process; every use gets the same
// result (or the same error).
const Ergebnis<const Schrift*>& Eingebaut();

// A font with its glyph image uploaded.
struct Schriftbild {
  const Schrift* schrift = nullptr;
  TexturID textur = 0;
  void ZeichneText(Wand& w, std::string_view text, int64_t x, int64_t y, int64_t skala,
                   Farbe farbe) const;
};
Ergebnis<Schriftbild> LadeSchrift(Wand& w, const Schrift& s);

}  // namespace brumo::llvm::bridge::grafik
