// SVG cursors and icons through librsvg and cairo.
#include "internal/llvm/bridge/gui/anzeige/svg.h"

#include "internal/llvm/bridge/gui/anzeige/messages.h"

#include <librsvg/rsvg.h>

namespace brumo::llvm::bridge::gui::anzeige {

// Draws the SVG into a square cairo surface, then rewrites each pixel as the R, G, B, A bytes of
// Pixelbild with straight, not premultiplied, alpha. Context, surface and handle are released on
// the success and the render-failure path alike.
base::Result<Pixelbild> RasterisiereSvg(const std::string& bytes, int size) {
  GError* err = nullptr;
  RsvgHandle* h =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &err);
  // Copies the message out before freeing err, because GError owns that text; the fallback covers
  // a failure that set no error.
  auto fehler = [&err](std::string_view fallback) {
    std::string m =
        err != nullptr && err->message != nullptr ? err->message : std::string(fallback);
    if (err != nullptr) g_error_free(err);
    // librsvg ends some messages with a line break: the report is one line.
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return base::Error(m);
  };
  if (h == nullptr) return fehler(msg::SvgUnlesbar);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  bool ok = rsvg_handle_render_document(h, cr, &viewport, &err) != FALSE;
  cairo_destroy(cr);
  // Pending drawing must reach the surface's memory before its pixels are read directly below.
  cairo_surface_flush(s);
  Pixelbild b;
  if (ok) {
    b.Width = b.Height = size;
    b.Pix.resize(static_cast<size_t>(size) * size * 4);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // A row may be longer than size * 4 bytes, so rows are located by the stride.
    int stride = cairo_image_surface_get_stride(s);
    // cairo's ARGB32: premultiplied, one native-endian 32-bit word a pixel.
    for (int y = 0; y < size; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      for (int x = 0; x < size; ++x) {
        uint32_t p = row[x];
        uint32_t a = p >> 24;
        uint8_t* d = &b.Pix[(static_cast<size_t>(y) * size + x) * 4];
        for (int c = 0; c < 3; ++c) {
          uint32_t v = (p >> (16 - 8 * c)) & 255;
          // Undoes the premultiplication: alpha 128 with a stored 64 gives 64 * 255 / 128 = 127.
          // Alpha 0 is handled apart, as it would divide by zero.
          d[c] = static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, v * 255 / a));
        }
        d[3] = static_cast<uint8_t>(a);
      }
    }
  }
  cairo_surface_destroy(s);
  g_object_unref(h);
  if (!ok) return fehler(msg::SvgNichtDarstellbar);
  return b;
}

}  // namespace brumo::llvm::bridge::gui::anzeige
