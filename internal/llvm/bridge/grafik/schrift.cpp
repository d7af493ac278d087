// Layout and drawing of the built-in text.
#include "internal/llvm/bridge/grafik/schrift.h"

#include "internal/llvm/bridge/grafik/wand.h"

#include <algorithm>

namespace brumo::llvm::bridge::grafik {

// Lists the built-in glyphs, packs their boxes into rows of the glyph image, and measures and
// draws text with them. Lege and Schriftbild::ZeichneText both go through LegeJe, so collected and
// drawn quads have the same positions. LadeSchrift must run before drawing, and the font must
// outlive the Schriftbild, which keeps only a pointer to it.
std::vector<char32_t> StandardGlyphen() {
  std::vector<char32_t> out;
  for (char32_t c = 0x20; c <= 0x7E; c++) out.push_back(c);
  for (char32_t c : {U'ä', U'ö', U'ü', U'Ä', U'Ö', U'Ü', U'ß', U'€'}) out.push_back(c);
  return out;
}

std::vector<GanzRechteck> LegeGlyphenAus(const std::vector<std::pair<int64_t, int64_t>>& größen,
                                         int64_t& bildHöhe) {
  std::vector<GanzRechteck> out;
  int64_t x = glyphRand, y = glyphRand, zeile = 0;
  for (auto [w, h] : größen) {
    // Boxes 10 wide start at x = 1, 12, 23 and so on. The 24th would start at 254 and need 265 >
    // 256, so it opens a new row below the tallest box of this one.
    if (x + w + glyphRand > atlasBreite) {
      x = glyphRand;
      y += zeile + glyphRand;
      zeile = 0;
    }
    out.push_back(GanzRechteck{x, y, x + w, y + h});
    x += w + glyphRand;
    zeile = std::max(zeile, h);
  }
  // The last row is still open here, so its height and the lower border are added.
  bildHöhe = y + zeile + glyphRand;
  return out;
}

std::vector<Quad> Schrift::Lege(std::string_view text, int64_t x, int64_t y, int64_t skala) const {
  std::vector<Quad> out;
  LegeJe(text, x, y, skala, [&](const Quad& q) { out.push_back(q); });
  return out;
}

int64_t Schrift::Textbreite(std::string_view text) const {
  int64_t breitest = 0, zeile = 0;
  JeZeichen(text, [&](char32_t c) {
    if (c == U'\n') {
      zeile = 0;
      return;
    }
    // Unknown characters add no width, just as LegeJe skips them.
    if (auto g = Glyphen.find(c); g != Glyphen.end()) zeile += g->second.Vorschub;
    breitest = std::max(breitest, zeile);
  });
  return breitest;
}

Ergebnis<Schriftbild> LadeSchrift(Wand& w, const Schrift& s) {
  // Atlas must hold 256 × AtlasHöhe × 4 bytes.
  auto t = w.TexturHochladen(s.Atlas, atlasBreite, s.AtlasHöhe);
  if (!t) return t.error();
  return Schriftbild{&s, *t};
}

void Schriftbild::ZeichneText(Wand& w, std::string_view text, int64_t x, int64_t y, int64_t skala,
                              Farbe farbe) const {
  schrift->LegeJe(text, x, y, skala, [&](const Quad& q) {
    Rechteck quelle{static_cast<float>(q.Quelle.X0), static_cast<float>(q.Quelle.Y0),
                    static_cast<float>(q.Quelle.Breite()), static_cast<float>(q.Quelle.Höhe())};
    w.QuadZeichnen(
        textur,
        AchsenRechteck(static_cast<float>(q.Ziel.X0), static_cast<float>(q.Ziel.Y0),
                       static_cast<float>(q.Ziel.Breite()), static_cast<float>(q.Ziel.Höhe())),
        quelle, farbe);
  });
}

}  // namespace brumo::llvm::bridge::grafik
