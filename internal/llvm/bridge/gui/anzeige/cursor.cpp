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
#include <optional>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// Cursors made from image files are this many pixels square.
constexpr int CursorImgSize = 28;

// What the canvas under the pointer asked for in this frame.
std::string wunschName;
GLFWcursor* wunschBild = nullptr;
bool wunsch = false;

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

// Cursors from image files, kept per path and hot spot when they could be
// made; a failure is tried again by the next setze_cursor_bild.
GLFWcursor* ausDatei(const guiWidget& canvas) {
  static auto* made = new std::map<std::string, GLFWcursor*>();
  static auto* tried = new std::map<int64_t, std::string>();  // canvas → key of its last attempt
  std::string key = base::Format("%s|%d|%d", canvas.cursorPath, canvas.cursorHotX, canvas.cursorHotY);
  auto it = made->find(key);
  if (it != made->end()) return it->second;
  auto last = tried->find(canvas.id);
  if (last != tried->end() && last->second == key) return nullptr;
  (*tried)[canvas.id] = key;
  auto b = rasterisiere(canvas.cursorPath);
  if (!b) return nullptr;
  GLFWcursor* c = ausBild(*b, static_cast<int>(canvas.cursorHotX), static_cast<int>(canvas.cursorHotY));
  if (c != nullptr) made->emplace(key, c);
  return c;
}

}  // namespace

void SetzeCanvasCursor(const guiWidget& canvas) {
  wunsch = true;
  wunschName = canvas.cursorName;
  // An image cursor set earlier takes precedence while it can be made.
  wunschBild = canvas.cursorPath.empty() ? nullptr : ausDatei(canvas);
}

void WendeCursorAn(Fenster& f) {
  GLFWcursor* c = !wunsch ? toolkitCursor() : wunschBild != nullptr ? wunschBild : nachName(wunschName);
  wunsch = false;
  static std::map<GLFWwindow*, GLFWcursor*>* current = new std::map<GLFWwindow*, GLFWcursor*>();
  auto it = current->find(f.Glfw);
  if (it != current->end() && it->second == c) return;
  (*current)[f.Glfw] = c;
  glfwSetCursor(f.Glfw, c);
}

}  // namespace brumo::llvm::bridge::gui::anzeige
