// Colour packing and the error constructors of the graphics engine.
#include "internal/llvm/bridge/grafik/grafikwert.h"

#include <algorithm>

namespace brumo::llvm::bridge::grafik {

// Saturates instead of wrapping, so 300 becomes 255 and -5 becomes 0, and no component can spill
// into its neighbour's bits when FarbePacke joins them.
static int64_t byteOf(int64_t v) { return std::clamp<int64_t>(v, 0, 255); }

// The result is never negative, since the shifts are done in 64 bits: (255, 0, 0, 128) gives
// 0xFF000080, which is 4278190208.
int64_t FarbePacke(int64_t r, int64_t g, int64_t b, int64_t a) {
  return (byteOf(r) << 24) | (byteOf(g) << 16) | (byteOf(b) << 8) | byteOf(a);
}

Farbe FarbeEntpacke(int64_t farbe) {
  auto u = static_cast<uint64_t>(farbe);
  auto part = [u](int shift) { return static_cast<float>((u >> shift) & 0xFF) / 255.0f; };
  return Farbe{part(24), part(16), part(8), part(0)};
}

// Clamping before the multiplication keeps every product within 0…1, so the cast to a byte cannot
// overflow and no colour byte exceeds the alpha byte. R = 1 with A = 0.5 gives 127.5 + 0.5, so 128
// for both.
std::array<uint8_t, 4> Farbe::VormultipliziertBytes() const {
  float a = std::clamp(A, 0.0f, 1.0f);
  auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
  return {byte(std::clamp(R, 0.0f, 1.0f) * a), byte(std::clamp(G, 0.0f, 1.0f) * a),
          byte(std::clamp(B, 0.0f, 1.0f) * a), byte(a)};
}

Fehler Fehler::Reihenfolge(Aufruf a, Bildzustand erwartet, Bildzustand ist) {
  Fehler f;
  f.Kind = Art::Reihenfolge;
  f.Aufruf_ = a;
  f.erwartet = erwartet;
  f.tatsächlich = ist;
  return f;
}

Fehler Fehler::OffeneSchritte(int64_t offen) {
  Fehler f;
  f.Kind = Art::OffeneSchritte;
  f.Offen = offen;
  return f;
}

}  // namespace brumo::llvm::bridge::grafik
