// The bild module of built programs on the interpreter's raster and codec
// cores: one process-wide image table under one lock (held only to hand out
// or look up an identifier), pixel memory checked against free memory
// before it is taken, and files encoded whole in memory and written in one
// piece, so a failed save never leaves half a picture in place of the old.
#include "internal/llvm/bridge/bild.h"

#include "internal/llvm/bridge/bild_raster.h"
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/lazylib/lazylib.h"
#include "internal/platform/files.h"
#include "internal/platform/heap.h"
#include "internal/platform/platform.h"
#include "internal/stdlib/bild/codecs.h"
#include "internal/stdlib/bild/messages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace bildmsg = brumo::stdlib::bild::msg;
namespace core = brumo::stdlib::bild;
namespace platform = brumo::platform;
using namespace brumo::llvm::bridge;
using brumo::base::Format;
using core::Raster;

namespace {

// Files that the writers create, before the umask.
constexpr uint32_t WrittenFileMode = 0666;

// The image table. Pixels come from malloc, not the collector: they hold no
// handles, and images are never removed, so they live until the program
// ends. Function-local statics: no constructor runs at start.
std::mutex& tableLock() {
  static std::mutex mu;
  return mu;
}
// The map is created on first use and never deleted, so no destructor takes it away from a thread
// that still runs at exit. The reference may be used only while tableLock() is held.
std::map<int64_t, Raster>& table() {
  static auto* reg = new std::map<int64_t, Raster>();
  return *reg;
}
int64_t lastID = 0;  // guarded by tableLock()

// Stores the size and the pixel pointer, not a copy of the pixels. The counter is raised before
// use, so the first image gets 1 and the next 2; the 0 that brumo_bild_neu and brumo_bild_lade
// return on failure therefore never names an image.
int64_t registerImage(const Raster& r) {
  std::lock_guard<std::mutex> lock(tableLock());
  table()[++lastID] = r;
  return lastID;
}

// Returns a copy of the Raster, so the caller needs neither the lock nor the map entry afterwards.
// The copy points to the same pixels: writing through it changes the image itself, and does so
// outside the lock.
std::optional<Raster> lookup(int64_t id) {
  std::lock_guard<std::mutex> lock(tableLock());
  auto it = table().find(id);
  if (it == table().end()) return std::nullopt;
  return it->second;
}

// Pixel memory of `bytes`, or null when it cannot be had.
uint8_t* allocPixels(uint64_t bytes) {
  if (!platform::FitsInMemory(bytes)) return nullptr;
  // calloc clears the memory, so a new image starts with all four bytes of each pixel at 0, which
  // is fully transparent black.
  return static_cast<uint8_t*>(std::calloc(1, bytes));
}

// The image of the identifier, or nullopt after raising.
std::optional<Raster> resolve(std::string_view func, int64_t id, int64_t line, int64_t col) {
  auto r = lookup(id);
  // Control comes back after Raise, so a caller has to test the result and leave; the exported
  // functions then return 0.
  if (!r) Raise(Format(bildmsg::NoImage, func, id), line, col);
  return r;
}

// The colour r, g, b (tested in this order) as an opaque pixel; nullopt
// after raising.
std::optional<core::Rgba> colour(std::string_view func, int64_t r, int64_t g, int64_t b,
                                 int64_t line, int64_t col) {
  core::Rgba c{0, 0, 0, 255};
  const int64_t vs[] = {r, g, b};
  // The first part out of range decides the message: 10, 300, -1 reports 300 and never looks at
  // -1. The test is made on the 64-bit values because the cast below would turn 300 into 44.
  for (size_t i = 0; i < 3; ++i) {
    if (vs[i] < 0 || vs[i] > 255) {
      Raise(Format(bildmsg::ColorRange, func, vs[i]), line, col);
      return std::nullopt;
    }
    c[i] = static_cast<uint8_t>(vs[i]);
  }
  return c;
}

std::string pathOf(uintptr_t h) { return std::string(LookupString(h)); }

// Last step of the writers. A failed encoding raises before the path is touched, so an existing
// file stays as it was. The result is 0 either way; a failure shows only in the raised error.
int64_t writeFile(std::string_view func, uintptr_t pathH,
                  const brumo::base::Result<std::string>& encoded, int64_t line, int64_t col) {
  if (!encoded) {
    Raise(Format(bildmsg::Failed, func, encoded.error().Text()), line, col);
    return 0;
  }
  if (auto w = platform::WriteFileAtomic(pathOf(pathH), *encoded, WrittenFileMode); !w)
    Raise(Format(bildmsg::WriteOpen, func, w.error().Text()), line, col);
  return 0;
}

// `Library` is the codec's library (lazylib.h), null for our own.
template <brumo::base::Result<std::string> (*Encode)(const Raster&), const char* Library>
int64_t writer(std::string_view func, int64_t id, uintptr_t pathH, int64_t line, int64_t col) {
  // The id is checked before the library is asked for, and the library before Encode runs, so an
  // unknown id neither loads a codec nor touches the file. A null Library skips the loading step.
  auto img = resolve(func, id, line, col);
  if (!img) return 0;
  if (const char* library = Library; library != nullptr) {
    if (!LibraryLoaded(library, line, col)) return 0;
  }
  return writeFile(func, pathH, Encode(*img), line, col);
}

// A GIF of one frame with delay 0. The frame only points to the palette picture, so both locals
// have to live until EncodeGIF has returned.
brumo::base::Result<std::string> encodeSingleGif(const Raster& r) {
  const core::Paletted p = core::ToPaletted(r);
  const core::GifFrame f{&p, r.Width, r.Height, 0};
  return core::EncodeGIF({&f, 1}, false);
}

// A list element as a ganz: a plain ganz slot or a boxed ganz.
std::optional<int64_t> ganzOfItem(const brumo_list* l, int64_t i) {
  // The index is not checked here; callers keep it from 0 to len - 1. Each slot is a raw 64-bit
  // word whose meaning comes from the list's elemKind, so it must not be read as a number or a
  // handle before that is known.
  const uint64_t raw = l->dataPtr[i];
  if (l->elemKind == BRUMO_ELEM_GANZ) return static_cast<int64_t>(raw);
  if (l->elemKind != BRUMO_ELEM_HANDLE) return std::nullopt;
  const brumo_boxed* b = LookupBoxed(raw);
  if (b == nullptr || b->inner != BRUMO_IV_GANZ) return std::nullopt;
  return b->ganzVal;
}

// Null for handle 0 and for a handle that is no list. Callers take null as a list of length 0, so
// a wrong handle ends in their length errors and is never dereferenced.
const brumo_list* asList(uintptr_t h) {
  return h != 0 && IsListHandle(h) ? reinterpret_cast<const brumo_list*>(h) : nullptr;
}

// The frames of an animated GIF, every handle checked and reduced before
// the file is touched. `delaysH` is 0 for one delay for all.
int64_t animated(std::string_view func, uintptr_t pathH, uintptr_t listH, int64_t delay,
                 uintptr_t delaysH, bool perFrame, int64_t line, int64_t col) {
  const brumo_list* images = asList(listH);
  const int64_t n = images != nullptr ? images->len : 0;
  if (n == 0) {
    Raise(Format(bildmsg::FramesEmpty, func), line, col);
    return 0;
  }
  const brumo_list* delays = asList(delaysH);
  // Frames and durations are paired by index, so the counts must agree: three frames with two
  // durations raise with 3 and 2. The check also keeps the reads of delays in the loop below
  // within its length and excludes a null list.
  if (perFrame) {
    const int64_t m = delays != nullptr ? delays->len : 0;
    if (m != n) {
      Raise(Format(bildmsg::DurationsLength, n, m), line, col);
      return 0;
    }
  }
  // Sized once, before the loop, because every GifFrame keeps a pointer to its element. Growing
  // the vector while frames are added could move the elements and leave those pointers dangling.
  std::vector<core::Paletted> reduced(static_cast<size_t>(n));
  std::vector<core::GifFrame> frames;
  for (int64_t i = 0; i < n; ++i) {
    auto id = ganzOfItem(images, i);
    if (!id) {
      Raise(Format(msg::BildFrameNotHandle, func, i), line, col);
      return 0;
    }
    auto img = lookup(*id);
    if (!img) {
      Raise(Format(bildmsg::NoImage, func, *id), line, col);
      return 0;
    }
    // The common delay is passed on as given; only durations from the list are raised to at least
    // 1.
    int64_t frameDelay = delay;
    if (perFrame) {
      auto d = ganzOfItem(delays, i);
      if (!d) {
        Raise(Format(msg::BildDurationNotGanz, i), line, col);
        return 0;
      }
      // As the interpreter does: a frame shows at least one hundredth.
      frameDelay = *d <= 0 ? 1 : *d;
    }
    reduced[static_cast<size_t>(i)] = core::ToPaletted(*img);
    frames.push_back(
        core::GifFrame{&reduced[static_cast<size_t>(i)], img->Width, img->Height, frameDelay});
  }
  // Asked for only after the whole list has been checked, so a bad frame or duration is reported
  // whether or not the library can be loaded.
  if (!LibraryLoaded(brumo_lazy_gif_soname, line, col)) return 0;
  return writeFile(func, pathH, core::EncodeGIF(frames, true), line, col);
}

}  // namespace

// Uses lookup and not resolve: an unknown id shows only in the result, and nothing is raised.
bool brumo_bild_raster(int64_t id, Raster* out) {
  auto r = lookup(id);
  if (!r) return false;
  *out = *r;
  return true;
}

int64_t brumo_bild_neu(int64_t breite, int64_t hoehe, int64_t line, int64_t col) {
  if (breite <= 0 || hoehe <= 0) {
    Raise(Format(bildmsg::NeuSize, breite, hoehe), line, col);
    return 0;
  }
  // Width times height times 4 is computed with overflow checks, so 100 by 50 asks for 20000
  // bytes. For 4294967296 by 4294967296 the first product overflows, pix stays null, and the same
  // error is raised as when the memory cannot be had.
  uint64_t bytes = 0;
  uint8_t* pix = nullptr;
  if (!__builtin_mul_overflow(static_cast<uint64_t>(breite), static_cast<uint64_t>(hoehe),
                              &bytes) &&
      !__builtin_mul_overflow(bytes, uint64_t{4}, &bytes))
    pix = allocPixels(bytes);
  if (pix == nullptr) {
    Raise(Format(bildmsg::NeuMemory, breite, hoehe), line, col);
    return 0;
  }
  return registerImage(Raster{breite, hoehe, pix});
}

int64_t brumo_bild_setze_pixel(int64_t id, int64_t x, int64_t y, int64_t r, int64_t g, int64_t b,
                               int64_t line, int64_t col) {
  auto img = resolve("setze_pixel", id, line, col);
  if (!img) return 0;
  auto c = colour("setze_pixel", r, g, b, line, col);
  if (!c) return 0;
  // A point outside the image is ignored without an error, but its colour has already been
  // checked. The pixel is replaced, not blended.
  if (x >= 0 && y >= 0 && x < img->Width && y < img->Height)
    std::memcpy(img->At(x, y), c->data(), 4);
  return 0;
}

int64_t brumo_bild_setze_block(int64_t id, int64_t x, int64_t y, int64_t bw, int64_t bh, int64_t r,
                               int64_t g, int64_t b, int64_t line, int64_t col) {
  auto img = resolve("setze_block", id, line, col);
  if (!img) return 0;
  auto c = colour("setze_block", r, g, b, line, col);
  if (!c) return 0;
  if (bw <= 0 || bh <= 0) return 0;
  // Clipped in a way that cannot overflow for huge positions or sizes.
  const int64_t x0 = std::clamp<int64_t>(x, 0, img->Width);
  const int64_t y0 = std::clamp<int64_t>(y, 0, img->Height);
  // The far edges are exclusive. With width 100 and bw 10, x = 95 exceeds 90 and ends at 100,
  // while x = -5 ends at 5 and fills columns 0 to 4. Comparing with Width - bw first means x + bw
  // is computed only when it cannot exceed the width. A block wholly outside leaves an empty
  // range.
  const int64_t x1 = x > img->Width - bw ? img->Width : std::max<int64_t>(x + bw, 0);
  const int64_t y1 = y > img->Height - bh ? img->Height : std::max<int64_t>(y + bh, 0);
  for (int64_t py = y0; py < y1; ++py) {
    for (int64_t px = x0; px < x1; ++px) std::memcpy(img->At(px, py), c->data(), 4);
  }
  return 0;
}

int64_t brumo_bild_setze_puffer(int64_t id, uintptr_t listH, int64_t line, int64_t col) {
  auto img = resolve("setze_puffer", id, line, col);
  if (!img) return 0;
  const brumo_list* l = asList(listH);
  const int64_t len = l != nullptr ? l->len : 0;
  const int64_t want = img->Width * img->Height;
  if (len != want) {
    Raise(Format(bildmsg::PufferLength, len, want, img->Width, img->Height), line, col);
    return 0;
  }
  // Entries are converted and stored one by one, so the pixels before an entry that is no ganz
  // already have their new colour when the error is raised.
  for (int64_t i = 0; i < len; ++i) {
    auto n = ganzOfItem(l, i);
    if (!n) {
      Raise(Format(msg::BildPufferEntry, i), line, col);
      return 0;
    }
    // Only the low 24 bits count: 16744448 (0xFF8000) gives 255, 128, 0. Alpha is set to 255, and
    // for an opaque pixel the premultiplied colour equals the plain one, so no scaling is needed.
    const uint64_t v = static_cast<uint64_t>(*n);
    uint8_t* p = img->Pix + i * 4;
    p[0] = static_cast<uint8_t>(v >> 16);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v);
    p[3] = 255;
  }
  return 0;
}

uintptr_t brumo_bild_hole_pixel(int64_t id, int64_t x, int64_t y, int64_t line, int64_t col) {
  auto img = resolve("hole_pixel", id, line, col);
  if (!img) return 0;
  if (x < 0 || y < 0 || x >= img->Width || y >= img->Height) {
    Raise(Format(bildmsg::PointOutside, x, y, img->Width, img->Height), line, col);
    return 0;
  }
  const uint8_t* px = img->At(x, y);
  uintptr_t out = AllocTypedList(BRUMO_ELEM_GANZ, 4);
  auto* l = reinterpret_cast<brumo_list*>(out);
  // The bytes are copied as stored, in the order red, green, blue, alpha, so the colour parts are
  // the premultiplied ones.
  for (int c = 0; c < 4; ++c) l->dataPtr[c] = px[c];
  return out;
}

uintptr_t brumo_bild_hole_puffer(int64_t id, int64_t line, int64_t col) {
  auto img = resolve("hole_puffer", id, line, col);
  if (!img) return 0;
  const int64_t n = img->Width * img->Height;
  uintptr_t out = AllocTypedList(BRUMO_ELEM_GANZ, n);
  auto* l = reinterpret_cast<brumo_list*>(out);
  for (int64_t i = 0; i < n; ++i) {
    const uint8_t* p = img->Pix + i * 4;
    // Each byte is widened to 64 bits before the shift, so a red of 128 or more cannot reach a
    // sign bit. The pixel 10, 20, 30, 255 becomes 169090815 (0x0A141EFF).
    l->dataPtr[i] = uint64_t{p[0]} << 24 | uint64_t{p[1]} << 16 | uint64_t{p[2]} << 8 | p[3];
  }
  return out;
}

int64_t brumo_bild_breite(int64_t id, int64_t line, int64_t col) {
  auto img = resolve("breite", id, line, col);
  return img ? img->Width : 0;
}

int64_t brumo_bild_höhe(int64_t id, int64_t line, int64_t col) {
  auto img = resolve("höhe", id, line, col);
  return img ? img->Height : 0;
}

int64_t brumo_bild_lade(uintptr_t pathH, int64_t line, int64_t col) {
  const std::string path = pathOf(pathH);
  auto info = platform::Stat(path);
  // When Stat fails, a null pointer is passed and the read is still tried; its own error then
  // supplies the cause.
  auto file = platform::ReadWhole(path, info ? &*info : nullptr);
  std::string bytes;
  if (file) {
    bytes = std::move(*file);
  } else if (!info || info->Kind != platform::FileKind::Folder) {
    const std::string cause =
        file.error().TooLarge ? std::string(msg::BildFileTooLarge) : file.error().Cause.Text();
    Raise(Format(bildmsg::LadeOpen, cause), line, col);
    return 0;
  }
  // A folder opens but yields no bytes of a picture, so it fails as one
  // whose format is unknown.
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // The codec is chosen from the bytes, not from the file name. A null library means that nothing
  // has to be loaded before decoding.
  if (const char* library = core::DecoderLibrary(data);
      library != nullptr && !LibraryLoaded(library, line, col)) {
    return 0;
  }
  // The decoder takes its pixel memory through allocPixels, so loaded images pass the same memory
  // check as those of brumo_bild_neu.
  auto img = core::DecodeImage(data, allocPixels);
  if (!img) {
    Raise(Format(bildmsg::LadeFormat, img.error().Text()), line, col);
    return 0;
  }
  return registerImage(*img);
}

int64_t brumo_bild_schreibe_png(int64_t id, uintptr_t pathH, int64_t line, int64_t col) {
  return writer<core::EncodePNG, brumo_lazy_png_soname>("schreibe_png", id, pathH, line, col);
}

int64_t brumo_bild_schreibe_gif(int64_t id, uintptr_t pathH, int64_t line, int64_t col) {
  return writer<encodeSingleGif, brumo_lazy_gif_soname>("schreibe_gif", id, pathH, line, col);
}

int64_t brumo_bild_schreibe_bmp(int64_t id, uintptr_t pathH, int64_t line, int64_t col) {
  return writer<core::EncodeBMP, nullptr>("schreibe_bmp", id, pathH, line, col);
}

int64_t brumo_bild_schreibe_tiff(int64_t id, uintptr_t pathH, int64_t line, int64_t col) {
  return writer<core::EncodeTIFF, brumo_lazy_tiff_soname>("schreibe_tiff", id, pathH, line, col);
}

int64_t brumo_bild_schreibe_jpeg(int64_t id, uintptr_t pathH, int64_t guete, int64_t line,
                                 int64_t col) {
  // Repeats the steps of writer because of the extra quality argument, which is checked before the
  // library is loaded. The range 1 to 100 also makes the cast to int lossless.
  auto img = resolve("schreibe_jpeg", id, line, col);
  if (!img) return 0;
  if (guete < 1 || guete > 100) {
    Raise(Format(bildmsg::JpegQuality, guete), line, col);
    return 0;
  }
  if (!LibraryLoaded(brumo_lazy_turbojpeg_soname, line, col)) return 0;
  return writeFile("schreibe_jpeg", pathH, core::EncodeJPEG(*img, static_cast<int>(guete)), line,
                   col);
}

int64_t brumo_bild_zeichne_auf(int64_t zielID, int64_t quelleID, int64_t x, int64_t y, int64_t line,
                               int64_t col) {
  auto ziel = resolve("zeichne_auf", zielID, line, col);
  if (!ziel) return 0;
  auto quelle = resolve("zeichne_auf", quelleID, line, col);
  if (!quelle) return 0;
  // Positions far outside cover nothing; clamped so x + width cannot overflow.
  constexpr int64_t limit = int64_t{1} << 40;
  // Writes into the pixels of ziel in place; no new image is registered.
  core::DrawOver(*ziel, *quelle, std::clamp(x, -limit, limit), std::clamp(y, -limit, limit));
  return 0;
}

int64_t brumo_bild_schreibe_gif_animiert(uintptr_t pathH, uintptr_t listH, int64_t delay,
                                         int64_t line, int64_t col) {
  return animated("schreibe_gif_animiert", pathH, listH, delay, 0, false, line, col);
}

int64_t brumo_bild_schreibe_gif_animiert_dauern(uintptr_t pathH, uintptr_t listH, uintptr_t delaysH,
                                                int64_t line, int64_t col) {
  // The common delay of 0 is never used here, since every frame takes its own from the list.
  return animated("schreibe_gif_animiert_dauern", pathH, listH, 0, delaysH, true, line, col);
}
