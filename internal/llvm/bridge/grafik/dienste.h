// The services that give a graphics program its rhythm: the fixed-step
// game clock, named actions bound to keys and mouse buttons with a
// snapshot per step, and the engine that ties window, renderer, scene and
// text together and checks the order of the per-frame calls.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal/llvm/bridge/grafik/bausteine.h"
#include "internal/llvm/bridge/grafik/plattform.h"
#include "internal/llvm/bridge/grafik/schrift.h"

namespace brumo::llvm::bridge::grafik {

class Wand;
class Szene;

// 1/60 s, truncated, and the most time one frame may add.
inline constexpr int64_t standardSchrittNs = 16'666'666;
inline constexpr int64_t standardDeckelNs = 250'000'000;

// Nanoseconds since some fixed start; must not go backwards.
using Uhr = std::function<int64_t()>;
// A monotonic clock counting from its creation.
Uhr StandardUhr();

struct Takt {
  int64_t schritt = standardSchrittNs;
  int64_t deckel = standardDeckelNs;  // never smaller than schritt
  Uhr jetzt;
  bool begonnen = false;
  int64_t letzte = 0;
  int64_t akku = 0;
  int64_t offen = 0;
  int64_t rohesDelta = 0;
  int64_t verschluckt = 0;
  int64_t bilder = 0;
  int64_t schritte = 0;
  std::optional<Fehler> fehler;

  // Turns the time since the last frame into whole steps (the first frame
  // has none; steps still open are dropped with an error).
  void NeuesBild();
};

class Belegung {
 public:
  explicit Belegung(EingabeZustand* quelle) : quelle(quelle) {}
  std::optional<Fehler> Belege(const std::string& aktion, const std::vector<Taste>& tasten);
  std::optional<Fehler> BelegeMaustaste(const std::string& aktion,
                                        const std::vector<Maustaste>& knöpfe);
  // Once per step: samples the bound keys and buttons, the pointer and
  // takes the wheel movement.
  void NeuerSchritt();
  bool IstAn(const std::string& aktion);
  bool WurdeGedrückt(const std::string& aktion);
  bool WurdeLosgelassen(const std::string& aktion);
  float Achse(const std::string& negativ, const std::string& positiv);

  double zeigerX = 0;
  double zeigerY = 0;
  double rad = 0;
  std::optional<Fehler> fehler;

 private:
  struct Treffer {
    const std::vector<Taste>* tasten = nullptr;
    const std::vector<Maustaste>* knöpfe = nullptr;
  };
  bool nachschlagen(const std::string& aktion, Treffer& t);

  EingabeZustand* quelle;
  std::map<std::string, std::vector<Taste>, std::less<>> tasten;
  std::map<std::string, std::vector<Maustaste>, std::less<>> maustasten;
  std::unordered_map<Taste, bool> vorher, jetzt;
  std::unordered_map<Maustaste, bool> mausVorher, mausJetzt;
  bool begonnen = false;
};

struct MotorConfig {
  grafik::Plattform* Plattform = nullptr;
  grafik::Wand* Wand = nullptr;
  std::unique_ptr<grafik::Takt> Takt;          // default: the standard clock
  std::unique_ptr<grafik::Belegung> Belegung;  // default: on the platform's input
};

class Motor {
 public:
  static Ergebnis<std::unique_ptr<Motor>> Neu(MotorConfig c);

  bool Läuft();
  void BildBeginn();
  bool NächsterSchritt();
  void ZeichneBeginn(Farbe hintergrund);
  void ZeichneSzene(Szene* szene, const Kamera& kamera);
  // The engine's first error, kept for the rest of its life.
  std::optional<Fehler> ZeichneEnde();
  void ZeichneText(std::string_view text, int64_t x, int64_t y, int64_t skala, Farbe farbe);
  int64_t Textbreite(std::string_view text);

  grafik::Takt& Takt() { return *t; }
  grafik::Belegung& Belegung() { return *b; }
  Bildzustand Zustand() const { return zst; }
  int64_t FbBreite() const { return fbBreite; }
  int64_t FbHöhe() const { return fbHöhe; }

 private:
  Motor() = default;
  bool prüfeÜbergang(Bildzustand von, Bildzustand nach, Aufruf a);
  void merkeFehler(const Fehler& f) { MerkeFehler(fehler, f); }
  const Schrift* aktiveSchrift();

  grafik::Plattform* p = nullptr;
  grafik::Wand* w = nullptr;
  std::unique_ptr<grafik::Takt> t;
  std::unique_ptr<grafik::Belegung> b;
  Bildzustand zst = bzBereit;
  int64_t fbBreite = 0;
  int64_t fbHöhe = 0;
  std::optional<Fehler> fehler;
  int64_t bilder = 0;
  int64_t schritteBild = 0;
  std::optional<Schriftbild> schriftbild;  // the built-in font, uploaded on first text
};

}  // namespace brumo::llvm::bridge::grafik
