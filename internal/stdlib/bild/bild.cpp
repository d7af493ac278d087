// The module `bild`: the image table of one interpreter and the members on
// it. Files are encoded in memory first and then written in one piece, so a
// failed write never leaves a half-written file in place of an old one.
#include "internal/stdlib/bild/bild.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "internal/lazylib/lazylib.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"
#include "internal/runtime/module_api.h"
#include "internal/stdlib/bild/codecs.h"
#include "internal/stdlib/bild/messages.h"
#include "internal/stdlib/bild/raster.h"

namespace brumo::stdlib::bild {

using runtime::EvalResult;
using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;
using Args = std::span<const Value>;

// Files that the writers create, before the umask.
constexpr uint32_t WrittenFileMode = 0666;

// The images of one module instance. Made with `new` (traced, never freed),
// so the pixel blocks it points to stay reachable for the interpreter's
// whole life; images are never removed.
struct Table {
  // Guards `reg` and `nextID`. It is held for the lookup or insertion alone; the members read and
  // write pixels after it is released, so it does not order two threads working on the same image.
  std::mutex mu;
  // A node-based map: insertion leaves existing elements where they are, so a pointer from `Get`
  // stays valid while later images are registered. A container that moves its elements when it
  // grows would break the members that hold such pointers.
  std::map<int64_t, Raster> reg;
  // The last handle given out. It is raised before use, so the first image gets 1 and 0 is not a
  // valid handle.
  int64_t nextID = 0;

  // Stores the record of sizes and pixel pointer; the pixel block itself is not copied, so it must
  // not be freed or reused by the caller afterwards.
  int64_t Register(const Raster& r) {
    std::lock_guard<std::mutex> lock(mu);
    reg[++nextID] = r;
    return nextID;
  }
  // Returns null for an unknown handle. The pointer is used after the lock is gone, which works
  // because nothing erases or replaces an entry.
  const Raster* Get(int64_t id) {
    std::lock_guard<std::mutex> lock(mu);
    auto it = reg.find(id);
    return it == reg.end() ? nullptr : &it->second;
  }
};

// Serves both `neu` and the decoders as their source of pixel memory. The size is tested before
// the allocator is asked, so an oversized request comes back as null and can be reported as an
// error. The contents are not to be relied on; `neu` clears them itself.
static uint8_t* allocPixels(uint64_t bytes) {
  if (!runtime::FitsInMemory(bytes)) return nullptr;
  auto* p = static_cast<uint8_t*>(runtime::GcAllocAtomic(bytes));
  return p;
}

// ---- argument helpers ----

static base::Result<void> arity(std::string_view m, Args a, size_t want) {
  // Members call this first, because the helpers below index the arguments without checking how
  // many there are.
  if (a.size() != want) return Fail(msg::ArgCount, m, want, a.size());
  return {};
}

// Two failures are kept apart: a value of another type, and an integer that is not small. Both
// tests must come before `AsSmallGanz`.
static base::Result<int64_t> requireGanz(std::string_view m, const Value& v) {
  if (!v.IsGanz()) return Fail(msg::NotGanz, m, runtime::TypeName(v));
  if (!v.IsSmallGanz()) return Fail(msg::TooBig, m);
  return v.AsSmallGanz();
}

static base::Result<std::string> requireText(std::string_view m, const Value& v) {
  if (!v.IsString()) return Fail(msg::NotText, m, runtime::TypeName(v));
  return std::string(v.Text());
}

// Tests the range before narrowing; otherwise 256 would silently turn into 0 and -1 into 255.
static base::Result<uint8_t> requireByte(std::string_view m, const Value& v) {
  auto n = requireGanz(m, v);
  if (!n) return n.error();
  if (*n < 0 || *n > 255) return Fail(msg::ColorRange, m, *n);
  return static_cast<uint8_t>(*n);
}

// Alpha is fixed at 255, so the members that take three colour values write opaque pixels. The
// channels are checked in the order red, green, blue, and the first bad one decides the error.
static base::Result<Rgba> rgb(std::string_view m, const Value& r, const Value& g, const Value& b) {
  Rgba c{0, 0, 0, 255};
  const Value* vs[] = {&r, &g, &b};
  for (int i = 0; i < 3; ++i) {
    auto v = requireByte(m, *vs[i]);
    if (!v) return v.error();
    c[static_cast<size_t>(i)] = *v;
  }
  return c;
}

// Turns a handle into its raster. Zero, negative numbers and numbers not yet given out end in the
// same `NoImage` error, since none of them is a key of the table.
static base::Result<const Raster*> bildArg(Table& t, std::string_view m, const Value& v) {
  auto id = requireGanz(m, v);
  if (!id) return id.error();
  const Raster* r = t.Get(*id);
  if (r == nullptr) return Fail(msg::NoImage, m, *id);
  return r;
}

struct BildXY {
  const Raster* img;
  int64_t x, y;
};

// Reads the first three arguments, so the count must have been checked. The position is not
// compared with the image here because callers treat outside points differently: `setzePixel`
// ignores them, `setzeBlock` clips and `holePixel` fails.
static base::Result<BildXY> bildXY(Table& t, std::string_view m, Args a) {
  auto img = bildArg(t, m, a[0]);
  if (!img) return img.error();
  auto x = requireGanz(m, a[1]);
  if (!x) return x.error();
  auto y = requireGanz(m, a[2]);
  if (!y) return y.error();
  return BildXY{*img, *x, *y};
}

// ---- members ----

static EvalResult<Value> neu(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 2); !r) return r.error();
  auto w = requireGanz(m, a[0]);
  if (!w) return w.error();
  auto h = requireGanz(m, a[1]);
  if (!h) return h.error();
  // Must precede the casts to unsigned below, where a negative size would become a huge one.
  if (*w <= 0 || *h <= 0) return Fail(msg::NeuSize, *w, *h);
  uint64_t bytes = 0;
  // Both products are checked, since either can wrap. For 2^31 x 2^31 the pixel count 2^62 still
  // fits, but times four it is 2^64 and would wrap to 0, giving a tiny block for a huge image.
  if (__builtin_mul_overflow(static_cast<uint64_t>(*w), static_cast<uint64_t>(*h), &bytes) ||
      __builtin_mul_overflow(bytes, uint64_t{4}, &bytes))
    return Fail(msg::NeuMemory, *w, *h);
  uint8_t* pix = allocPixels(bytes);
  if (pix == nullptr) return Fail(msg::NeuMemory, *w, *h);
  // Zero in all four channels makes a new image fully transparent.
  std::memset(pix, 0, bytes);
  return runtime::NewGanzInt64(call.State<Table>()->Register(Raster{*w, *h, pix}));
}

static EvalResult<Value> setzePixel(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 6); !r) return r.error();
  auto p = bildXY(*call.State<Table>(), m, a);
  if (!p) return p.error();
  auto c = rgb(m, a[3], a[4], a[5]);
  if (!c) return c.error();
  const Raster& img = *p->img;
  // A point outside is skipped without an error, so a script can draw across the edge. Arguments
  // were checked before this, so a bad colour is reported even for a point outside.
  if (p->x >= 0 && p->y >= 0 && p->x < img.Width && p->y < img.Height)
    std::memcpy(img.At(p->x, p->y), c->data(), 4);
  return runtime::Nichts;
}

static EvalResult<Value> setzeBlock(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 8); !r) return r.error();
  auto p = bildXY(*call.State<Table>(), m, a);
  if (!p) return p.error();
  auto bw = requireGanz(m, a[3]);
  if (!bw) return bw.error();
  auto bh = requireGanz(m, a[4]);
  if (!bh) return bh.error();
  auto c = rgb(m, a[5], a[6], a[7]);
  if (!c) return c.error();
  const Raster& img = *p->img;
  // An empty block draws nothing, but only after its arguments were checked. From here both sizes
  // are at least 1, so the subtractions below cannot overflow.
  if (*bw <= 0 || *bh <= 0) return runtime::Nichts;
  // Clip in a way that cannot overflow for huge positions or sizes.
  const int64_t x0 = std::clamp<int64_t>(p->x, 0, img.Width);
  const int64_t y0 = std::clamp<int64_t>(p->y, 0, img.Height);
  // The sum is formed only when it is at most the width. With width 10 and block width 5: x = 8
  // exceeds 5, so x1 = 10 and columns 8 and 9 are filled; x = -3 gives x1 = 2 and columns 0 and 1;
  // x = -9 gives max(-4, 0) = 0, an empty range. For x = 20 both ends are 10.
  const int64_t x1 = p->x > img.Width - *bw ? img.Width : std::max<int64_t>(p->x + *bw, 0);
  const int64_t y1 = p->y > img.Height - *bh ? img.Height : std::max<int64_t>(p->y + *bh, 0);
  for (int64_t y = y0; y < y1; ++y) {
    for (int64_t x = x0; x < x1; ++x) std::memcpy(img.At(x, y), c->data(), 4);
  }
  return runtime::Nichts;
}

static EvalResult<Value> setzePuffer(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 2); !r) return r.error();
  auto img = bildArg(*call.State<Table>(), m, a[0]);
  if (!img) return img.error();
  if (!a[1].IsList()) return Fail(msg::PufferType, runtime::TypeName(a[1]));
  const auto& items = a[1].AsList()->Values();
  const Raster& r = **img;
  // One entry per pixel, row by row. For an image made by `neu` this product fits, because four
  // times it already passed the overflow check there.
  const int64_t want = r.Width * r.Height;
  if (static_cast<int64_t>(items.size()) != want)
    return Fail(msg::PufferLength, items.size(), want, r.Width, r.Height);
  // Checks and writes in one pass: when entry i is refused, pixels 0 to i - 1 already hold their
  // new values.
  for (size_t i = 0; i < items.size(); ++i) {
    auto n = requireGanz(m, items[i]);
    if (!n) return Fail(msg::PufferEntry, i, n.error().Text());
    // Unsigned, so that the shifts just cut out bits for negative entries too. 0xFF8040 becomes
    // 255, 128, 64; bits above the lowest 24 are dropped, and -1 gives white.
    const uint64_t v = static_cast<uint64_t>(*n);
    uint8_t* p = r.Pix + i * 4;
    p[0] = static_cast<uint8_t>(v >> 16);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v);
    // Entries carry no alpha, so the pixel becomes opaque. `holePuffer` uses another layout with
    // alpha in the lowest byte: an entry written as 0xFF8040 is read back as 0xFF8040FF.
    p[3] = 255;
  }
  return runtime::Nichts;
}

static EvalResult<Value> holePixel(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 3); !r) return r.error();
  auto p = bildXY(*call.State<Table>(), m, a);
  if (!p) return p.error();
  const Raster& img = *p->img;
  // Reading has no neutral result to give for a point outside, so this is an error, and `At` is
  // reached with valid coordinates alone.
  if (p->x < 0 || p->y < 0 || p->x >= img.Width || p->y >= img.Height)
    return Fail(msg::PointOutside, p->x, p->y, img.Width, img.Height);
  const uint8_t* px = img.At(p->x, p->y);
  runtime::ValueVector out;
  // The four stored bytes in the order red, green, blue, alpha, with no conversion of
  // premultiplied colours.
  for (int c = 0; c < 4; ++c) out.push_back(Value::SmallGanz(px[c]));
  return runtime::NewList(std::move(out));
}

static EvalResult<Value> holePuffer(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 1); !r) return r.error();
  auto img = bildArg(*call.State<Table>(), m, a[0]);
  if (!img) return img.error();
  const Raster& r = **img;
  runtime::ValueVector out;
  out.reserve(static_cast<size_t>(r.Width * r.Height));
  for (size_t i = 0; i < r.Bytes(); i += 4) {
    const uint8_t* p = r.Pix + i;
    // Widened to 64 bits before shifting, because a red of 128 or more shifted by 24 does not fit
    // a 32-bit int. The bytes 16, 32, 48, 255 give 0x102030FF, and results stay between 0 and
    // 0xFFFFFFFF.
    out.push_back(Value::SmallGanz(int64_t{p[0]} << 24 | int64_t{p[1]} << 16 | int64_t{p[2]} << 8 |
                                   int64_t{p[3]}));
  }
  return runtime::NewList(std::move(out));
}

static EvalResult<Value> breite(MemberCall& call, Args a) {
  if (auto r = arity(call.Member(), a, 1); !r) return r.error();
  auto img = bildArg(*call.State<Table>(), call.Member(), a[0]);
  if (!img) return img.error();
  return Value::SmallGanz((*img)->Width);
}

static EvalResult<Value> hoehe(MemberCall& call, Args a) {
  if (auto r = arity(call.Member(), a, 1); !r) return r.error();
  auto img = bildArg(*call.State<Table>(), call.Member(), a[0]);
  if (!img) return img.error();
  return Value::SmallGanz((*img)->Height);
}

static EvalResult<Value> lade(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 1); !r) return r.error();
  auto path = requireText(m, a[0]);
  if (!path) return path.error();
  auto file = platform::ReadFile(*path);
  std::string bytes;
  if (file) {
    bytes = std::move(*file);
  } else if (platform::StatPath(*path) != platform::FileKind::Folder) {
    return Fail(msg::LadeOpen, file.error().Text());
  }
  // A folder opens but yields no bytes of a picture, so it fails as one
  // whose format is unknown.
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // The content chooses the library, not the file name. It has to be loaded before `DecodeImage`
  // runs code that depends on it; null means there is nothing to load, and an unknown format is
  // then reported by the decoder.
  if (const char* library = DecoderLibrary(data); library != nullptr) {
    if (auto loaded = lazylib::Require(library); !loaded) return loaded.error();
  }
  // `data` is a view into `bytes`, which therefore has to live until decoding is done. The pixels
  // go into memory from `allocPixels`, so they outlive this call.
  auto img = DecodeImage(data, allocPixels);
  if (!img) return Fail(msg::LadeFormat, img.error().Text());
  // Registered after decoding succeeded, so a failed load uses up no handle.
  return runtime::NewGanzInt64(call.State<Table>()->Register(*img));
}

// The common end of the writers. It takes the encoder's result, error included, so a failed
// encoding returns before the path is touched.
static EvalResult<Value> writeFile(std::string_view m, const std::string& path,
                                   const base::Result<std::string>& encoded) {
  if (!encoded) return Fail(msg::Failed, m, encoded.error().Text());
  if (auto w = platform::WriteFileAtomic(path, *encoded, WrittenFileMode); !w)
    return Fail(msg::WriteOpen, m, w.error().Text());
  return runtime::Nichts;
}

// The writers that take an image and a path and nothing else; `Library`
// is the codec's library (lazylib.h), null for our own.
template <base::Result<std::string> (*Encode)(const Raster&), const char* Library>
static EvalResult<Value> writer(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 2); !r) return r.error();
  auto img = bildArg(*call.State<Table>(), m, a[0]);
  if (!img) return img.error();
  auto path = requireText(m, a[1]);
  if (!path) return path.error();
  // Comes before `Encode`, which runs while the arguments of `writeFile` are evaluated in the last
  // line and may need the library by then.
  if (const char* library = Library; library != nullptr) {
    if (auto loaded = lazylib::Require(library); !loaded) return loaded.error();
  }
  return writeFile(m, *path, Encode(**img));
}

// Gives `EncodeGIF` the signature that `writer` expects: one frame, delay 0, not animated. The
// frame points to `p`, so `p` must live until the encoder returns.
static base::Result<std::string> encodeSingleGif(const Raster& r) {
  const Paletted p = ToPaletted(r);
  const GifFrame f{&p, r.Width, r.Height, 0};
  return EncodeGIF({&f, 1}, false);
}

static EvalResult<Value> schreibeJpeg(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 3); !r) return r.error();
  auto img = bildArg(*call.State<Table>(), m, a[0]);
  if (!img) return img.error();
  auto path = requireText(m, a[1]);
  if (!path) return path.error();
  auto q = requireGanz(m, a[2]);
  if (!q) return q.error();
  // Checked on the full 64-bit value, before it is narrowed to int for the encoder.
  if (*q < 1 || *q > 100) return Fail(msg::JpegQuality, *q);
  if (auto loaded = lazylib::Require(brumo_lazy_turbojpeg_soname); !loaded) return loaded.error();
  return writeFile(m, *path, EncodeJPEG(**img, static_cast<int>(*q)));
}

static EvalResult<Value> zeichneAuf(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 4); !r) return r.error();
  Table& t = *call.State<Table>();
  auto ziel = bildArg(t, m, a[0]);
  if (!ziel) return ziel.error();
  // Target and source may be the same handle; `DrawOver` then has to read the source as it was
  // before drawing.
  auto quelle = bildArg(t, m, a[1]);
  if (!quelle) return quelle.error();
  auto x = requireGanz(m, a[2]);
  if (!x) return x.error();
  auto y = requireGanz(m, a[3]);
  if (!y) return y.error();
  // Positions far outside cover nothing; clamp so x + width cannot overflow.
  const int64_t limit = int64_t{1} << 40;
  // The limit of 2^40 leaves results unchanged: an image wide enough to reach back from there
  // would need 4 TiB for a single row.
  DrawOver(**ziel, **quelle, std::clamp(*x, -limit, limit), std::clamp(*y, -limit, limit));
  return runtime::Nichts;
}

// Frames of an animated GIF: every handle checked and reduced before any
// file is touched.
static EvalResult<Value> animated(MemberCall& call, Args a, bool perFrame) {
  std::string_view m = call.Member();
  if (auto r = arity(m, a, 3); !r) return r.error();
  auto path = requireText(m, a[0]);
  if (!path) return path.error();
  if (!a[1].IsList()) return Fail(msg::FramesType, m, runtime::TypeName(a[1]));
  // The delay shared by the frames; with `perFrame` it is replaced inside the loop by the entry
  // for that frame.
  int64_t delay = 0;
  if (perFrame) {
    if (!a[2].IsList()) return Fail(msg::DurationsType, runtime::TypeName(a[2]));
  } else {
    auto d = requireGanz(m, a[2]);
    if (!d) return d.error();
    delay = *d;
  }
  const auto& handles = a[1].AsList()->Values();
  if (handles.empty()) return Fail(msg::FramesEmpty, m);
  // Equal lengths are established here, so the loop can use one index for both lists.
  if (perFrame && a[2].AsList()->Values().size() != handles.size())
    return Fail(msg::DurationsLength, handles.size(), a[2].AsList()->Values().size());
  Table& t = *call.State<Table>();
  // Sized in advance because the frames keep pointers to its elements. Growing it by `push_back`
  // could move the elements and leave those pointers dangling; `frames` may grow, as nothing
  // points into it.
  std::vector<Paletted> images(handles.size());
  std::vector<GifFrame> frames;
  for (size_t i = 0; i < handles.size(); ++i) {
    auto id = requireGanz(m, handles[i]);
    if (!id) return Fail(msg::FrameEntry, m, i, id.error().Text());
    const Raster* r = t.Get(*id);
    if (r == nullptr) return Fail(msg::NoImage, m, *id);
    int64_t frameDelay = delay;
    if (perFrame) {
      auto d = requireGanz(m, a[2].AsList()->Values()[i]);
      if (!d) return Fail(msg::DurationEntry, i, d.error().Text());
      // Zero and negative entries of the list are raised to 1; a shared delay is passed to the
      // encoder as given.
      frameDelay = *d <= 0 ? 1 : *d;
    }
    images[i] = ToPaletted(*r);
    frames.push_back(GifFrame{&images[i], r->Width, r->Height, frameDelay});
  }
  // Loaded after the arguments are checked, so a bad handle is reported even where the library is
  // not available.
  if (auto loaded = lazylib::Require(brumo_lazy_gif_soname); !loaded) return loaded.error();
  return writeFile(m, *path, EncodeGIF(frames, true));
}

static EvalResult<Value> gifAnimiert(MemberCall& call, Args a) { return animated(call, a, false); }
static EvalResult<Value> gifAnimiertDauern(MemberCall& call, Args a) {
  return animated(call, a, true);
}

runtime::Module* Build(runtime::Interpreter&) {
  runtime::Module* mod = runtime::NewStdlibModule("bild", msg::Doc);
  // One table per call of `Build`, handed to each function below as its state. The members fetch
  // it with `State<Table>()`, so a function registered with another type of state would misread
  // it.
  auto* table = new Table();
  runtime::DefineFunction(mod, "neu", neu, table);
  runtime::DefineFunction(mod, "setze_pixel", setzePixel, table);
  runtime::DefineFunction(mod, "setze_block", setzeBlock, table);
  runtime::DefineFunction(mod, "setze_puffer", setzePuffer, table);
  runtime::DefineFunction(mod, "hole_pixel", holePixel, table);
  runtime::DefineFunction(mod, "hole_puffer", holePuffer, table);
  runtime::DefineFunction(mod, "breite", breite, table);
  runtime::DefineFunction(mod, "höhe", hoehe, table);
  runtime::DefineFunction(mod, "lade", lade, table);
  // Encoder and library are chosen together as template arguments and must match. BMP passes null,
  // as its encoder needs no library to be loaded.
  runtime::DefineFunction(mod, "schreibe_png", writer<EncodePNG, brumo_lazy_png_soname>, table);
  runtime::DefineFunction(mod, "schreibe_gif", writer<encodeSingleGif, brumo_lazy_gif_soname>,
                          table);
  runtime::DefineFunction(mod, "schreibe_bmp", writer<EncodeBMP, nullptr>, table);
  runtime::DefineFunction(mod, "schreibe_tiff", writer<EncodeTIFF, brumo_lazy_tiff_soname>, table);
  runtime::DefineFunction(mod, "schreibe_jpeg", schreibeJpeg, table);
  runtime::DefineFunction(mod, "zeichne_auf", zeichneAuf, table);
  runtime::DefineFunction(mod, "schreibe_gif_animiert", gifAnimiert, table);
  runtime::DefineFunction(mod, "schreibe_gif_animiert_dauern", gifAnimiertDauern, table);
  return mod;
}

}  // namespace brumo::stdlib::bild
