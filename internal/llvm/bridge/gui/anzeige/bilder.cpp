// Pictures of buttons, icons, tabs and the canvas: files decoded by the
// runtime's image codecs, resolved against the program's base folder, and
// uploaded once per path as OpenGL textures that every window shares.
#include "internal/llvm/bridge/gui/anzeige/bilder.h"
#include "internal/base/format.h"
#include "internal/llvm/bridge/bild_raster.h"
#include "internal/llvm/bridge/gui/anzeige/anzeige_internal.h"
#include "internal/llvm/bridge/gui/anzeige/messages.h"
#include "internal/llvm/bridge/gui/anzeige/svg.h"
#include "internal/llvm/bridge/module_support.h"
#include "internal/platform/platform.h"
#include "internal/stdlib/bild/codecs.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

// Only programs that use bild define it.
#pragma weak brumo_bild_raster

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// The few OpenGL entry points the textures need, from the current context.
using GenTextures = void (*)(int, unsigned*);
using BindTexture = void (*)(unsigned, unsigned);
using TexParameteri = void (*)(unsigned, unsigned, int);
using TexImage2D = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
using PixelStorei = void (*)(unsigned, int);
constexpr unsigned GlTexture2D = 0x0DE1, GlMinFilter = 0x2801, GlMagFilter = 0x2800,
                   GlNearest = 0x2600, GlWrapS = 0x2802, GlWrapT = 0x2803, GlClampToEdge = 0x812F,
                   GlRgba = 0x1908, GlUnsignedByte = 0x1401, GlUnpackRowLength = 0x0CF2;

unsigned hochladen(const Pixelbild& b, unsigned id = 0) {
  auto gen = reinterpret_cast<GenTextures>(glfwGetProcAddress("glGenTextures"));
  auto bind = reinterpret_cast<BindTexture>(glfwGetProcAddress("glBindTexture"));
  auto param = reinterpret_cast<TexParameteri>(glfwGetProcAddress("glTexParameteri"));
  auto image = reinterpret_cast<TexImage2D>(glfwGetProcAddress("glTexImage2D"));
  auto store = reinterpret_cast<PixelStorei>(glfwGetProcAddress("glPixelStorei"));
  if (gen == nullptr || bind == nullptr || param == nullptr || image == nullptr || store == nullptr)
    return 0;
  if (id == 0) gen(1, &id);
  bind(GlTexture2D, id);
  // Pictures are scaled without smoothing: nearest pixel.
  param(GlTexture2D, GlMinFilter, GlNearest);
  param(GlTexture2D, GlMagFilter, GlNearest);
  param(GlTexture2D, GlWrapS, GlClampToEdge);
  param(GlTexture2D, GlWrapT, GlClampToEdge);
  store(GlUnpackRowLength, 0);
  image(GlTexture2D, 0, GlRgba, b.Width, b.Height, 0, GlRgba, GlUnsignedByte, b.Pix.data());
  return id;
}

}  // namespace

std::string ResolveAssetPath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::string base = BaseFolder();
  if (base.empty()) return path;
  std::string joined = base + "/" + path;
  std::error_code ec;
  return std::filesystem::exists(joined, ec) ? joined : path;
}

// Straight colour from premultiplied pixels.
void entmultipliziere(Pixelbild& b) {
  for (size_t i = 0; i + 3 < b.Pix.size(); i += 4) {
    uint8_t a = b.Pix[i + 3];
    if (a == 0 || a == 255) continue;
    for (size_t c = 0; c < 3; ++c)
      b.Pix[i + c] = static_cast<uint8_t>(std::min(255, b.Pix[i + c] * 255 / a));
  }
}

Textur LadeBildPixel(int64_t bildID, bool refresh) {
  static auto* made = new std::map<int64_t, Textur>();
  auto it = made->find(bildID);
  if (it != made->end() && !refresh) return it->second;
  stdlib::bild::Raster r;
  if (brumo_bild_raster == nullptr || !brumo_bild_raster(bildID, &r) || r.Pix == nullptr) return {};
  Pixelbild b;
  b.Width = static_cast<int>(r.Width);
  b.Height = static_cast<int>(r.Height);
  b.Pix.assign(r.Pix, r.Pix + r.Bytes());
  entmultipliziere(b);
  Textur t = it != made->end() ? it->second : Textur{};
  t.id = hochladen(b, t.id);
  t.width = b.Width;
  t.height = b.Height;
  (*made)[bildID] = t;
  return t;
}

base::Result<Pixelbild> DekodiereBild(const std::string& bytes) {
  std::vector<uint8_t> store;
  auto alloc = [&store](uint64_t n) -> uint8_t* {
    store.resize(n);
    return store.data();
  };
  auto r = stdlib::bild::DecodeImage(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
      alloc);
  if (!r) return r.error();
  Pixelbild b;
  b.Width = static_cast<int>(r->Width);
  b.Height = static_cast<int>(r->Height);
  b.Pix.assign(r->Pix, r->Pix + r->Bytes());
  // The codecs give premultiplied colour; OpenGL's blending and cursors
  // here take it straight.
  entmultipliziere(b);
  return b;
}

bool IstSvg(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".svg";
}

// Window icons travel to the X server as one property of a 64-bit word a
// pixel: a photograph of several thousand pixels a side would exceed the
// request size the server accepts, and desktops show icons far smaller.
constexpr int MaxIconSide = 256;
// An SVG icon is rendered at this side.
constexpr int SvgIconSide = 128;

// Nearest-pixel scaling that keeps the aspect ratio and fits `side`.
Pixelbild verkleinere(const Pixelbild& src, int side) {
  double scale = static_cast<double>(side) / std::max(src.Width, src.Height);
  Pixelbild b;
  b.Width = std::max(1, static_cast<int>(src.Width * scale));
  b.Height = std::max(1, static_cast<int>(src.Height * scale));
  b.Pix.resize(static_cast<size_t>(b.Width) * b.Height * 4);
  for (int y = 0; y < b.Height; ++y) {
    int sy = std::min(src.Height - 1, static_cast<int>(y / scale));
    for (int x = 0; x < b.Width; ++x) {
      int sx = std::min(src.Width - 1, static_cast<int>(x / scale));
      std::copy_n(&src.Pix[(static_cast<size_t>(sy) * src.Width + sx) * 4], 4,
                  &b.Pix[(static_cast<size_t>(y) * b.Width + x) * 4]);
    }
  }
  return b;
}

std::optional<Pixelbild> IconBild(const std::string& bytes, const std::string& name) {
  auto b = IstSvg(name) ? RasterisiereSvg(bytes, SvgIconSide) : DekodiereBild(bytes);
  if (!b || b->Width <= 0 || b->Height <= 0) return std::nullopt;
  if (b->Width > MaxIconSide || b->Height > MaxIconSide) return verkleinere(*b, MaxIconSide);
  return std::move(*b);
}

namespace {

// Pictures decoded once per path as given, a failure (null) included; a
// decoded picture's pixels are let go once its texture holds them.
struct BildCache {
  std::mutex mu;
  std::map<std::string, std::shared_ptr<Pixelbild>> bilder;
};

BildCache& bildCache() {
  static auto* c = new BildCache();
  return *c;
}

// Textures of the pictures, made on the main thread when first drawn.
std::map<std::string, Textur>& texturen() {
  static auto* t = new std::map<std::string, Textur>();
  return *t;
}

}  // namespace

bool LadeBildDaten(const std::string& path) {
  BildCache& c = bildCache();
  {
    std::lock_guard lock(c.mu);
    auto it = c.bilder.find(path);
    if (it != c.bilder.end()) return it->second != nullptr;
  }
  std::shared_ptr<Pixelbild> bild;
  std::string error;
  auto bytes = platform::ReadFile(ResolveAssetPath(path));
  if (!bytes) {
    error = bytes.error().Text();
  } else if (auto b = DekodiereBild(*bytes); !b) {
    error = b.error().Text();
  } else {
    bild = std::make_shared<Pixelbild>(std::move(*b));
  }
  std::lock_guard lock(c.mu);
  // Two first loads of one path may meet: the first result stays, and only
  // its failure is reported.
  auto [it, neu] = c.bilder.emplace(path, std::move(bild));
  if (neu && it->second == nullptr) {
    std::string line = base::Format(msg::BildNichtLadbar, path, error);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  return it->second != nullptr;
}

Textur LadeBild(const std::string& path) {
  auto it = texturen().find(path);
  if (it != texturen().end()) return it->second;
  Textur t;
  if (LadeBildDaten(path)) {
    BildCache& c = bildCache();
    std::shared_ptr<Pixelbild> b;
    {
      std::lock_guard lock(c.mu);
      b = c.bilder[path];
    }
    t.id = hochladen(*b);
    t.width = b->Width;
    t.height = b->Height;
    std::lock_guard lock(c.mu);
    b->Pix = {};
  }
  texturen().emplace(path, t);
  return t;
}

}  // namespace brumo::llvm::bridge::gui::anzeige
