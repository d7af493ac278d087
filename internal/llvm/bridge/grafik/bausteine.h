// The building blocks of the graphics engine: tiles (a rectangle of a
// texture), atlases of named tiles, the shelf packer that lays many images
// out in one square texture, sprites with their transform, and the camera
// that maps world pixels to framebuffer pixels.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "internal/llvm/bridge/grafik/grafikwert.h"

namespace brumo::llvm::bridge::grafik {

class Wand;

struct Kachel {
  TexturID textur = 0;
  Rechteck quelle;  // in texture pixels
};

// The tile covering the whole texture; fails for a size ≤ 0.
Ergebnis<Kachel> GanzeTextur(TexturID textur, int64_t breite, int64_t höhe);

class Atlas {
 public:
  Atlas() = default;
  Atlas(TexturID textur, int64_t breite, int64_t höhe)
      : textur(textur), breite(breite), höhe(höhe) {}
  // Refuses an empty or repeated name, a size ≤ 0 and a rectangle that is
  // not wholly inside the texture (never clamped).
  std::optional<Fehler> Lege(const std::string& name, float x, float y, float b, float h);
  // The tile, or the message listing up to 12 entered names in byte order.
  Ergebnis<grafik::Kachel> Kachel(const std::string& name) const;
  TexturID Textur() const { return textur; }

 private:
  TexturID textur = 0;
  int64_t breite = 0;
  int64_t höhe = 0;
  std::map<std::string, Rechteck> kacheln;  // byte order
};

struct PackStück {
  std::string Name;
  int64_t Breite = 0;
  int64_t Höhe = 0;
};

struct Platz {
  std::string Name;
  int64_t X = 0;  // the image itself, inside its margin
  int64_t Y = 0;
  int64_t Breite = 0;
  int64_t Höhe = 0;
};

struct Plan {
  int64_t Kante = 0;
  int64_t Rand = 0;
  std::vector<Platz> Plätze;  // packing order
  Ergebnis<Atlas> NachAtlas(TexturID textur) const;
};

// Shelf packing into the smallest power-of-two square up to maxKante; the
// result does not depend on the order of `bilder`.
Ergebnis<Plan> Packe(const std::vector<PackStück>& bilder, int64_t maxKante, int64_t rand);

struct Transform {
  Punkt Position;     // world pixels: where the anchor lands
  Punkt Anker;        // fractions of the tile
  Punkt Skalierung;   // (0, 0) counts as (1, 1)
  float Drehung = 0;  // radians, clockwise on screen
  // The four corners in world pixels for a tile of w × h, in the order
  // top-left, top-right, bottom-right, bottom-left of the tile.
  std::array<Punkt, 4> WeltEcken(float w, float h) const;
};

struct Kamera {
  Punkt Mitte;        // the world point at the framebuffer centre
  float Zoom = 0;     // 0 counts as 1
  float Drehung = 0;  // the view turns by this angle
  Punkt NachSchirm(Punkt p, float fbBreite, float fbHöhe) const;
};

struct Sprite {
  grafik::Kachel Kachel;
  grafik::Transform Transform;
  grafik::Farbe Farbe;  // all zero counts as opaque white
  std::array<Punkt, 4> Ecken(const Kamera& k, float fbBreite, float fbHöhe) const;
  void Zeichne(Wand& w, const Kamera& k, float fbBreite, float fbHöhe) const;
};

}  // namespace brumo::llvm::bridge::grafik
