// The quad renderer: textured, tinted quads in framebuffer pixels are
// collected into one vertex batch, and a draw call goes to the back end
// only when the texture changes, the batch is full or the frame ends.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "internal/llvm/bridge/grafik/grafikwert.h"

namespace brumo::llvm::bridge::grafik {

// The batch capacity the module uses.
inline constexpr int64_t KapazitaetQuads = 8192;
// 16383 quads × 4 vertices still fit an unsigned 16-bit index.
inline constexpr int64_t MaxKapazitaetQuads = 16383;
inline constexpr int vertizesProQuad = 4;
// x, y, u, v and the colour word.
inline constexpr int floatsProVertex = 5;
inline constexpr int floatsProQuad = vertizesProQuad * floatsProVertex;

struct Projektion {
  float SkalaX = 0;
  float SkalaY = 0;
  float VerschiebungX = 0;
  float VerschiebungY = 0;
};

// The back end the quad renderer draws through: OpenGL in programs, a
// recording fake in tests.
class Zeichner {
 public:
  virtual ~Zeichner();
  // `pixel` is RGBA, premultiplied, rows from the top.
  virtual Ergebnis<TexturID> LadeTextur(std::span<const uint8_t> pixel, int64_t breite,
                                        int64_t höhe) = 0;
  virtual void Leere(Farbe farbe) = 0;
  virtual void SetzeProjektion(const Projektion& p) = 0;
  // `vertizes` holds quads × 20 floats.
  virtual std::optional<Fehler> ZeichneBatch(TexturID textur, const float* vertizes,
                                             int64_t quads) = 0;
};

// Maps pixel (x, y) to (2x/breite − 1, 1 − 2y/höhe); a size ≤ 0 gives 0.
Projektion NeueProjektion(int64_t breite, int64_t höhe);
// (x, y), (x+breite, y), (x+breite, y+höhe), (x, y+höhe).
std::array<Punkt, 4> AchsenRechteck(float x, float y, float breite, float höhe);

class Wand {
 public:
  // Fails for no back end or a capacity outside 1…16383.
  static Ergebnis<Wand> Neu(Zeichner* z, int64_t kapazitätQuads);

  // Allowed in any state; records the size under the new id.
  Ergebnis<TexturID> TexturHochladen(std::span<const uint8_t> pixel, int64_t breite, int64_t höhe);
  void BildStart(int64_t breite, int64_t höhe, Farbe hintergrund);
  // Errors are recorded for BildEnde; nothing is allocated per quad.
  void QuadZeichnen(TexturID textur, const std::array<Punkt, 4>& ecken, const Rechteck& quelle,
                    Farbe farbe);
  // The frame's first error, or none; outside a frame the error
  // "BildEnde ohne BildStart" (not recorded).
  std::optional<Fehler> BildEnde();
  // Draw calls since the last frame start.
  int64_t Zeichenbefehle() const { return flusheZaehler; }

 private:
  Wand(Zeichner* z, int64_t kap);
  std::optional<Fehler> fuegeHinzu(TexturID textur, const float* quad);
  std::optional<Fehler> flush();
  void merkeFehler(const Fehler& f) { MerkeFehler(ersterFehler, f); }

  struct Groesse {
    int64_t breite;
    int64_t höhe;
  };
  Zeichner* z;
  int64_t kapazitaet;
  std::vector<float> staging;  // kapazitaet × 20 floats, allocated once
  int64_t anzahl = 0;
  TexturID aktiveTextur = 0;
  int64_t flusheZaehler = 0;
  std::unordered_map<TexturID, Groesse> texturen;
  enum { zuBereit = 0, zuImBild = 1 } zu = zuBereit;
  Projektion proj;
  std::optional<Fehler> ersterFehler;
};

}  // namespace brumo::llvm::bridge::grafik
