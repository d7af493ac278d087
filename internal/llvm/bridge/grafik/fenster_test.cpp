// The window and the OpenGL renderer under a real X server (Xvfb with
// Mesa's software renderer, started by tests/mit_bildschirm.py): colours
// read back from the framebuffer, draw calls from batching, the size
// checks of a real window, input from the X server, and no allocation per
// quad.
#include "internal/llvm/bridge/grafik/dienste.h"
#include "internal/llvm/bridge/grafik/gl_zeichner.h"
#include "internal/llvm/bridge/grafik/szene.h"
#include "internal/llvm/bridge/grafik/wand.h"

#include <gc.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace brumo::llvm::bridge::grafik {
namespace {

constexpr int64_t Breite = 64, Höhe = 48;

// One window with its back end and quad renderer for every test of the
// suite: opening a window is the slow part.
class FensterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    p = new Plattform();
    VerbindeGlfw(*p);
    ASSERT_FALSE(p->Start());
    Config c;
    c.Width = Breite;
    c.Height = Höhe;
    c.Title = "fenster_test";
    auto f = p->Öffnen(c);
    ASSERT_FALSE(f) << f->Was;
    auto z = GLZeichner::Neu(KapazitaetQuads);
    ASSERT_TRUE(z) << z.error().Was;
    zeichner = z->release();
    wand = new Wand(std::move(*Wand::Neu(zeichner, KapazitaetQuads)));
    std::vector<uint8_t> weiss(4, 255);
    weissTextur = *wand->TexturHochladen(weiss, 1, 1);
    zweiteTextur = *wand->TexturHochladen(weiss, 1, 1);
  }
  static void TearDownTestSuite() {
    if (zeichner != nullptr) zeichner->Gib();
    if (p != nullptr) (void)p->Schliessen();
  }
  void SetUp() override {
    if (wand != nullptr) return;
    // On the tests' own X server a window must come: only elsewhere may
    // there be no display to open it on.
    if (std::getenv("BRUMO_EIGENES_XVFB") != nullptr) FAIL() << "no window on the tests' own Xvfb";
    GTEST_SKIP() << "no window";
  }

  static std::array<uint8_t, 4> pixel(int64_t x, int64_t y) {
    auto px = LiesPixel(x, y, 1, 1, Höhe);
    return {px[0], px[1], px[2], px[3]};
  }

  static inline Plattform* p = nullptr;
  static inline GLZeichner* zeichner = nullptr;
  static inline Wand* wand = nullptr;
  static inline TexturID weissTextur = 0, zweiteTextur = 0;
};

TEST_F(FensterTest, ClearsAndDrawsTintedQuadsWithPremultipliedBlending) {
  wand->BildStart(Breite, Höhe, Farbe{0, 0, 1, 1});
  wand->QuadZeichnen(weissTextur, AchsenRechteck(8, 8, 16, 16), Rechteck{}, Farbe{1, 0, 0, 1});
  // Half-transparent green over the right half of the red quad.
  wand->QuadZeichnen(weissTextur, AchsenRechteck(16, 8, 16, 16), Rechteck{}, Farbe{0, 1, 0, 0.5f});
  ASSERT_FALSE(wand->BildEnde());
  EXPECT_EQ(wand->Zeichenbefehle(), 1);
  EXPECT_EQ(pixel(2, 2), (std::array<uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(10, 10), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  auto mix = pixel(20, 10);
  EXPECT_NEAR(mix[0], 127, 2);
  EXPECT_NEAR(mix[1], 128, 2);
  EXPECT_EQ(mix[2], 0);
  auto ueberBlau = pixel(28, 20);
  EXPECT_NEAR(ueberBlau[1], 128, 2);
  EXPECT_NEAR(ueberBlau[2], 127, 2);
  // y grows downwards: the quad's top edge is row 8.
  EXPECT_EQ(pixel(10, 7), (std::array<uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(10, 23), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(10, 24), (std::array<uint8_t, 4>{0, 0, 255, 255}));
}

TEST_F(FensterTest, CountsOneDrawCallPerTextureChange) {
  wand->BildStart(Breite, Höhe, Farbe{0, 0, 0, 1});
  auto e = AchsenRechteck(0, 0, 2, 2);
  for (int i = 0; i < 3; i++) wand->QuadZeichnen(weissTextur, e, Rechteck{}, Farbe{1, 1, 1, 1});
  for (int i = 0; i < 4; i++) {
    wand->QuadZeichnen(i % 2 ? weissTextur : zweiteTextur, e, Rechteck{}, Farbe{1, 1, 1, 1});
  }
  ASSERT_FALSE(wand->BildEnde());
  EXPECT_EQ(wand->Zeichenbefehle(), 5);
}

TEST_F(FensterTest, DrawsTheBuiltInTextInItsColour) {
  const Schrift* s = *Eingebaut();
  auto bild = LadeSchrift(*wand, *s);
  ASSERT_TRUE(bild) << bild.error().Was;
  wand->BildStart(Breite, Höhe, Farbe{0, 0, 0, 1});
  bild->ZeichneText(*wand, "##", 2, 2, 1, Farbe{1, 1, 0, 1});
  ASSERT_FALSE(wand->BildEnde());
  auto px = LiesPixel(0, 0, Breite, s->Zeilenhöhe + 4, Höhe);
  int gelb = 0, anders = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    if (px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0) continue;
    (px[i] == px[i + 1] && px[i + 2] == 0 ? gelb : anders)++;
  }
  EXPECT_GT(gelb, 20);
  EXPECT_EQ(anders, 0);
}

TEST_F(FensterTest, RefusesSizesAndAnswersWithoutAWindow) {
  Plattform q;
  VerbindeGlfw(q);
  ASSERT_FALSE(q.Start());
  Config c;
  c.Height = 600;
  EXPECT_EQ(q.Öffnen(c)->Was, "Fenstergröße muss positiv sein, bekommen: 0×600 Pixel");
  c.Width = 40000;
  EXPECT_EQ(q.Öffnen(c)->Was, "Fenstergröße 40000×600 Pixel ist unrealistisch groß (Grenze 32768)");
  EXPECT_TRUE(q.SollSchliessen());
  EXPECT_EQ(q.TauschePuffer()->Was, "es ist kein Fenster offen (Zustand: gestartet, kein Fenster)");
  auto fb = p->FramebufferGroesse();
  ASSERT_TRUE(fb);
  EXPECT_EQ(fb->first, Breite);
  EXPECT_EQ(fb->second, Höhe);
}

// Polls the window's events until `fertig` holds; false after a bound of
// polls (the X server delivers within a few).
template <class F>
bool pollBis(Plattform& p, F fertig) {
  for (int i = 0; i < 200; i++) {
    EXPECT_FALSE(p.HoleEreignisse());
    if (fertig()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Keys, buttons, pointer and wheel sent to the X server reach the input
// state through GLFW's callbacks, and a snapshot sees the press once.
TEST_F(FensterTest, InputFromTheXServerReachesTheSnapshot) {
  // Keys typed into someone's own display would land in their windows.
  if (std::getenv("BRUMO_EIGENES_XVFB") == nullptr) GTEST_SKIP() << "not on the tests' own Xvfb";
  EingabeZustand& e = p->Eingabe();
  Belegung b(&e);
  ASSERT_FALSE(b.Belege("sprung", {32}));
  ASSERT_FALSE(b.BelegeMaustaste("feuer", {0}));
  b.NeuerSchritt();
  ASSERT_EQ(std::system("xdotool mousemove 20 10 keydown space mousedown 1 click 4"), 0);
  ASSERT_TRUE(pollBis(*p, [&] {
    return e.TasteGedrueckt(32) && e.MaustasteGedrueckt(0) && e.Mausposition().first == 20;
  }));
  b.NeuerSchritt();
  EXPECT_TRUE(b.WurdeGedrückt("sprung"));
  EXPECT_TRUE(b.IstAn("feuer"));
  EXPECT_EQ(b.zeigerX, 20);
  EXPECT_EQ(b.zeigerY, 10);
  EXPECT_EQ(b.rad, 1);
  ASSERT_EQ(std::system("xdotool keyup space mouseup 1"), 0);
  ASSERT_TRUE(pollBis(*p, [&] { return !e.TasteGedrueckt(32) && !e.MaustasteGedrueckt(0); }));
  b.NeuerSchritt();
  EXPECT_TRUE(b.WurdeLosgelassen("sprung"));
  EXPECT_FALSE(b.IstAn("feuer"));
  EXPECT_EQ(b.rad, 0);
  EXPECT_FALSE(b.fehler);
}

// 10,000 sprites in one layer and a line of text per frame: no allocation
// once the layer's list has grown (grafik_bench.cpp times it).
TEST_F(FensterTest, TenThousandSpritesAllocateNothingPerQuad) {
  Szene szene;
  Ebene* e = *szene.NeueEbene("welt");
  std::vector<Sprite> sprites(10'000);
  for (size_t i = 0; i < sprites.size(); i++) {
    sprites[i].Kachel = Kachel{weissTextur, Rechteck{0, 0, 1, 1}};
    sprites[i].Transform.Position = {static_cast<float>(i % Breite), static_cast<float>(i % Höhe)};
    sprites[i].Transform.Skalierung = {2, 2};
    sprites[i].Transform.Drehung = 0.3f;
  }
  Kamera k{{Breite / 2.0f, Höhe / 2.0f}, 1, 0};
  auto text = LadeSchrift(*wand, **Eingebaut());
  ASSERT_TRUE(text);
  auto frame = [&] {
    wand->BildStart(Breite, Höhe, Farbe{0, 0, 0, 1});
    for (const Sprite& s : sprites) e->Füge(s);
    EXPECT_FALSE(szene.Zeichne(wand, k, Breite, Höhe));
    text->ZeichneText(*wand, "Punkte: 12345 €", 1, 1, 1, Farbe{1, 1, 1, 1});
    EXPECT_FALSE(wand->BildEnde());
  };
  frame();  // the layer's list grows to its size here
  size_t before = GC_get_total_bytes();
  frame();
  EXPECT_EQ(GC_get_total_bytes() - before, 0u);
  EXPECT_EQ(wand->Zeichenbefehle(), 3);  // 8192 + 1808 quads, then the text
}

}  // namespace
}  // namespace brumo::llvm::bridge::grafik
