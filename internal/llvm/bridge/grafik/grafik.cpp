// The grafik module of built programs: the runtime functions behind its
// binding table, the one window with its engine, the tile, sprite and
// atlas registries, the camera overrides and the sticky sprite error.
#include "internal/llvm/bridge/grafik/grafik.h"
#include "internal/base/format.h"

#include "internal/llvm/bridge/bild_raster.h"
#include "internal/llvm/bridge/grafik/dienste.h"
#include "internal/llvm/bridge/grafik/gl_zeichner.h"
#include "internal/llvm/bridge/grafik/lader.h"
#include "internal/llvm/bridge/grafik/messages.h"
#include "internal/llvm/bridge/grafik/szene.h"
#include "internal/llvm/bridge/grafik/wand.h"
#include "internal/llvm/bridge/module_support.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <unordered_map>

// The image table of the bild module, when the program uses it. Without
// bild in the program the reference stays null and no image id exists.
#pragma weak brumo_bild_raster

using namespace brumo::llvm::bridge;
using namespace brumo::llvm::bridge::grafik;
using brumo::base::Format;

namespace {

// Pairs a sprite held by value with a borrowed pointer to the layer it was created for. The layer
// belongs to the Szene of the same Fensterzeit, so an entry must not outlive that window.
struct SpriteEintrag {
  Sprite sprite;
  Ebene* ebene;
};

// Each value has its own flag, so a script can override the zoom and still get the default centre.
// zeichne_szene reads the flags and fills in what is unset. The struct lives in Modul and not in
// Fensterzeit, so it can be set with no window open; closing a window resets it.
struct KameraWahl {
  Punkt Mitte;
  bool MitteGesetzt = false;
  float Zoom = 1;
  bool ZoomGesetzt = false;
  float Drehung = 0;
  bool DrehungGesetzt = false;
};

// Everything that belongs to the open window; a new window starts afresh.
struct Fensterzeit {
  // The order of these members matters, because they are destroyed in reverse. Wand points to the
  // GLZeichner, Motor to Plattform and Wand, and Lader to Wand, so each borrower must be declared
  // after what it borrows.
  std::unique_ptr<Plattform> plattform;
  std::unique_ptr<GLZeichner> zeichner;
  std::unique_ptr<Wand> wand;
  std::unique_ptr<Motor> motor;
  std::unique_ptr<Lader> lader;
  std::unique_ptr<Szene> szene;
  // Borrowed from szene; the layer a sprite gets when the script names none.
  Ebene* welt = nullptr;
  std::unordered_map<int64_t, Kachel> kacheln;
  std::unordered_map<int64_t, SpriteEintrag> sprites;
  std::map<std::string, Atlas, std::less<>> atlanten;
  // Last id given out, raised before use: the first tile is 1, and 0 stays free as the result of a
  // failed call. Ids of removed sprites are not handed out again while the window lives.
  int64_t kachelNext = 0;
  int64_t spriteNext = 0;
};

// The module state of the process; its fields hold no script values.
struct Modul {
  std::unique_ptr<Fensterzeit> f;  // null: no window open
  KameraWahl kamera;
  // First message about an unknown sprite id. The sprite functions take no source position and
  // cannot raise, so they leave it here for zeige, which has one.
  std::optional<std::string> klebfehler;
};

}  // namespace

static Modul& modul() {
  static Modul m;
  return m;
}

// Borrowed pointer, null while no window is open. It becomes invalid with
// brumo_grafik_schliesse_fenster, so fetch it anew in each call.
static Fensterzeit* fenster() { return modul().f.get(); }

// Copies the string into C++ memory, so the result no longer depends on the handle.
static std::string text(uintptr_t h) { return std::string(LookupString(h)); }

// Raises with the function's script name and the reason put into the module's message. Callers
// return their neutral value right after it and must not carry on with the failed operation.
static void raise(std::string_view funktion, std::string_view grund, int64_t line, int64_t col) {
  Raise(Format(msg::Modul, funktion, grund), line, col);
}

// Degrees to radians, since scripts give degrees and the engine turns in radians; 90 becomes about
// 1.5708. The product is formed in double and narrowed once at the end.
static float grad(double g) { return static_cast<float>(g * std::numbers::pi / 180.0); }

// The sprite of the id, or the unknown-sprite message recorded once.
static SpriteEintrag* sprite(std::string_view funktion, int64_t id) {
  if (Fensterzeit* f = fenster()) {
    if (auto s = f->sprites.find(id); s != f->sprites.end()) return &s->second;
  }
  // Reached for an unknown id and also when no window is open. An earlier message is kept, so the
  // report names the first wrong call and not a later one.
  if (!modul().klebfehler) modul().klebfehler = Format(msg::SpriteFehlt, funktion, id);
  return nullptr;
}

// The module's text for an error of the engine.
static std::string meldung(const Fehler& f) {
  switch (f.Kind) {
    case Fehler::Art::Reihenfolge: {
      // Stays in the message when the engine reports a call that has no case below.
      std::string_view name = "?";
      // Translates the engine's call into the function name the script author wrote, e.g.
      // AufrufZeichneEnde into zeige.
      switch (f.Aufruf_) {
        case AufrufBildBeginn:
          name = "beginne_bild";
          break;
        case AufrufNächsterSchritt:
          name = "nächster_schritt";
          break;
        case AufrufZeichneBeginn:
          name = "leere";
          break;
        case AufrufZeichneSzene:
          name = "zeichne_szene";
          break;
        case AufrufZeichneEnde:
          name = "zeige";
          break;
      }
      return Format(msg::FalscheZeit, name, msg::Reihenfolge);
    }
    case Fehler::Art::OffeneSchritte:
      return Format(msg::OffeneSchritte, f.Offen);
    case Fehler::Art::Text:
      return f.Was;
  }
  // Gives the function a result for a Kind outside the enumerators; the switch returns for the
  // listed ones.
  return f.Was;
}

// Releases the GL objects and closes the platform; the error of the close.
static std::optional<Fehler> schliesse(Fensterzeit& f) {
  // The GL objects must go first, while the platform still holds their context. Both pointers are
  // tested because opening can fail before either part exists.
  if (f.zeichner) f.zeichner->Gib();
  if (f.plattform) return f.plattform->Schliessen();
  return std::nullopt;
}

// The list's ganz elements; other elements are skipped.
static std::vector<int32_t> ganzeAus(uintptr_t listH) {
  std::vector<int32_t> out;
  const auto* l = reinterpret_cast<const brumo_list*>(listH);
  // A null list counts as empty.
  if (l == nullptr) return out;
  for (int64_t i = 0; i < l->len; i++) {
    uint64_t raw = l->dataPtr[i];
    // The list either stores whole numbers directly or stores handles to boxed values of mixed
    // kinds. Boxed 65, "x", 263 gives {65, 263}. Values are cut to 32 bits.
    if (l->elemKind == BRUMO_ELEM_GANZ) {
      out.push_back(static_cast<int32_t>(static_cast<int64_t>(raw)));
    } else if (l->elemKind == BRUMO_ELEM_HANDLE) {
      const brumo_boxed* b = LookupBoxed(static_cast<uintptr_t>(raw));
      if (b != nullptr && b->inner == BRUMO_IV_GANZ)
        out.push_back(static_cast<int32_t>(b->ganzVal));
    }
  }
  return out;
}

// Finds a layer by name or raises with the scene's own text. Null means the error was already
// raised, so a caller just leaves.
static Ebene* ebene(Fensterzeit& f, std::string_view funktion, uintptr_t name, int64_t line,
                    int64_t col) {
  auto e = f.szene->Ebene(text(name));
  if (!e) {
    raise(funktion, e.error().Was, line, col);
    return nullptr;
  }
  return *e;
}

// Stores a copy of the tile under a fresh id. Loading the same picture twice therefore gives two
// ids, even where the loader reuses the texture.
static int64_t neueKachel(Fensterzeit& f, const Kachel& k) {
  f.kacheln.emplace(++f.kachelNext, k);
  return f.kachelNext;
}

extern "C" {

// Builds the whole window state in a local Fensterzeit and hands it to the module at the very end.
// Until then fenster() stays null, so a failure at any step leaves the module without a half-built
// window.
int64_t brumo_grafik_öffne_fenster(int64_t breite, int64_t höhe, uintptr_t titel, int64_t line,
                                   int64_t col) {
  constexpr std::string_view name = "öffne_fenster";
  GcInitOnce();
  if (fenster() != nullptr) {
    raise(name, msg::SchonOffen, line, col);
    return 0;
  }
  auto f = std::make_unique<Fensterzeit>();
  f->plattform = std::make_unique<Plattform>();
  VerbindeGlfw(*f->plattform);
  // Shared exit for the failures below: closes whatever exists so far and raises the error that
  // stopped the opening. An error from the closing itself is dropped, because the first one is the
  // cause.
  auto scheitern = [&](const Fehler& e) {
    (void)schliesse(*f);
    raise(name, e.Was, line, col);
    return 0;
  };
  if (auto e = f->plattform->Start()) return scheitern(*e);
  Config c;
  c.Width = breite;
  c.Height = höhe;
  c.Title = text(titel);
  c.VSync = true;
  c.Depth = true;
  if (auto e = f->plattform->Öffnen(c)) return scheitern(*e);
  // Has to follow Öffnen, since GL objects can be created only with a current context. Wand gets
  // the same quad capacity further down.
  auto z = GLZeichner::Neu(KapazitaetQuads);
  if (!z) return scheitern(z.error());
  f->zeichner = std::move(*z);
  auto w = Wand::Neu(f->zeichner.get(), KapazitaetQuads);
  if (!w) return scheitern(w.error());
  // Moved to the heap before Motor and Lader take its address, which then stays fixed for the life
  // of the window.
  f->wand = std::make_unique<Wand>(std::move(*w));
  MotorConfig mc;
  mc.Plattform = f->plattform.get();
  mc.Wand = f->wand.get();
  auto m = Motor::Neu(std::move(mc));
  if (!m) return scheitern(m.error());
  f->motor = std::move(*m);
  f->lader = std::make_unique<Lader>(f->wand.get());
  f->szene = std::make_unique<Szene>();
  // Created before any layer of the script, so it is drawn first and lies beneath the others.
  auto welt = f->szene->NeueEbene(std::string(msg::Welt));
  if (!welt) return scheitern(welt.error());
  f->welt = *welt;
  // Moves just the owning pointer. The parts stay where they are in memory, so the raw pointers
  // between them remain valid.
  modul().f = std::move(f);
  return 0;
}

int64_t brumo_grafik_schliesse_fenster(int64_t line, int64_t col) {
  Fensterzeit* f = fenster();
  if (f == nullptr) {
    raise("schliesse_fenster", msg::KeinFenster, line, col);
    return 0;
  }
  // The result is kept and raised last, after the state is cleared. Even when closing fails, the
  // module counts as closed and a new window can be opened.
  std::optional<Fehler> e = schliesse(*f);
  Modul& m = modul();
  m.f.reset();
  // A camera set for this window must not leak into the next one.
  m.kamera = KameraWahl{};
  m.klebfehler.reset();
  if (e) raise("schliesse_fenster", e->Was, line, col);
  return 0;
}

int8_t brumo_grafik_läuft(void) {
  Fensterzeit* f = fenster();
  // Without a window the answer is 0, so a loop that runs while läuft holds ends by itself.
  return f != nullptr && f->motor->Läuft() ? 1 : 0;
}

int64_t brumo_grafik_beginne_bild(void) {
  // No position is passed in, so a wrong order of calls cannot raise here. The engine remembers
  // its first error and zeige reports it.
  if (Fensterzeit* f = fenster()) f->motor->BildBeginn();
  return 0;
}

int8_t brumo_grafik_nächster_schritt(void) {
  Fensterzeit* f = fenster();
  // Meant as the condition of the step loop: 1 while a step is due. Steps left open at the end of
  // the frame become an error in zeige.
  return f != nullptr && f->motor->NächsterSchritt() ? 1 : 0;
}

int64_t brumo_grafik_leere(int64_t farbe) {
  if (Fensterzeit* f = fenster()) f->motor->ZeichneBeginn(FarbeEntpacke(farbe));
  return 0;
}

// Ends the frame and is the place where errors stored during it surface. The sticky sprite error
// comes first; if it is set, the engine's ZeichneEnde is not called.
int64_t brumo_grafik_zeige(int64_t line, int64_t col) {
  Fensterzeit* f = fenster();
  if (f == nullptr) {
    raise("zeige", msg::KeinFenster, line, col);
    return 0;
  }
  if (modul().klebfehler) {
    // Uses Raise directly because the stored text was formatted with its function name when it was
    // recorded.
    Raise(*modul().klebfehler, line, col);
    return 0;
  }
  if (auto e = f->motor->ZeichneEnde()) Raise(meldung(*e), line, col);
  return 0;
}

double brumo_grafik_schritt(void) {
  Fensterzeit* f = fenster();
  if (f == nullptr) return 0;
  int64_t ns = f->motor->Takt().schritt;
  // Whole seconds and the remaining nanoseconds are converted apart and then added. 16,666,666 ns
  // gives 0 + 0.016666666.
  return static_cast<double>(ns / 1'000'000'000) + static_cast<double>(ns % 1'000'000'000) / 1e9;
}

// Fully opaque colour. FarbePacke clamps each part, so (300, -5, 128) becomes 0xFF0080FF.
int64_t brumo_grafik_farbe(int64_t r, int64_t g, int64_t b) { return FarbePacke(r, g, b, 255); }

int64_t brumo_grafik_farbe_mit_alpha(int64_t r, int64_t g, int64_t b, int64_t a) {
  return FarbePacke(r, g, b, a);
}

int64_t brumo_grafik_lade_bild(uintptr_t pfad, int64_t line, int64_t col) {
  Fensterzeit* f = fenster();
  if (f == nullptr) {
    raise("lade_bild", msg::KeinFenster, line, col);
    return 0;
  }
  auto k = f->lader->VonDatei(text(pfad));
  if (!k) {
    raise("lade_bild", k.error().Was, line, col);
    return 0;
  }
  return neueKachel(*f, *k);
}

int64_t brumo_grafik_aus_bild(int64_t bild, int64_t line, int64_t col) {
  Fensterzeit* f = fenster();
  if (f == nullptr) {
    raise("aus_bild", msg::KeinFenster, line, col);
    return 0;
  }
  brumo::stdlib::bild::Raster r;
  // The null test must come first: the function is a weak symbol, and calling it in a program
  // without the bild module would jump to address null. If it returns false, r is not used.
  if (brumo_bild_raster == nullptr || !brumo_bild_raster(bild, &r)) {
    raise("aus_bild", Format(msg::BildHandleFehlt, bild), line, col);
    return 0;
  }
  auto k = f->lader->VonBild(Format(msg::BildName, bild), &r);
  if (!k) {
    raise("aus_bild", k.error().Was, line, col);
    return 0;
  }
  return neueKachel(*f, *k);
}

// Creates a sprite from a registered tile and returns its id. argCount is the number of arguments
// the script wrote; with fewer than two, ebeneName is not read and the sprite goes to the default
// layer.
int64_t brumo_grafik_neues_sprite(int64_t kachel, uintptr_t ebeneName, int8_t argCount,
                                  int64_t line, int64_t col) {
  constexpr std::string_view name = "neues_sprite";
  Fensterzeit* f = fenster();
  if (f == nullptr) {
    raise(name, msg::KeinFenster, line, col);
    return 0;
  }
  auto k = f->kacheln.find(kachel);
  if (k == f->kacheln.end()) {
    raise(name, Format(msg::KachelFehlt, kachel), line, col);
    return 0;
  }
  Ebene* e = f->welt;
  if (argCount >= 2) {
    e = ebene(*f, name, ebeneName, line, col);
    if (e == nullptr) return 0;
  }
  Sprite s;
  // The sprite carries its own copy of the tile, so drawing needs no further look into the tile
  // registry.
  s.Kachel = k->second;
  f->sprites.emplace(++f->spriteNext, SpriteEintrag{s, e});
  return f->spriteNext;
}

int64_t brumo_grafik_entferne_sprite(int64_t id) {
  // An unknown id records the sticky error inside sprite() and erases nothing. A non-null result
  // implies an open window, which is why fenster() needs no test here.
  if (sprite("entferne_sprite", id) != nullptr) fenster()->sprites.erase(id);
  return 0;
}

int64_t brumo_grafik_setze_position(int64_t id, double x, double y) {
  if (SpriteEintrag* s = sprite("setze_position", id)) {
    s->sprite.Transform.Position = Punkt{static_cast<float>(x), static_cast<float>(y)};
  }
  return 0;
}

int64_t brumo_grafik_setze_drehung(int64_t id, double g) {
  if (SpriteEintrag* s = sprite("setze_drehung", id)) s->sprite.Transform.Drehung = grad(g);
  return 0;
}

int64_t brumo_grafik_setze_skalierung(int64_t id, double sx, double sy) {
  if (SpriteEintrag* s = sprite("setze_skalierung", id)) {
    s->sprite.Transform.Skalierung = Punkt{static_cast<float>(sx), static_cast<float>(sy)};
  }
  return 0;
}

int64_t brumo_grafik_setze_anker(int64_t id, double ax, double ay) {
  if (SpriteEintrag* s = sprite("setze_anker", id)) {
    s->sprite.Transform.Anker = Punkt{static_cast<float>(ax), static_cast<float>(ay)};
  }
  return 0;
}

int64_t brumo_grafik_setze_farbe(int64_t id, int64_t farbe) {
  if (SpriteEintrag* s = sprite("setze_farbe", id)) s->sprite.Farbe = FarbeEntpacke(farbe);
  return 0;
}

int64_t brumo_grafik_zeichne_sprite(int64_t id) {
  // Queues the sprite in its layer; zeichne_szene draws it. Drawing empties the layers, so a
  // sprite has to be queued again for each frame.
  if (SpriteEintrag* s = sprite("zeichne_sprite", id)) s->ebene->Füge(s->sprite);
  return 0;
}

int64_t brumo_grafik_zeichne_szene(void) {
  Fensterzeit* f = fenster();
  if (f == nullptr) return 0;
  const KameraWahl& w = modul().kamera;
  Kamera k;
  // Half the framebuffer as the centre puts world (0, 0) at the top left corner. At 800×600 the
  // centre is (400, 300) and, at zoom 1 without rotation, world and screen coordinates agree.
  k.Mitte = w.MitteGesetzt ? w.Mitte
                           : Punkt{static_cast<float>(f->motor->FbBreite()) * 0.5f,
                                   static_cast<float>(f->motor->FbHöhe()) * 0.5f};
  k.Zoom = w.ZoomGesetzt ? w.Zoom : 1;
  k.Drehung = w.DrehungGesetzt ? w.Drehung : 0;
  f->motor->ZeichneSzene(f->szene.get(), k);
  return 0;
}

int64_t brumo_grafik_zeichne_text(uintptr_t t, double x, double y, int64_t farbe, int64_t skala,
                                  int8_t argCount) {
  Fensterzeit* f = fenster();
  if (f == nullptr) return 0;
  // The scale is the fifth argument of the script. Left out, zero or negative, it becomes 1.
  if (argCount < 5 || skala <= 0) skala = 1;
  // Whole pixels, halves away from zero.
  f->motor->ZeichneText(LookupString(t), static_cast<int64_t>(std::round(x)),
                        static_cast<int64_t>(std::round(y)), skala, FarbeEntpacke(farbe));
  return 0;
}

int64_t brumo_grafik_textbreite(uintptr_t t) {
  Fensterzeit* f = fenster();
  return f == nullptr ? 0 : f->motor->Textbreite(LookupString(t));
}

int64_t brumo_grafik_lade_atlas(uintptr_t ordner, uintptr_t nameH, int64_t line, int64_t col) {
  constexpr std::string_view name = "lade_atlas";
  Fensterzeit* f = fenster();
  if (f == nullptr) {
    raise(name, msg::KeinFenster, line, col);
    return 0;
  }
  std::string atlas = text(nameH);
  // Tested before loading, so a duplicate name costs no reading, packing or upload, and the
  // existing atlas stays as it is.
  if (f->atlanten.contains(atlas)) {
    raise(name, Format(msg::AtlasSchonDa, atlas), line, col);
    return 0;
  }
  auto a = f->lader->AtlasAusOrdner(text(ordner), vorgabeAtlasKante, 0);
  if (!a) {
    raise(name, a.error().Was, line, col);
    return 0;
  }
  f->atlanten.emplace(atlas, std::move(*a));
  return 0;
}

int64_t brumo_grafik_kachel(uintptr_t atlasH, uintptr_t nameH, int64_t line, int64_t col) {
  Fensterzeit* f = fenster();
  std::string atlas = text(atlasH);
  // Without a window there is no map to search, so a default iterator stands in. The next
  // condition tests f first and thus never compares that iterator. A missing window is reported as
  // a missing atlas.
  auto a = f == nullptr ? decltype(f->atlanten.end()){} : f->atlanten.find(atlas);
  if (f == nullptr || a == f->atlanten.end()) {
    raise("kachel", Format(msg::AtlasFehlt, atlas), line, col);
    return 0;
  }
  auto k = a->second.Kachel(text(nameH));
  if (!k) {
    raise("kachel", k.error().Was, line, col);
    return 0;
  }
  return neueKachel(*f, *k);
}

int64_t brumo_grafik_neue_ebene(uintptr_t nameH, int64_t line, int64_t col) {
  Fensterzeit* f = fenster();
  if (f == nullptr) {
    raise("neue_ebene", msg::KeinFenster, line, col);
    return 0;
  }
  // The returned layer pointer is dropped, as scripts address layers by name. An empty or repeated
  // name is refused by the scene.
  if (auto e = f->szene->NeueEbene(text(nameH)); !e) raise("neue_ebene", e.error().Was, line, col);
  return 0;
}

int64_t brumo_grafik_staffle_nach_y(uintptr_t nameH, int64_t line, int64_t col) {
  Fensterzeit* f = fenster();
  if (f == nullptr) {
    raise("staffle_nach_y", msg::KeinFenster, line, col);
    return 0;
  }
  if (Ebene* e = ebene(*f, "staffle_nach_y", nameH, line, col)) e->Sortierung = SortNachY;
  return 0;
}

int64_t brumo_grafik_bündle_nach_textur(uintptr_t nameH, int64_t line, int64_t col) {
  Fensterzeit* f = fenster();
  if (f == nullptr) {
    raise("bündle_nach_textur", msg::KeinFenster, line, col);
    return 0;
  }
  if (Ebene* e = ebene(*f, "bündle_nach_textur", nameH, line, col)) {
    e->Sortierung = SortNachTextur;
    // Belongs to the line above: the scene refuses to sort by texture unless the layer is marked
    // as free of overlaps, because sorting would change which sprite lies on top.
    e->Überdeckungsfrei = true;
  }
  return 0;
}

int64_t brumo_grafik_setze_kamera(double x, double y) {
  // Needs no window. The value holds for every zeichne_szene until it is set again or the window
  // closes.
  modul().kamera.Mitte = Punkt{static_cast<float>(x), static_cast<float>(y)};
  modul().kamera.MitteGesetzt = true;
  return 0;
}

int64_t brumo_grafik_setze_zoom(double z) {
  modul().kamera.Zoom = static_cast<float>(z);
  modul().kamera.ZoomGesetzt = true;
  return 0;
}

int64_t brumo_grafik_setze_kameradrehung(double g) {
  // Stored in radians, as zeichne_szene hands it on unchanged.
  modul().kamera.Drehung = grad(g);
  modul().kamera.DrehungGesetzt = true;
  return 0;
}

int64_t brumo_grafik_zeichenbefehle(void) {
  Fensterzeit* f = fenster();
  return f == nullptr ? 0 : f->wand->Zeichenbefehle();
}

// Common body of both binding functions; maus selects whether the codes are mouse buttons or keys.
// An empty list, or one without whole numbers, reaches the engine as no codes and comes back as an
// error.
static int64_t belege(std::string_view funktion, bool maus, uintptr_t nameH, uintptr_t liste,
                      int64_t line, int64_t col) {
  Fensterzeit* f = fenster();
  if (f == nullptr) {
    raise(funktion, msg::KeinFenster, line, col);
    return 0;
  }
  std::vector<int32_t> codes = ganzeAus(liste);
  Belegung& b = f->motor->Belegung();
  auto e = maus ? b.BelegeMaustaste(text(nameH), codes) : b.Belege(text(nameH), codes);
  if (e) raise(funktion, e->Was, line, col);
  return 0;
}

int64_t brumo_grafik_belege(uintptr_t nameH, uintptr_t liste, int64_t line, int64_t col) {
  return belege("belege", false, nameH, liste, line, col);
}

int64_t brumo_grafik_belege_maustaste(uintptr_t nameH, uintptr_t liste, int64_t line, int64_t col) {
  return belege("belege_maustaste", true, nameH, liste, line, col);
}

int8_t brumo_grafik_ist_an(uintptr_t nameH) {
  Fensterzeit* f = fenster();
  // An unknown action gives 0 as well; the input mapping keeps the error text for itself.
  return f != nullptr && f->motor->Belegung().IstAn(text(nameH)) ? 1 : 0;
}

int8_t brumo_grafik_wurde_gedrückt(uintptr_t nameH) {
  Fensterzeit* f = fenster();
  return f != nullptr && f->motor->Belegung().WurdeGedrückt(text(nameH)) ? 1 : 0;
}

int8_t brumo_grafik_wurde_losgelassen(uintptr_t nameH) {
  Fensterzeit* f = fenster();
  return f != nullptr && f->motor->Belegung().WurdeLosgelassen(text(nameH)) ? 1 : 0;
}

double brumo_grafik_achse(uintptr_t negativ, uintptr_t positiv) {
  Fensterzeit* f = fenster();
  // -1 when just the negative action is held, 1 for just the positive one, 0 when both or neither
  // are.
  return f == nullptr ? 0.0 : f->motor->Belegung().Achse(text(negativ), text(positiv));
}

double brumo_grafik_zeiger_x(void) {
  Fensterzeit* f = fenster();
  return f == nullptr ? 0.0 : f->motor->Belegung().zeigerX;
}

double brumo_grafik_zeiger_y(void) {
  Fensterzeit* f = fenster();
  return f == nullptr ? 0.0 : f->motor->Belegung().zeigerY;
}

double brumo_grafik_rad(void) {
  Fensterzeit* f = fenster();
  // Wheel movement summed up for the current step, not a running total; a step without movement
  // reads 0.
  return f == nullptr ? 0.0 : f->motor->Belegung().rad;
}

// A null pointer is turned into an empty folder name, so SetBaseFolder never receives null.
void brumo_set_basedir(const char* dir) { SetBaseFolder(dir == nullptr ? "" : dir); }

}  // extern "C"
