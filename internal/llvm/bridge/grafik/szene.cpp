// Layers and the drawing of the scene.
#include "internal/llvm/bridge/grafik/szene.h"

#include "internal/base/format.h"
#include "internal/llvm/bridge/grafik/messages.h"
#include "internal/llvm/bridge/grafik/wand.h"

#include <algorithm>

namespace brumo::llvm::bridge::grafik {

using base::Format;

// Sprites that compare equal keep their insertion order, so of two at the same Y the later one is
// still drawn later.
std::optional<Fehler> Ebene::sortiere() {
  switch (Sortierung) {
    case SortKeine:
      return std::nullopt;
    case SortNachY:
      std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
        return a.Transform.Position.Y < b.Transform.Position.Y;
      });
      return std::nullopt;
    case SortNachTextur:
      // Sorting by texture changes which sprite lies on top, so the layer must be declared free of
      // overlaps. In return, equal textures stand together and Wand has fewer batches to send.
      if (!Überdeckungsfrei) return Fehler(Format(msg::NichtUeberdeckungsfrei, Name));
      std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
        return a.Kachel.textur < b.Kachel.textur;
      });
      return std::nullopt;
  }
  // Reached only by a value outside the enum, such as a 3 cast to Sortierung.
  return Fehler(Format(msg::UnbekannteSortierung, Name, static_cast<int32_t>(Sortierung)));
}

Ergebnis<grafik::Ebene*> Szene::NeueEbene(const std::string& name) {
  if (name.empty()) return Fehler(std::string(msg::EbeneOhneName));
  if (nach.contains(name)) return Fehler(Format(msg::EbeneSchonDa, name));
  // Growing a deque at its end does not move its elements, so the pointers in nach and those
  // already handed out stay valid.
  grafik::Ebene& e = ebenen.emplace_back();
  e.Name = name;
  nach.emplace(name, &e);
  return &e;
}

Ergebnis<grafik::Ebene*> Szene::Ebene(const std::string& name) {
  if (auto e = nach.find(name); e != nach.end()) return e->second;
  std::string list;
  for (const grafik::Ebene& e : ebenen) {
    if (!list.empty()) list += ", ";
    list += e.Name;
  }
  if (ebenen.empty()) list = msg::Keine;
  return Fehler(Format(msg::EbeneFehlt, name, list));
}

// A layer that cannot be sorted is still drawn, in insertion order, and emptied, so its error does
// not hold up the layers after it. Without a wand nothing is drawn and the sprites stay queued.
std::optional<Fehler> Szene::Zeichne(Wand* wand, const Kamera& kamera, float fbBreite,
                                     float fbHöhe) {
  if (wand == nullptr) return Fehler(std::string(msg::OhneWand));
  std::optional<Fehler> dieser;
  for (grafik::Ebene& e : ebenen) {
    if (auto f = e.sortiere()) MerkeFehler(dieser, *f);
    for (const Sprite& s : e.sprites) s.Zeichne(*wand, kamera, fbBreite, fbHöhe);
    e.sprites.clear();
  }
  if (dieser) MerkeFehler(fehler, *dieser);
  return dieser;
}

}  // namespace brumo::llvm::bridge::grafik
