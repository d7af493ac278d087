// Mouse cursors of the GUI.
#include "internal/llvm/bridge/gui/anzeige/cursor.h"

#include "internal/base/format.h"
#include "internal/llvm/bridge/gui/anzeige/messages.h"
#include "internal/llvm/bridge/gui/anzeige/svg.h"
#include "internal/platform/platform.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// Cursors made from image files are this many pixels square.
constexpr int CursorImgSize = 28;

// What the canvas under the pointer asked for in this frame (main thread).
struct Wunsch {
  bool da = false;
  std::string name;
  GLFWcursor* bild = nullptr;
};

Wunsch& wunsch() {
  static auto* w = new Wunsch();
  return *w;
}

GLFWcursor* standard(int shape) {
  static std::map<int, GLFWcursor*>* made = new std::map<int, GLFWcursor*>();
  auto it = made->find(shape);
  if (it != made->end()) return it->second;
  GLFWcursor* c = glfwCreateStandardCursor(shape);
  made->emplace(shape, c);
  return c;
}

GLFWcursor* ausBild(const Pixelbild& b, int hotX, int hotY) {
  GLFWimage img{b.Width, b.Height, const_cast<unsigned char*>(b.Pix.data())};
  return glfwCreateCursor(&img, hotX, hotY);
}

GLFWcursor* pipette() {
  static GLFWcursor* made = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    made = ausBild(PipettenBild(), 3, 20);
  }
  return made != nullptr ? made : standard(GLFW_CROSSHAIR_CURSOR);
}

GLFWcursor* nachName(const std::string& name) {
  if (name == "hand") return standard(GLFW_HAND_CURSOR);
  if (name == "text") return standard(GLFW_IBEAM_CURSOR);
  if (name == "kreuz") return standard(GLFW_CROSSHAIR_CURSOR);
  if (name == "pipette") return pipette();
  return nullptr;  // the default arrow
}

GLFWcursor* toolkitCursor() {
  switch (ImGui::GetMouseCursor()) {
    case ImGuiMouseCursor_TextInput:
      return standard(GLFW_IBEAM_CURSOR);
    case ImGuiMouseCursor_Hand:
      return standard(GLFW_HAND_CURSOR);
    case ImGuiMouseCursor_ResizeEW:
      return standard(GLFW_HRESIZE_CURSOR);
    case ImGuiMouseCursor_ResizeNS:
      return standard(GLFW_VRESIZE_CURSOR);
    default:
      return nullptr;
  }
}

void melde(std::string_view format, const std::string& path, const std::string& why) {
  std::string line = base::Format(format, path, why);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// The cursor image of a file: an SVG drawing scaled onto the square, any
// other image cut to it; with the halo. Reports each failure.
std::optional<Pixelbild> rasterisiere(const std::string& path) {
  auto bytes = platform::ReadFile(ResolveAssetPath(path));
  if (!bytes) {
    melde(msg::CursorNichtLadbar, path, bytes.error().Text());
    return std::nullopt;
  }
  if (IstSvg(path)) {
    auto b = RasterisiereSvg(*bytes, CursorImgSize);
    if (!b) {
      melde(msg::CursorSvgFehlerhaft, path, b.error().Text());
      return std::nullopt;
    }
    return MitHalo(*b, CursorImgSize);
  }
  auto b = DekodiereBild(*bytes);
  if (!b) {
    melde(msg::CursorBildFehlerhaft, path, b.error().Text());
    return std::nullopt;
  }
  return MitHalo(*b, CursorImgSize);
}

std::string schluessel(const std::string& path, int64_t hotX, int64_t hotY) {
  return base::Format("%s|%d|%d", path, hotX, hotY);
}

// Cursor images of files, kept per path and hot spot when they could be
// made (any thread); a failure is tried and reported again at the next
// call.
struct BildCursor {
  Pixelbild bild;
  int64_t hotX = 0, hotY = 0;
  GLFWcursor* made = nullptr;  // made on the main thread when first shown
};
struct CursorCache {
  std::mutex mu;
  std::map<std::string, BildCursor> bilder;
};

CursorCache& cursorCache() {
  static auto* c = new CursorCache();
  return *c;
}

// The GLFW cursor of an image cursor made by LadeCursorBild (main thread);
// null when there is none.
GLFWcursor* ausDatei(const guiWidget& canvas) {
  CursorCache& c = cursorCache();
  std::lock_guard lock(c.mu);
  auto it = c.bilder.find(schluessel(canvas.cursorPath, canvas.cursorHotX, canvas.cursorHotY));
  if (it == c.bilder.end()) return nullptr;
  BildCursor& b = it->second;
  if (b.made == nullptr)
    b.made = ausBild(b.bild, static_cast<int>(b.hotX), static_cast<int>(b.hotY));
  return b.made;
}

}  // namespace

bool LadeCursorBild(const std::string& path, int64_t hotX, int64_t hotY) {
  CursorCache& c = cursorCache();
  std::string key = schluessel(path, hotX, hotY);
  {
    std::lock_guard lock(c.mu);
    if (c.bilder.count(key) != 0) return true;
  }
  auto b = rasterisiere(path);
  if (!b) return false;
  std::lock_guard lock(c.mu);
  c.bilder.emplace(key, BildCursor{std::move(*b), hotX, hotY, nullptr});
  return true;
}

void SetzeCanvasCursor(const guiWidget& canvas) {
  Wunsch& w = wunsch();
  w.da = true;
  w.name = canvas.cursorName;
  // An image cursor set earlier takes precedence.
  w.bild = canvas.cursorPath.empty() ? nullptr : ausDatei(canvas);
}

void WendeCursorAn(Fenster& f) {
  Wunsch& w = wunsch();
  GLFWcursor* c = !w.da ? toolkitCursor() : w.bild != nullptr ? w.bild : nachName(w.name);
  w.da = false;
  static std::map<GLFWwindow*, GLFWcursor*>* current = new std::map<GLFWwindow*, GLFWcursor*>();
  auto it = current->find(f.Glfw);
  if (it != current->end() && it->second == c) return;
  (*current)[f.Glfw] = c;
  glfwSetCursor(f.Glfw, c);
}

}  // namespace brumo::llvm::bridge::gui::anzeige
