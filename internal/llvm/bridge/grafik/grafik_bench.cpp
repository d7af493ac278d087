// Frame cost of 10,000 rotated sprites and a line of text: the engine's
// own work against a back end that draws nothing, and the whole frame in a
// window (needs a display; Mesa's software renderer under Xvfb:
// tests/mit_bildschirm.py build/.../brumo_grafik_bench). The draw calls
// of the last frame are reported as a counter.
#include "internal/llvm/bridge/grafik/gl_zeichner.h"
#include "internal/llvm/bridge/grafik/plattform.h"
#include "internal/llvm/bridge/grafik/schrift.h"
#include "internal/llvm/bridge/grafik/szene.h"
#include "internal/llvm/bridge/grafik/wand.h"

#include <benchmark/benchmark.h>

namespace brumo::llvm::bridge::grafik {
namespace {

class LeererZeichner : public Zeichner {
 public:
  Ergebnis<TexturID> LadeTextur(std::span<const uint8_t>, int64_t, int64_t) override {
    return ++next;
  }
  void Leere(Farbe) override {}
  void SetzeProjektion(const Projektion&) override {}
  std::optional<Fehler> ZeichneBatch(TexturID, const float* v, int64_t) override {
    benchmark::DoNotOptimize(v);
    return std::nullopt;
  }
  TexturID next = 0;
};

constexpr int64_t Breite = 800, Höhe = 600;
constexpr size_t Sprites = 10'000;

void frames(benchmark::State& state, Zeichner& z) {
  Wand w = *Wand::Neu(&z, KapazitaetQuads);
  std::vector<uint8_t> px(16 * 16 * 4, 255);
  TexturID t = *w.TexturHochladen(px, 16, 16);
  Schriftbild text = *LadeSchrift(w, **Eingebaut());
  Szene szene;
  Ebene* e = *szene.NeueEbene("welt");
  std::vector<Sprite> sprites(Sprites);
  for (size_t i = 0; i < Sprites; i++) {
    sprites[i].Kachel = Kachel{t, Rechteck{0, 0, 16, 16}};
    sprites[i].Transform.Position = {static_cast<float>(i % Breite),
                                     static_cast<float>((i * 7) % Höhe)};
    sprites[i].Transform.Anker = {0.5f, 0.5f};
    sprites[i].Transform.Drehung = static_cast<float>(i) * 0.01f;
  }
  Kamera k{{Breite / 2.0f, Höhe / 2.0f}, 1, 0};
  for (auto _ : state) {
    w.BildStart(Breite, Höhe, Farbe{0, 0, 0, 1});
    for (const Sprite& s : sprites) e->Füge(s);
    (void)szene.Zeichne(&w, k, Breite, Höhe);
    text.ZeichneText(w, "Punkte: 12345", 4, 4, 2, Farbe{1, 1, 0, 1});
    (void)w.BildEnde();
  }
  state.counters["draw_calls"] = static_cast<double>(w.Zeichenbefehle());
}

void BM_EngineOnly(benchmark::State& state) {
  LeererZeichner z;
  frames(state, z);
}
BENCHMARK(BM_EngineOnly)->Unit(benchmark::kMillisecond);

void BM_SoftwareRenderer(benchmark::State& state) {
  static Plattform* p = nullptr;
  static GLZeichner* gl = nullptr;
  if (p == nullptr) {
    p = new Plattform();
    VerbindeGlfw(*p);
    Config c;
    c.Width = Breite;
    c.Height = Höhe;
    c.Title = "grafik_bench";
    if (p->Start() || p->Öffnen(c)) {
      state.SkipWithError("no window (is there a display?)");
      return;
    }
    gl = GLZeichner::Neu(KapazitaetQuads)->release();
  }
  frames(state, *gl);
  (void)LiesPixel(0, 0, 1, 1, Höhe);  // the last frame finished drawing
}
BENCHMARK(BM_SoftwareRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace brumo::llvm::bridge::grafik

BENCHMARK_MAIN();
