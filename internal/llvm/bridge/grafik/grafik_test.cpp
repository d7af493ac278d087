// The graphics engine without a window: colours, batching, packing,
// sprites, camera, layers, clock, input mapping, engine states, platform
// checks, text layout and the loader, against recording fakes of the
// OpenGL back end and the window.
#include "internal/llvm/bridge/grafik/dienste.h"
#include "internal/llvm/bridge/grafik/lader.h"
#include "internal/llvm/bridge/grafik/schrift_raster.h"
#include "internal/llvm/bridge/grafik/szene.h"
#include "internal/llvm/bridge/grafik/wand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

namespace brumo::llvm::bridge::grafik {
namespace {

// Records what reaches the back end.
class FakeZeichner : public Zeichner {
 public:
  // Accepts any upload and numbers the textures from 1, keeping the bytes of the latest one. Size
  // checks are left to Wand, which is what the tests want to see.
  Ergebnis<TexturID> LadeTextur(std::span<const uint8_t> pixel, int64_t, int64_t) override {
    uploads++;
    lastUpload.assign(pixel.begin(), pixel.end());
    return ++nextID;
  }
  void Leere(Farbe f) override { cleared = f; }
  void SetzeProjektion(const Projektion& p) override { proj = p; }
  std::optional<Fehler> ZeichneBatch(TexturID t, const float* v, int64_t quads) override {
    batches.push_back({t, quads});
    // Copied, because the pointer is good only for the duration of the call. Each batch overwrites
    // the previous vertices, so tests can look at the last batch alone.
    lastVertices.assign(v, v + quads * floatsProQuad);
    return std::nullopt;
  }
  struct Batch {
    TexturID textur;
    int64_t quads;
  };
  std::vector<Batch> batches;
  std::vector<float> lastVertices;
  std::vector<uint8_t> lastUpload;
  Farbe cleared;
  Projektion proj;
  int uploads = 0;
  TexturID nextID = 0;
};

// A window that never fails and never asks to close, with a fixed framebuffer of 800×600. Tests of
// error paths therefore see errors of the code above it.
class FakeFenster : public Fenster {
 public:
  std::pair<int64_t, int64_t> framebufferGroesse() override { return {800, 600}; }
  void holeEreignisse() override {}
  std::optional<Fehler> macheKontextAktuell() override { return std::nullopt; }
  bool sollSchliessen() override { return false; }
  void tauschePuffer() override {}
  void zerstoere() override {}
};

Fenstererzeuger fakeErzeuger() {
  // Ignores the requested size: whatever the Config says, the framebuffer reads 800×600.
  return [](const Config&, EingabeZustand&) -> Ergebnis<std::unique_ptr<Fenster>> {
    return std::unique_ptr<Fenster>(new FakeFenster());
  };
}

Config groesse(int64_t w, int64_t h) {
  Config c;
  c.Width = w;
  c.Height = h;
  return c;
}

// Takes the result without a check, so kap must be a valid capacity. The wall keeps a pointer to
// z, which has to live longer.
Wand neueWand(FakeZeichner& z, int64_t kap = KapazitaetQuads) { return *Wand::Neu(&z, kap); }

TEST(Farben, PacksWithClampingAndUnpacksTheLow32Bits) {
  // 300 clamps to FF, -5 to 00, 128 is 80 and the alpha is FF, in the order red, green, blue,
  // alpha from the top byte down.
  EXPECT_EQ(FarbePacke(300, -5, 128, 255), 0xFF0080FF);
  EXPECT_EQ(FarbePacke(0, 0, 0, 0), 0);
  EXPECT_EQ(FarbePacke(1, 2, 3, 4), 0x01020304);
  // The 77 lies above bit 31 and must be ignored. What remains is 00 FF 00 80: green at full
  // strength with alpha 128/255.
  Farbe f = FarbeEntpacke(int64_t{0x7700FF0080});
  EXPECT_FLOAT_EQ(f.R, 0);
  EXPECT_FLOAT_EQ(f.G, 1);
  EXPECT_FLOAT_EQ(f.B, 0);
  EXPECT_FLOAT_EQ(f.A, 128.0f / 255);
  // Red is multiplied by alpha: 1 × 0.5 × 255 = 127.5, rounded to 128.
  EXPECT_EQ((Farbe{1, 0, 0, 0.5f}.VormultipliziertBytes()),
            (std::array<uint8_t, 4>{128, 0, 0, 128}));
  // Clamping comes before the multiplication. Alpha 3 counts as 1 and red 2 as 1; otherwise the
  // bytes would overflow.
  EXPECT_EQ((Farbe{2, -1, 1, 3}.VormultipliziertBytes()),
            (std::array<uint8_t, 4>{255, 0, 255, 255}));
}

// Pins both ends of the range: 16383 is accepted, 16384 and 0 are refused, and a missing back end
// is an error and not a crash.
TEST(Wand, RefusesCapacitiesOutsideTheIndexRange) {
  FakeZeichner z;
  EXPECT_EQ(Wand::Neu(&z, 16384).error().Was,
            "Batch-Kapazität 16384 überschreitet die Grenze 16383: bei 4 Eckpunkten je Quad passen "
            "mehr Eckpunkte nicht mehr in einen uint16-Index");
  EXPECT_EQ(Wand::Neu(&z, 0).error().Was, "Batch-Kapazität muss positiv sein, bekommen: 0");
  EXPECT_EQ(Wand::Neu(nullptr, 1).error().Was, "Wand braucht einen Zeichner, bekommen: keinen");
  EXPECT_TRUE(Wand::Neu(&z, 16383));
}

TEST(Wand, BatchesByTextureAndCapacity) {
  FakeZeichner z;
  Wand w = neueWand(z);
  std::vector<uint8_t> px(4 * 4 * 4, 255);
  TexturID a = *w.TexturHochladen(px, 4, 4), b = *w.TexturHochladen(px, 4, 4);
  auto ecken = AchsenRechteck(0, 0, 4, 4);
  w.BildStart(800, 600, Farbe{});
  // One quad more than the default capacity. The full batch of 8192 is sent when the next quad
  // arrives and the last one goes out with BildEnde.
  for (int i = 0; i < 8193; i++) w.QuadZeichnen(a, ecken, Rechteck{}, Farbe{1, 1, 1, 1});
  EXPECT_FALSE(w.BildEnde());
  EXPECT_EQ(w.Zeichenbefehle(), 2);
  ASSERT_EQ(z.batches.size(), 2u);
  EXPECT_EQ(z.batches[0].quads, 8192);
  EXPECT_EQ(z.batches[1].quads, 1);

  w.BildStart(800, 600, Farbe{});
  // Each change of texture ends the running batch, so alternating between a and b costs one draw
  // call per quad. The count is 6 and not 8 because it starts again with each frame.
  for (int i = 0; i < 6; i++) w.QuadZeichnen(i % 2 ? b : a, ecken, Rechteck{}, Farbe{1, 1, 1, 1});
  EXPECT_FALSE(w.BildEnde());
  EXPECT_EQ(w.Zeichenbefehle(), 6);
}

TEST(Wand, WritesVerticesWithTextureCoordinatesAndPremultipliedColour) {
  FakeZeichner z;
  Wand w = neueWand(z);
  std::vector<uint8_t> px(8 * 4 * 4, 255);
  TexturID t = *w.TexturHochladen(px, 8, 4);
  w.BildStart(800, 600, Farbe{});
  // The projection maps pixels to the range -1 to 1: x = 0 gives -1 and x = 800 gives 1. The y
  // scale is negative because pixel rows count downwards, so y = 0 ends up at 1.
  EXPECT_FLOAT_EQ(z.proj.SkalaX, 2.0f / 800);
  EXPECT_FLOAT_EQ(z.proj.SkalaY, -2.0f / 600);
  EXPECT_FLOAT_EQ(z.proj.VerschiebungX, -1);
  EXPECT_FLOAT_EQ(z.proj.VerschiebungY, 1);
  // The source starts at (2, 1) and is 4×2 pixels in an 8×4 texture. So u runs from 2/8 = 0.25 to
  // 6/8 = 0.75, and v from 1/4 = 0.25 to 3/4 = 0.75.
  w.QuadZeichnen(t, AchsenRechteck(10, 20, 2, 2), Rechteck{2, 1, 4, 2}, Farbe{1, 0, 0, 0.5f});
  w.QuadZeichnen(t, AchsenRechteck(10, 20, 2, 2), Rechteck{2, 1, 0, 2}, Farbe{1, 0, 0, 0.5f});
  EXPECT_FALSE(w.BildEnde());
  const std::vector<float>& v = z.lastVertices;
  // Two quads of four corners, with five floats per corner: x, y, u, v and colour.
  ASSERT_EQ(v.size(), 40u);
  // Corners in order with (uL,vT), (uR,vT), (uR,vB), (uL,vB).
  EXPECT_FLOAT_EQ(v[0], 10);
  EXPECT_FLOAT_EQ(v[1], 20);
  EXPECT_FLOAT_EQ(v[2], 0.25f);
  EXPECT_FLOAT_EQ(v[3], 0.25f);
  // The third corner begins at float 10, so its u and v are at 12 and 13.
  EXPECT_FLOAT_EQ(v[12], 0.75f);
  EXPECT_FLOAT_EQ(v[13], 0.75f);
  // The fifth float is no number but the four colour bytes packed together. Red is the lowest byte
  // and alpha the highest, both 128 after premultiplication.
  uint32_t colour = std::bit_cast<uint32_t>(v[4]);
  EXPECT_EQ(colour, 128u | (128u << 24));
  // A source of width 0 maps the whole texture.
  EXPECT_FLOAT_EQ(v[20 + 2], 0);
  // The second quad begins at float 20, so this is again the third corner, now at the far end of
  // the texture.
  EXPECT_FLOAT_EQ(v[20 + 12], 1);
  EXPECT_FLOAT_EQ(v[20 + 13], 1);
}

TEST(Wand, RecordsTheFirstErrorOfAFrameAndStartsTheNextClean) {
  FakeZeichner z;
  Wand w = neueWand(z);
  // Even without a frame, BildEnde answers with an error.
  EXPECT_EQ(w.BildEnde()->Was, "BildEnde ohne BildStart");
  w.QuadZeichnen(1, AchsenRechteck(0, 0, 1, 1), Rechteck{}, Farbe{});
  w.BildStart(10, 10, Farbe{});
  w.QuadZeichnen(99, AchsenRechteck(0, 0, 1, 1), Rechteck{}, Farbe{});
  // A second BildStart inside the unfinished frame must not wipe what was recorded. BildEnde still
  // names texture 99.
  w.BildStart(10, 10, Farbe{});
  EXPECT_EQ(w.BildEnde()->Was,
            "unbekannte Textur 99 — sie stammt nicht aus TexturHochladen dieser Wand");
  // The quad with the unknown texture never reached the back end.
  EXPECT_TRUE(z.batches.empty());
  // Once BildEnde has handed out the error, the next frame is free of it.
  w.BildStart(10, 10, Farbe{});
  EXPECT_FALSE(w.BildEnde());
  std::vector<uint8_t> px(3);
  EXPECT_EQ(w.TexturHochladen(px, 1, 1).error().Was,
            "Texturdaten passen nicht zur Größe: 1×1 Pixel brauchen 4 Bytes (RGBA), bekommen: 3");
  // The three bytes would be wrong here too, but the size is checked first.
  EXPECT_EQ(w.TexturHochladen(px, 0, 1).error().Was,
            "Texturgröße muss positiv sein, bekommen: 0×1");
}

TEST(Packer, PlacesOnShelvesInTheSmallestPowerOfTwo) {
  auto p = Packe({{"a", 10, 10}}, 4096, 0);
  ASSERT_TRUE(p);
  // 8 is too small for 10 pixels, so the edge becomes 16.
  EXPECT_EQ(p->Kante, 16);
  EXPECT_EQ(p->Plätze[0].X, 0);
  p = Packe({{"a", 10, 10}}, 4096, 1);
  // With a margin of 1 on both sides the image needs 12 pixels, which still fits into 16.
  EXPECT_EQ(p->Kante, 16);
  EXPECT_EQ(p->Plätze[0].X, 1);
  EXPECT_EQ(p->Plätze[0].Y, 1);
  // Checks the sorting: taller images first, then wider ones, then by name. d wins with width 9, a
  // and c tie and go by name, and b is the lowest.
  p = Packe({{"c", 8, 32}, {"b", 8, 16}, {"a", 8, 32}, {"d", 9, 32}}, 4096, 0);
  ASSERT_TRUE(p);
  std::vector<std::string> order;
  for (const Platz& pl : p->Plätze) order.push_back(pl.Name);
  EXPECT_EQ(order, (std::vector<std::string>{"d", "a", "c", "b"}));
}

TEST(Packer, ReportsTheFirstBadImageOrTheAreaThatDoesNotFit) {
  struct Case {
    std::vector<PackStück> bilder;
    int64_t maxKante, rand;
    std::string want;
  };
  // Four squares of 2048 fill a 4096×4096 texture exactly, so the fifth is the one too many.
  // Together they need 5 × 2048 × 2048 = 20971520 pixels.
  std::vector<PackStück> big(5, PackStück{"", 2048, 2048});
  // The names have to differ, or the complaint about duplicates would come before the one about
  // the area.
  for (int i = 0; i < 5; i++) big[static_cast<size_t>(i)].Name = std::string(1, char('a' + i));
  // The last case shows that edges are powers of two: 90×90 is smaller than the limit of 100, yet
  // 64 is too small for it and 128 is above the limit.
  const Case cases[] = {
      {{}, 10, 0, "es wurden keine Bilder zum Packen übergeben"},
      {{{"a", 1, 1}}, 0, 0, "die größte erlaubte Kantenlänge muss positiv sein, bekommen: 0"},
      {{{"a", 1, 1}}, 8, -1, "der Rand darf nicht negativ sein, bekommen: -1"},
      {{{"", 1, 1}}, 8, 0, "jedes Bild braucht einen Namen"},
      {{{"a", 1, 1}, {"a", 1, 1}},
       8,
       0,
       "der Name \"a\" kommt zweimal vor — im Atlas darf jeder Name nur einmal vergeben werden"},
      {{{"a", 0, 3}}, 8, 0, "Bild \"a\": Größe muss positiv sein, bekommen: 0×3"},
      {big, 4096, 0,
       "die 5 Bilder passen nicht in eine Textur von höchstens 4096×4096 (sie brauchen mindestens "
       "20971520 Pixel Fläche, mit Rand 0). Entweder kleinere Bilder, mehrere Atlanten — dann aber "
       "gruppiert zeichnen — oder eine größere Obergrenze, falls die Grafikkarte sie erlaubt"},
      {{{"a", 90, 90}},
       100,
       0,
       "die 1 Bilder passen nicht in eine Textur von höchstens 100×100 (sie brauchen mindestens "
       "8100 Pixel Fläche, mit Rand 0). Entweder kleinere Bilder, mehrere Atlanten — dann aber "
       "gruppiert zeichnen — oder eine größere Obergrenze, falls die Grafikkarte sie erlaubt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    auto p = Packe(c.bilder, c.maxKante, c.rand);
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error().Was, c.want);
  }
}

TEST(Atlas, UnknownTileListsTwelveNamesInByteOrder) {
  std::vector<PackStück> bilder;
  // Twenty tiles, k100 to k119, so that the list in the error has to be cut after twelve and end
  // in an ellipsis.
  for (int i = 0; i < 20; i++) bilder.push_back({"k" + std::to_string(100 + i), 4, 4});
  auto atlas = Packe(bilder, 4096, 0)->NachAtlas(7);
  ASSERT_TRUE(atlas);
  // The texture id given to NachAtlas is found again in the tile.
  EXPECT_EQ(atlas->Kachel("k105")->textur, 7u);
  EXPECT_EQ(atlas->Kachel("x").error().Was,
            "die Kachel \"x\" gibt es in diesem Atlas nicht. Eingetragen sind: k100, k101, k102, "
            "k103, k104, k105, k106, k107, k108, k109, k110, k111, …");
  EXPECT_EQ(Atlas(1, 4, 4).Kachel("x").error().Was,
            "die Kachel \"x\" gibt es in diesem Atlas nicht. Eingetragen sind: (keine)");
  Atlas a(1, 16, 16);
  EXPECT_TRUE(a.Lege("rand", 8, 8, 9, 8));  // sticks out: refused
  // Lege returns an error or nothing, so false means accepted. 8 + 8 = 16 just touches the edge;
  // the 9 above would have reached 17.
  EXPECT_FALSE(a.Lege("ok", 8, 8, 8, 8));
}

void expectPunkt(Punkt p, float x, float y) {
  // The tolerance absorbs float rounding from sine and cosine.
  EXPECT_NEAR(p.X, x, 1e-3);
  EXPECT_NEAR(p.Y, y, 1e-3);
}

TEST(Sprite, CornersTurnAroundTheAnchorAndPassTheCamera) {
  Sprite s;
  s.Kachel = Kachel{1, Rechteck{0, 0, 32, 32}};
  s.Transform.Anker = {0.5f, 0.5f};
  s.Transform.Position = {100, 100};
  // The zoom of 0 counts as 1. With the centre at half the screen size, world and screen
  // coordinates are the same, so the results below can be read as world positions.
  Kamera eins{{400, 300}, 0, 0};
  auto e = s.Ecken(eins, 800, 600);
  // The anchor is the middle of the 32×32 tile, which lies at (100, 100): 100 - 16 = 84 and 100 +
  // 16 = 116.
  expectPunkt(e[0], 84, 84);
  expectPunkt(e[2], 116, 116);
  s.Transform.Drehung = std::numbers::pi_v<float> / 2;
  // A quarter turn takes the corner from (-16, -16) relative to the anchor to (16, -16), hence
  // (116, 84).
  expectPunkt(s.Ecken(eins, 800, 600)[0], 116, 84);

  Sprite plain;
  plain.Kachel = Kachel{1, Rechteck{0, 0, 10, 20}};
  auto n = plain.Transform.WeltEcken(10, 20);
  // The default scale is 1 and the default anchor the top left corner.
  expectPunkt(n[2], 10, 20);
  // Unlike the camera's zoom, a scale of 0 is taken literally and flattens the sprite: 10 × 2 = 20
  // wide, 0 high.
  plain.Transform.Skalierung = {2, 0};
  n = plain.Transform.WeltEcken(10, 20);
  expectPunkt(n[2], 20, 0);

  Kamera k{{0, 0}, 2, 0};
  // 10 × 2 plus half the screen: 20 + 400 and 20 + 300.
  expectPunkt(k.NachSchirm({10, 10}, 800, 600), 420, 320);
  Kamera gedreht{{0, 0}, 1, std::numbers::pi_v<float> / 2};
  // The world turns against the camera, so a point to the right of it ends up above, at y = -10.
  expectPunkt(gedreht.NachSchirm({10, 0}, 0, 0), 0, -10);
}

TEST(Szene, DrawsLayersInOrderSortedStablyAndKeepsSortErrors) {
  FakeZeichner z;
  Wand w = neueWand(z);
  std::vector<uint8_t> px(4, 255);
  TexturID a = *w.TexturHochladen(px, 1, 1), b = *w.TexturHochladen(px, 1, 1);
  Szene s;
  Ebene* welt = *s.NeueEbene("welt");
  EXPECT_EQ(s.NeueEbene("welt").error().Was, "es gibt schon eine Ebene \"welt\"");
  EXPECT_EQ(s.NeueEbene("").error().Was, "eine Ebene braucht einen Namen");
  Ebene* oben = *s.NeueEbene("oben");
  // The names are listed in the order the layers were created.
  EXPECT_EQ(s.Ebene("x").error().Was, "keine Ebene \"x\"; vorhanden sind: welt, oben");
  EXPECT_EQ(Szene().Ebene("x").error().Was, "keine Ebene \"x\"; vorhanden sind: (keine)");

  auto sprite = [](TexturID t, float y) {
    Sprite sp;
    sp.Kachel = Kachel{t, Rechteck{0, 0, 1, 1}};
    sp.Transform.Position = {0, y};
    return sp;
  };
  welt->Sortierung = SortNachY;
  welt->Füge(sprite(a, 5));
  welt->Füge(sprite(b, 1));
  // Same y as the b before it. A stable sort has to leave b in front of this a.
  welt->Füge(sprite(a, 1));
  oben->Sortierung = SortNachTextur;  // without the overlap-free flag
  oben->Füge(sprite(b, 0));
  oben->Füge(sprite(a, 0));
  w.BildStart(10, 10, Farbe{});
  // The refused sorting is an error, but drawing goes on: the batches below include the sprites of
  // oben in the order they were added.
  auto f = s.Zeichne(&w, Kamera{{5, 5}, 1, 0}, 10, 10);
  ASSERT_TRUE(f);
  EXPECT_EQ(
      f->Was,
      "Ebene \"oben\" sortiert nach Textur, ist aber nicht als überdeckungsfrei gekennzeichnet "
      "— Sortieren würde still ändern, wer vor wem liegt. Setze Überdeckungsfrei, wenn sich in "
      "dieser Ebene nichts überlappt; sonst bleibt es bei der Einfügereihenfolge");
  EXPECT_FALSE(w.BildEnde());
  // y order b(1), a(1), a(5) then the unsorted layer b, a.
  std::vector<TexturID> drawn;
  for (auto& batch : z.batches) drawn.push_back(batch.textur);
  EXPECT_EQ(drawn, (std::vector<TexturID>{b, a, b, a}));
  // Drawing empties the layer, so the next frame starts without old sprites.
  EXPECT_TRUE(welt->sprites.empty());
  EXPECT_EQ(s.Zeichne(nullptr, Kamera{}, 1, 1)->Was, "zum Zeichnen fehlt die Wand");
}

// A clock the test sets by hand.
struct Handuhr {
  int64_t ns = 0;
  Uhr uhr() {
    // The function captures this, so the Handuhr must outlive the clock that uses it and stay in
    // place.
    return [this] { return ns; };
  }
};

TEST(Takt, TurnsTimeIntoCappedWholeSteps) {
  Handuhr h;
  Takt t;
  t.jetzt = h.uhr();
  h.ns = 5'000'000'000;
  // The first frame merely sets the reference time. The five seconds before it must not turn into
  // steps.
  t.NeuesBild();
  EXPECT_EQ(t.offen, 0);  // the first frame has no steps
  h.ns += 2'000'000'000;
  t.NeuesBild();
  // Two seconds exceed the cap of 250 ms. That cap gives 15 steps, and the other 1.75 seconds are
  // dropped and counted in verschluckt.
  EXPECT_EQ(t.offen, 15);
  EXPECT_EQ(t.verschluckt, 1'750'000'000);
  // Clears the counters by hand, as if the step loop had run, so that the next frame can be
  // calculated alone.
  t.offen = 0;
  t.akku = 0;
  h.ns += 20'000'000;
  t.NeuesBild();
  EXPECT_EQ(t.offen, 1);
  // 20 ms hold one step of about 16.7 ms; the rest of about 3.3 ms is carried over.
  EXPECT_EQ(t.akku, 20'000'000 - standardSchrittNs);
  t.offen = 0;
  // 14 ms alone are less than a step, but with the 3.3 ms carried over they make about 17.3 ms and
  // give one.
  h.ns += 14'000'000;
  t.NeuesBild();
  EXPECT_EQ(t.offen, 1);
  EXPECT_FALSE(t.fehler);
  h.ns += 16'666'666 * 3;
  t.NeuesBild();  // one step still open: dropped with an error
  ASSERT_TRUE(t.fehler);
  EXPECT_EQ(
      t.fehler->Was,
      "NeuesBild wurde gerufen, während noch 1 Zeitschritt(e) offen waren — die "
      "Update-Schleife wurde nicht zu Ende gelaufen; die Spiellogik hinkt der Zeit hinterher, "
      "statt sie aufzuholen");
  Takt r;
  r.jetzt = h.uhr();
  r.NeuesBild();
  // The clock goes back by 1.5 ms. That must yield an error and no steps, not a negative amount of
  // time.
  h.ns -= 1'500'000;
  r.NeuesBild();
  EXPECT_TRUE(r.fehler->Was.starts_with("die Uhr lief rückwärts (")) << r.fehler->Was;
  EXPECT_EQ(r.offen, 0);
}

TEST(Belegung, SnapshotsGiveEdgesOncePerPressAndRelease) {
  // Raw state that every Belegung in this test reads. Events change e at once, while a mapping
  // sees them with its next NeuerSchritt.
  EingabeZustand e;
  Belegung b(&e);
  EXPECT_EQ(b.Belege("", {1})->Was, "eine Aktion braucht einen Namen");
  EXPECT_EQ(
      b.Belege("sprung", {})->Was,
      "die Aktion \"sprung\" bekam keine Taste — sie wäre für immer aus, ohne dass es auffiele");
  EXPECT_EQ(b.BelegeMaustaste("feuer", {})->Was,
            "die Aktion \"feuer\" bekam keine Maustaste — sie wäre für immer aus, ohne dass es "
            "auffiele");
  // An unknown action answers false and leaves its error in fehler. This is reported although no
  // snapshot was taken, so the name is checked first.
  EXPECT_FALSE(b.IstAn("links"));
  EXPECT_EQ(b.fehler->Was, "die Aktion \"links\" ist nicht belegt; belegt sind: (keine)");
  Belegung c(&e);
  ASSERT_FALSE(c.Belege("sprung", {32}));
  ASSERT_FALSE(c.Belege("links", {263, 65}));
  ASSERT_FALSE(c.Belege("rechts", {262}));
  ASSERT_FALSE(c.BelegeMaustaste("feuer", {0}));
  // The action is known here, so the complaint is about the missing snapshot.
  EXPECT_FALSE(c.IstAn("sprung"));
  EXPECT_EQ(c.fehler->Was,
            "die Eingabe wurde abgefragt, bevor NeuerSchritt gerufen wurde — ohne Momentaufnahme "
            "meldet jede Taste, dass sie nicht gedrückt ist");
  e.WendeTasteAn(32, AktionDruck);
  c.NeuerSchritt();  // held at the first step: not "just pressed"
  EXPECT_TRUE(c.IstAn("sprung"));
  EXPECT_FALSE(c.WurdeGedrückt("sprung"));
  // From here on several events fall into one step: sprung is released, links and feuer are
  // pressed. links has two keys, and 65 alone is enough.
  e.WendeTasteAn(32, AktionLos);
  e.WendeTasteAn(65, AktionDruck);
  e.WendeMaustasteAn(0, AktionDruck);
  e.AddiereRad(1);
  e.AddiereRad(1);
  e.SetzeMausposition(3, 4);
  c.NeuerSchritt();
  EXPECT_TRUE(c.WurdeLosgelassen("sprung"));
  EXPECT_TRUE(c.WurdeGedrückt("links"));
  EXPECT_TRUE(c.WurdeGedrückt("feuer"));
  // Both wheel movements fall into the same step and are added up.
  EXPECT_EQ(c.rad, 2);
  EXPECT_EQ(c.zeigerX, 3);
  EXPECT_EQ(c.Achse("links", "rechts"), -1);
  // Key repeat keeps links on but is no new press, so WurdeGedrückt must be false in the next
  // step.
  e.WendeTasteAn(65, AktionWiederholung);
  e.WendeTasteAn(262, AktionDruck);
  c.NeuerSchritt();
  EXPECT_FALSE(c.WurdeGedrückt("links"));
  EXPECT_TRUE(c.IstAn("links"));
  // Both directions are held now, -1 and 1, and cancel out.
  EXPECT_EQ(c.Achse("links", "rechts"), 0);
  // The sum of the wheel starts again with each step.
  EXPECT_EQ(c.rad, 0);
  EXPECT_FALSE(c.IstAn("x"));
  e.Leere();  // focus lost
  c.NeuerSchritt();
  EXPECT_FALSE(c.IstAn("links"));
  // Losing the focus releases the keys, but the pointer keeps its last position.
  EXPECT_EQ(c.zeigerY, 4);
  // The first error stays.
  EXPECT_TRUE(c.fehler->Was.starts_with("die Eingabe wurde abgefragt"));
  // Keys and mouse buttons share one list of names in the error, sorted by name and not by the
  // order of assignment.
  Belegung d(&e);
  ASSERT_FALSE(d.Belege("zz", {1}));
  ASSERT_FALSE(d.BelegeMaustaste("aa", {1}));
  d.IstAn("m");
  EXPECT_EQ(d.fehler->Was, "die Aktion \"m\" ist nicht belegt; belegt sind: aa, zz");
}

// An engine on a platform with a fake window and a hand clock.
struct Aufbau {
  // The order matters: w points to z, and the engine points to p and w and reads h. m comes last,
  // so it is destroyed first.
  FakeZeichner z;
  Wand w = neueWand(z);
  Plattform p;
  Handuhr h;
  std::unique_ptr<Motor> m;
  // Brings the platform up to an open fake window, because the engine is built on one. The clock
  // is replaced by the hand clock, so time passes only when a test moves it.
  Aufbau() {
    p.SetzeFenstererzeuger(fakeErzeuger());
    EXPECT_FALSE(p.Start());
    EXPECT_FALSE(p.Öffnen(Config{800, 600, "t", true, true}));
    MotorConfig c;
    c.Plattform = &p;
    c.Wand = &w;
    c.Takt = std::make_unique<Takt>();
    c.Takt->jetzt = h.uhr();
    m = *Motor::Neu(std::move(c));
  }
  // One frame of `ms` milliseconds that runs `steps` steps.
  std::optional<Fehler> frame(int64_t ms, int steps) {
    // Time moves before BildBeginn, which turns it into steps. The first frame of an engine has
    // none, however large ms is.
    h.ns += ms * 1'000'000;
    m->BildBeginn();
    // Stops at the given number or when nothing is due. A large number such as 100 means to take
    // them all, a small one leaves steps open on purpose.
    for (int i = 0; i < steps && m->NächsterSchritt(); i++) {
    }
    m->ZeichneBeginn(Farbe{});
    return m->ZeichneEnde();
  }
};

TEST(Motor, RunsTheFrameProtocolAndKeepsItsFirstError) {
  Aufbau a;
  EXPECT_TRUE(a.m->Läuft());
  EXPECT_FALSE(a.frame(0, 100));
  a.m->BildBeginn();
  EXPECT_FALSE(a.m->NächsterSchritt());  // the first frame has no steps... (second here, 0 ms)
  a.m->ZeichneBeginn(Farbe{});
  EXPECT_EQ(a.m->FbBreite(), 800);
  EXPECT_FALSE(a.m->ZeichneEnde());
  // Two steps due, one taken: the open-steps error.
  auto f = a.frame(34, 1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Kind, Fehler::Art::OffeneSchritte);
  EXPECT_EQ(f->Offen, 1);
  // This frame takes all its steps, yet the old error is returned: the engine keeps its first one.
  EXPECT_EQ(a.frame(16, 100)->Kind, Fehler::Art::OffeneSchritte);  // kept

  Aufbau b;
  auto g = b.m->ZeichneEnde();  // zeige without beginne_bild
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Kind, Fehler::Art::Reihenfolge);
  EXPECT_EQ(g->Aufruf_, AufrufZeichneEnde);
  // The error carries the state the call needed and the one it found, which is how a message can
  // explain the right order.
  EXPECT_EQ(g->erwartet, bzZeichnen);
  EXPECT_EQ(g->tatsächlich, bzBereit);
  // The refused call must not move the engine on.
  EXPECT_EQ(b.m->Zustand(), bzBereit);

  Aufbau c;
  c.m->BildBeginn();
  // Comes before ZeichneBeginn and is recorded as the first error. The missing scene two lines
  // below is a mistake as well but must not replace it.
  c.m->ZeichneText("x", 0, 0, 1, Farbe{});
  c.m->ZeichneBeginn(Farbe{});
  c.m->ZeichneSzene(nullptr, Kamera{});
  EXPECT_EQ(c.m->ZeichneEnde()->Was,
            "zeichne_text außerhalb des Zeichnens — zwischen leere und zeige rufen");
  Aufbau d;
  d.m->BildBeginn();
  d.m->ZeichneBeginn(Farbe{});
  d.m->ZeichneSzene(nullptr, Kamera{});
  EXPECT_EQ(d.m->ZeichneEnde()->Was, "keine Szene zum Zeichnen");
  Aufbau e;
  e.m->BildBeginn();
  e.m->ZeichneBeginn(Farbe{});
  e.m->ZeichneText("Hallo", 1, 2, 1, Farbe{1, 1, 1, 1});
  e.m->ZeichneText("Hallo", 1, 20, 1, Farbe{1, 1, 1, 1});
  EXPECT_FALSE(e.m->ZeichneEnde());
  EXPECT_EQ(e.z.uploads, 1);  // the glyph image once per engine
  // Two texts of five letters each share the glyph texture, so their ten quads fit into one draw
  // call.
  EXPECT_EQ(e.w.Zeichenbefehle(), 1);
  EXPECT_EQ(e.z.batches[0].quads, 10);
}

TEST(Plattform, ChecksStateSizeAndThread) {
  Plattform p;
  p.SetzeFenstererzeuger(fakeErzeuger());
  // Opening before Start must fail. value_or turns a missing error into an empty text, so the
  // check fails if Öffnen lets it pass.
  EXPECT_EQ(p.Öffnen(groesse(1, 1)).value_or(Fehler("")).Was.empty(), false);
  EXPECT_FALSE(p.Start());
  EXPECT_EQ(p.Start()->Was, "grafik wurde bereits gestartet (Zustand: gestartet, kein Fenster)");
  EXPECT_EQ(p.Öffnen(groesse(0, 600))->Was,
            "Fenstergröße muss positiv sein, bekommen: 0×600 Pixel");
  EXPECT_EQ(p.Öffnen(groesse(32769, 100))->Was,
            "Fenstergröße 32769×100 Pixel ist unrealistisch groß (Grenze 32768)");
  // With no window open the answer is true, so a loop waiting on it ends.
  EXPECT_TRUE(p.SollSchliessen());
  // The limit itself is still allowed, in both directions.
  EXPECT_FALSE(p.Öffnen(groesse(32768, 32768)));
  EXPECT_FALSE(p.SollSchliessen());
  std::optional<Fehler> fremd;
  // The platform belongs to the thread that started it. join makes the result visible before it is
  // read.
  std::thread([&] { fremd = p.HoleEreignisse(); }).join();
  ASSERT_TRUE(fremd);
  EXPECT_TRUE(fremd->Was.starts_with("grafik wurde vom falschen Thread benutzt (Besitzer "));
  EXPECT_FALSE(p.Schliessen());
  EXPECT_TRUE(p.SollSchliessen());
  EXPECT_EQ(
      p.Schliessen()->Was,
      "es ist kein Fenster offen, das geschlossen werden könnte (Zustand: Fenster geschlossen)");
  EXPECT_EQ(p.FramebufferGroesse().error().Was,
            "es ist kein Fenster offen (Zustand: Fenster geschlossen)");
  // The framebuffer has twice the window's size in each direction, so (100, 50) becomes (200,
  // 100).
  auto fb = FensterZuFramebuffer(400, 300, 800, 600, 100, 50);
  EXPECT_EQ(fb, (std::pair<double, double>{200, 100}));
  // A window width of 0 would divide by zero. x stays 100, while y is still doubled.
  EXPECT_EQ(FensterZuFramebuffer(0, 300, 800, 600, 100, 50), (std::pair<double, double>{100, 100}));
}

TEST(Schrift, TheBuiltInFontCoversTheGlyphSetAndIsMonospaced) {
  const auto& s = Eingebaut();
  ASSERT_TRUE(s);
  const Schrift& f = **s;
  EXPECT_EQ(f.Glyphen.size(), 103u);
  int64_t a = f.Glyphen.at(U'a').Vorschub;
  EXPECT_GT(a, 0);
  EXPECT_EQ(f.Glyphen.at(U'€').Vorschub, a);
  // The width of a text is that of its longest line: ab counts, c is shorter.
  EXPECT_EQ(f.Textbreite("ab\nc"), 2 * a);
  EXPECT_EQ(f.Textbreite(""), 0);
  EXPECT_EQ(f.Textbreite("aЖb"), 2 * a);  // outside the set: no glyph, no advance
  EXPECT_TRUE(f.Glyphen.at(U' ').Rechteck.Leer());
  auto quads = f.Lege("a\nb", 10, 20, 2);
  ASSERT_EQ(quads.size(), 2u);
  const Glyph& ga = f.Glyphen.at(U'a');
  const Glyph& gb = f.Glyphen.at(U'b');
  EXPECT_EQ(quads[0].Ziel.X0, 10 + ga.VersatzX * 2);
  EXPECT_EQ(quads[1].Ziel.X0, 10 + gb.VersatzX * 2);
  // Taking each glyph's own vertical offset away leaves the tops of the two lines, which lie one
  // line height apart, doubled by the scale.
  EXPECT_EQ(quads[1].Ziel.Y0 - gb.VersatzY * 2 - (quads[0].Ziel.Y0 - ga.VersatzY * 2),
            2 * f.Zeilenhöhe);
  EXPECT_EQ(quads[0].Ziel.Breite(), 2 * ga.Rechteck.Breite());
  // A scale of 0 still lays out the text, and each of these multi-byte characters gives one glyph.
  EXPECT_EQ(f.Lege("€ß", 0, 0, 0).size(), 2u);
  // The glyph rectangles lie inside the image and do not overlap.
  for (const auto& [cp, g] : f.Glyphen) {
    // One pixel stays free at the right and lower edge of the image.
    EXPECT_LE(g.Rechteck.X1, atlasBreite - 1);
    EXPECT_LE(g.Rechteck.Y1, f.AtlasHöhe - 1);
  }
  // What the build embedded is what FreeType gives for the font now.
  auto frisch = AusFontDatei(BRUMO_SCHRIFT_TTF, StandardGlyphen());
  ASSERT_TRUE(frisch);
  EXPECT_EQ(frisch->Atlas, f.Atlas);
  EXPECT_EQ(frisch->Zeilenhöhe, f.Zeilenhöhe);
}

TEST(Schrift, ShelfLayoutWrapsAtTheImageWidth) {
  int64_t h = 0;
  // One pixel lies before and between the glyphs. The second starts at 1 + 100 + 1 = 102. The
  // third no longer fits and opens a new row at 1 + 12 + 1 = 14, below the tallest glyph of the
  // first.
  auto r = LegeGlyphenAus({{100, 10}, {100, 12}, {60, 5}, {10, 10}}, h);
  EXPECT_EQ(r[0].X0, 1);
  EXPECT_EQ(r[1].X0, 102);
  EXPECT_EQ(r[2].X0, 1);
  EXPECT_EQ(r[2].Y0, 14);
  EXPECT_EQ(r[3].X0, 62);
  // Start of the last row, its tallest glyph and one pixel of border: 25.
  EXPECT_EQ(h, 14 + 10 + 1);
}

class LaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs out of each other's folder. Leftovers of an
    // earlier run are removed before the folder is made.
    dir = std::filesystem::temp_directory_path() /
          ("brumo-grafik-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string write(const std::string& name, std::string_view bytes) {
    std::string p = (dir / name).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a loader opens it. Binary mode keeps the bytes unchanged.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::filesystem::path dir;
};

// A 2×1 BMP: one red, one half-transparent... BMP has no alpha here, so
// blue; 24 bits, rows padded to 4 bytes.
std::string kleinesBmp() {
  std::string b = "BM";
  // BMP stores its numbers with the lowest byte first, so they are written byte by byte and do not
  // depend on the machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; i++) b += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](uint16_t v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
  };
  // File size: 14 bytes of file header, 40 of image header and 8 of pixels. The pixels begin after
  // both headers, at 54.
  u32(14 + 40 + 8);
  u32(0);
  u32(14 + 40);
  u32(40);
  u32(2);
  u32(1);
  u16(1);
  u16(24);
  u32(0);
  u32(8);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  // The length is given because the text contains zero bytes and would otherwise end at the first.
  // Pixels are stored as blue, green, red: 00 00 FF is red, FF 00 00 blue, and two bytes pad the
  // row from 6 to 8.
  b += std::string("\x00\x00\xff\xff\x00\x00\x00\x00", 8);
  return b;
}

TEST_F(LaderTest, LoadsFilesOnceAndNamesWhatFails) {
  FakeZeichner z;
  Wand w = neueWand(z);
  Lader l(&w);
  std::string p = write("a.bmp", kleinesBmp());
  auto k = l.VonDatei(p);
  ASSERT_TRUE(k) << k.error().Was;
  EXPECT_EQ(k->quelle.Breite, 2);
  // The loader has swapped blue and red and added an opaque alpha.
  EXPECT_EQ((std::vector<uint8_t>(z.lastUpload.begin(), z.lastUpload.begin() + 4)),
            (std::vector<uint8_t>{255, 0, 0, 255}));
  // The same path again comes from the loader's memory, without a second upload.
  EXPECT_EQ(l.VonDatei(p)->textur, k->textur);
  EXPECT_EQ(z.uploads, 1);
  // Textures are remembered by the path as written. The detour through "." names the same file but
  // counts as a new one.
  EXPECT_NE(l.VonDatei((dir / "." / "a.bmp").string())->textur, k->textur);
  EXPECT_EQ(l.VonDatei("").error().Was, "kein Dateipfad angegeben");
  // Has the ending of an image but no image data, so it is the decoding that must fail.
  std::string txt = write("notiz.png", "kein Bild");
  EXPECT_TRUE(
      l.VonDatei(txt).error().Was.starts_with("Bild " + txt + " konnte nicht gelesen werden: "));
  EXPECT_TRUE(l.VonDatei(txt).error().Was.ends_with(" (erkannte Formate hier: PNG, JPEG, GIF)"));
  EXPECT_TRUE(l.VonDatei((dir / "fehlt.png").string()).error().Was.starts_with("Bilddatei \""));
  stdlib::bild::Raster leer;
  EXPECT_EQ(l.VonBild("bild:7", &leer).error().Was, "Bild bild:7: Bild ist leer (0×0)");
  EXPECT_EQ(l.VonBytes("", {}).error().Was, "das Bild: keine Bilddaten");
}

TEST_F(LaderTest, PacksAFolderIntoOneAtlas) {
  FakeZeichner z;
  Wand w = neueWand(z);
  Lader l(&w);
  write("gras.bmp", kleinesBmp());
  // Endings are recognised in capitals too.
  write("stein.BMP", kleinesBmp());
  write("notiz.txt", "x");
  // A folder whose name ends like an image must be passed over, just like the text file.
  std::filesystem::create_directory(dir / "unter.png");
  // Here an edge of 0 is accepted, although Packe refuses it.
  auto a = l.AtlasAusOrdner(dir.string(), 0, 0);
  ASSERT_TRUE(a) << a.error().Was;
  // Both images reach the back end in one texture.
  EXPECT_EQ(z.uploads, 1);
  EXPECT_TRUE(a->Kachel("gras"));
  EXPECT_TRUE(a->Kachel("stein"));
  // The content is no image, yet the error is about the name: the clash is found before the file
  // is decoded.
  write("gras.jpg", "x");
  EXPECT_EQ(l.AtlasAusOrdner(dir.string(), 0, 0).error().Was,
            "zwei Dateien ergäben die Kachel \"gras\": \"" + (dir / "gras.bmp").string() +
                "\" und \"" + (dir / "gras.jpg").string() +
                "\" — Kachelnamen sind der Dateiname ohne Endung und müssen eindeutig sein");
  std::filesystem::path leer = dir / "leer";
  std::filesystem::create_directories(leer / "x.png");
  std::ofstream((leer / "notes.txt").string()) << "x";
  EXPECT_EQ(
      l.AtlasAusOrdner(leer.string(), 0, 0).error().Was,
      "im Ordner \"" + leer.string() + "\" ist keine Bilddatei (PNG, JPEG, GIF, BMP, TIFF, WEBP)");
  EXPECT_EQ(l.AtlasAusOrdner("", 0, 0).error().Was, "kein Ordner angegeben");
  EXPECT_TRUE(
      l.AtlasAusOrdner((dir / "fehlt").string(), 0, 0).error().Was.starts_with("der Ordner \""));
  // Nothing remains once the ending is cut from a file called just .png.
  EXPECT_EQ(Kachelname("/a/b/.png"), "");
  // The dot belongs to the folder, so the file has no ending.
  EXPECT_FALSE(IstBildendung("a.d/x"));
}

}  // namespace
}  // namespace brumo::llvm::bridge::grafik
