// The built-in font from the glyph data rasterised when brumo was built
// (schrift_daten.cpp).
#include "internal/llvm/bridge/grafik/schrift.h"
#include "internal/llvm/bridge/grafik/schrift_daten.h"

#include <algorithm>

namespace brumo::llvm::bridge::grafik {

// Fills a static Schrift and hands out its address, so the pointer outlives the call.
static Ergebnis<const Schrift*> baueEingebaut() {
  static Schrift s;
  const SchriftDaten& d = EingebauteSchriftDaten();
  s.AtlasHöhe = d.BildHöhe;
  s.Zeilenhöhe = d.Zeilenhöhe;
  s.Grundlinie = d.Grundlinie;
  size_t pixels = static_cast<size_t>(atlasBreite * d.BildHöhe);
  s.Atlas.resize(pixels * 4);
  for (size_t i = 0; i < pixels; i++) {
    uint8_t a = d.Deckung[i];
    // One coverage byte fills all four channels, which is white premultiplied by that alpha:
    // coverage 128 gives 128, 128, 128, 128.
    std::fill_n(s.Atlas.begin() + static_cast<ptrdiff_t>(i * 4), 4, a);
  }
  for (size_t i = 0; i < d.AnzahlGlyphen; i++) {
    const GlyphDaten& g = d.Glyphen[i];
    s.Glyphen.emplace(g.CodePoint, Glyph{GanzRechteck{g.X0, g.Y0, g.X1, g.Y1}, g.Vorschub,
                                         g.VersatzX, g.VersatzY});
  }
  return &s;
}

const Ergebnis<const Schrift*>& Eingebaut() {
  // The initialiser runs on the first call only, and concurrent first callers wait for it, so the
  // atlas is expanded once.
  static const Ergebnis<const Schrift*> einmal = baueEingebaut();
  return einmal;
}

}  // namespace brumo::llvm::bridge::grafik
