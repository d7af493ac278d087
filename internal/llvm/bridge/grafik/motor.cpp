// The engine: frame states and their order check, the frame's steps, the
// drawing start and end, scene and text drawing.
#include "internal/base/format.h"
#include "internal/llvm/bridge/grafik/dienste.h"
#include "internal/llvm/bridge/grafik/messages.h"
#include "internal/llvm/bridge/grafik/szene.h"
#include "internal/llvm/bridge/grafik/wand.h"

namespace brumo::llvm::bridge::grafik {

// Drives each frame through the states bzBereit, bzSchritte, bzZeichnen and back. BildBeginn
// fetches events and opens the time steps, NächsterSchritt grants them one by one, ZeichneBeginn
// starts the image, and ZeichneEnde finishes it and swaps the buffers. Failures and calls out of
// order do not end the program; they are noted with merkeFehler, and ZeichneEnde returns the noted
// error.
Ergebnis<std::unique_ptr<Motor>> Motor::Neu(MotorConfig c) {
  if (c.Plattform == nullptr) return Fehler(std::string(msg::MotorOhnePlattform));
  if (c.Wand == nullptr) return Fehler(std::string(msg::MotorOhneWand));
  std::unique_ptr<Motor> m(new Motor());
  m->p = c.Plattform;
  m->w = c.Wand;
  m->t = std::move(c.Takt);
  // Only the default clock gets StandardUhr here; a Takt handed in must bring its own jetzt.
  if (m->t == nullptr) {
    m->t = std::make_unique<grafik::Takt>();
    m->t->jetzt = StandardUhr();
  }
  m->b = std::move(c.Belegung);
  if (m->b == nullptr) m->b = std::make_unique<grafik::Belegung>(&c.Plattform->Eingabe());
  return m;
}

bool Motor::Läuft() { return !p->SollSchliessen(); }

// On a mismatch the state stays as it was, so a misplaced call does not push the frame out of
// step.
bool Motor::prüfeÜbergang(Bildzustand von, Bildzustand nach, Aufruf a) {
  if (zst == von) {
    zst = nach;
    return true;
  }
  merkeFehler(Fehler::Reihenfolge(a, von, zst));
  return false;
}

void Motor::BildBeginn() {
  if (!prüfeÜbergang(bzBereit, bzSchritte, AufrufBildBeginn)) return;
  if (auto f = p->HoleEreignisse()) merkeFehler(*f);
  if (auto f = p->MacheKontextAktuell()) merkeFehler(*f);
  t->NeuesBild();
  // Kept apart because NächsterSchritt counts offen down to 0.
  schritteBild = t->offen;
  bilder++;
}

bool Motor::NächsterSchritt() {
  if (zst != bzSchritte) {
    merkeFehler(Fehler::Reihenfolge(AufrufNächsterSchritt, bzSchritte, zst));
    return false;
  }
  // With offen = 2 the calls return true, true, false. The state stays bzSchritte, which
  // ZeichneBeginn expects.
  if (t->offen <= 0) return false;
  t->offen--;
  t->schritte++;
  // Each step gets its own input snapshot, taken before the step's game logic runs.
  b->NeuerSchritt();
  return true;
}

void Motor::ZeichneBeginn(Farbe hintergrund) {
  if (!prüfeÜbergang(bzSchritte, bzZeichnen, AufrufZeichneBeginn)) return;
  // Leftover steps are reported, but the frame is still drawn.
  if (t->offen > 0) merkeFehler(Fehler::OffeneSchritte(t->offen));
  auto size = p->FramebufferGroesse();
  if (!size) {
    merkeFehler(size.error());
    return;
  }
  fbBreite = size->first;
  fbHöhe = size->second;
  w->BildStart(fbBreite, fbHöhe, hintergrund);
}

void Motor::ZeichneSzene(Szene* szene, const Kamera& kamera) {
  if (zst != bzZeichnen) {
    merkeFehler(Fehler::Reihenfolge(AufrufZeichneSzene, bzZeichnen, zst));
    return;
  }
  if (szene == nullptr) {
    merkeFehler(Fehler(std::string(msg::KeineSzene)));
    return;
  }
  if (auto f = szene->Zeichne(w, kamera, static_cast<float>(fbBreite), static_cast<float>(fbHöhe)))
    merkeFehler(*f);
}

std::optional<Fehler> Motor::ZeichneEnde() {
  if (!prüfeÜbergang(bzZeichnen, bzBereit, AufrufZeichneEnde)) return fehler;
  // The renderer has to finish its image before the swap puts it on screen.
  if (auto f = w->BildEnde()) merkeFehler(*f);
  if (auto f = p->TauschePuffer()) merkeFehler(*f);
  // The clock and the input mapping keep their own errors, which are collected once per frame
  // here.
  if (t->fehler) merkeFehler(*t->fehler);
  if (b->fehler) merkeFehler(*b->fehler);
  return fehler;
}

const Schrift* Motor::aktiveSchrift() {
  const Ergebnis<const Schrift*>& s = Eingebaut();
  if (!s) {
    merkeFehler(s.error());
    return nullptr;
  }
  return *s;
}

void Motor::ZeichneText(std::string_view text, int64_t x, int64_t y, int64_t skala, Farbe farbe) {
  if (zst != bzZeichnen) {
    merkeFehler(Fehler(std::string(msg::TextAusserhalb)));
    return;
  }
  const Schrift* s = aktiveSchrift();
  if (s == nullptr) return;
  // The glyph image is uploaded at the first text drawn. A failed upload leaves schriftbild empty,
  // so the next call tries again.
  if (!schriftbild) {
    auto bild = LadeSchrift(*w, *s);
    if (!bild) {
      merkeFehler(bild.error());
      return;
    }
    schriftbild = *bild;
  }
  schriftbild->ZeichneText(*w, text, x, y, skala, farbe);
}

// Needs no upload and no drawing state, so text can be measured at any time; without a font the
// width is 0.
int64_t Motor::Textbreite(std::string_view text) {
  const Schrift* s = aktiveSchrift();
  return s == nullptr ? 0 : s->Textbreite(text);
}

}  // namespace brumo::llvm::bridge::grafik
