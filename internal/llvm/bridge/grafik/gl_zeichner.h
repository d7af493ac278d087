// The OpenGL 4.1 core back end of the quad renderer, and the loader of the
// OpenGL entry points it uses (taken from the window library).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "internal/llvm/bridge/grafik/wand.h"

namespace brumo::llvm::bridge::grafik {

// Resolves a GL entry point by name; null when the driver lacks it.
using GlAdresse = void* (*)(const char* name);
// Loads every entry point the back end uses through `adresse`; the error
// names the first one missing. Needs a current context.
std::optional<Fehler> LadeGl(GlAdresse adresse);

class GLZeichner : public Zeichner {
 public:
  // Builds the shader program, the vertex array and both buffers for
  // `kapazitätQuads` quads; needs a current context and LadeGl.
  static Ergebnis<std::unique_ptr<GLZeichner>> Neu(int64_t kapazitätQuads);
  ~GLZeichner() override;

  Ergebnis<TexturID> LadeTextur(std::span<const uint8_t> pixel, int64_t breite,
                                int64_t höhe) override;
  void Leere(Farbe farbe) override;
  void SetzeProjektion(const Projektion& p) override;
  std::optional<Fehler> ZeichneBatch(TexturID textur, const float* vertizes,
                                     int64_t quads) override;
  // Frees the program, the buffers and the vertex array (textures go with
  // the context).
  void Gib();

 private:
  GLZeichner() = default;
  uint32_t programm = 0, vao = 0, vbo = 0, ebo = 0;
  int32_t uProjektion = -1, uTextur = -1;
  int64_t kapazität = 0;
};

// The framebuffer's pixels as RGBA rows from the top (tests read back what
// was drawn); needs a current context.
std::vector<uint8_t> LiesPixel(int64_t x, int64_t y, int64_t breite, int64_t höhe, int64_t fbHöhe);
// Sets the drawing area to the framebuffer's size.
void SetzeViewport(int64_t breite, int64_t höhe);

}  // namespace brumo::llvm::bridge::grafik
