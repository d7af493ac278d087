// Decoding sound files into memory, and the mixer.
#include "internal/llvm/bridge/klang/kern.h"

#include "internal/base/format.h"
#include "internal/llvm/bridge/klang/messages.h"

#include <mpg123.h>
#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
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

// Where an ID3v2 tag ends (0 without one).
size_t id3Ende(const std::string& d) {
  if (d.size() < 10 || d.compare(0, 3, "ID3") != 0) return 0;
  auto byte = [&](size_t i) { return static_cast<size_t>(static_cast<uint8_t>(d[i]) & 0x7F); };
  size_t pos = 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9));
  if (static_cast<uint8_t>(d[5]) & 0x10) pos += 10;  // a footer follows the tag
  return pos;
}

// Whether an MP3 file states its length: a Xing or Info tag with a frame
// count in its first frame, behind an ID3v2 tag. Without one the decoder
// only estimates the length from the file's size and the first frame, and
// the frames that decode are all there is.
bool mp3NenntLaenge(const std::string& d) {
  size_t pos = id3Ende(d);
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

// Whether the data opens as MPEG audio: an ID3v2 tag, or a frame header
// whose version, layer, bit rate and sample rate are not reserved.
bool oeffnetAlsMpeg(const std::string& d) {
  if (d.size() >= 3 && d.compare(0, 3, "ID3") == 0) return true;
  if (d.size() < 4) return false;
  auto b = [&](size_t i) { return static_cast<uint8_t>(d[i]); };
  return b(0) == 0xFF && (b(1) & 0xE0) == 0xE0 && (b(1) >> 3 & 3) != 1 && (b(1) >> 1 & 3) != 0 &&
         (b(2) >> 4) != 0xF && (b(2) >> 2 & 3) != 3;
}

// The file's bytes as the MPEG decoder's input.
mpg123_ssize_t mp3Lies(void* u, void* ziel, size_t n) {
  auto* m = static_cast<Speicher*>(u);
  return static_cast<mpg123_ssize_t>(lies(ziel, static_cast<sf_count_t>(n), m));
}

off_t mp3Suche(void* u, off_t offset, int whence) {
  return static_cast<off_t>(suche(static_cast<sf_count_t>(offset), whence, u));
}

// Decodes MPEG audio with the decoder library itself: through libsndfile
// it would print its warnings on standard error, where only the module's
// own line belongs.
base::Result<std::shared_ptr<const Puffer>> dekodiereMp3(const std::string& daten) {
  static std::once_flag einmal;
  std::call_once(einmal, [] { (void)mpg123_init(); });
  int fehler = MPG123_OK;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &fehler),
                                                             mpg123_delete);
  if (h == nullptr) return base::Error(std::string(mpg123_plain_strerror(fehler)));
  (void)mpg123_param(h.get(), MPG123_ADD_FLAGS,
                     MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN,
                     0.0);
  (void)mpg123_param(h.get(), MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0.0);
  Speicher m{&daten};
  long rate = 0;
  int ch = 0;
  int kodierung = 0;
  if (mpg123_replace_reader_handle(h.get(), mp3Lies, mp3Suche, nullptr) != MPG123_OK ||
      mpg123_open_handle(h.get(), &m) != MPG123_OK ||
      mpg123_getformat(h.get(), &rate, &ch, &kodierung) != MPG123_OK || rate < 1 || ch < 1) {
    return base::Error(base::Format(msg::KeineDaten, "MP3"));
  }
  (void)mpg123_format_none(h.get());
  (void)mpg123_format(h.get(), rate, ch, MPG123_ENC_FLOAT_32);
  const off_t laenge = mpg123_length(h.get());

  auto p = std::make_shared<Puffer>();
  p->rate = static_cast<int>(rate);
  constexpr size_t Block = 512;
  std::vector<float> block(Block * static_cast<size_t>(ch));
  // A read that delivers nothing twice running ends the decoding, whatever
  // the stream announced (the first may only report the format).
  for (int leer = 0; leer < 2;) {
    size_t bytes = 0;
    const int r = mpg123_read(h.get(), block.data(), block.size() * sizeof(float), &bytes);
    if (r != MPG123_OK && r != MPG123_DONE && r != MPG123_NEW_FORMAT) {
      return base::Error(base::Format(msg::Beschaedigt, std::string(mpg123_strerror(h.get()))));
    }
    const size_t n = bytes / (sizeof(float) * static_cast<size_t>(ch));
    for (size_t i = 0; i < n; i++) {
      float l = block[i * static_cast<size_t>(ch)];
      float r2 = ch > 1 ? block[i * static_cast<size_t>(ch) + 1] : l;
      p->stereo.push_back(std::clamp(l, -1.0f, 1.0f));
      p->stereo.push_back(std::clamp(r2, -1.0f, 1.0f));
    }
    if (r == MPG123_DONE) break;
    leer = n == 0 ? leer + 1 : 0;
  }
  p->frames = static_cast<int64_t>(p->stereo.size() / 2);
  // Only a length the file states counts (see Dekodiere).
  if (laenge > 0 && mp3NenntLaenge(daten) && p->frames < laenge) {
    return base::Error(base::Format(msg::Unvollstaendig, p->frames, static_cast<int64_t>(laenge)));
  }
  return std::shared_ptr<const Puffer>(std::move(p));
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
    if (oeffnetAlsMpeg(daten)) return dekodiereMp3(daten);
    // Other data under the name: libsndfile says what it is.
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

  return std::shared_ptr<const Puffer>(std::move(p));
}

// The resampler takes ratios up to this factor either way (its own bound
// is 256); a rate further from the output's goes through several stages.
constexpr double StufeMax = 200;
// Frames a stage hands on at a time, as the decoder reads them.
constexpr long StufeBlock = 512;

std::shared_ptr<Stimme> Stimme::Neu(std::shared_ptr<const Puffer> puffer, bool schleife,
                                    int64_t start) {
  std::shared_ptr<Stimme> s(new Stimme());
  s->schleife = schleife;
  s->next = std::clamp<int64_t>(start, 0, puffer->frames);
  const double gesamt = static_cast<double>(AusgabeRate) / puffer->rate;
  s->puffer = std::move(puffer);
  if (gesamt == 1.0) return s;
  int anzahl = 1;
  while (std::abs(std::log(gesamt)) / anzahl > std::log(StufeMax)) anzahl++;
  s->stufen.resize(static_cast<size_t>(anzahl));
  for (int i = 0; i < anzahl; i++) {
    Stufe& st = s->stufen[static_cast<size_t>(i)];
    st.ratio = std::pow(gesamt, 1.0 / anzahl);
    st.block.resize(2 * StufeBlock);
    int fehler = 0;
    void* daten = i == 0 ? static_cast<void*>(s.get()) : &s->stufen[static_cast<size_t>(i - 1)];
    st.src =
        src_callback_new(i == 0 ? eingabe : zwischen, SRC_SINC_MEDIUM_QUALITY, 2, &fehler, daten);
    if (st.src == nullptr) return nullptr;
  }
  return s;
}

Stimme::~Stimme() {
  for (Stufe& st : stufen) {
    if (st.src != nullptr) src_delete(static_cast<SRC_STATE*>(st.src));
  }
}

// The first stage's input: the buffer from the next frame on, wrapping
// round for a loop; 0 at the end.
long Stimme::eingabe(void* selbst, float** daten) {
  auto* s = static_cast<Stimme*>(selbst);
  const Puffer& p = *s->puffer;
  if (s->next >= p.frames && s->schleife) s->next = 0;
  const int64_t n = std::min<int64_t>(p.frames - s->next, StufeBlock);
  if (n <= 0) return 0;
  // The resampler only reads its input.
  *daten = const_cast<float*>(p.stereo.data()) + 2 * s->next;
  s->next += n;
  return static_cast<long>(n);
}

long Stimme::zwischen(void* stufe, float** daten) {
  auto* vorige = static_cast<Stufe*>(stufe);
  *daten = vorige->block.data();
  return src_callback_read(static_cast<SRC_STATE*>(vorige->src), vorige->ratio, StufeBlock,
                           vorige->block.data());
}

int Stimme::Lies(float* aus, int frames) {
  if (!stufen.empty()) {
    Stufe& letzte = stufen.back();
    const long n =
        src_callback_read(static_cast<SRC_STATE*>(letzte.src), letzte.ratio, frames, aus);
    for (long j = 0; j < 2 * n; j++) aus[j] = std::clamp(aus[j], -1.0f, 1.0f);
    return static_cast<int>(std::max(n, 0L));
  }
  const Puffer& p = *puffer;
  int geliefert = 0;
  while (geliefert < frames) {
    if (next >= p.frames) {
      if (!schleife || p.frames == 0) break;
      next = 0;
    }
    const int64_t n = std::min<int64_t>(p.frames - next, frames - geliefert);
    std::memcpy(aus + 2 * geliefert, p.stereo.data() + 2 * next,
                static_cast<size_t>(n) * 2 * sizeof(float));
    next += n;
    geliefert += static_cast<int>(n);
  }
  return geliefert;
}
void Mischer::Gib(std::shared_ptr<Stimme> s) {
  std::lock_guard lock(gebenMu_);
  std::erase_if(lebend_, [](const std::shared_ptr<Stimme>& v) { return v->freigegeben.load(); });
  Stimme* roh = s.get();
  lebend_.push_back(std::move(s));
  roh->naechste = eingang_.load(std::memory_order_relaxed);
  while (!eingang_.compare_exchange_weak(roh->naechste, roh, std::memory_order_release,
                                         std::memory_order_relaxed)) {
  }
}

void Mischer::Mische(float* aus, int frames) {
  // The audio side takes the whole incoming list at once.
  for (Stimme* neu = eingang_.exchange(nullptr, std::memory_order_acquire); neu != nullptr;) {
    Stimme* weiter = neu->naechste;
    neu->naechste = aktiv_;
    aktiv_ = neu;
    neu = weiter;
  }

  for (Stimme** at = &aktiv_; *at != nullptr;) {
    Stimme* s = *at;
    bool fertig = s->gestoppt.load(std::memory_order_acquire);
    if (!fertig && !s->pause.load(std::memory_order_acquire)) {
      const float g = s->gain.load(std::memory_order_relaxed);
      int geliefert = 0;
      while (geliefert < frames) {
        const int will = std::min(frames - geliefert, Stueck);
        const int n = s->Lies(stueck_, will);
        float* ziel = aus + 2 * geliefert;
        for (int j = 0; j < 2 * n; j++) ziel[j] += stueck_[j] * g;
        geliefert += n;
        if (n < will) {
          fertig = true;
          break;
        }
      }
      s->pos.fetch_add(geliefert, std::memory_order_relaxed);
      if (fertig && !s->gestoppt.load(std::memory_order_relaxed))
        s->ende.store(true, std::memory_order_release);
    }
    if (fertig) {
      *at = s->naechste;
      // The last touch: from here the program side may destroy it.
      s->freigegeben.store(true, std::memory_order_release);
    } else {
      at = &s->naechste;
    }
  }
  for (int j = 0; j < 2 * frames; j++) aus[j] = std::clamp(aus[j], -1.0f, 1.0f);
}

}  // namespace brumo::llvm::bridge::klang
