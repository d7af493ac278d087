// Decoders and encoders on libpng, TurboJPEG, giflib, libtiff, libwebp and
// stb_image (BMP), with the premultiplication the rasters need.
#include "internal/stdlib/bild/codecs.h"

#include "internal/lazylib/lazylib.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>
#include <turbojpeg.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include <stb_image.h>

namespace brumo::stdlib::bild {

namespace {

// Decoded pictures larger than this many pixels are refused before any
// pixel memory is asked for: no real image comes near it, and a forged
// header must not make a decoder allocate without bound.
constexpr uint64_t MaxPixels = uint64_t{1} << 30;

bool startsWith(std::span<const uint8_t> b, std::string_view magic) {
  return b.size() >= magic.size() && std::memcmp(b.data(), magic.data(), magic.size()) == 0;
}

// 8-bit straight alpha to premultiplied, through 16 bits as the colour
// models do: c16 = c8 * 0x101 * a16 / 0xffff.
inline uint8_t premul(uint8_t c, uint8_t a) {
  const uint32_t a16 = a * 0x101u;
  return static_cast<uint8_t>(((c * 0x101u) * a16 / 0xffff) >> 8);
}

inline uint8_t unpremul(uint8_t c, uint8_t a) {
  if (a == 0xff) return c;
  if (a == 0) return 0;
  const uint32_t a16 = a * 0x101u;
  return static_cast<uint8_t>(((c * 0x101u) * 0xffff / a16) >> 8);
}

base::Result<Raster> newRaster(uint64_t w, uint64_t h, const PixelAllocator& alloc) {
  if (w == 0 || h == 0) return base::Error("image: zero size");
  if (w > MaxPixels || h > MaxPixels || w * h > MaxPixels)
    return base::Error("image: dimensions too large");
  uint8_t* pix = alloc(w * h * 4);
  if (pix == nullptr) return base::Error("image: dimensions too large");
  Raster r;
  r.Width = static_cast<int64_t>(w);
  r.Height = static_cast<int64_t>(h);
  r.Pix = pix;
  return r;
}

// Straight-alpha RGBA bytes from `src` into r's pixels, premultiplied.
// `src` may be r's own pixels.
void premultiplyFrom(const uint8_t* src, const Raster& r) {
  const size_t n = r.Bytes();
  for (size_t i = 0; i < n; i += 4) {
    const uint8_t a = src[i + 3];
    r.Pix[i] = premul(src[i], a);
    r.Pix[i + 1] = premul(src[i + 1], a);
    r.Pix[i + 2] = premul(src[i + 2], a);
    r.Pix[i + 3] = a;
  }
}

bool opaque(const Raster& r) {
  const size_t n = r.Bytes();
  for (size_t i = 3; i < n; i += 4) {
    if (r.Pix[i] != 0xff) return false;
  }
  return true;
}

std::vector<uint8_t> straight(const Raster& r) {
  std::vector<uint8_t> out(r.Bytes());
  for (size_t i = 0; i < out.size(); i += 4) {
    const uint8_t a = r.Pix[i + 3];
    out[i] = unpremul(r.Pix[i], a);
    out[i + 1] = unpremul(r.Pix[i + 1], a);
    out[i + 2] = unpremul(r.Pix[i + 2], a);
    out[i + 3] = a;
  }
  return out;
}

// ---- PNG ----

base::Result<Raster> decodePNG(std::span<const uint8_t> file, const PixelAllocator& alloc) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, file.data(), file.size()))
    return base::Error(std::string("png: ") + img.message);
  if (static_cast<uint64_t>(img.width) * img.height > MaxPixels) {
    png_image_free(&img);
    return base::Error("png: dimensions too large");
  }
  // The raster is asked for first: a forged header must not make the
  // decoder fill a buffer the allocator would have refused.
  auto r = newRaster(img.width, img.height, alloc);
  if (!r) {
    png_image_free(&img);
    return r;
  }
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_finish_read(&img, nullptr, r->Pix, 0, nullptr)) {
    std::string msg = std::string("png: ") + img.message;
    png_image_free(&img);
    return base::Error(msg);
  }
  premultiplyFrom(r->Pix, *r);
  return r;
}

// ---- JPEG ----

struct TjHandle {
  tjhandle h;
  ~TjHandle() {
    if (h != nullptr) tjDestroy(h);
  }
};

// The frame marker (SOF0 to SOF15) before the first scan, or 0 when the
// markers cannot be followed.
int jpegFrameMarker(std::span<const uint8_t> file) {
  size_t at = 2;  // after SOI
  while (at + 4 <= file.size()) {
    if (file[at] != 0xff) return 0;
    const uint8_t m = file[at + 1];
    if (m == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (m == 0xda) return 0;  // a scan before any frame
    constexpr uint8_t Dht = 0xc4, Jpg = 0xc8, Dac = 0xcc;
    if (m >= 0xc0 && m <= 0xcf && m != Dht && m != Jpg && m != Dac) return m;
    at += 2 + (size_t{file[at + 2]} << 8 | file[at + 3]);
  }
  return 0;
}

// Whether the file may hold a picture of w × h. With Huffman coding every
// 8×8 block costs at least one bit (its DC code). The component of full
// width has at least a quarter of the picture's blocks (vertical sampling
// is at most 4), so a file smaller than that bound is cut short or forged,
// and libjpeg would otherwise decode the whole claimed size from padding.
// Arithmetic coding has no such floor.
bool jpegLargeEnough(std::span<const uint8_t> file, uint64_t w, uint64_t h) {
  const int sof = jpegFrameMarker(file);
  constexpr int Sof0 = 0xc0, Sof3 = 0xc3;  // baseline, extended, progressive, lossless
  if (sof < Sof0 || sof > Sof3) return true;
  const uint64_t blocks = ((w + 7) / 8) * ((h + 7) / 8);
  constexpr uint64_t MaxVerticalSampling = 4, BitsPerByte = 8;
  return file.size() >= blocks / MaxVerticalSampling / BitsPerByte;
}

// libjpeg's warnings when the data ends before the picture does ("Premature
// end of JPEG file", "… premature end of data segment"): it fills the rest
// with grey and calls that a warning only.
bool jpegCutShort(tjhandle h) {
  return std::string_view(tjGetErrorStr2(h)).find("remature end") != std::string_view::npos;
}

base::Result<Raster> decodeJPEG(std::span<const uint8_t> file, const PixelAllocator& alloc) {
  TjHandle tj{tjInitDecompress()};
  if (tj.h == nullptr) return base::Error(std::string("jpeg: ") + tjGetErrorStr());
  int w = 0, h = 0, sub = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.h, file.data(), file.size(), &w, &h, &sub, &colorspace) != 0)
    return base::Error(std::string("jpeg: ") + tjGetErrorStr2(tj.h));
  if (w <= 0 || h <= 0) return base::Error("jpeg: invalid image size");
  if (!jpegLargeEnough(file, static_cast<uint64_t>(w), static_cast<uint64_t>(h)))
    return base::Error("jpeg: unexpected EOF");
  auto r = newRaster(static_cast<uint64_t>(w), static_cast<uint64_t>(h), alloc);
  if (!r) return r;
  // JPEG has no alpha: RGBA output is opaque, so it is premultiplied as is.
  if (tjDecompress2(tj.h, file.data(), file.size(), r->Pix, w, 0, h, TJPF_RGBA, 0) != 0) {
    if (tjGetErrorCode(tj.h) == TJERR_FATAL)
      return base::Error(std::string("jpeg: ") + tjGetErrorStr2(tj.h));
    if (jpegCutShort(tj.h)) return base::Error("jpeg: unexpected EOF");
  }
  return r;
}

// ---- GIF ----

struct GifReadState {
  std::span<const uint8_t> data;
  size_t pos = 0;
};

int gifRead(GifFileType* g, GifByteType* buf, int n) {
  auto* s = static_cast<GifReadState*>(g->UserData);
  const size_t take = std::min(static_cast<size_t>(n), s->data.size() - s->pos);
  std::memcpy(buf, s->data.data() + s->pos, take);
  s->pos += take;
  return static_cast<int>(take);
}

base::Result<Raster> decodeGIF(std::span<const uint8_t> file, const PixelAllocator& alloc) {
  GifReadState state{file, 0};
  int err = 0;
  GifFileType* g = DGifOpen(&state, gifRead, &err);
  if (g == nullptr) return base::Error(std::string("gif: ") + GifErrorString(err));
  struct Closer {
    GifFileType* g;
    ~Closer() {
      int e = 0;
      DGifCloseFile(g, &e);
    }
  } closer{g};
  if (static_cast<uint64_t>(g->SWidth) * static_cast<uint64_t>(g->SHeight) > MaxPixels)
    return base::Error("gif: dimensions too large");
  auto gifError = [g](const char* fallback) {
    return base::Error(std::string("gif: ") +
                       (g->Error != 0 ? GifErrorString(g->Error) : fallback));
  };
  // Records are read one by one up to the first image, so that only its
  // rows are ever held: reading every frame whole would let a small file
  // claim many frames of the largest size.
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(g, &type) != GIF_OK) return gifError("no image found");
    if (type == TERMINATE_RECORD_TYPE) return base::Error("gif: no image found");
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    if (type != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* ext = nullptr;
    if (DGifGetExtension(g, &code, &ext) != GIF_OK) return gifError("no image found");
    // The last graphics control block before the image is the one for it.
    if (code == GRAPHICS_EXT_FUNC_CODE && ext != nullptr) {
      GraphicsControlBlock gcb;
      if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    }
    while (ext != nullptr) {
      if (DGifGetExtensionNext(g, &ext) != GIF_OK) return gifError("no image found");
    }
  }
  if (DGifGetImageDesc(g) != GIF_OK) return gifError("no image found");
  const GifImageDesc& desc = g->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : g->SColorMap;
  if (map == nullptr) return base::Error("gif: no color table");
  if (desc.Width <= 0 || desc.Height <= 0) return base::Error("gif: invalid image size");
  const uint64_t w = static_cast<uint64_t>(desc.Width);
  const uint64_t h = static_cast<uint64_t>(desc.Height);
  auto r = newRaster(w, h, alloc);
  if (!r) return r;
  std::vector<GifPixelType> line(w);
  auto putRow = [&](uint64_t y) {
    uint8_t* p = r->Pix + y * w * 4;
    for (uint64_t x = 0; x < w; ++x, p += 4) {
      const int idx = line[x];
      if (idx == transparent || idx >= map->ColorCount) {
        std::memset(p, 0, 4);
        continue;
      }
      const GifColorType& c = map->Colors[idx];
      p[0] = c.Red;
      p[1] = c.Green;
      p[2] = c.Blue;
      p[3] = 0xff;
    }
  };
  // Rows as (first, step) passes: interlaced rows arrive every 8th from 0,
  // every 8th from 4, every 4th from 2, every 2nd from 1.
  struct Pass {
    uint64_t start, step;
  };
  static constexpr Pass Interlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  static constexpr Pass InOrder[] = {{0, 1}};
  const std::span<const Pass> passes =
      desc.Interlace ? std::span<const Pass>(Interlaced) : std::span<const Pass>(InOrder);
  for (const auto [start, step] : passes) {
    for (uint64_t y = start; y < h; y += step) {
      if (DGifGetLine(g, line.data(), desc.Width) != GIF_OK) return gifError("read failed");
      putRow(y);
    }
  }
  return r;
}

// ---- TIFF on memory ----

struct TiffMem {
  std::string buf;              // for writing
  std::span<const uint8_t> in;  // for reading
  uint64_t pos = 0;
  bool writing = false;
};

tmsize_t tiffRead(thandle_t h, void* buf, tmsize_t n) {
  auto* m = static_cast<TiffMem*>(h);
  const uint64_t size = m->writing ? m->buf.size() : m->in.size();
  const uint8_t* data = m->writing ? reinterpret_cast<const uint8_t*>(m->buf.data()) : m->in.data();
  if (m->pos >= size) return 0;
  const uint64_t take = std::min<uint64_t>(static_cast<uint64_t>(n), size - m->pos);
  std::memcpy(buf, data + m->pos, take);
  m->pos += take;
  return static_cast<tmsize_t>(take);
}

tmsize_t tiffWrite(thandle_t h, void* buf, tmsize_t n) {
  auto* m = static_cast<TiffMem*>(h);
  if (!m->writing) return -1;
  const uint64_t end = m->pos + static_cast<uint64_t>(n);
  if (end > m->buf.size()) m->buf.resize(end);
  std::memcpy(m->buf.data() + m->pos, buf, static_cast<size_t>(n));
  m->pos = end;
  return n;
}

toff_t tiffSeek(thandle_t h, toff_t off, int whence) {
  auto* m = static_cast<TiffMem*>(h);
  const uint64_t size = m->writing ? m->buf.size() : m->in.size();
  uint64_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? size : 0;
  m->pos = base + off;
  return m->pos;
}

int tiffClose(thandle_t) { return 0; }

toff_t tiffSize(thandle_t h) {
  auto* m = static_cast<TiffMem*>(h);
  return m->writing ? m->buf.size() : m->in.size();
}

int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

// libtiff reports through handlers; the last error text becomes the cause.
thread_local std::string tiffError;
void tiffErrorHandler(const char* module, const char* fmt, va_list ap) {
  char buf[512];
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  tiffError = std::string("tiff: ") + (module != nullptr ? std::string(module) + ": " : "") + buf;
}
void tiffQuiet(const char*, const char*, va_list) {}

void setTiffHandlers() {
  TIFFSetErrorHandler(tiffErrorHandler);
  TIFFSetWarningHandler(tiffQuiet);
}

base::Result<Raster> decodeTIFF(std::span<const uint8_t> file, const PixelAllocator& alloc) {
  setTiffHandlers();
  tiffError = "tiff: invalid format";
  TiffMem mem;
  mem.in = file;
  TIFF* t = TIFFClientOpen("bild", "rm", &mem, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                           tiffMap, tiffUnmap);
  if (t == nullptr) return base::Error(tiffError);
  struct Closer {
    TIFF* t;
    ~Closer() { TIFFClose(t); }
  } closer{t};
  uint32_t w = 0, h = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  auto r = newRaster(w, h, alloc);
  if (!r) return r;
  // Packed ABGR words with associated alpha, which are our bytes R,G,B,A
  // on a little-endian machine.
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "TIFF words read as RGBA bytes");
  if (!TIFFReadRGBAImageOriented(t, w, h, reinterpret_cast<uint32_t*>(r->Pix), ORIENTATION_TOPLEFT,
                                 0))
    return base::Error(tiffError);
  return r;
}

// ---- WebP ----

base::Result<Raster> decodeWebP(std::span<const uint8_t> file, const PixelAllocator& alloc) {
  int w = 0, h = 0;
  if (!WebPGetInfo(file.data(), file.size(), &w, &h)) return base::Error("webp: invalid format");
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > MaxPixels)
    return base::Error("webp: dimensions too large");
  auto r = newRaster(static_cast<uint64_t>(w), static_cast<uint64_t>(h), alloc);
  if (!r) return r;
  if (WebPDecodeRGBAInto(file.data(), file.size(), r->Pix, r->Bytes(), w * 4) == nullptr)
    return base::Error("webp: invalid format");
  premultiplyFrom(r->Pix, *r);
  return r;
}

// ---- BMP ----

uint32_t le(std::span<const uint8_t> b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}

// Whether the file holds every row that its header promises. stb_image
// reads zeros past the end, so a cut file would load as a whole picture,
// and a forged size would make it fill a huge buffer from a few bytes.
// Only the uncompressed layouts have a fixed size; stb_image refuses the
// others itself.
bool bmpComplete(std::span<const uint8_t> file, uint64_t w, uint64_t h) {
  constexpr size_t FileHeader = 14;
  if (file.size() < FileHeader + 4) return false;
  const uint32_t headerSize = le(file, FileHeader, 4);
  const bool core = headerSize == 12;  // the old header: 16-bit sizes, no compression
  const size_t bppAt = FileHeader + (core ? 10 : 14);
  if (file.size() < bppAt + (core ? 2 : 6)) return false;
  const uint64_t bpp = le(file, bppAt, 2);
  if (!core) {
    const uint32_t compression = le(file, bppAt + 2, 4);
    constexpr uint32_t Rgb = 0, Bitfields = 3, AlphaBitfields = 6;
    if (compression != Rgb && compression != Bitfields && compression != AlphaBitfields)
      return true;
  }
  const uint64_t start = std::max<uint64_t>(le(file, 10, 4), uint64_t{FileHeader} + headerSize);
  const uint64_t rowBytes = (w * bpp + 31) / 32 * 4;  // rows are padded to 4 bytes
  if (rowBytes == 0) return true;
  return start <= file.size() && (file.size() - start) / rowBytes >= h;
}

base::Result<Raster> decodeBMP(std::span<const uint8_t> file, const PixelAllocator& alloc) {
  int w = 0, h = 0, comp = 0;
  if (file.size() > INT32_MAX) return base::Error("bmp: file too large");
  const int len = static_cast<int>(file.size());
  if (!stbi_info_from_memory(file.data(), len, &w, &h, &comp))
    return base::Error(std::string("bmp: ") + stbi_failure_reason());
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > MaxPixels)
    return base::Error("bmp: dimensions too large");
  if (!bmpComplete(file, static_cast<uint64_t>(w), static_cast<uint64_t>(h)))
    return base::Error("bmp: unexpected EOF");
  // stb_image fills a buffer of its own that a forged header can make as
  // large as the picture claims; the raster is asked for first so that the
  // allocator's refusal stops it.
  auto r = newRaster(static_cast<uint64_t>(w), static_cast<uint64_t>(h), alloc);
  if (!r) return r;
  int dw = 0, dh = 0;
  uint8_t* px = stbi_load_from_memory(file.data(), len, &dw, &dh, &comp, 4);
  if (px == nullptr) return base::Error(std::string("bmp: ") + stbi_failure_reason());
  if (dw != w || dh != h) {
    stbi_image_free(px);
    return base::Error("bmp: invalid format");
  }
  premultiplyFrom(px, *r);
  stbi_image_free(px);
  return r;
}

void putLE(std::string& out, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// ---- GIF writing ----

struct GifWriteState {
  std::string out;
};

int gifWrite(GifFileType* g, const GifByteType* buf, int n) {
  static_cast<GifWriteState*>(g->UserData)
      ->out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
  return n;
}

// A colour table of a power-of-two size holding the palette (giflib needs
// the padding; the entries past the palette are black).
ColorMapObject* colorMap(const Paletted& p) {
  int size = 2;
  while (size < static_cast<int>(p.Palette.size())) size *= 2;
  ColorMapObject* map = GifMakeMapObject(size, nullptr);
  if (map == nullptr) return nullptr;
  for (size_t i = 0; i < p.Palette.size(); ++i) {
    map->Colors[i] = GifColorType{p.Palette[i][0], p.Palette[i][1], p.Palette[i][2]};
  }
  return map;
}

int transparentIndex(const Paletted& p) {
  for (size_t i = 0; i < p.Palette.size(); ++i) {
    if (p.Palette[i][3] == 0) return static_cast<int>(i);
  }
  return NO_TRANSPARENT_COLOR;
}

}  // namespace

namespace {
enum class ImageFormat { Unknown, PNG, JPEG, GIF, BMP, TIFF, WebP };

ImageFormat sniff(std::span<const uint8_t> file) {
  if (startsWith(file, "\x89PNG\r\n\x1a\n")) return ImageFormat::PNG;
  if (startsWith(file, "\xff\xd8")) return ImageFormat::JPEG;
  if (startsWith(file, "GIF87a") || startsWith(file, "GIF89a")) return ImageFormat::GIF;
  if (startsWith(file, "BM")) return ImageFormat::BMP;
  if (startsWith(file, std::string_view("II*\0", 4)) ||
      startsWith(file, std::string_view("MM\0*", 4)))
    return ImageFormat::TIFF;
  if (file.size() >= 12 && startsWith(file, "RIFF") && std::memcmp(file.data() + 8, "WEBP", 4) == 0)
    return ImageFormat::WebP;
  return ImageFormat::Unknown;
}
}  // namespace

const char* DecoderLibrary(std::span<const uint8_t> file) {
  switch (sniff(file)) {
    case ImageFormat::PNG:
      return brumo_lazy_png_soname;
    case ImageFormat::JPEG:
      return brumo_lazy_turbojpeg_soname;
    case ImageFormat::GIF:
      return brumo_lazy_gif_soname;
    case ImageFormat::BMP:
      return brumo_lazy_stb_soname;
    case ImageFormat::TIFF:
      return brumo_lazy_tiff_soname;
    case ImageFormat::WebP:
      return brumo_lazy_webp_soname;
    case ImageFormat::Unknown:
      break;
  }
  return nullptr;
}

base::Result<Raster> DecodeImage(std::span<const uint8_t> file, const PixelAllocator& alloc) {
  switch (sniff(file)) {
    case ImageFormat::PNG:
      return decodePNG(file, alloc);
    case ImageFormat::JPEG:
      return decodeJPEG(file, alloc);
    case ImageFormat::GIF:
      return decodeGIF(file, alloc);
    case ImageFormat::BMP:
      return decodeBMP(file, alloc);
    case ImageFormat::TIFF:
      return decodeTIFF(file, alloc);
    case ImageFormat::WebP:
      return decodeWebP(file, alloc);
    case ImageFormat::Unknown:
      break;
  }
  return base::Error("image: unknown format");
}

base::Result<std::string> EncodePNG(const Raster& r) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(r.Width);
  img.height = static_cast<png_uint_32>(r.Height);
  std::vector<uint8_t> px;
  if (opaque(r)) {
    img.format = PNG_FORMAT_RGB;
    px.resize(static_cast<size_t>(r.Width * r.Height * 3));
    for (size_t i = 0, j = 0; i < r.Bytes(); i += 4, j += 3) std::memcpy(&px[j], r.Pix + i, 3);
  } else {
    img.format = PNG_FORMAT_RGBA;
    px = straight(r);
  }
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr))
    return base::Error(std::string("png: ") + img.message);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr))
    return base::Error(std::string("png: ") + img.message);
  out.resize(size);
  return out;
}

base::Result<std::string> EncodeJPEG(const Raster& r, int quality) {
  TjHandle tj{tjInitCompress()};
  if (tj.h == nullptr) return base::Error(std::string("jpeg: ") + tjGetErrorStr());
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  if (tjCompress2(tj.h, r.Pix, static_cast<int>(r.Width), 0, static_cast<int>(r.Height), TJPF_RGBX,
                  &buf, &size, TJSAMP_420, quality, 0) != 0) {
    std::string msg = std::string("jpeg: ") + tjGetErrorStr2(tj.h);
    tjFree(buf);
    return base::Error(msg);
  }
  std::string out(reinterpret_cast<const char*>(buf), size);
  tjFree(buf);
  return out;
}

base::Result<std::string> EncodeBMP(const Raster& r) {
  // 24 bits for opaque images; else 32 bits with an alpha mask (V4 header).
  const bool withAlpha = !opaque(r);
  const uint64_t rowBytes = withAlpha ? r.Width * 4 : (r.Width * 3 + 3) / 4 * 4;
  const uint64_t headerSize = withAlpha ? 108 : 40;
  const uint64_t dataOffset = 14 + headerSize;
  const uint64_t fileSize = dataOffset + rowBytes * r.Height;
  if (fileSize > UINT32_MAX) return base::Error("bmp: image too large");
  std::string out;
  out.reserve(fileSize);
  out += "BM";
  putLE(out, fileSize, 4);
  putLE(out, 0, 4);
  putLE(out, dataOffset, 4);
  putLE(out, headerSize, 4);
  putLE(out, static_cast<uint64_t>(r.Width), 4);
  putLE(out, static_cast<uint64_t>(r.Height), 4);  // positive: rows bottom-up
  putLE(out, 1, 2);
  putLE(out, withAlpha ? 32 : 24, 2);
  putLE(out, withAlpha ? 3 : 0, 4);  // BI_BITFIELDS or BI_RGB
  putLE(out, rowBytes * r.Height, 4);
  putLE(out, 2835, 4);  // 72 dpi
  putLE(out, 2835, 4);
  putLE(out, 0, 4);
  putLE(out, 0, 4);
  if (withAlpha) {
    putLE(out, 0x00ff0000, 4);  // red, green, blue, alpha masks
    putLE(out, 0x0000ff00, 4);
    putLE(out, 0x000000ff, 4);
    putLE(out, 0xff000000, 4);
    out += "BGRs";              // LCS_sRGB, little-endian
    out.append(36 + 12, '\0');  // end points and gamma
  }
  const std::vector<uint8_t> px = withAlpha ? straight(r) : std::vector<uint8_t>();
  for (int64_t y = r.Height - 1; y >= 0; --y) {
    const uint8_t* row = withAlpha ? px.data() + y * r.Width * 4 : r.At(0, y);
    const size_t start = out.size();
    for (int64_t x = 0; x < r.Width; ++x) {
      const uint8_t* p = row + x * 4;
      out.push_back(static_cast<char>(p[2]));
      out.push_back(static_cast<char>(p[1]));
      out.push_back(static_cast<char>(p[0]));
      if (withAlpha) out.push_back(static_cast<char>(p[3]));
    }
    out.append(rowBytes - (out.size() - start), '\0');
  }
  return out;
}

base::Result<std::string> EncodeTIFF(const Raster& r) {
  setTiffHandlers();
  tiffError = "tiff: cannot write";
  TiffMem mem;
  mem.writing = true;
  TIFF* t = TIFFClientOpen("bild", "w", &mem, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                           tiffMap, tiffUnmap);
  if (t == nullptr) return base::Error(tiffError);
  const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
  bool ok = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(r.Width)) &&
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(r.Height)) &&
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4) &&
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8) &&
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra) &&
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
            TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(r.Height));
  for (int64_t y = 0; ok && y < r.Height; ++y) {
    ok = TIFFWriteScanline(t, r.At(0, y), static_cast<uint32_t>(y), 0) == 1;
  }
  if (ok) ok = TIFFWriteDirectory(t) == 1;
  TIFFClose(t);
  if (!ok) return base::Error(tiffError);
  return std::move(mem.buf);
}

base::Result<std::string> EncodeGIF(std::span<const GifFrame> frames, bool animated) {
  GifWriteState state;
  int err = 0;
  GifFileType* g = EGifOpen(&state, gifWrite, &err);
  if (g == nullptr) return base::Error(std::string("gif: ") + GifErrorString(err));
  auto fail = [&](const char* why) -> base::Result<std::string> {
    int e = 0;
    EGifCloseFile(g, &e);
    return base::Error(std::string("gif: ") + why);
  };
  EGifSetGifVersion(g, true);
  const GifFrame& first = frames[0];
  if (EGifPutScreenDesc(g, static_cast<int>(first.Width), static_cast<int>(first.Height), 8, 0,
                        nullptr) != GIF_OK)
    return fail(GifErrorString(g->Error));
  if (animated && frames.size() > 1) {
    // NETSCAPE2.0 block: loop count 0 repeats forever.
    static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(g, sizeof app, app) != GIF_OK ||
        EGifPutExtensionBlock(g, sizeof loop, loop) != GIF_OK ||
        EGifPutExtensionTrailer(g) != GIF_OK)
      return fail(GifErrorString(g->Error));
  }
  for (const GifFrame& f : frames) {
    if (f.Width > first.Width || f.Height > first.Height)
      return fail("image block is out of bounds");
    const int transparent = transparentIndex(*f.Image);
    if (animated || transparent != NO_TRANSPARENT_COLOR) {
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = animated ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
      gcb.UserInputFlag = false;
      gcb.DelayTime = animated ? static_cast<int>(f.Delay & 0xffff) : 0;
      gcb.TransparentColor = transparent;
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      if (EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_OK)
        return fail(GifErrorString(g->Error));
    }
    ColorMapObject* map = colorMap(*f.Image);
    if (map == nullptr) return fail("out of memory");
    const int rc = EGifPutImageDesc(g, 0, 0, static_cast<int>(f.Width), static_cast<int>(f.Height),
                                    false, map);
    GifFreeMapObject(map);
    if (rc != GIF_OK) return fail(GifErrorString(g->Error));
    for (int64_t y = 0; y < f.Height; ++y) {
      auto* line = const_cast<GifPixelType*>(f.Image->Index.data() + y * f.Width);
      if (EGifPutLine(g, line, static_cast<int>(f.Width)) != GIF_OK)
        return fail(GifErrorString(g->Error));
    }
  }
  if (EGifCloseFile(g, &err) != GIF_OK)
    return base::Error(std::string("gif: ") + GifErrorString(err));
  return std::move(state.out);
}

}  // namespace brumo::stdlib::bild
