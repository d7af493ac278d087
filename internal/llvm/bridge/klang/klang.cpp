// The runtime functions of klang: the sound registry with its path cache,
// the audio output on SDL2 and the calls that start, stop and change the
// voices of the mixer.
#include "internal/llvm/bridge/klang/klang.h"
#include "internal/base/format.h"

#include "internal/llvm/bridge/klang/kern.h"
#include "internal/llvm/bridge/klang/messages.h"
#include "internal/llvm/bridge/module_support.h"
#include "internal/platform/platform.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

namespace brumo::llvm::bridge::klang {

namespace {

struct Klang {
  std::shared_ptr<const Puffer> puffer;
  int64_t volumePct = 100;
  std::vector<std::shared_ptr<Stimme>> schleifen;
  std::shared_ptr<Stimme> musik;
};

// Process-wide and never destroyed: the audio thread mixes until the very
// end of the process.
struct Zustand {
  std::mutex mu;  // the registry, the cache, the ids and each sound's voices
  std::map<int64_t, Klang> reg;
  std::map<std::string, int64_t> pfadCache;
  int64_t naechsteId = 0;
  std::once_flag geraetEinmal;
  std::atomic<bool> bereit{false};
  Mischer mischer;
};

Zustand& z() {
  static Zustand* s = new Zustand();
  return *s;
}

// Writes a whole line to standard error at once.
void meldeZeile(const std::string& zeile) {
  std::fwrite(zeile.data(), 1, zeile.size(), stderr);
  std::fflush(stderr);
}

void rueckruf(void* u, Uint8* strom, int len) {
  std::memset(strom, 0, static_cast<size_t>(len));
  static_cast<Mischer*>(u)->Mische(reinterpret_cast<float*>(strom),
                                   len / static_cast<int>(2 * sizeof(float)));
}

bool kopflos() {
  const char* v = std::getenv("BRUMO_GUI_HEADLESS");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

void alsaStumm(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib writes its own errors to standard error (eight lines where there
// is no sound card) before SDL reports the failure, which the module's one
// line then says. SDL opens the same library, so its handler is set here
// first; the library stays loaded for SDL.
void alsaSchweigt() {
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (lib == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto setze = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
  if (setze != nullptr) (void)setze(alsaStumm);
}

void oeffneGeraet() {
  auto fehlt = [](const char* grund) {
    meldeZeile(base::Format(msg::GeraetFehlt, std::string(grund)));
  };
  // SDL would catch SIGINT and SIGTERM to queue a quit event that no one
  // reads: the program could then be ended by SIGKILL only. Without its
  // handlers they end a program with sound as one without.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  alsaSchweigt();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fehlt(SDL_GetError());
  SDL_AudioSpec will{};
  will.freq = AusgabeRate;
  will.format = AUDIO_F32SYS;
  will.channels = 2;
  will.samples = AusgabePuffer;
  will.callback = rueckruf;
  will.userdata = &z().mischer;
  SDL_AudioSpec hat{};
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &will, &hat, 0);
  if (dev == 0) return fehlt(SDL_GetError());
  SDL_PauseAudioDevice(dev, 0);
  z().bereit.store(true);
}

// The output is opened once per process; concurrent first calls wait for
// the one that opens it.
bool ausgabeBereit() {
  if (kopflos()) return false;
  std::call_once(z().geraetEinmal, oeffneGeraet);
  return z().bereit.load();
}

std::string aufgeloest(const std::string& pfad) {
  namespace fs = std::filesystem;
  if (fs::path(pfad).is_absolute()) return pfad;
  std::string basis = BaseFolder();
  if (!basis.empty()) {
    std::error_code ec;
    fs::path p = fs::path(basis) / pfad;
    if (fs::exists(p, ec)) return p.string();
  }
  return pfad;
}

base::Result<std::shared_ptr<const Puffer>> dekodiere(const std::string& pfad) {
  auto daten = platform::ReadFile(aufgeloest(pfad));
  if (!daten) return daten.error();
  return Dekodiere(pfad, *daten);
}

int64_t registriere(const std::string& pfad, std::shared_ptr<const Puffer> p) {
  std::lock_guard lock(z().mu);
  int64_t id = ++z().naechsteId;
  z().reg[id].puffer = std::move(p);
  z().pfadCache[pfad] = id;
  return id;
}

Klang* klang(int64_t h) {
  auto it = z().reg.find(h);
  return it == z().reg.end() ? nullptr : &it->second;
}

std::shared_ptr<const Puffer> puffer(int64_t h) {
  std::lock_guard lock(z().mu);
  Klang* k = klang(h);
  return k == nullptr ? nullptr : k->puffer;
}

float gain(int64_t pct) { return static_cast<float>(pct) / 100.0f; }

// Starts a voice of the sound h; false for an unknown sound.
std::shared_ptr<Stimme> stimme(int64_t h, bool schleife) {
  std::lock_guard lock(z().mu);
  Klang* k = klang(h);
  if (k == nullptr) return nullptr;
  auto s = Stimme::Neu(k->puffer, schleife);
  if (s == nullptr) return nullptr;
  s->gain.store(gain(k->volumePct));
  if (schleife) k->schleifen.push_back(s);
  return s;
}

void stoppeMusik(int64_t h) {
  std::shared_ptr<Stimme> m;
  {
    std::lock_guard lock(z().mu);
    Klang* k = klang(h);
    if (k == nullptr) return;
    m = std::move(k->musik);
    k->musik.reset();
  }
  if (m) m->gestoppt.store(true);
}

// The buffer of a path for reading: the loaded sound, or a new decoding
// registered as lade does (without the audio output).
base::Result<std::shared_ptr<const Puffer>> leseBuffer(const std::string& pfad) {
  {
    std::lock_guard lock(z().mu);
    auto it = z().pfadCache.find(pfad);
    if (it != z().pfadCache.end() && it->second != 0) return z().reg[it->second].puffer;
  }
  auto p = dekodiere(pfad);
  if (!p) return p;
  std::lock_guard lock(z().mu);
  auto it = z().pfadCache.find(pfad);
  if (it != z().pfadCache.end() && it->second != 0) return z().reg[it->second].puffer;
  int64_t id = ++z().naechsteId;
  z().reg[id].puffer = *p;
  z().pfadCache[pfad] = id;
  return p;
}

std::string text(uintptr_t h) { return std::string(LookupString(h)); }

// The buffer for klang.<funktion>; null after raising its error.
std::shared_ptr<const Puffer> leseOderWirf(const char* funktion, uintptr_t pfadH, int64_t line,
                                           int64_t col) {
  std::string pfad = text(pfadH);
  auto p = leseBuffer(pfad);
  if (p) return *p;
  Raise(base::Format(msg::NichtLadbar, std::string(funktion), pfad, p.error().Text()), line, col);
  return nullptr;
}

}  // namespace

}  // namespace brumo::llvm::bridge::klang

using namespace brumo::llvm::bridge::klang;
using brumo::base::Format;
using brumo::llvm::bridge::AllocListIfFits;
using brumo::llvm::bridge::Raise;

extern "C" {

int64_t brumo_klang_lade(uintptr_t pfadH) {
  std::string pfad = text(pfadH);
  {
    std::lock_guard lock(z().mu);
    auto it = z().pfadCache.find(pfad);
    if (it != z().pfadCache.end()) return it->second;
  }
  auto p = dekodiere(pfad);
  if (!p) {
    meldeZeile(Format(msg::LadeNichtLadbar, pfad, p.error().Text()));
    std::lock_guard lock(z().mu);
    z().pfadCache[pfad] = 0;
    return 0;
  }
  int64_t id = registriere(pfad, std::move(*p));
  // Opening the device in the background spares the first play the wait.
  if (!kopflos()) std::thread([] { ausgabeBereit(); }).detach();
  return id;
}

int64_t brumo_klang_spiele(int64_t h) {
  if (puffer(h) == nullptr || !ausgabeBereit()) return 0;
  if (auto s = stimme(h, false)) z().mischer.Gib(std::move(s));
  return 0;
}

int64_t brumo_klang_spiele_schleife(int64_t h) {
  if (puffer(h) == nullptr || !ausgabeBereit()) return 0;
  if (auto s = stimme(h, true)) z().mischer.Gib(std::move(s));
  return 0;
}

int64_t brumo_klang_stoppe(int64_t h) {
  std::vector<std::shared_ptr<Stimme>> schleifen;
  {
    std::lock_guard lock(z().mu);
    Klang* k = klang(h);
    if (k == nullptr) return 0;
    schleifen.swap(k->schleifen);
  }
  for (auto& s : schleifen) s->gestoppt.store(true);
  return 0;
}

int64_t brumo_klang_spiele_datei(uintptr_t pfad) {
  int64_t h = brumo_klang_lade(pfad);
  if (h != 0) brumo_klang_spiele(h);
  return 0;
}

int64_t brumo_klang_lautstärke(int64_t h, int64_t pct) {
  pct = std::clamp<int64_t>(pct, 0, 100);
  std::lock_guard lock(z().mu);
  Klang* k = klang(h);
  if (k == nullptr) return 0;
  k->volumePct = pct;
  // The gains are atomics the mixer reads: the change is heard within one
  // output buffer.
  for (auto& s : k->schleifen) s->gain.store(gain(pct));
  if (k->musik) k->musik->gain.store(gain(pct));
  return 0;
}

uintptr_t brumo_klang_lese_samples(uintptr_t pfadH, int64_t line, int64_t col) {
  auto p = leseOderWirf("lese_samples", pfadH, line, col);
  if (p == nullptr) return 0;
  const Puffer& b = *p;
  // One slot per frame, asked for at once: a long file whose samples do not
  // fit raises instead of ending the program halfway through the list.
  uintptr_t liste = AllocListIfFits(BRUMO_ELEM_KOMMA, b.frames);
  if (liste == 0) {
    Raise(msg::SpeicherErschoepft, line, col);
    return 0;
  }
  uint64_t* slots = reinterpret_cast<brumo_list*>(liste)->dataPtr;
  for (int64_t i = 0; i < b.frames; i++) {
    double l = b.stereo[static_cast<size_t>(2 * i)];
    double r = b.stereo[static_cast<size_t>(2 * i + 1)];
    slots[i] = std::bit_cast<uint64_t>((l + r) * 0.5);
  }
  return liste;
}

int64_t brumo_klang_lese_abtastrate(uintptr_t pfadH, int64_t line, int64_t col) {
  auto p = leseOderWirf("lese_abtastrate", pfadH, line, col);
  return p == nullptr ? 0 : p->rate;
}

int64_t brumo_klang_musik_spiele(int64_t h, double startSek) {
  auto b = puffer(h);
  if (b == nullptr) return 0;
  stoppeMusik(h);
  if (!ausgabeBereit()) return 0;
  if (!(startSek > 0)) startSek = 0;
  if (startSek * b->rate >= static_cast<double>(b->frames)) return 0;
  // The file is read from its own frame on; the counter counts output
  // frames, from the start of the file.
  auto s = Stimme::Neu(b, false, static_cast<int64_t>(startSek * b->rate));
  if (s == nullptr) return 0;
  s->pos.store(static_cast<int64_t>(startSek * AusgabeRate));
  {
    std::lock_guard lock(z().mu);
    Klang* k = klang(h);
    s->gain.store(gain(k->volumePct));
    k->musik = s;
  }
  z().mischer.Gib(std::move(s));
  return 0;
}

double brumo_klang_musik_position(int64_t h) {
  std::lock_guard lock(z().mu);
  Klang* k = klang(h);
  if (k == nullptr || !k->musik) return 0.0;
  return static_cast<double>(k->musik->pos.load()) / AusgabeRate;
}

int64_t brumo_klang_musik_pause(int64_t h, int64_t an) {
  std::lock_guard lock(z().mu);
  Klang* k = klang(h);
  if (k == nullptr || !k->musik || !z().bereit.load()) return 0;
  k->musik->pause.store(an != 0);
  return 0;
}

int64_t brumo_klang_musik_läuft(int64_t h) {
  std::lock_guard lock(z().mu);
  Klang* k = klang(h);
  return k != nullptr && k->musik && !k->musik->ende.load() ? 1 : 0;
}

int64_t brumo_klang_musik_stoppe(int64_t h) {
  stoppeMusik(h);
  return 0;
}

double brumo_klang_dauer(int64_t h) {
  auto b = puffer(h);
  if (b == nullptr || b->rate == 0) return 0.0;
  return static_cast<double>(b->frames) / b->rate;
}

}  // extern "C"
