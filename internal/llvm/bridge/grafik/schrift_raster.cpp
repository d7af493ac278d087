// The font rasteriser on FreeType.
#include "internal/llvm/bridge/grafik/schrift_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace brumo::llvm::bridge::grafik {

// 26.6 fixed point to whole pixels, rounded.
static int64_t pixel(FT_Pos v) { return (v + 32) >> 6; }

// One rendered glyph, copied out because FreeType reuses the face's glyph slot on the next load.
// alpha holds w × h bytes, packed row by row.
struct Maske {
  char32_t cp;
  int64_t vorschub, w, h, left, top;
  std::vector<uint8_t> alpha;
};

// Works in two passes: every glyph is rendered to a mask first, because the atlas height is known
// only once LegeGlyphenAus has seen all sizes. A glyph that fails to load or render is skipped
// like one the face lacks.
static Ergebnis<Schrift> ausFontFace(FT_Face face, const std::vector<char32_t>& glyphen) {
  std::vector<Maske> masken;
  for (char32_t cp : glyphen) {
    FT_UInt index = FT_Get_Char_Index(face, cp);
    // Index 0 is the face's missing-glyph picture, which must not be stored as the character.
    if (index == 0) continue;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) continue;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    Maske m{cp,      pixel(face->glyph->advance.x), bm.width,
            bm.rows, face->glyph->bitmap_left,      face->glyph->bitmap_top,
            {}};
    for (unsigned row = 0; row < bm.rows; row++) {
      // pitch is the signed byte distance between rows and may exceed the width, so rows are
      // copied one at a time without their padding.
      const uint8_t* line = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
      m.alpha.insert(m.alpha.end(), line, line + bm.width);
    }
    masken.push_back(std::move(m));
  }
  std::vector<std::pair<int64_t, int64_t>> größen;
  for (const Maske& m : masken) {
    // A blank glyph such as the space gets no place but keeps its advance. The copying loop below
    // must use the same test, or next falls out of step with plätze.
    if (m.w > 0 && m.h > 0) größen.emplace_back(m.w, m.h);
  }
  Schrift s;
  std::vector<GanzRechteck> plätze = LegeGlyphenAus(größen, s.AtlasHöhe);
  s.Atlas.assign(static_cast<size_t>(atlasBreite * s.AtlasHöhe * 4), 0);
  size_t next = 0;
  for (const Maske& m : masken) {
    Glyph g;
    g.Vorschub = m.vorschub;
    if (m.w > 0 && m.h > 0) {
      g.Rechteck = plätze[next++];
      g.VersatzX = m.left;
      // FreeType counts bitmap_top upwards from the baseline while y here grows downwards, so a
      // top of 9 becomes an offset of -9.
      g.VersatzY = -m.top;
      for (int64_t y = 0; y < m.h; y++) {
        for (int64_t x = 0; x < m.w; x++) {
          uint8_t a = m.alpha[static_cast<size_t>(y * m.w + x)];
          size_t at =
              static_cast<size_t>(((g.Rechteck.Y0 + y) * atlasBreite + g.Rechteck.X0 + x) * 4);
          for (int c = 0; c < 4; c++) s.Atlas[at + static_cast<size_t>(c)] = a;
        }
      }
    }
    s.Glyphen.emplace(m.cp, g);
  }
  s.Zeilenhöhe = pixel(face->size->metrics.height);
  s.Grundlinie = pixel(face->size->metrics.ascender);
  return s;
}

Ergebnis<Schrift> AusFontDatei(const std::string& pfad, const std::vector<char32_t>& glyphen) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return Fehler("FreeType: init");
  // Declared before faceOwner and so destroyed after it: the face must be released while its
  // library still exists.
  std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libOwner(lib, FT_Done_FreeType);
  FT_Face face = nullptr;
  if (FT_New_Face(lib, pfad.c_str(), 0, &face) != 0) return Fehler("FreeType: " + pfad);
  std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceOwner(face, FT_Done_Face);
  // The size is in 1/64 point, and at 72 dpi one point is one pixel, hence the factor 64.
  if (FT_Set_Char_Size(face, 0, schriftPixel * 64, 72, 72) != 0) {
    return Fehler("FreeType: size " + pfad);
  }
  return ausFontFace(face, glyphen);
}

}  // namespace brumo::llvm::bridge::grafik
