// The platform layer: the window library started once, the one window with
// its OpenGL context, the guard that every call comes from the thread that
// started it, and the raw keyboard, mouse and wheel state that the
// window's callbacks deliver.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

#include "internal/llvm/bridge/grafik/grafikwert.h"

namespace brumo::llvm::bridge::grafik {

// Largest window width or height accepted, in pixels.
inline constexpr int64_t maxKante = 32768;

using Taste = int32_t;      // a GLFW key code
using Maustaste = int32_t;  // a GLFW mouse-button number
enum Aktion : int32_t { AktionLos = 0, AktionDruck = 1, AktionWiederholung = 2 };

// The window request.
struct Config {
  int64_t Width = 0;
  int64_t Height = 0;
  std::string Title;
  bool VSync = false;
  bool Depth = false;  // 24-bit depth and 8-bit stencil buffer
};

// Raw input as the callbacks leave it; a key or button is in its set
// exactly while it is held. Every operation takes the input lock.
class EingabeZustand {
 public:
  void SetzeTaste(Taste t, bool gedrueckt);
  bool TasteGedrueckt(Taste t) const;
  void SetzeMaustaste(Maustaste k, bool gedrueckt);
  bool MaustasteGedrueckt(Maustaste k) const;
  void SetzeMausposition(double x, double y);
  std::pair<double, double> Mausposition() const;
  void AddiereRad(double delta);
  // The wheel movement since the last call; resets it to 0.
  double HoleRad();
  // Empties both pressed sets and the wheel (focus lost); the pointer stays.
  void Leere();
  // Press puts the key into the set, release takes it out, repeat does nothing.
  void WendeTasteAn(Taste t, Aktion a);
  void WendeMaustasteAn(Maustaste k, Aktion a);

 private:
  mutable std::mutex mu;
  std::unordered_set<Taste> tasten;
  std::unordered_set<Maustaste> maus;
  double mausX = 0;
  double mausY = 0;
  double radDelta = 0;
};

// The pointer in framebuffer pixels from window coordinates; a factor is 1
// when either of its sizes is ≤ 0.
std::pair<double, double> FensterZuFramebuffer(double fensterBreite, double fensterHöhe,
                                               double fbBreite, double fbHöhe, double x, double y);

// What the platform needs of a window.
class Fenster {
 public:
  virtual ~Fenster();
  virtual std::pair<int64_t, int64_t> framebufferGroesse() = 0;
  virtual void holeEreignisse() = 0;
  virtual std::optional<Fehler> macheKontextAktuell() = 0;
  virtual bool sollSchliessen() = 0;
  virtual void tauschePuffer() = 0;
  virtual void zerstoere() = 0;
};

using Fenstererzeuger =
    std::function<Ergebnis<std::unique_ptr<Fenster>>(const Config&, EingabeZustand&)>;

// The thread guard: 0 = no owner yet, else the owner's thread id + 1.
class Waechter {
 public:
  void Uebernimm();
  std::optional<Fehler> Pruefe() const;

 private:
  std::atomic<uint64_t> besitzer{0};
};

class Plattform {
 public:
  enum Zustand : int32_t { zuNeu = 0, zuGestartet = 1, zuOffen = 2, zuGeschlossen = 3 };

  void SetzeFenstererzeuger(Fenstererzeuger f);
  std::optional<Fehler> Start();
  std::optional<Fehler> Öffnen(const Config& c);
  std::optional<Fehler> Schliessen();
  std::optional<Fehler> MacheKontextAktuell();
  std::optional<Fehler> TauschePuffer();
  std::optional<Fehler> HoleEreignisse();
  // True also when the window is not usable.
  bool SollSchliessen();
  Ergebnis<std::pair<int64_t, int64_t>> FramebufferGroesse();
  EingabeZustand& Eingabe() { return eingabe; }

 private:
  std::optional<Fehler> nutzbar() const;

  std::recursive_mutex mu;
  Zustand zst = zuNeu;
  Waechter wache;
  Config cfg;
  std::unique_ptr<Fenster> fen;
  EingabeZustand eingabe;
  Fenstererzeuger erzeugeFenster;
};

// A state's name as messages print it.
std::string_view ZustandName(int32_t zustand);

// Sets the GLFW window factory on the platform (glfw_fenster.cpp).
void VerbindeGlfw(Plattform& p);

}  // namespace brumo::llvm::bridge::grafik
