// Lookup of the embedded page files.
#include "internal/ide/assets/assets.h"

// Answers a page path with a view of the matching file, whose bytes are linked into the program
// between a start and an end symbol, and with its MIME type.
extern "C" const char brumo_ide_index_start[], brumo_ide_index_end[];
extern "C" const char brumo_ide_style_start[], brumo_ide_style_end[];
extern "C" const char brumo_ide_app_start[], brumo_ide_app_end[];

namespace brumo::ide::assets {

std::optional<Asset> Find(std::string_view path) {
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  auto bytes = [](const char* start, const char* end) {
    // The end symbol lies one past the last byte, so the difference is the size. Nothing is
    // copied.
    return std::string_view(start, static_cast<size_t>(end - start));
  };
  if (path.empty() || path == "index.html") {
    return Asset{bytes(brumo_ide_index_start, brumo_ide_index_end), "text/html; charset=utf-8"};
  }
  if (path == "style.css") {
    return Asset{bytes(brumo_ide_style_start, brumo_ide_style_end), "text/css; charset=utf-8"};
  }
  if (path == "app.js") {
    return Asset{bytes(brumo_ide_app_start, brumo_ide_app_end), "text/javascript; charset=utf-8"};
  }
  return std::nullopt;
}

}  // namespace brumo::ide::assets
