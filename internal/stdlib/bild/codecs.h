// Image files: decoders for PNG, JPEG, GIF (first frame), BMP, TIFF and
// WebP chosen by the leading bytes, and encoders for PNG, JPEG, GIF, BMP
// and TIFF, all on byte buffers. Knows nothing of script values.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "internal/base/result.h"
#include "internal/stdlib/bild/raster.h"

namespace brumo::stdlib::bild {

// Pixel memory for a decoded raster of `bytes` bytes, or null when that
// much cannot be had (the decoder then fails instead of allocating).
using PixelAllocator = std::function<uint8_t*(uint64_t bytes)>;

// The picture in `file` as a premultiplied raster of its own size. The
// error is the decoder's text; "image: unknown format" for none of the six.
base::Result<Raster> DecodeImage(std::span<const uint8_t> file, const PixelAllocator& alloc);
// The library (a name of lazylib.h) that DecodeImage opens for `file`'s
// format, or null for none; a module opens it first, so that a library
// that cannot be loaded is the call's error.
const char* DecoderLibrary(std::span<const uint8_t> file);

base::Result<std::string> EncodePNG(const Raster& r);
base::Result<std::string> EncodeBMP(const Raster& r);
base::Result<std::string> EncodeTIFF(const Raster& r);
// Alpha is dropped; `quality` is 1 to 100.
base::Result<std::string> EncodeJPEG(const Raster& r, int quality);

struct GifFrame {
  const Paletted* Image;
  int64_t Width;
  int64_t Height;
  int64_t Delay;  // hundredths of a second; the low 16 bits are written
};
// One frame without animation blocks when `animated` is false; otherwise
// every frame with its delay and disposal "restore to background", looping
// forever when there is more than one. The screen has the first frame's
// size; a larger later frame fails with "gif: image block is out of bounds".
base::Result<std::string> EncodeGIF(std::span<const GifFrame> frames, bool animated);

}  // namespace brumo::stdlib::bild
