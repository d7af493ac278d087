// Decoding sound files into memory, and the mixer.
#include "internal/llvm/bridge/klang/kern.h"

#include "internal/base/format.h"
#include "internal/llvm/bridge/klang/messages.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace brumo::llvm::bridge::klang {

namespace {

// The file's bytes as libsndfile's virtual input.
struct Speicher {
  const std::string* daten;
  sf_count_t pos = 0;
};

sf_count_t laenge(void* u) {
  return static_cast<sf_count_t>(static_cast<Speicher*>(u)->daten->size());
}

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

uint32_t le(const std::string& d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--)
    v = v << 8 | static_cast<uint8_t>(d[at + static_cast<size_t>(i)]);
  return v;
}

uint32_t be32(const std::string& d, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; i++) v = v << 8 | static_cast<uint8_t>(d[at + i]);
  return v;
}

// The frames a WAV file's data chunk announces, counted in whole frames of
// its block size. None where the header states no size (0, or all bits set
// as writers to a pipe leave it) or where a block is no frame (compressed
// formats such as ADPCM pack many frames into one block).
std::optional<int64_t> wavAngesagt(const std::string& d) {
  if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0)
    return std::nullopt;
  constexpr uint32_t Pcm = 1, Float = 3, ALaw = 6, MuLaw = 7, Extensible = 0xFFFE,
                     Unbekannt = 0xFFFFFFFFu;
  uint32_t blockGroesse = 0;
  bool blockIstFrame = false;
  for (uint64_t pos = 12; pos + 8 <= d.size();) {
    uint32_t laenge = le(d, pos + 4, 4);
    if (d.compare(pos, 4, "fmt ") == 0 && laenge >= 14 && pos + 8 + 14 <= d.size()) {
      uint32_t tag = le(d, pos + 8, 2);
      blockIstFrame =
          tag == Pcm || tag == Float || tag == ALaw || tag == MuLaw || tag == Extensible;
      blockGroesse = le(d, pos + 8 + 12, 2);
    } else if (d.compare(pos, 4, "data") == 0) {
      if (!blockIstFrame || blockGroesse == 0 || laenge == 0 || laenge == Unbekannt)
        return std::nullopt;
      return static_cast<int64_t>(laenge / blockGroesse);
    }
    pos += 8 + static_cast<uint64_t>(laenge) + (laenge & 1);
  }
  return std::nullopt;
}

// Whether an MP3 file states its length: a Xing or Info tag with a frame
// count in its first frame, behind an ID3v2 tag. Without one the decoder
// only estimates the length from the file's size and the first frame, and
// the frames that decode are all there is.
bool mp3NenntLaenge(const std::string& d) {
  size_t pos = 0;
  if (d.size() >= 10 && d.compare(0, 3, "ID3") == 0) {
    auto byte = [&](size_t i) { return static_cast<size_t>(static_cast<uint8_t>(d[i]) & 0x7F); };
    pos = 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9));
    if (static_cast<uint8_t>(d[5]) & 0x10) pos += 10;  // a footer follows the tag
  }
  // The first frame header: the sync bits, Layer III, a bit rate and a
  // sample rate that are not reserved.
  for (; pos + 4 <= d.size(); pos++) {
    auto b = [&](size_t i) { return static_cast<uint8_t>(d[pos + i]); };
    if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0) continue;
    int version = b(1) >> 3 & 3, layer = b(1) >> 1 & 3;
    if (version == 1 || layer != 1 || (b(2) >> 4) == 0xF || (b(2) >> 2 & 3) == 3) continue;
    bool mpeg1 = version == 3, mono = (b(3) >> 6) == 3;
    size_t seiten = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    for (size_t crc : {size_t{0}, size_t{2}}) {
      size_t tag = pos + 4 + crc + seiten;
      if (tag + 8 > d.size()) continue;
      if (d.compare(tag, 4, "Xing") != 0 && d.compare(tag, 4, "Info") != 0) continue;
      return (be32(d, tag + 4) & 1) != 0;  // the frame-count flag
    }
    return false;
  }
  return false;
}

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
    return base::Error(base::Format(msg::UnbekanntesFormat, ext));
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
  bool passt = major == f.typ ||
               (f.typ == SF_FORMAT_WAV && (major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64));
  if (f.typ == SF_FORMAT_OGG && sub != SF_FORMAT_VORBIS) passt = false;
  if (!passt || info.channels < 1 || info.samplerate < 1) {
    sf_close(sf);
    return base::Error(base::Format(msg::KeineDaten, f.name));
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
  if (fehler != 0) return base::Error(base::Format(msg::Beschaedigt, grund));
  // Incomplete is a file that ends before the length it states. The
  // decoder's own count cannot say so for every format: it shortens a WAV
  // file's count to the data present, and for an MP3 file without a frame
  // count it guesses from the size (a little more than decodes, when the
  // encoder's delay and padding fill the last frame).
  std::optional<int64_t> angesagt;
  bool bekannt = info.frames > 0 && info.frames != SF_COUNT_MAX;
  if (f.typ == SF_FORMAT_WAV) {
    angesagt = wavAngesagt(daten);
  } else if (bekannt && (f.typ != SF_FORMAT_MPEG || mp3NenntLaenge(daten))) {
    angesagt = static_cast<int64_t>(info.frames);
  }
  if (angesagt && p->frames < *angesagt) {
    return base::Error(base::Format(msg::Unvollstaendig, p->frames, *angesagt));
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
    if (r != 0) return base::Error(base::Format(msg::Beschaedigt, std::string(src_strerror(r))));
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
      if (fertig && !s->gestoppt.load(std::memory_order_relaxed))
        s->ende.store(true, std::memory_order_release);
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
