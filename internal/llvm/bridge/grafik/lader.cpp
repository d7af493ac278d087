// Image and atlas loading on the image codecs of the bild module.
#include "internal/llvm/bridge/grafik/lader.h"

#include "internal/base/format.h"
#include "internal/llvm/bridge/grafik/messages.h"
#include "internal/llvm/bridge/grafik/wand.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"
#include "internal/stdlib/bild/codecs.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace brumo::llvm::bridge::grafik {

using base::Format;
using stdlib::bild::Raster;

// Names the picture for error messages; an empty name falls back to the general wording.
static std::string beschreibe(const std::string& name) {
  return name.empty() ? std::string(msg::DasBild) : Format(msg::BildMitName, name);
}

// A decoded picture with the memory that holds its pixels.
struct Dekodiert {
  // Owns the pixels that bild refers to. Moving a Dekodiert hands over the pointer and leaves the
  // heap block where it is, so bild stays usable as long as the new owner lives.
  std::unique_ptr<uint8_t[]> pixel;
  Raster bild;
};

// The decoder gets its pixel memory through the callback, which stores it in d, so the pixels
// leave this function together with the raster. A failed allocation reaches the decoder as null
// instead of an exception, and a second request would free the first block.
static base::Result<Dekodiert> dekodiere(std::span<const uint8_t> daten) {
  Dekodiert d;
  stdlib::bild::PixelAllocator alloc = [&d](uint64_t bytes) -> uint8_t* {
    d.pixel.reset(new (std::nothrow) uint8_t[bytes]);
    return d.pixel.get();
  };
  auto r = stdlib::bild::DecodeImage(daten, alloc);
  if (!r) return r.error();
  d.bild = *r;
  return d;
}

// Only a view: the string must outlive the span.
static std::span<const uint8_t> octets(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The key is the path text itself, so "a.png" and "./a.png" are two entries and are loaded
// separately. A hit returns before the disk is touched, which means a file changed later keeps its
// old tile.
Ergebnis<Kachel> Lader::VonDatei(const std::string& pfad) {
  if (pfad.empty()) return Fehler(std::string(msg::KeinPfad));
  if (auto k = dateien.find(pfad); k != dateien.end()) return k->second;
  auto daten = platform::ReadFile(pfad);
  if (!daten) return Fehler(Format(msg::DateiUnlesbar, pfad, daten.error().Text()));
  auto k = VonBytes(pfad, octets(*daten));
  if (k) dateien.emplace(pfad, *k);
  return k;
}

// The decoded pixels belong to the local d and are freed on return, after VonBild has finished the
// upload.
Ergebnis<Kachel> Lader::VonBytes(const std::string& name, std::span<const uint8_t> daten) {
  if (daten.empty()) return Fehler(Format(msg::KeineBilddaten, beschreibe(name)));
  auto d = dekodiere(daten);
  if (!d) return Fehler(Format(msg::NichtDekodiert, beschreibe(name), d.error().Text()));
  return VonBild(name, &d->bild);
}

// Null and empty images are turned away before the upload, each with its own message; name serves
// only these messages.
Ergebnis<Kachel> Lader::VonBild(const std::string& name, const Raster* bild) {
  if (bild == nullptr) return Fehler(Format(msg::KeinBild, beschreibe(name)));
  if (bild->Width <= 0 || bild->Height <= 0) {
    return Fehler(Format(msg::BildLeer, beschreibe(name), bild->Width, bild->Height));
  }
  // Rasters are premultiplied RGBA from (0, 0) without row padding: the
  // upload format itself.
  auto t = w->TexturHochladen({bild->Pix, bild->Bytes()}, bild->Width, bild->Height);
  if (!t) return Fehler(Format(msg::NichtHochgeladen, beschreibe(name), t.error().Was));
  return GanzeTextur(*t, bild->Width, bild->Height);
}

// Cuts at the last slash of either kind, then at the last dot of what remains:
// "bilder/held.lauf.png" gives "held.lauf". A name without a dot stays whole, and ".png" gives an
// empty name.
std::string Kachelname(const std::string& pfad) {
  size_t slash = pfad.find_last_of("/\\");
  std::string name = slash == std::string::npos ? pfad : pfad.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IstBildendung(const std::string& name) {
  // A dot before the last slash belongs to a folder, so "v1.2/held" has no extension.
  size_t slash = name.find_last_of("/\\");
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = name.substr(dot);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which bytes above 127 would be where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* e : {".png", ".jpg", ".jpeg", ".gif", ".bmp", ".tif", ".tiff", ".webp"}) {
    if (ext == e) return true;
  }
  return false;
}

// Looks only at the folder's own entries, without descending, and passes the full paths on to
// AtlasAusDateien.
Ergebnis<Atlas> Lader::AtlasAusOrdner(const std::string& ordner, int64_t maxKante, int64_t rand) {
  if (ordner.empty()) return Fehler(std::string(msg::KeinOrdner));
  auto names = platform::ListDir(ordner);
  if (!names) return Fehler(Format(msg::OrdnerUnlesbar, ordner, names.error().Text()));
  std::vector<std::string> pfade;
  for (const std::string& n : *names) {
    std::string pfad = ordner + "/" + n;
    // The folder test also excludes a subfolder whose name looks like an image, such as "alt.png".
    if (platform::StatPath(pfad) == platform::FileKind::Folder || !IstBildendung(n)) continue;
    pfade.push_back(pfad);
  }
  if (pfade.empty()) return Fehler(Format(msg::OrdnerOhneBild, ordner));
  // Fixes the order whatever the listing returned, so with several bad files the same one is
  // reported each time.
  std::sort(pfade.begin(), pfade.end());
  return AtlasAusDateien(pfade, maxKante, rand);
}

// Tile names come from Kachelname and must be unique across the list: "a/held.png" and
// "b/held.jpg" both give "held" and end in an error naming both paths. The first failure abandons
// the whole atlas.
Ergebnis<Atlas> Lader::AtlasAusDateien(const std::vector<std::string>& pfade, int64_t maxKante,
                                       int64_t rand) {
  if (pfade.empty()) return Fehler(std::string(msg::KeineDateien));
  std::map<std::string, std::string> woher;
  // Keeps every decoded buffer alive until AtlasAusBildern returns, because the rasters in bilder
  // do not own their pixels.
  std::vector<Dekodiert> halter;
  halter.reserve(pfade.size());
  std::map<std::string, Raster> bilder;
  for (const std::string& pfad : pfade) {
    std::string name = Kachelname(pfad);
    if (auto frueher = woher.find(name); frueher != woher.end()) {
      return Fehler(Format(msg::ZweiDateien, name, frueher->second, pfad));
    }
    woher.emplace(name, pfad);
    auto daten = platform::ReadFile(pfad);
    if (!daten) return Fehler(Format(msg::DateiUnlesbar, pfad, daten.error().Text()));
    auto d = dekodiere(octets(*daten));
    if (!d) return Fehler(Format(msg::DateiNichtDekodiert, pfad, d.error().Text()));
    halter.push_back(std::move(*d));
    // Reads the raster from halter because d has just been moved from.
    bilder.emplace(name, halter.back().bild);
  }
  return AtlasAusBildern(bilder, maxKante, rand);
}

// Checks every image first, then lets Packe place the sizes, copies the pixels into one square
// buffer and uploads that once. The map supplies the pieces in name order, so the packing input
// does not depend on the order in which files were loaded.
Ergebnis<Atlas> Lader::AtlasAusBildern(const std::map<std::string, Raster>& bilder,
                                       int64_t maxKante, int64_t rand) {
  if (bilder.empty()) return Fehler(std::string(msg::KeineAtlasBilder));
  std::vector<PackStück> stücke;
  for (const auto& [name, b] : bilder) {
    if (b.Pix == nullptr) return Fehler(Format(msg::KeinBild, beschreibe(name)));
    if (b.Width <= 0 || b.Height <= 0) {
      return Fehler(Format(msg::BildLeer, beschreibe(name), b.Width, b.Height));
    }
    stücke.push_back(PackStück{name, b.Width, b.Height});
  }
  // Zero or a negative value selects the default edge of 4096.
  if (maxKante <= 0) maxKante = vorgabeAtlasKante;
  auto plan = Packe(stücke, maxKante, rand);
  if (!plan) return plan.error();
  const int64_t K = plan->Kante;
  // Four bytes per pixel, so an edge of 4096 takes 67108864 bytes. The zero fill leaves the space
  // between tiles fully transparent.
  std::vector<uint8_t> pixel(static_cast<size_t>(K * K * 4), 0);
  for (const Platz& p : plan->Plätze) {
    const Raster& b = bilder.at(p.Name);
    for (int64_t y = 0; y < p.Höhe; y++) {
      // Copies one row at a time, as the atlas row is K pixels long and the source row only
      // b.Width. With K = 256 and a tile at X = 10, Y = 20, its first row starts at byte (20 · 256
      // + 10) · 4 = 20520. The row count comes from the plan and the row length from the image, so
      // the plan must keep each piece's size and orientation.
      std::memcpy(pixel.data() + ((p.Y + y) * K + p.X) * 4, b.Pix + y * b.Width * 4,
                  static_cast<size_t>(b.Width * 4));
    }
  }
  auto t = w->TexturHochladen(pixel, K, K);
  if (!t) {
    return Fehler(Format(msg::AtlasNichtHochgeladen, K, K, static_cast<int64_t>(bilder.size()),
                         t.error().Was));
  }
  // The plan holds only positions until here; the texture id exists once the upload has succeeded.
  return plan->NachAtlas(*t);
}

}  // namespace brumo::llvm::bridge::grafik
