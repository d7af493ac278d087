// The scene: named layers in creation order, each collecting the sprite
// copies of one frame, optionally sorted, drawn through the quad renderer.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal/llvm/bridge/grafik/bausteine.h"

namespace brumo::llvm::bridge::grafik {

enum Sortierung : int32_t { SortKeine = 0, SortNachY = 1, SortNachTextur = 2 };

struct Ebene {
  std::string Name;
  grafik::Sortierung Sortierung = SortKeine;
  bool Überdeckungsfrei = false;
  std::vector<Sprite> sprites;  // this frame's copies; storage kept between frames

  void Füge(const Sprite& s) { sprites.push_back(s); }
  // Stable; an error leaves the order of insertion.
  std::optional<Fehler> sortiere();
};

class Szene {
 public:
  Ergebnis<grafik::Ebene*> NeueEbene(const std::string& name);
  Ergebnis<grafik::Ebene*> Ebene(const std::string& name);
  // Draws every layer in creation order and empties its list; the first
  // error of this call is returned (and kept as the scene's first).
  std::optional<Fehler> Zeichne(Wand* wand, const Kamera& kamera, float fbBreite, float fbHöhe);

 private:
  std::deque<grafik::Ebene> ebenen;  // stable addresses
  std::unordered_map<std::string, grafik::Ebene*> nach;
  std::optional<Fehler> fehler;
};

}  // namespace brumo::llvm::bridge::grafik
