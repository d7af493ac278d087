#include "internal/llvm/bridge/klang/kern.h"

#include "internal/base/format.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brumo::llvm::bridge::klang {

namespace {

// The file's bytes as libsndfile's virtual input.
struct Speicher {
  const std::string* daten;
  sf_count_t pos = 0;
};

sf_count_t laenge(void* u) { return static_cast<sf_count_t>(static_cast<Speicher*>(u)->daten->size()); }

sf_count_t suche(sf_count_t offset, int whence, void* u) {
  auto* m = static_cast<Speicher*>(u);
  sf_count_t n = static_cast<sf_count_t>(m->daten->size());
  sf_count_t ziel = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->pos + offset : n + offset;
  if (ziel < 0 || ziel > n) return -1;
  m->pos = ziel;
  return ziel;
}

sf_count_t lies(void* ptr, sf_count_t count, void* u) {
  auto* m = static_cast<Speicher*>(u);
  sf_count_t n = static_cast<sf_count_t>(m->daten->size());
  sf_count_t k = std::clamp<sf_count_t>(n - m->pos, 0, count);
  std::memcpy(ptr, m->daten->data() + m->pos, static_cast<size_t>(k));
  m->pos += k;
  return k;
}

sf_count_t schreib(const void*, sf_count_t, void*) { return 0; }

sf_count_t wo(void* u) { return static_cast<Speicher*>(u)->pos; }

// The extension as written: from the last dot of the file name.
std::string endung(std::string_view pfad) {
  size_t name = pfad.find_last_of("/\\");
  name = name == std::string_view::npos ? 0 : name + 1;
  size_t punkt = pfad.rfind('.');
  if (punkt == std::string_view::npos || punkt < name) return "";
  return std::string(pfad.substr(punkt));
}

std::string klein(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Format {
  int typ;
  const char* name;
};

}  // namespace

base::Result<std::shared_ptr<const Puffer>> Dekodiere(std::string_view pfad,
                                                     const std::string& daten) {
  std::string ext = endung(pfad);
  std::string e = klein(ext);
  Format f;
  if (e == ".wav") {
    f = {SF_FORMAT_WAV, "WAV"};
  } else if (e == ".mp3") {
    f = {SF_FORMAT_MPEG, "MP3"};
  } else if (e == ".ogg") {
    f = {SF_FORMAT_OGG, "Ogg-Vorbis"};
  } else {
    return base::Error(base::Format("unbekanntes Audioformat %q (nur .wav/.mp3/.ogg)", ext));
  }

  Speicher m{&daten};
  SF_VIRTUAL_IO io{laenge, suche, lies, schreib, wo};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &m);
  if (sf == nullptr) return base::Error(std::string(sf_strerror(nullptr)));
  // libsndfile recognises the content; the extension names the decoder, so
  // other data under it is refused as that decoder would.
  int major = info.format & SF_FORMAT_TYPEMASK;
  int sub = info.format & SF_FORMAT_SUBMASK;
  bool passt = major == f.typ || (f.typ == SF_FORMAT_WAV && (major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64));
  if (f.typ == SF_FORMAT_OGG && sub != SF_FORMAT_VORBIS) passt = false;
  if (!passt || info.channels < 1 || info.samplerate < 1) {
    sf_close(sf);
    return base::Error(base::Format("keine %s-Daten", f.name));
  }

  auto p = std::make_shared<Puffer>();
  p->rate = info.samplerate;
  const int ch = info.channels;
  constexpr int Block = 512;
  std::vector<float> block(static_cast<size_t>(Block) * static_cast<size_t>(ch));
  // A read that delivers nothing ends the decoding, whatever the header
  // announced; memory grows only with frames actually read. Every read
  // clears the error of the one before, so each is asked at once.
  int fehler = 0;
  for (;;) {
    sf_count_t n = sf_readf_float(sf, block.data(), Block);
    fehler = sf_error(sf);
    if (n <= 0 || fehler != 0) break;
    for (sf_count_t i = 0; i < n; i++) {
      float l = block[static_cast<size_t>(i * ch)];
      float r = ch > 1 ? block[static_cast<size_t>(i * ch + 1)] : l;
      p->stereo.push_back(std::clamp(l, -1.0f, 1.0f));
      p->stereo.push_back(std::clamp(r, -1.0f, 1.0f));
    }
  }
  p->frames = static_cast<int64_t>(p->stereo.size() / 2);
  std::string grund = fehler != 0 ? sf_strerror(sf) : "";
  sf_close(sf);
  if (fehler != 0) return base::Error(base::Format("Audiodaten unvollständig/beschädigt (%v)", grund));
  if (info.frames > 0 && info.frames != SF_COUNT_MAX && p->frames < info.frames) {
    return base::Error(base::Format("Audiodaten unvollständig (nur %d von %d Samples lesbar)",
                                    p->frames, static_cast<int64_t>(info.frames)));
  }

  if (p->rate == AusgabeRate || p->frames == 0) {
    p->aus = p->stereo;
  } else {
    double ratio = static_cast<double>(AusgabeRate) / p->rate;
    p->aus.resize(static_cast<size_t>(std::ceil(static_cast<double>(p->frames) * ratio) + 16) * 2);
    SRC_DATA d{};
    d.data_in = p->stereo.data();
    d.input_frames = static_cast<long>(p->frames);
    d.data_out = p->aus.data();
    d.output_frames = static_cast<long>(p->aus.size() / 2);
    d.src_ratio = ratio;
    d.end_of_input = 1;
    int r = src_simple(&d, SRC_SINC_MEDIUM_QUALITY, 2);
    if (r != 0) return base::Error(base::Format("Audiodaten unvollständig/beschädigt (%s)", src_strerror(r)));
    p->aus.resize(static_cast<size_t>(d.output_frames_gen) * 2);
    for (float& v : p->aus) v = std::clamp(v, -1.0f, 1.0f);
  }
  return std::shared_ptr<const Puffer>(std::move(p));
}

void Mischer::Gib(std::shared_ptr<Stimme> s) {
  std::lock_guard lock(gebenMu_);
  std::erase_if(lebend_, [](const std::shared_ptr<Stimme>& v) { return v->freigegeben.load(); });
  uint32_t k = kopf_.load(std::memory_order_relaxed);
  if (k - fuss_.load(std::memory_order_acquire) >= Plaetze) {
    s->freigegeben.store(true);
    return;
  }
  ring_[k % Plaetze].store(s.get(), std::memory_order_relaxed);
  lebend_.push_back(std::move(s));
  kopf_.store(k + 1, std::memory_order_release);
}

void Mischer::Mische(float* aus, int frames) {
  uint32_t f = fuss_.load(std::memory_order_relaxed);
  uint32_t k = kopf_.load(std::memory_order_acquire);
  for (; f != k; f++) {
    Stimme* s = ring_[f % Plaetze].load(std::memory_order_relaxed);
    if (anzahl_ < Plaetze) {
      aktiv_[anzahl_++] = s;
    } else {
      s->freigegeben.store(true, std::memory_order_release);
    }
  }
  fuss_.store(f, std::memory_order_release);

  for (int i = 0; i < anzahl_;) {
    Stimme* s = aktiv_[i];
    bool fertig = s->gestoppt.load(std::memory_order_acquire);
    if (!fertig && !s->pause.load(std::memory_order_acquire)) {
      const float g = s->gain.load(std::memory_order_relaxed);
      const float* b = s->puffer->aus.data();
      const int64_t n = s->puffer->AusFrames();
      int64_t geliefert = 0;
      for (int j = 0; j < frames; j++) {
        if (s->next >= n) {
          if (!s->schleife || n == 0) {
            fertig = true;
            break;
          }
          s->next = 0;
        }
        aus[2 * j] += b[2 * s->next] * g;
        aus[2 * j + 1] += b[2 * s->next + 1] * g;
        s->next++;
        geliefert++;
      }
      s->pos.fetch_add(geliefert, std::memory_order_relaxed);
      if (!fertig && !s->schleife && s->next >= n) fertig = true;
      if (fertig && !s->gestoppt.load(std::memory_order_relaxed)) s->ende.store(true, std::memory_order_release);
    }
    if (fertig) {
      aktiv_[i] = aktiv_[--anzahl_];
      s->freigegeben.store(true, std::memory_order_release);
    } else {
      i++;
    }
  }
  for (int j = 0; j < 2 * frames; j++) aus[j] = std::clamp(aus[j], -1.0f, 1.0f);
}

}  // namespace brumo::llvm::bridge::klang
