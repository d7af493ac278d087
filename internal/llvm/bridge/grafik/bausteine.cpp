// Tiles, atlases, the shelf packer, sprite corners and the camera.
#include "internal/llvm/bridge/grafik/bausteine.h"

#include "internal/base/format.h"
#include "internal/llvm/bridge/grafik/messages.h"
#include "internal/llvm/bridge/grafik/wand.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace brumo::llvm::bridge::grafik {

using base::Format;

// How many tile names the unknown-tile message lists.
constexpr size_t maxGelisteteKacheln = 12;

// The tile covers the texture from its origin to its full size; a zero or negative edge is
// refused.
Ergebnis<Kachel> GanzeTextur(TexturID textur, int64_t breite, int64_t höhe) {
  if (breite <= 0 || höhe <= 0) return Fehler(Format(msg::TexturGroesse, breite, höhe));
  return Kachel{textur, Rechteck{0, 0, static_cast<float>(breite), static_cast<float>(höhe)}};
}

// Returns nothing on success and the error otherwise. The entry is made only after every check, so
// a refused tile leaves the atlas as it was.
std::optional<Fehler> Atlas::Lege(const std::string& name, float x, float y, float b, float h) {
  if (name.empty()) return Fehler(std::string(msg::AtlasNameLeer));
  if (kacheln.contains(name)) return Fehler(Format(msg::AtlasNameDoppelt, name));
  if (b <= 0 || h <= 0) {
    return Fehler(
        Format(msg::AtlasKachelGroesse, name, base::Format("%v", b), base::Format("%v", h)));
  }
  // A tile may touch the far edge: in an atlas 64 wide, x = 48 with width 16 ends at 64 and
  // passes, while width 17 is refused.
  if (x < 0 || y < 0 || x + b > static_cast<float>(breite) || y + h > static_cast<float>(höhe)) {
    return Fehler(Format(msg::AtlasKachelRaus, name, base::Format("%v", x), base::Format("%v", y),
                         base::Format("%v", b), base::Format("%v", h), breite, höhe));
  }
  kacheln.emplace(name, Rechteck{x, y, b, h});
  return std::nullopt;
}

Ergebnis<Kachel> Atlas::Kachel(const std::string& name) const {
  // The qualified name is needed because inside the class plain `Kachel` means this method, not
  // the tile type.
  if (auto k = kacheln.find(name); k != kacheln.end()) return grafik::Kachel{textur, k->second};
  std::string list;
  size_t n = 0;
  for (const auto& [entered, rect] : kacheln) {
    // The ellipsis appears only if a further name exists: twelve tiles are listed in full, a
    // thirteenth turns into the ellipsis.
    if (n == maxGelisteteKacheln) {
      list += ", …";
      break;
    }
    if (n > 0) list += ", ";
    list += entered;
    n++;
  }
  if (kacheln.empty()) list = msg::Keine;
  return Fehler(Format(msg::KachelUnbekannt, name, list));
}

// One try at edge K with margin r over the sorted images.
static bool regalPacken(const std::vector<PackStück>& sortiert, int64_t K, int64_t r,
                        std::vector<Platz>& out) {
  // `Packe` hands in the same vector for each try, and a failed one leaves places behind.
  out.clear();
  // x is the next free column, y the top of the current shelf and s the height of its tallest
  // image so far, margins included.
  int64_t x = 0, y = 0, s = 0;
  for (const PackStück& p : sortiert) {
    int64_t w = p.Breite + 2 * r, h = p.Höhe + 2 * r;
    if (w > K || h > K) return false;
    if (x + w > K) {
      y += s;
      s = 0;
      x = 0;
    }
    // Tested after the possible move to a new shelf, because that move changes y.
    if (y + h > K) return false;
    // The place is the image itself, inside its margin. With K = 8, r = 1 and images of 2 by 2,
    // each needs 4 by 4: they land at (1,1), (5,1), then on the next shelf at (1,5), (5,5), and a
    // fifth fails.
    out.push_back(Platz{p.Name, x + r, y + r, p.Breite, p.Höhe});
    x += w;
    s = std::max(s, h);
  }
  return true;
}

// Checks the input, sorts a copy and tries square sheets with edges 1, 2, 4 and so on, keeping the
// first that holds everything.
Ergebnis<Plan> Packe(const std::vector<PackStück>& bilder, int64_t maxKante, int64_t rand) {
  if (bilder.empty()) return Fehler(std::string(msg::KeineBilderZumPacken));
  if (maxKante <= 0) return Fehler(Format(msg::KanteNichtPositiv, maxKante));
  if (rand < 0) return Fehler(Format(msg::RandNegativ, rand));
  std::set<std::string> seen;
  // The area is summed in 128 bits: images near the int64 edge must not wrap.
  __int128 fläche = 0;
  for (const PackStück& p : bilder) {
    if (p.Name.empty()) return Fehler(std::string(msg::BildOhneName));
    if (!seen.insert(p.Name).second) return Fehler(Format(msg::NameDoppelt, p.Name));
    if (p.Breite <= 0 || p.Höhe <= 0) {
      return Fehler(Format(msg::BildGroesse, p.Name, p.Breite, p.Höhe));
    }
    // Margins count towards the area, which is used only in the message when nothing fits.
    fläche += static_cast<__int128>(p.Breite + 2 * rand) * (p.Höhe + 2 * rand);
  }
  std::vector<PackStück> sortiert = bilder;
  std::stable_sort(sortiert.begin(), sortiert.end(), [](const PackStück& a, const PackStück& b) {
    // Tallest first, so the first image on a shelf sets its height. Ties go by width and then by
    // name; names are unique, so the plan does not depend on the input order.
    if (a.Höhe != b.Höhe) return a.Höhe > b.Höhe;
    if (a.Breite != b.Breite) return a.Breite > b.Breite;
    return a.Name < b.Name;
  });
  Plan plan;
  plan.Rand = rand;
  for (int64_t K = 1; K <= maxKante; K *= 2) {
    if (regalPacken(sortiert, K, rand, plan.Plätze)) {
      plan.Kante = K;
      return plan;
    }
    // Leaves before doubling would pass the limit or overflow. With a limit of 100 the last edge
    // tried is 64; with 128 it is 128.
    if (K > maxKante / 2) break;
  }
  auto area = fläche > INT64_MAX ? INT64_MAX : static_cast<int64_t>(fläche);
  return Fehler(
      Format(msg::PasstNicht, static_cast<int64_t>(bilder.size()), maxKante, maxKante, area, rand));
}

// Enters the places without their margins into a square atlas of the plan's edge. The first
// refused tile ends the conversion with its error.
Ergebnis<Atlas> Plan::NachAtlas(TexturID textur) const {
  Atlas a(textur, Kante, Kante);
  for (const Platz& p : Plätze) {
    if (auto f = a.Lege(p.Name, static_cast<float>(p.X), static_cast<float>(p.Y),
                        static_cast<float>(p.Breite), static_cast<float>(p.Höhe))) {
      return *f;
    }
  }
  return a;
}

// The unit square's corners in drawing order.
constexpr Punkt einheitsEcken[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Each corner is taken relative to the anchor, scaled, rotated and only then moved, so the anchor
// lands on `Position`. A 10 by 20 tile with anchor (0.5, 0.5), scale 1, no rotation and position
// (100, 50) spans (95, 40) to (105, 60).
std::array<Punkt, 4> Transform::WeltEcken(float w, float h) const {
  float sx = Skalierung.X, sy = Skalierung.Y;
  // Only a scale of zero on both axes counts as unset; a single zero is kept and flattens the
  // sprite along that axis.
  if (sx == 0 && sy == 0) sx = sy = 1;
  float c = std::cos(Drehung), s = std::sin(Drehung);
  std::array<Punkt, 4> out;
  for (int i = 0; i < 4; i++) {
    float lx = (einheitsEcken[i].X - Anker.X) * w * sx;
    float ly = (einheitsEcken[i].Y - Anker.Y) * h * sy;
    out[i] = Punkt{lx * c - ly * s + Position.X, lx * s + ly * c + Position.Y};
  }
  return out;
}

// The camera's centre lands in the middle of the framebuffer. At 800 by 600 with zoom 2, no
// rotation and centre (0, 0), the point (10, 5) becomes (420, 310).
Punkt Kamera::NachSchirm(Punkt p, float fbBreite, float fbHöhe) const {
  float zoom = Zoom == 0 ? 1 : Zoom;
  float dx = p.X - Mitte.X, dy = p.Y - Mitte.Y;
  // The angle is negated because the world appears to turn against the camera.
  float c = std::cos(-Drehung), s = std::sin(-Drehung);
  float x = dx * c - dy * s, y = dx * s + dy * c;
  return Punkt{x * zoom + fbBreite * 0.5f, y * zoom + fbHöhe * 0.5f};
}

// The size comes from the tile's source rectangle, so at scale 1 and zoom 1 one texture unit
// covers one framebuffer unit. The corner order of `WeltEcken` is kept.
std::array<Punkt, 4> Sprite::Ecken(const Kamera& k, float fbBreite, float fbHöhe) const {
  std::array<Punkt, 4> e = Transform.WeltEcken(Kachel.quelle.Breite, Kachel.quelle.Höhe);
  for (Punkt& p : e) p = k.NachSchirm(p, fbBreite, fbHöhe);
  return e;
}

void Sprite::Zeichne(Wand& w, const Kamera& k, float fbBreite, float fbHöhe) const {
  // A colour that counts as null is drawn as full white instead.
  grafik::Farbe tint = Farbe.IstNull() ? grafik::Farbe{1, 1, 1, 1} : Farbe;
  w.QuadZeichnen(Kachel.textur, Ecken(k, fbBreite, fbHöhe), Kachel.quelle, tint);
}

}  // namespace brumo::llvm::bridge::grafik
