// The asset loader: image files, encoded bytes and images in memory become
// textures and tiles; a folder or a list of image files becomes one packed
// atlas texture.
#pragma once

#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal/llvm/bridge/grafik/bausteine.h"
#include "internal/stdlib/bild/raster.h"

namespace brumo::llvm::bridge::grafik {

class Wand;

// Atlases are at most this many pixels on an edge unless asked otherwise.
inline constexpr int64_t vorgabeAtlasKante = 4096;

class Lader {
 public:
  explicit Lader(Wand* w) : w(w) {}
  // A path in the cache (exactly as given) gives its tile again without
  // reading the file; failures are not cached.
  Ergebnis<Kachel> VonDatei(const std::string& pfad);
  Ergebnis<Kachel> VonBytes(const std::string& name, std::span<const uint8_t> daten);
  // Uploads a copy of the premultiplied RGBA image.
  Ergebnis<Kachel> VonBild(const std::string& name, const stdlib::bild::Raster* bild);
  Ergebnis<Atlas> AtlasAusOrdner(const std::string& ordner, int64_t maxKante, int64_t rand);
  Ergebnis<Atlas> AtlasAusDateien(const std::vector<std::string>& pfade, int64_t maxKante,
                                  int64_t rand);
  // `bilder` maps tile names to images whose pixels stay valid for the call.
  Ergebnis<Atlas> AtlasAusBildern(const std::map<std::string, stdlib::bild::Raster>& bilder,
                                  int64_t maxKante, int64_t rand);

 private:
  Wand* w;
  std::unordered_map<std::string, Kachel> dateien;
};

// The tile name of an image file: its name without folder and extension.
std::string Kachelname(const std::string& pfad);
// Whether the name ends, ignoring case, in one of the eight image extensions.
bool IstBildendung(const std::string& name);

}  // namespace brumo::llvm::bridge::grafik
