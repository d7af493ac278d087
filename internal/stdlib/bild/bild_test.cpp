// Codec round trips, source-over drawing and palette reduction.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstring>
#include <string>
#include <vector>

#include "internal/stdlib/bild/codecs.h"
#include "internal/stdlib/bild/raster.h"

namespace brumo::stdlib::bild {
namespace {

// `pix` must be declared before `r`, which takes its address during construction. Moving an object
// keeps the vector's buffer, so `r` stays valid when `sample` returns one; a copy would still
// point into the original. The pixels start as zero, thus transparent.
struct Owned {
  std::vector<uint8_t> pix;
  Raster r;
  Owned(int64_t w, int64_t h) : pix(static_cast<size_t>(w * h * 4)), r{w, h, pix.data()} {}
};

// The allocator given to `DecodeImage`. A test that gets a picture back owns its pixels and
// releases them with `delete[]`.
uint8_t* heapAlloc(uint64_t bytes) { return new uint8_t[bytes]; }

// A view, not a copy: the string has to outlive the span.
std::span<const uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A 5x3 picture with opaque, half-transparent and fully transparent pixels,
// stored premultiplied as the rasters are.
Owned sample(bool withAlpha) {
  Owned o(5, 3);
  for (int64_t y = 0; y < 3; ++y) {
    for (int64_t x = 0; x < 5; ++x) {
      uint8_t* p = o.r.At(x, y);
      // With x up to 4 and y up to 2 both products end at 200, so nothing wraps and the 15 pixels
      // have different colours.
      p[0] = static_cast<uint8_t>(x * 50);
      p[1] = static_cast<uint8_t>(y * 100);
      p[2] = 200;
      p[3] = 255;
    }
  }
  if (withAlpha) {
    // Premultiplied: full red at alpha 0x80 is stored as 0x80, not 0xff. An encoder that stores
    // plain colours has to convert there and back without loss for this pixel.
    std::memcpy(o.r.At(1, 1), "\x80\x00\x00\x80", 4);  // half-transparent red
    std::memcpy(o.r.At(2, 2), "\x00\x00\x00\x00", 4);
  }
  return o;
}

TEST(Codecs, LosslessFormatsRoundTripExactly) {
  struct Case {
    const char* name;
    base::Result<std::string> (*encode)(const Raster&);
    bool alpha;
  };
  const Case cases[] = {
      {"png", EncodePNG, true},         {"png opaque", EncodePNG, false}, {"bmp", EncodeBMP, true},
      {"bmp opaque", EncodeBMP, false}, {"tiff", EncodeTIFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owned in = sample(c.alpha);
    auto file = c.encode(in.r);
    ASSERT_TRUE(file.ok()) << file.error().Text();
    auto out = DecodeImage(bytes(*file), heapAlloc);
    ASSERT_TRUE(out.ok()) << out.error().Text();
    EXPECT_EQ(out->Width, 5);
    EXPECT_EQ(out->Height, 3);
    // Compares the stored bytes, alpha included: 5 x 3 x 4 = 60 of them.
    EXPECT_EQ(std::memcmp(out->Pix, in.r.Pix, in.r.Bytes()), 0);
    delete[] out->Pix;
  }
}

TEST(Codecs, GifKeepsUpTo256ColoursExactly) {
  Owned in = sample(true);
  Paletted p = ToPaletted(in.r);
  // Still 15 with the two special pixels, since they replace ordinary ones and add two colours
  // found nowhere else.
  EXPECT_EQ(p.Palette.size(), 15u);  // every pixel its own colour
  const GifFrame f{&p, in.r.Width, in.r.Height, 0};
  auto file = EncodeGIF({&f, 1}, false);
  ASSERT_TRUE(file.ok()) << file.error().Text();
  auto out = DecodeImage(bytes(*file), heapAlloc);
  ASSERT_TRUE(out.ok()) << out.error().Text();
  // The half-transparent pixel cannot exist in GIF: it comes back opaque
  // with its stored colour; the transparent one stays transparent.
  for (int64_t y = 0; y < 3; ++y) {
    for (int64_t x = 0; x < 5; ++x) {
      // Shows the position on failure: 21 means x = 2, y = 1.
      SCOPED_TRACE(x * 10 + y);
      const uint8_t* want = in.r.At(x, y);
      const uint8_t* got = out->At(x, y);
      if (x == 1 && y == 1) {
        EXPECT_EQ(got[0], 0x80);
        EXPECT_EQ(got[3], 0xff);
      } else {
        EXPECT_EQ(std::memcmp(got, want, 4), 0);
      }
    }
  }
  delete[] out->Pix;
}

TEST(Codecs, JpegIsClose) {
  Owned in(16, 16);
  // One flat colour, so that the loss from compression stays small; detail or edges would need a
  // wider tolerance than the 3 used below.
  for (size_t i = 0; i < in.pix.size(); i += 4) std::memcpy(&in.pix[i], "\x40\x80\xc0\xff", 4);
  auto file = EncodeJPEG(in.r, 95);
  ASSERT_TRUE(file.ok());
  auto out = DecodeImage(bytes(*file), heapAlloc);
  ASSERT_TRUE(out.ok());
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(out->Pix[c], in.pix[static_cast<size_t>(c)], 3);
  delete[] out->Pix;
}

TEST(Codecs, BadFilesGiveTheDecodersError) {
  Owned in = sample(true);
  auto png = EncodePNG(in.r);
  ASSERT_TRUE(png.ok());
  // Half the file still has the PNG signature, so the format is recognised and the error comes
  // from the PNG decoder.
  const std::string cutPng = png->substr(0, png->size() / 2);
  struct Case {
    std::string file;
    std::string want;
  };
  // Apart from the first two, the entries begin with a known signature and then break off, which
  // leads to a particular decoder. The TIFF entry gives its length because its zero byte would
  // otherwise end the string.
  const Case cases[] = {
      {"hallo welt", "image: unknown format"},
      {"", "image: unknown format"},
      {cutPng, "png:"},
      {"GIF89a\x01", "gif:"},
      {"\xff\xd8\xff", "jpeg:"},
      {std::string("II*\0", 4), "tiff:"},
      {"BM\x10", "bmp:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    auto out = DecodeImage(bytes(c.file), heapAlloc);
    ASSERT_FALSE(out.ok());
    // `rfind` from position 0 tests for a prefix; the rest of the message may differ.
    EXPECT_EQ(out.error().Text().rfind(c.want, 0), 0u) << c.want << " got " << out.error().Text();
  }
}

TEST(Codecs, ForgedHugeDimensionsAreRefusedBeforeAllocating) {
  // A BMP header claiming 100000 x 100000 pixels.
  std::string bmp = "BM";
  // Appends the lowest n bytes of v, low byte first, as BMP stores its numbers.
  auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
  };
  // The 14-byte file header is the two letters, the file size 54, a zero and the pixel offset 54.
  // The 40-byte header after it gives its own size, width, height, one plane and 24 bits per
  // pixel, then six zeros. At four bytes per pixel the picture would need 40,000,000,000 bytes.
  le(54, 4), le(0, 4), le(54, 4), le(40, 4), le(100000, 4), le(100000, 4), le(1, 2), le(24, 2);
  le(0, 4), le(0, 4), le(0, 4), le(0, 4), le(0, 4), le(0, 4);
  int asked = 0;
  // Counts the requests and refuses them, so the test itself does not reserve that memory if the
  // decoder asks.
  auto out = DecodeImage(bytes(bmp), [&](uint64_t) -> uint8_t* {
    ++asked;
    return nullptr;
  });
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(asked, 0);
}

// A BMP or JPEG whose data ends before its picture does fails; where the
// header alone shows that the rest cannot fit, before any pixel memory is
// asked for. The whole files still load.
TEST(Codecs, CutAndForgedFilesFail) {
  Owned in(64, 48);
  // Varied bytes, so the JPEG has real scan data to cut. The next loop then sets every fourth byte
  // to 255, which makes the picture opaque.
  for (size_t i = 0; i < in.pix.size(); ++i) in.pix[i] = static_cast<uint8_t>(i * 7 % 251);
  for (size_t i = 3; i < in.pix.size(); i += 4) in.pix[i] = 255;
  auto bmp = EncodeBMP(in.r);
  auto jpeg = EncodeJPEG(in.r, 90);
  ASSERT_TRUE(bmp.ok() && jpeg.ok());
  // 12,910,608 × 16 pixels in 826 bytes.
  std::string forgedBmp = bmp->substr(0, 826);
  // Width and height are at offset 18, four bytes each with the low byte first: 0x00c50110 =
  // 12,910,864 and 16.
  std::memcpy(&forgedBmp[18], "\x10\x01\xc5\x00\x10\x00\x00\x00", 8);
  // The start-of-scan marker; compressed picture data follows its header, so a cut 30 bytes later
  // leaves the headers complete.
  const size_t sos = jpeg->find("\xff\xda");
  ASSERT_NE(sos, std::string::npos);
  // The frame header's height and width (SOF0: marker, length, precision).
  std::string forgedJpeg = *jpeg;
  const size_t sof = forgedJpeg.find("\xff\xc0");
  ASSERT_NE(sof, std::string::npos);
  // Two bytes of marker, two of length and one of precision put the height at offset 5 and the
  // width at 7. Both become 0x7fff = 32767, high byte first.
  std::memcpy(&forgedJpeg[sof + 5], "\x7f\xff\x7f\xff", 4);
  struct Case {
    const char* name;
    std::string file;
    const char* want;  // "" for a picture that loads
    // Whether the decoder may ask for pixel memory. It is false where the sizes in the header
    // already rule the file out, and true where the shortage shows up during decoding.
    bool allocates;
  };
  const Case cases[] = {
      {"bmp", *bmp, "", true},
      {"bmp one byte short", bmp->substr(0, bmp->size() - 1), "bmp: unexpected EOF", false},
      {"bmp without pixels", bmp->substr(0, 64), "bmp: unexpected EOF", false},
      {"bmp forged size", forgedBmp, "bmp: unexpected EOF", false},
      {"jpeg", *jpeg, "", true},
      {"jpeg cut after SOS", jpeg->substr(0, sos + 30), "jpeg: unexpected EOF", true},
      {"jpeg without end marker", jpeg->substr(0, jpeg->size() - 2), "jpeg: unexpected EOF", true},
      {"jpeg forged size", forgedJpeg, "jpeg: unexpected EOF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool asked = false;
    auto out = DecodeImage(bytes(c.file), [&](uint64_t n) {
      asked = true;
      return heapAlloc(n);
    });
    // Stands before the branch, so it holds for pictures that load as well as for those that fail.
    EXPECT_EQ(asked, c.allocates);
    if (*c.want == '\0') {
      ASSERT_TRUE(out.ok()) << out.error().Text();
      EXPECT_EQ(out->Width, 64);
      delete[] out->Pix;
      continue;
    }
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().Text(), c.want);
  }
}

// The output callback for giflib. `UserData` is the string given to `EGifOpen`; returning n
// reports that the whole block was taken, and a smaller number would count as a write error.
int appendTo(GifFileType* g, const GifByteType* b, int n) {
  static_cast<std::string*>(g->UserData)
      ->append(reinterpret_cast<const char*>(b), static_cast<size_t>(n));
  return n;
}

// A GIF of one w x h frame of palette indices (picture order) over red,
// green, blue and white, with `transparent` see-through; its rows are
// stored in the four-pass order when `interlace` is set.
std::string writeGif(int w, int h, const std::vector<uint8_t>& idx, bool interlace,
                     int transparent) {
  std::string out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, appendTo, &err);
  const GifColorType colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  // Selects GIF89a, the version that has the graphics control extension used for transparency.
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, w, h, 2, 0, map);
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparent};
  GifByteType ext[4];
  EGifGCBToExtension(&gcb, ext);
  // Has to come before the image descriptor, because the extension applies to the image that
  // follows it.
  EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  EGifPutImageDesc(g, 0, 0, w, h, interlace, nullptr);
  std::vector<int> order;
  // For 11 rows the passes give 0, 8; then 4; then 2, 6, 10; then 1, 3, 5, 7, 9. giflib writes
  // lines in the order it gets them, so the interlace flag alone would not reorder the rows.
  const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < (interlace ? 4 : 1); ++pass)
    for (int y = interlace ? start[pass] : 0; y < h; y += interlace ? step[pass] : 1)
      order.push_back(y);
  for (int y : order)
    EGifPutLine(g, const_cast<GifPixelType*>(&idx[static_cast<size_t>(y * w)]), w);
  // Closing writes the trailer byte and flushes into `out`, so the string is complete only after
  // this call.
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return out;
}

TEST(Codecs, GifFirstFrameInterlacedTransparentAndLaterFramesUnread) {
  const int w = 3, h = 11;  // rows in all four passes
  std::vector<uint8_t> idx(static_cast<size_t>(w * h));
  // Three columns against a cycle of four shift the pattern from row to row: 0 1 2, then 3 0 1.
  // Rows put in the wrong order by the interlace passes therefore show up.
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint8_t>(i % 4);
  // Expected colours by palette index. Index 2 is blue in the file but marked transparent, so it
  // decodes to four zero bytes.
  const uint8_t want[4][4] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}};
  std::string plain = writeGif(w, h, idx, false, 2);
  std::string interlaced = writeGif(w, h, idx, true, 2);
  // A second frame claiming 65535 x 65535 pixels whose data never comes:
  // only the first frame is read, so it neither fails nor allocates.
  std::string withForgedSecond = plain.substr(0, plain.size() - 1);
  // An image descriptor: separator, position 0, 0, both sizes 0xffff and no flags. The length 10
  // is given because of the zero bytes.
  withForgedSecond += std::string("\x2c\0\0\0\0\xff\xff\xff\xff\0", 10);
  for (const std::string* file : {&plain, &interlaced, &withForgedSecond}) {
    SCOPED_TRACE(file == &plain ? "plain" : file == &interlaced ? "interlaced" : "forged second");
    uint64_t asked = 0;
    auto out = DecodeImage(bytes(*file), [&](uint64_t n) {
      asked += n;
      return heapAlloc(n);
    });
    ASSERT_TRUE(out.ok()) << out.error().Text();
    // Sums the requests, so a second one for the later frame would show: 3 x 11 x 4 = 132 bytes
    // are expected.
    EXPECT_EQ(asked, uint64_t{w * h * 4});
    ASSERT_EQ(out->Width, w);
    ASSERT_EQ(out->Height, h);
    for (size_t i = 0; i < idx.size(); ++i)
      EXPECT_EQ(std::memcmp(out->Pix + i * 4, want[idx[i]], 4), 0) << "pixel " << i;
    delete[] out->Pix;
  }
}

TEST(DrawOver, OpaqueReplacesTransparentKeepsAndSelfOverlapReadsFirst) {
  Owned dst(3, 1);
  std::memcpy(dst.r.At(0, 0), "\x10\x20\x30\xff\x10\x20\x30\xff\x10\x20\x30\xff", 12);
  Owned opaque(1, 1);
  std::memcpy(opaque.r.Pix, "\xff\x00\x00\xff", 4);
  DrawOver(dst.r, opaque.r, 1, 0);
  EXPECT_EQ(std::memcmp(dst.r.At(1, 0), "\xff\x00\x00\xff", 4), 0);
  Owned clear(1, 1);
  // `clear` is zero-filled; source-over with alpha 0 leaves the target's bytes as they were.
  DrawOver(dst.r, clear.r, 0, 0);
  EXPECT_EQ(std::memcmp(dst.r.At(0, 0), "\x10\x20\x30\xff", 4), 0);
  Owned half(1, 1);
  std::memcpy(half.r.Pix, "\x80\x00\x00\x80", 4);
  DrawOver(dst.r, half.r, 2, 0);
  const uint8_t* p = dst.r.At(2, 0);
  EXPECT_EQ(p[3], 255);
  // The source is premultiplied, so its red is added in full and the target keeps about half: 128
  // + 8 = 136, with 1 allowed for rounding.
  EXPECT_NEAR(p[0], 0x80 + 0x10 / 2, 1);
  // Shifting an image right by one onto itself copies from the original.
  Owned row(3, 1);
  std::memcpy(row.r.Pix, "\x01\x01\x01\xff\x02\x02\x02\xff\x03\x03\x03\xff", 12);
  DrawOver(row.r, row.r, 1, 0);
  // Red of pixels 1 and 2. Reading pixels already overwritten would carry the first one along and
  // give 1 in both places.
  EXPECT_EQ(row.pix[4], 1);
  EXPECT_EQ(row.pix[8], 2);
}

TEST(ToPaletted, SwitchesToPlan9At257Colours) {
  Owned exact(256, 1), many(257, 1);
  for (int i = 0; i < 257; ++i) {
    // The second byte keeps number 256 apart from number 0: (0, 1, 7) against (0, 0, 7). So `many`
    // has 257 different colours, the smallest number that no longer fits.
    uint8_t c[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 7, 255};
    if (i < 256) std::memcpy(exact.r.At(i, 0), c, 4);
    std::memcpy(many.r.At(i, 0), c, 4);
  }
  Paletted a = ToPaletted(exact.r);
  ASSERT_EQ(a.Palette.size(), 256u);
  // Up to the limit, palette entries are numbered in the order in which the colours first appear.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(a.Index[static_cast<size_t>(i)], i);
  Paletted b = ToPaletted(many.r);
  ASSERT_EQ(b.Palette.size(), 256u);
  // Black and white do not occur in `many`, where blue is 7 throughout, so these entries show that
  // a fixed palette has replaced the picture's own colours.
  EXPECT_EQ(b.Palette[0], (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(b.Palette[255], (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(Plan9Palette()[1], (Rgba{0, 0, 0x44, 255}));
  EXPECT_EQ(Plan9Palette()[17], (Rgba{0x11, 0x11, 0x11, 255}));
}

TEST(Codecs, AnimatedGifRefusesALargerLaterFrame) {
  Owned small(2, 2), big(3, 3);
  Paletted ps = ToPaletted(small.r), pb = ToPaletted(big.r);
  // The first frame sets the bounds of the animation: 3 x 3 after 2 x 2 does not fit, while the
  // opposite order below does.
  const GifFrame frames[] = {{&ps, 2, 2, 10}, {&pb, 3, 3, 10}};
  auto r = EncodeGIF(frames, true);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Text(), "gif: image block is out of bounds");
  const GifFrame ok[] = {{&pb, 3, 3, 10}, {&ps, 2, 2, 5}};
  auto good = EncodeGIF(ok, true);
  ASSERT_TRUE(good.ok());
  // The name of the application extension that makes an animated GIF repeat.
  EXPECT_NE(good->find("NETSCAPE2.0"), std::string::npos);
}

}  // namespace
}  // namespace brumo::stdlib::bild
