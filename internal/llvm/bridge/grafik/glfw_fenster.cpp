// The one implementation of the window: GLFW with an OpenGL 4.1 core,
// forward-compatible context, and the input callbacks that fill the
// platform's input state.
#include "internal/base/format.h"
#include "internal/llvm/bridge/grafik/gl_zeichner.h"
#include "internal/llvm/bridge/grafik/messages.h"
#include "internal/llvm/bridge/grafik/plattform.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace brumo::llvm::bridge::grafik {

static EingabeZustand* eingabeVon(GLFWwindow* w) {
  return static_cast<EingabeZustand*>(glfwGetWindowUserPointer(w));
}

static Aktion aktionVon(int action) {
  switch (action) {
    case GLFW_PRESS:
      return AktionDruck;
    case GLFW_REPEAT:
      return AktionWiederholung;
    default:
      return AktionLos;
  }
}

static void beiTaste(GLFWwindow* w, int key, int, int action, int) {
  eingabeVon(w)->WendeTasteAn(key, aktionVon(action));
}

static void beiMaustaste(GLFWwindow* w, int knopf, int action, int) {
  eingabeVon(w)->WendeMaustasteAn(knopf, aktionVon(action));
}

static void beiZeiger(GLFWwindow* w, double x, double y) {
  int fw = 0, fh = 0, fbw = 0, fbh = 0;
  glfwGetWindowSize(w, &fw, &fh);
  glfwGetFramebufferSize(w, &fbw, &fbh);
  auto [px, py] = FensterZuFramebuffer(fw, fh, fbw, fbh, x, y);
  eingabeVon(w)->SetzeMausposition(px, py);
}

static void beiRad(GLFWwindow* w, double, double dy) { eingabeVon(w)->AddiereRad(dy); }

static void beiFokus(GLFWwindow* w, int fokus) {
  if (!fokus) eingabeVon(w)->Leere();
}

// The context draws into the whole framebuffer, also after a resize.
static void beiGroesse(GLFWwindow*, int breite, int höhe) { SetzeViewport(breite, höhe); }

// The message with GLFW's description of the error that made its call
// fail, which says what the window system refused (no display, no
// connection, no suitable context); the message alone when GLFW gives none.
static Fehler mitGlfwGrund(std::string_view was) {
  const char* grund = nullptr;
  if (glfwGetError(&grund) == GLFW_NO_ERROR || grund == nullptr || *grund == '\0')
    return Fehler(std::string(was));
  return Fehler(base::Format(msg::MitGrund, was, grund));
}

static void* glAdresse(const char* name) {
  return reinterpret_cast<void*>(glfwGetProcAddress(name));
}

namespace {

class GlfwFenster : public Fenster {
 public:
  explicit GlfwFenster(GLFWwindow* win) : win(win) {}
  std::pair<int64_t, int64_t> framebufferGroesse() override {
    int w = 0, h = 0;
    glfwGetFramebufferSize(win, &w, &h);
    return {w, h};
  }
  void holeEreignisse() override { glfwPollEvents(); }
  std::optional<Fehler> macheKontextAktuell() override {
    if (glfwGetCurrentContext() != win) glfwMakeContextCurrent(win);
    return std::nullopt;
  }
  bool sollSchliessen() override { return glfwWindowShouldClose(win) != 0; }
  void tauschePuffer() override { glfwSwapBuffers(win); }
  void zerstoere() override {
    if (win != nullptr) glfwDestroyWindow(win);
    win = nullptr;
  }

 private:
  GLFWwindow* win;
};

}  // namespace

static Ergebnis<std::unique_ptr<Fenster>> oeffneGlfw(const Config& c, EingabeZustand& eingabe) {
  // GLFW stays initialised once started; a failed start is tried again.
  if (glfwInit() != GLFW_TRUE) return mitGlfwGrund(msg::GlfwStart);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, c.Depth ? 24 : 0);
  glfwWindowHint(GLFW_STENCIL_BITS, c.Depth ? 8 : 0);
  GLFWwindow* win = glfwCreateWindow(static_cast<int>(c.Width), static_cast<int>(c.Height),
                                     c.Title.c_str(), nullptr, nullptr);
  glfwDefaultWindowHints();
  if (win == nullptr) return mitGlfwGrund(msg::GlfwFenster);
  glfwMakeContextCurrent(win);
  if (auto f = LadeGl(glAdresse)) {
    glfwDestroyWindow(win);
    return *f;
  }
  glfwSwapInterval(c.VSync ? 1 : 0);
  glfwSetWindowUserPointer(win, &eingabe);
  glfwSetKeyCallback(win, beiTaste);
  glfwSetMouseButtonCallback(win, beiMaustaste);
  glfwSetCursorPosCallback(win, beiZeiger);
  glfwSetScrollCallback(win, beiRad);
  glfwSetWindowFocusCallback(win, beiFokus);
  glfwSetFramebufferSizeCallback(win, beiGroesse);
  return std::unique_ptr<Fenster>(new GlfwFenster(win));
}

void VerbindeGlfw(Plattform& p) { p.SetzeFenstererzeuger(oeffneGlfw); }

}  // namespace brumo::llvm::bridge::grafik
