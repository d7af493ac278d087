#include "internal/llvm/bridge/klang/klang.h"
#include "internal/llvm/bridge/bridge.h"
#include "internal/llvm/bridge/klang/kern.h"

#define GC_THREADS
#include <gc.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <sstream>
#include <thread>

namespace brumo::llvm::bridge::klang {
namespace {

namespace fs = std::filesystem;

std::string lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes frames (interleaved, `kanaele` per frame) with libsndfile and
// returns the file's bytes.
template <class T>
std::string datei(int format, int rate, int kanaele, const std::vector<T>& frames) {
  fs::path p = fs::temp_directory_path() / ("brumo_klang_test_" + std::to_string(::getpid()));
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = kanaele;
  info.format = format;
  SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
  EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
  if (f == nullptr) return "";
  if constexpr (std::is_same_v<T, short>) {
    sf_writef_short(f, frames.data(), static_cast<sf_count_t>(frames.size()) / kanaele);
  } else {
    sf_writef_float(f, frames.data(), static_cast<sf_count_t>(frames.size()) / kanaele);
  }
  sf_close(f);
  std::string d = lies(p);
  fs::remove(p);
  return d;
}

std::vector<float> sinus(int rate, int frames, int kanaele, double hz) {
  std::vector<float> v;
  for (int i = 0; i < frames; i++) {
    for (int c = 0; c < kanaele; c++)
      v.push_back(static_cast<float>(0.5 * std::sin(2 * M_PI * hz * i / rate)));
  }
  return v;
}

double effektiv(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += static_cast<double>(x) * x;
  return std::sqrt(s / static_cast<double>(v.size()));
}

TEST(KlangDekodieren, WavSamplesExactAtEveryFormat) {
  // A 16-bit sample k reads as k/32768; mono is doubled onto both
  // channels; the file's rate is kept.
  std::vector<short> roh = {16384, -8192, 1, -32768, 0, 32767};
  auto d = Dekodiere("a.wav", datei(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, roh));
  ASSERT_TRUE(d) << d.error().Text();
  EXPECT_EQ((*d)->rate, 48000);
  EXPECT_EQ((*d)->frames, 3);
  EXPECT_EQ((*d)->stereo,
            (std::vector<float>{0.5f, -0.25f, 1.0f / 32768, -1.0f, 0.0f, 32767.0f / 32768}));

  std::vector<float> mono = {0.125f, -0.5f};
  d = Dekodiere("dir.x/Ton.WAV", datei(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, mono));
  ASSERT_TRUE(d) << d.error().Text();
  EXPECT_EQ((*d)->stereo, (std::vector<float>{0.125f, 0.125f, -0.5f, -0.5f}));
}

// Everything a voice of the whole sound plays, at the output rate.
std::vector<float> abgespielt(std::shared_ptr<const Puffer> p) {
  auto s = Stimme::Neu(std::move(p), false);
  EXPECT_NE(s, nullptr);
  std::vector<float> aus;
  if (s == nullptr) return aus;
  float stueck[2 * 1000];
  for (int n; (n = s->Lies(stueck, 1000)) > 0;) aus.insert(aus.end(), stueck, stueck + 2 * n);
  return aus;
}

TEST(KlangDekodieren, EveryRateLoadsAtItsOwnAndPlaysAtTheOutputRate) {
  // The buffer keeps the file's frames; a play resamples them, through
  // several stages where the rate lies more than the resampler's factor
  // of 256 from the output's (below about 172 Hz, above about 11 MHz).
  struct Fall {
    int rate;
    double hz;  // well below half the rate
  } faelle[] = {{22050, 440}, {48000, 440}, {8000, 440}, {100, 5}, {1, 0.1}, {12'000'000, 440}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.rate);
    // A second, a tenth of it at the highest rate, and a few frames at the
    // lowest.
    const int frames = f.rate >= 1'000'000 ? f.rate / 10 : std::max(f.rate, 8);
    auto d = Dekodiere(
        "s.wav", datei(SF_FORMAT_WAV | SF_FORMAT_FLOAT, f.rate, 2, sinus(f.rate, frames, 2, f.hz)));
    ASSERT_TRUE(d) << d.error().Text();
    EXPECT_EQ((*d)->rate, f.rate);
    EXPECT_EQ((*d)->frames, frames);
    // A second of the file is a second of output (the resampler's filter
    // adds a little at the end).
    std::vector<float> aus = abgespielt(*d);
    const double soll = static_cast<double>(frames) / f.rate * AusgabeRate;
    EXPECT_NEAR(static_cast<double>(aus.size() / 2), soll, 0.01 * soll + 100);
    if (f.rate >= 100) {
      EXPECT_NEAR(effektiv(aus), 0.5 / std::sqrt(2), 0.02);
    }
  }
}

TEST(KlangDekodieren, OggAndMp3) {
  struct Fall {
    const char* pfad;
    int format;
  } faelle[] = {
      {"musik.OGG", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"lied.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.pfad);
    auto d = Dekodiere(f.pfad, datei(f.format, 44100, 2, sinus(44100, 44100, 2, 440)));
    ASSERT_TRUE(d) << d.error().Text();
    EXPECT_EQ((*d)->rate, 44100);
    // Lossy codecs pad a little at the ends.
    EXPECT_NEAR(static_cast<double>((*d)->frames), 44100, 2500);
    EXPECT_NEAR(effektiv((*d)->stereo), 0.5 / std::sqrt(2), 0.03);
  }
}

TEST(KlangDekodieren, BadInputGivesTheReason) {
  std::string wav =
      datei(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, std::vector<float>(4000, 0.25f));
  // The data chunk announces ten times what the file holds.
  std::string gross = wav;
  uint32_t riesig = 0x7ffffff0u;
  size_t data = gross.find("data");
  ASSERT_NE(data, std::string::npos);
  std::memcpy(&gross[data + 4], &riesig, 4);

  // A file cut short holds fewer frames than its header announces.
  std::string halb = wav.substr(0, wav.size() / 2);
  std::string haelfte = std::to_string((halb.size() - (data + 8)) / 2);

  struct Fall {
    const char* pfad;
    std::string daten;
    std::string grund;  // empty: any error
  } faelle[] = {
      {"x.flac", wav, "unbekanntes Audioformat \".flac\" (nur .wav/.mp3/.ogg)"},
      {"ordner.d/ohne", wav, "unbekanntes Audioformat \"\" (nur .wav/.mp3/.ogg)"},
      {"falsch.ogg", wav, "keine Ogg-Vorbis-Daten"},
      {"leer.wav", "", ""},
      {"müll.mp3", std::string(3000, '\x17'), ""},
      {"halb.wav", halb, "Audiodaten unvollständig (nur " + haelfte + " von 4000 Samples lesbar)"},
      {"gross.wav", gross, "Audiodaten unvollständig (nur 4000 von 1073741816 Samples lesbar)"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.pfad);
    auto d = Dekodiere(f.pfad, f.daten);
    ASSERT_FALSE(d);
    if (!f.grund.empty()) {
      EXPECT_EQ(d.error().Text(), f.grund);
    }
  }
}

std::shared_ptr<const Puffer> puffer(std::vector<float> stereo) {
  auto p = std::make_shared<Puffer>();
  p->rate = AusgabeRate;
  p->frames = static_cast<int64_t>(stereo.size() / 2);
  p->stereo = std::move(stereo);
  return p;
}

std::shared_ptr<Stimme> stimme(std::shared_ptr<const Puffer> p, bool schleife, float gain = 1,
                               int64_t start = 0) {
  auto s = Stimme::Neu(std::move(p), schleife, start);
  s->gain = gain;
  return s;
}

std::vector<float> mische(Mischer& m, int frames) {
  std::vector<float> aus(static_cast<size_t>(2 * frames), 0.0f);
  m.Mische(aus.data(), frames);
  return aus;
}

TEST(KlangMischer, SumsVoicesWithTheirGainsLoopsAndEnds) {
  Mischer m;
  auto einmal = stimme(puffer({0.5f, -0.5f, 0.25f, 0.25f}), false);
  auto schleife = stimme(puffer({0.1f, 0.2f}), true, 0.5f);
  m.Gib(einmal);
  m.Gib(schleife);
  EXPECT_EQ(mische(m, 3), (std::vector<float>{0.55f, -0.4f, 0.3f, 0.35f, 0.05f, 0.1f}));
  EXPECT_TRUE(einmal->ende);
  EXPECT_TRUE(einmal->freigegeben);
  EXPECT_EQ(einmal->pos, 2);
  EXPECT_FALSE(schleife->ende);
  EXPECT_EQ(schleife->pos, 3);

  // Volume, pause and stop reach a running voice at the next buffer.
  schleife->gain = 0.0f;
  EXPECT_EQ(mische(m, 1), (std::vector<float>{0, 0}));
  schleife->gain = 1.0f;
  schleife->pause = true;
  EXPECT_EQ(mische(m, 2), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(schleife->pos, 4);
  schleife->pause = false;
  EXPECT_EQ(mische(m, 1), (std::vector<float>{0.1f, 0.2f}));
  schleife->gestoppt = true;
  EXPECT_EQ(mische(m, 1), (std::vector<float>{0, 0}));
  EXPECT_TRUE(schleife->freigegeben);
  EXPECT_FALSE(schleife->ende);
}

TEST(KlangMischer, ClampsTheSumAndStartsMusicBehindTheStart) {
  Mischer m;
  auto laut = puffer({0.9f, -0.9f, 0.9f, -0.9f});
  m.Gib(stimme(laut, false));
  m.Gib(stimme(laut, false));
  EXPECT_EQ(mische(m, 2), (std::vector<float>{1, -1, 1, -1}));

  auto musik = stimme(puffer({0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}), false, 1, 2);
  musik->pos = 2;
  m.Gib(musik);
  EXPECT_EQ(mische(m, 4), (std::vector<float>{0.3f, 0.3f, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(musik->pos, 3);
  EXPECT_TRUE(musik->ende);
}

TEST(KlangMischer, SumsEveryVoiceHoweverManyPlay) {
  // Thousands of voices at once, each of one frame value; a music stream
  // handed over last still plays and ends by itself.
  constexpr int Anzahl = 5000;
  Mischer m;
  auto p = puffer({0.0001f, -0.0001f, 0.0001f, -0.0001f});
  std::vector<std::shared_ptr<Stimme>> alle;
  for (int i = 0; i < Anzahl; i++) {
    alle.push_back(stimme(p, true));
    m.Gib(alle.back());
  }
  auto musik = stimme(puffer({0.25f, 0.25f}), false);
  m.Gib(musik);
  std::vector<float> aus = mische(m, 2);
  EXPECT_NEAR(aus[0], 0.25 + Anzahl * 0.0001, 1e-3);
  EXPECT_NEAR(aus[1], -Anzahl * 0.0001 + 0.25, 1e-3);
  EXPECT_NEAR(aus[2], Anzahl * 0.0001, 1e-3);
  EXPECT_TRUE(musik->ende);
  EXPECT_EQ(musik->pos, 1);
  for (auto& s : alle) EXPECT_FALSE(s->freigegeben);
  for (auto& s : alle) s->gestoppt = true;
  EXPECT_EQ(mische(m, 1), (std::vector<float>{0, 0}));
  for (auto& s : alle) EXPECT_TRUE(s->freigegeben);
}

TEST(KlangLaden, ConcurrentFirstLoadsOfOnePathEachGetASound) {
  // Decoding runs without the lock, so first loads that meet may all
  // decode; each gets a sound of its own, and the cache keeps one of them.
  ::setenv("BRUMO_GUI_HEADLESS", "1", 1);
  fs::path p =
      fs::temp_directory_path() / ("brumo_klang_gleich_" + std::to_string(::getpid()) + ".wav");
  {
    std::ofstream out(p, std::ios::binary);
    out << datei(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, std::vector<float>(8000, 0.25f));
  }
  std::string pfad = p.string();
  uintptr_t text = brumo_string_create(pfad.data(), static_cast<int64_t>(pfad.size()));
  constexpr int Anzahl = 8;
  int64_t ids[Anzahl] = {};
  std::vector<std::thread> faeden;
  std::latch start(Anzahl);
  GC_allow_register_threads();
  for (int i = 0; i < Anzahl; i++) {
    faeden.emplace_back([&, i] {
      // A load allocates from the collector's heap and may start a
      // collection, which aborts on a thread the collector does not know.
      GC_stack_base base;
      GC_get_stack_base(&base);
      GC_register_my_thread(&base);
      start.arrive_and_wait();
      ids[i] = brumo_klang_lade(text);
      GC_unregister_my_thread();
    });
  }
  for (auto& f : faeden) f.join();
  fs::remove(p);

  // The file is gone by now: the cache answers.
  int64_t gecacht = brumo_klang_lade(text);
  bool dabei = false;
  for (int64_t id : ids) {
    EXPECT_GE(id, 1);
    EXPECT_EQ(brumo_klang_dauer(id), 1.0);
    dabei = dabei || id == gecacht;
  }
  EXPECT_TRUE(dabei) << gecacht;
  // At most one id per load: none is skipped.
  EXPECT_LE(*std::max_element(std::begin(ids), std::end(ids)), Anzahl);
}

}  // namespace
}  // namespace brumo::llvm::bridge::klang
