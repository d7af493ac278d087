// The pixels of a bild image, for the runtime's other modules: grafik's
// aus_bild uploads them as a texture, and gui can show them as a fixed
// picture. Only the bild module defines the function; a module that may
// run without bild in the program marks its reference weak
// (`#pragma weak brumo_bild_raster`) and tests it for null first.
#pragma once

#include "internal/stdlib/bild/raster.h"

#include <cstdint>

// Fills `out` with the size and pixel pointer of the image `id` and returns
// true; false (out untouched) for an id that names no image. The pixels are
// premultiplied RGBA, four bytes each, rows from the top without padding
// (Raster). Images are never freed, so the pointer stays valid until the
// program ends; bild functions called later change the pixels in place.
// The image table's lock is held only during the lookup.
extern "C" bool brumo_bild_raster(int64_t id, brumo::stdlib::bild::Raster* out);
