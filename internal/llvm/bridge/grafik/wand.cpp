// The quad renderer's batching, projection and frame bookkeeping.
#include "internal/llvm/bridge/grafik/wand.h"

#include "internal/base/format.h"
#include "internal/llvm/bridge/grafik/messages.h"

#include <bit>
#include <cstring>

namespace brumo::llvm::bridge::grafik {

using base::Format;

Zeichner::~Zeichner() = default;

// For 800 × 600, x = 0, 400, 800 map to -1, 0, 1 and y = 0, 600 to 1, -1; the Y scale is negative
// because pixel rows count downwards. A size of 0 or less leaves its axis at zero and avoids the
// division.
Projektion NeueProjektion(int64_t breite, int64_t höhe) {
  Projektion p;
  if (breite > 0) {
    p.SkalaX = 2.0f / static_cast<float>(breite);
    p.VerschiebungX = -1;
  }
  if (höhe > 0) {
    p.SkalaY = -2.0f / static_cast<float>(höhe);
    p.VerschiebungY = 1;
  }
  return p;
}

std::array<Punkt, 4> AchsenRechteck(float x, float y, float breite, float höhe) {
  return {Punkt{x, y}, Punkt{x + breite, y}, Punkt{x + breite, y + höhe}, Punkt{x, y + höhe}};
}

// Reached only through Neu, which has checked the range, so the buffer size is positive and small.
Wand::Wand(Zeichner* z, int64_t kap)
    : z(z), kapazitaet(kap), staging(static_cast<size_t>(kap * floatsProQuad)) {}

Ergebnis<Wand> Wand::Neu(Zeichner* z, int64_t kap) {
  if (z == nullptr) return Fehler(std::string(msg::WandOhneZeichner));
  if (kap <= 0) return Fehler(Format(msg::KapazitaetNichtPositiv, kap));
  if (kap > MaxKapazitaetQuads) {
    return Fehler(Format(msg::KapazitaetZuGross, kap, MaxKapazitaetQuads));
  }
  return Wand(z, kap);
}

Ergebnis<TexturID> Wand::TexturHochladen(std::span<const uint8_t> pixel, int64_t breite,
                                         int64_t höhe) {
  if (breite <= 0 || höhe <= 0) return Fehler(Format(msg::TexturGroesse, breite, höhe));
  // Both edges are at most what a caller could allocate; the product of
  // two positive int64 edges is checked before it is compared.
  __int128 need = static_cast<__int128>(breite) * höhe * 4;
  if (need != static_cast<__int128>(pixel.size())) {
    return Fehler(Format(msg::TexturDaten, breite, höhe, static_cast<int64_t>(need),
                         static_cast<int64_t>(pixel.size())));
  }
  auto id = z->LadeTextur(pixel, breite, höhe);
  if (!id) return id.error();
  // An id of 0 is refused before it enters texturen, so drawing with it is reported as an unknown
  // texture.
  if (*id == 0) return Fehler(std::string(msg::TexturKennungNull));
  texturen[*id] = Groesse{breite, höhe};
  return *id;
}

// A second start within a frame only records an error; the running frame, its batch and its
// projection stay as they are.
void Wand::BildStart(int64_t breite, int64_t höhe, Farbe hintergrund) {
  if (zu == zuImBild) {
    merkeFehler(Fehler(std::string(msg::BildStartZweimal)));
    return;
  }
  zu = zuImBild;
  ersterFehler.reset();
  flusheZaehler = 0;
  proj = NeueProjektion(breite, höhe);
  z->SetzeProjektion(proj);
  z->Leere(hintergrund);
}

void Wand::QuadZeichnen(TexturID textur, const std::array<Punkt, 4>& ecken, const Rechteck& quelle,
                        Farbe farbe) {
  if (zu != zuImBild) {
    merkeFehler(Fehler(std::string(msg::QuadAusserhalb)));
    return;
  }
  auto t = texturen.find(textur);
  if (t == texturen.end()) {
    merkeFehler(Fehler(Format(msg::UnbekannteTextur, textur)));
    return;
  }
  // An empty source rectangle means the whole texture. Otherwise pixels are divided by the texture
  // size: in a texture 64 wide, X 16 and Breite 32 give u from 0.25 to 0.75.
  float uL = 0, vT = 0, uR = 1, vB = 1;
  if (quelle.Breite > 0 && quelle.Höhe > 0) {
    auto w = static_cast<float>(t->second.breite);
    auto h = static_cast<float>(t->second.höhe);
    uL = quelle.X / w;
    uR = (quelle.X + quelle.Breite) / w;
    vT = quelle.Y / h;
    vB = (quelle.Y + quelle.Höhe) / h;
  }
  std::array<uint8_t, 4> c = farbe.VormultipliziertBytes();
  // Packs the four bytes with c[0] lowest. bit_cast carries the pattern unchanged in a float slot,
  // so the value may be copied but must not be used in arithmetic.
  uint32_t word = c[0] | (uint32_t{c[1]} << 8) | (uint32_t{c[2]} << 16) | (uint32_t{c[3]} << 24);
  float colour = std::bit_cast<float>(word);
  // The corners must come in the order of AchsenRechteck, top left first and then clockwise on
  // screen, or the texture coordinates land on the wrong ones.
  const float quad[floatsProQuad] = {
      ecken[0].X, ecken[0].Y, uL, vT, colour, ecken[1].X, ecken[1].Y, uR, vT, colour,
      ecken[2].X, ecken[2].Y, uR, vB, colour, ecken[3].X, ecken[3].Y, uL, vB, colour,
  };
  if (auto f = fuegeHinzu(textur, quad)) merkeFehler(*f);
}

// A batch holds one texture, so a change sends the waiting quads before aktiveTextur is
// overwritten, since flush draws with it. If that flush fails, the new quad is not added.
std::optional<Fehler> Wand::fuegeHinzu(TexturID textur, const float* quad) {
  if (anzahl > 0 && textur != aktiveTextur) {
    if (auto f = flush()) return f;
  }
  if (anzahl == kapazitaet) {
    if (auto f = flush()) return f;
  }
  aktiveTextur = textur;
  // Quad n starts at float n × 20, so the third one goes to offset 40.
  std::memcpy(staging.data() + anzahl * floatsProQuad, quad, sizeof(float) * floatsProQuad);
  anzahl++;
  return std::nullopt;
}

std::optional<Fehler> Wand::flush() {
  if (anzahl == 0) return std::nullopt;
  int64_t n = anzahl;
  // Reset before the draw call, so a batch that fails is not sent again; it still counts as a draw
  // call.
  anzahl = 0;
  flusheZaehler++;
  return z->ZeichneBatch(aktiveTextur, staging.data(), n);
}

// The last batch is flushed before the result is read, so its error can still be returned. The
// state goes back to zuBereit even after an error, so the next frame can start.
std::optional<Fehler> Wand::BildEnde() {
  if (zu != zuImBild) return Fehler(std::string(msg::BildEndeOhneStart));
  if (auto f = flush()) merkeFehler(*f);
  zu = zuBereit;
  return ersterFehler;
}

}  // namespace brumo::llvm::bridge::grafik
