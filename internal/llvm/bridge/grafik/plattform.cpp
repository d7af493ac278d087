// The platform layer's state machine, thread guard and input state; the
// GLFW window itself is in glfw_fenster.cpp.
#include "internal/llvm/bridge/grafik/plattform.h"

#include "internal/base/format.h"
#include "internal/llvm/bridge/grafik/messages.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace brumo::llvm::bridge::grafik {

using base::Format;

// Keeps the raw input state and guards the one window. The platform moves from new to started,
// open and closed, and never back; Start makes the calling thread the owner, and the later window
// calls check thread and state before they touch the window. Input has a lock of its own, apart
// from the platform's, so callbacks can write it while the platform is fetching events.
void EingabeZustand::SetzeTaste(Taste t, bool gedrueckt) {
  std::lock_guard lock(mu);
  if (gedrueckt) {
    tasten.insert(t);
  } else {
    tasten.erase(t);
  }
}

bool EingabeZustand::TasteGedrueckt(Taste t) const {
  std::lock_guard lock(mu);
  return tasten.contains(t);
}

void EingabeZustand::SetzeMaustaste(Maustaste k, bool gedrueckt) {
  std::lock_guard lock(mu);
  if (gedrueckt) {
    maus.insert(k);
  } else {
    maus.erase(k);
  }
}

bool EingabeZustand::MaustasteGedrueckt(Maustaste k) const {
  std::lock_guard lock(mu);
  return maus.contains(k);
}

void EingabeZustand::SetzeMausposition(double x, double y) {
  std::lock_guard lock(mu);
  mausX = x;
  mausY = y;
}

// Both coordinates are read under one lock, so they belong to the same pointer event.
std::pair<double, double> EingabeZustand::Mausposition() const {
  std::lock_guard lock(mu);
  return {mausX, mausY};
}

void EingabeZustand::AddiereRad(double delta) {
  std::lock_guard lock(mu);
  radDelta += delta;
}

// Reading and resetting share one lock, so no movement is lost between them. After +1 and +0.5 it
// returns 1.5, then 0.
double EingabeZustand::HoleRad() {
  std::lock_guard lock(mu);
  double d = radDelta;
  radDelta = 0;
  return d;
}

// A key released while another window has the focus may send no release here and would otherwise
// count as held.
void EingabeZustand::Leere() {
  std::lock_guard lock(mu);
  tasten.clear();
  maus.clear();
  radDelta = 0;
}

// Takes no lock itself: SetzeTaste does, and std::mutex must not be locked twice by one thread.
void EingabeZustand::WendeTasteAn(Taste t, Aktion a) {
  if (a == AktionWiederholung) return;
  SetzeTaste(t, a == AktionDruck);
}

void EingabeZustand::WendeMaustasteAn(Maustaste k, Aktion a) {
  if (a == AktionWiederholung) return;
  SetzeMaustaste(k, a == AktionDruck);
}

std::pair<double, double> FensterZuFramebuffer(double fensterBreite, double fensterHöhe,
                                               double fbBreite, double fbHöhe, double x, double y) {
  // A window 800 wide with a framebuffer of 1600 gives factor 2, so x = 100 becomes 200. The size
  // test also avoids a division by zero.
  double fx = fensterBreite > 0 && fbBreite > 0 ? fbBreite / fensterBreite : 1;
  double fy = fensterHöhe > 0 && fbHöhe > 0 ? fbHöhe / fensterHöhe : 1;
  return {x * fx, y * fy};
}

Fenster::~Fenster() = default;

static uint64_t threadID() { return static_cast<uint64_t>(syscall(SYS_gettid)); }

// The added 1 keeps 0 free for "no owner".
void Waechter::Uebernimm() { besitzer.store(threadID() + 1); }

// Until Uebernimm has run, every thread is refused, since no thread id + 1 is 0.
std::optional<Fehler> Waechter::Pruefe() const {
  uint64_t owner = besitzer.load();
  uint64_t me = threadID() + 1;
  if (owner == me) return std::nullopt;
  return Fehler(
      Format(msg::FalscherThread, static_cast<int64_t>(owner) - 1, static_cast<int64_t>(me) - 1));
}

std::string_view ZustandName(int32_t zustand) {
  switch (zustand) {
    case Plattform::zuNeu:
      return msg::ZustandNeu;
    case Plattform::zuGestartet:
      return msg::ZustandGestartet;
    case Plattform::zuOffen:
      return msg::ZustandOffen;
    case Plattform::zuGeschlossen:
      return msg::ZustandGeschlossen;
    default:
      return msg::ZustandUnbekannt;
  }
}

// Has to come before Öffnen, which calls the factory.
void Plattform::SetzeFenstererzeuger(Fenstererzeuger f) {
  std::lock_guard lock(mu);
  erzeugeFenster = std::move(f);
}

std::optional<Fehler> Plattform::Start() {
  std::lock_guard lock(mu);
  if (zst != zuNeu) return Fehler(Format(msg::SchonGestartet, ZustandName(zst)));
  wache.Uebernimm();
  zst = zuGestartet;
  return std::nullopt;
}

// State, window and settings change only after the factory has succeeded, so a refused request
// leaves zuGestartet and can be repeated with other values.
std::optional<Fehler> Plattform::Öffnen(const Config& c) {
  std::lock_guard lock(mu);
  if (auto f = wache.Pruefe()) return f;
  if (zst != zuGestartet) return Fehler(Format(msg::NichtOeffenbar, ZustandName(zst)));
  if (c.Width <= 0 || c.Height <= 0) {
    return Fehler(Format(msg::GroesseNichtPositiv, c.Width, c.Height));
  }
  if (c.Width > maxKante || c.Height > maxKante) {
    return Fehler(Format(msg::GroesseZuGross, c.Width, c.Height, maxKante));
  }
  // Calling an empty std::function would throw.
  if (!erzeugeFenster) return Fehler(std::string(msg::KeinFensterErzeugt));
  auto w = erzeugeFenster(c, eingabe);
  if (!w) return w.error();
  if (*w == nullptr) return Fehler(std::string(msg::KeinFensterErzeugt));
  fen = std::move(*w);
  cfg = c;
  zst = zuOffen;
  return std::nullopt;
}

// The callers already hold mu. The thread is checked first, so a foreign thread hears about that
// and not about the window's state.
std::optional<Fehler> Plattform::nutzbar() const {
  if (auto f = wache.Pruefe()) return f;
  if (zst != zuOffen) return Fehler(Format(msg::KeinFensterZustand, ZustandName(zst)));
  if (fen == nullptr) return Fehler(std::string(msg::KeinFensterVerbunden));
  return std::nullopt;
}

std::optional<Fehler> Plattform::Schliessen() {
  std::lock_guard lock(mu);
  if (auto f = wache.Pruefe()) return f;
  if (zst != zuOffen) return Fehler(Format(msg::NichtSchliessbar, ZustandName(zst)));
  // The window is destroyed explicitly before its object goes away. Closing is final, because
  // Öffnen accepts only zuGestartet.
  if (fen != nullptr) fen->zerstoere();
  fen.reset();
  zst = zuGeschlossen;
  return std::nullopt;
}

std::optional<Fehler> Plattform::MacheKontextAktuell() {
  std::lock_guard lock(mu);
  if (auto f = nutzbar()) return f;
  return fen->macheKontextAktuell();
}

std::optional<Fehler> Plattform::TauschePuffer() {
  std::lock_guard lock(mu);
  if (auto f = nutzbar()) return f;
  fen->tauschePuffer();
  return std::nullopt;
}

std::optional<Fehler> Plattform::HoleEreignisse() {
  std::lock_guard lock(mu);
  if (auto f = nutzbar()) return f;
  // Callbacks run inside this call while mu is held; the lock is recursive, so one that calls the
  // platform again does not block itself.
  fen->holeEreignisse();
  return std::nullopt;
}

bool Plattform::SollSchliessen() {
  std::lock_guard lock(mu);
  // An error counts as a wish to close, so a loop on Motor::Läuft ends when the window is gone.
  if (nutzbar()) return true;
  return fen->sollSchliessen();
}

Ergebnis<std::pair<int64_t, int64_t>> Plattform::FramebufferGroesse() {
  std::lock_guard lock(mu);
  if (auto f = nutzbar()) return *f;
  return fen->framebufferGroesse();
}

}  // namespace brumo::llvm::bridge::grafik
