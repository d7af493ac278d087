// The value types every layer of the graphics engine shares (points,
// rectangles, colours, texture ids), its error record, and the packing of
// colours into the module's ganz form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "internal/base/result.h"

namespace brumo::llvm::bridge::grafik {

struct Punkt {
  float X = 0;
  float Y = 0;
};

struct Rechteck {
  float X = 0;
  float Y = 0;
  float Breite = 0;
  float Höhe = 0;
};

// An OpenGL texture name; 0 is none.
using TexturID = uint32_t;

// Straight alpha, nominally 0…1 per component.
struct Farbe {
  float R = 0;
  float G = 0;
  float B = 0;
  float A = 0;
  // R, G, B, A as bytes: each clamped to 0…1, colour multiplied by alpha,
  // then × 255 + 0.5 truncated.
  std::array<uint8_t, 4> VormultipliziertBytes() const;
  bool IstNull() const { return R == 0 && G == 0 && B == 0 && A == 0; }
};

// R·2²⁴ + G·2¹⁶ + B·2⁸ + A with each component clamped to 0…255.
int64_t FarbePacke(int64_t r, int64_t g, int64_t b, int64_t a);
// The four bytes of bits 31…0 (R from 24–31, A from 0–7) as floats / 255;
// higher bits are ignored.
Farbe FarbeEntpacke(int64_t farbe);

// The engine's frame states and the operations that take part in the
// order check; their numbers are part of the error record.
enum Bildzustand : int32_t { bzBereit = 0, bzSchritte = 1, bzZeichnen = 2 };
enum Aufruf : int32_t {
  AufrufBildBeginn = 0,
  AufrufNächsterSchritt = 1,
  AufrufZeichneBeginn = 2,
  AufrufZeichneSzene = 3,
  AufrufZeichneEnde = 4,
};

// The error of every layer: a message, or one of the engine's two kinds
// that carry data instead (their text is made by the module).
struct Fehler {
  enum class Art { Text, Reihenfolge, OffeneSchritte };
  Art Kind = Art::Text;
  std::string Was;
  Aufruf Aufruf_ = AufrufBildBeginn;
  Bildzustand erwartet = bzBereit;
  Bildzustand tatsächlich = bzBereit;
  int64_t Offen = 0;

  Fehler() = default;
  explicit Fehler(std::string was) : Was(std::move(was)) {}
  static Fehler Reihenfolge(Aufruf a, Bildzustand erwartet, Bildzustand ist);
  static Fehler OffeneSchritte(int64_t offen);
};

template <class T>
using Ergebnis = base::Result<T, Fehler>;

// Keeps the first error only: later ones are dropped.
inline void MerkeFehler(std::optional<Fehler>& slot, const Fehler& f) {
  if (!slot) slot = f;
}

}  // namespace brumo::llvm::bridge::grafik
