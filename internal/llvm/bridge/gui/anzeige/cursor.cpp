// Mouse cursors of the GUI.
#include "internal/llvm/bridge/gui/anzeige/cursor.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <cmath>
#include <map>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// What the canvas under the pointer asked for in this frame.
std::string wunschName;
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

}  // namespace

void SetzeCanvasCursor(const guiWidget& canvas) {
  wunsch = true;
  wunschName = canvas.cursorName;
}

void WendeCursorAn(Fenster& f) {
  GLFWcursor* c = wunsch ? nachName(wunschName) : toolkitCursor();
  wunsch = false;
  static std::map<GLFWwindow*, GLFWcursor*>* current = new std::map<GLFWwindow*, GLFWcursor*>();
  auto it = current->find(f.Glfw);
  if (it != current->end() && it->second == c) return;
  (*current)[f.Glfw] = c;
  glfwSetCursor(f.Glfw, c);
}

}  // namespace brumo::llvm::bridge::gui::anzeige
