// The event loop, the windows and the hand-over to the main thread.
#include "internal/llvm/bridge/gui/anzeige/schleife.h"

#include "internal/llvm/bridge/gui/anzeige/schrift.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// Frames drawn after something happened: ImGui settles hover, focus and
// opened pop-ups over the frames that follow an event.
constexpr int FramesAfterEvent = 3;

struct Zustand {
  Rueckrufe rueckrufe;
  std::vector<Fenster*> fenster;  // main thread only
  ImFontAtlas* atlas = nullptr;
  GLFWwindow* shareWith = nullptr;  // the first window's context shares its objects
  int framesToDraw = 0;
  std::multimap<int64_t, std::function<void()>> fristen;  // main thread only
  Pixelbild icon;                                         // empty: the window system's default icon

  std::mutex mu;  // guards the hand-over queue
  std::vector<std::function<void()>> queue;
};

Zustand* zustand = nullptr;
std::atomic<bool> laeuft{false};
// Work handed over is kept from NimmArbeitAn until the loop has ended.
std::atomic<bool> angenommen{false};

Fenster* fensterVon(GLFWwindow* w) { return static_cast<Fenster*>(glfwGetWindowUserPointer(w)); }

// Every GLFW callback makes the window's ImGui context current before it
// hands the event on: each window has one of its own.
void waehle(Fenster* f) { ImGui::SetCurrentContext(f->Ctx); }

// Where the pointer was at the event being handled now.
void zeiger(Fenster* f, double& x, double& y) {
  if (!f->ZeigerBekannt) {
    glfwGetCursorPos(f->Glfw, &f->ZeigerX, &f->ZeigerY);
    f->ZeigerBekannt = true;
  }
  x = f->ZeigerX;
  y = f->ZeigerY;
}

void beiTaste(GLFWwindow* w, int key, int scancode, int action, int mods) {
  Fenster* f = fensterVon(w);
  f->Warteschlange.push_back({false, key, scancode, action, mods});
  zustand->framesToDraw = FramesAfterEvent;
  if (zustand->rueckrufe.Taste) zustand->rueckrufe.Taste(*f, key, action, mods);
}

void beiZeichen(GLFWwindow* w, unsigned int c) {
  Fenster* f = fensterVon(w);
  waehle(f);
  ImGui_ImplGlfw_CharCallback(w, c);
  zustand->framesToDraw = FramesAfterEvent;
  if (zustand->rueckrufe.Zeichen) zustand->rueckrufe.Zeichen(*f, c);
}

void beiMaustaste(GLFWwindow* w, int button, int action, int mods) {
  Fenster* f = fensterVon(w);
  Tastendruck e{true, button, 0, action, mods};
  zeiger(f, e.X, e.Y);
  f->Warteschlange.push_back(e);
  zustand->framesToDraw = FramesAfterEvent;
}

// Hands the frame its key and button changes: the first waiting change of
// each key and button; later ones wait for the next frames. While changes
// wait, the frame sees the pointer where it was at them, not where it has
// moved since: a click followed at once by a move still lands where it was
// made. A press where the pointer has only just arrived (a touch, or a move
// and a press between two frames) first gets a frame with the pointer
// there and no press: ImGui lets some items (tabs) take a press only when
// they were hovered in the frame before.
void gibEingaben(Fenster* f) {
  std::vector<std::pair<bool, int>> used;
  std::optional<ImVec2> at;  // where the last button change of this frame happened
  while (!f->Warteschlange.empty()) {
    const Tastendruck& e = f->Warteschlange.front();
    std::pair<bool, int> which{e.Maus, e.Code};
    if (std::find(used.begin(), used.end(), which) != used.end()) break;
    if (e.Maus) {
      ImVec2 p(static_cast<float>(e.X), static_cast<float>(e.Y));
      bool arrived = p.x != f->Gezeigt.x || p.y != f->Gezeigt.y;
      at = p;
      if (e.Action == GLFW_PRESS && arrived) break;
    }
    used.push_back(which);
    if (e.Maus) {
      if (e.Code >= 0 && e.Code < static_cast<int>(f->MausUnten.size()))
        f->MausUnten[e.Code] = e.Action == GLFW_PRESS;
    } else {
      ImGui_ImplGlfw_KeyCallback(f->Glfw, e.Code, e.Scancode, e.Action, e.Mods);
    }
    f->Warteschlange.pop_front();
  }
  ImGuiIO& io = ImGui::GetIO();
  for (size_t b = 0; b < f->MausUnten.size(); ++b) io.MouseDown[b] = f->MausUnten[b];
  if (at) io.MousePos = *at;
  f->Gezeigt = io.MousePos;
  if (!f->Warteschlange.empty()) zustand->framesToDraw = std::max(zustand->framesToDraw, 2);
}

void beiRad(GLFWwindow* w, double dx, double dy) {
  waehle(fensterVon(w));
  ImGui_ImplGlfw_ScrollCallback(w, dx, dy);
  zustand->framesToDraw = FramesAfterEvent;
}

void beiZeiger(GLFWwindow* w, double x, double y) {
  Fenster* f = fensterVon(w);
  f->ZeigerBekannt = true;
  f->ZeigerX = x;
  f->ZeigerY = y;
  zustand->framesToDraw = FramesAfterEvent;
}

void beiEintritt(GLFWwindow* w, int entered) {
  waehle(fensterVon(w));
  ImGui_ImplGlfw_CursorEnterCallback(w, entered);
  zustand->framesToDraw = FramesAfterEvent;
}

void beiFokus(GLFWwindow* w, int focused) {
  waehle(fensterVon(w));
  ImGui_ImplGlfw_WindowFocusCallback(w, focused);
  zustand->framesToDraw = FramesAfterEvent;
}

void beiGroesse(GLFWwindow*, int, int) { zustand->framesToDraw = FramesAfterEvent; }

void beiAufdecken(GLFWwindow*) { zustand->framesToDraw = FramesAfterEvent; }

void beiSchliessen(GLFWwindow* w) {
  Fenster* f = fensterVon(w);
  bool close = !zustand->rueckrufe.SchliessenAnfrage || zustand->rueckrufe.SchliessenAnfrage(*f);
  // The close-request handler may have closed the window itself.
  glfwSetWindowShouldClose(w, close || f->Schliessen ? GLFW_TRUE : GLFW_FALSE);
  zustand->framesToDraw = FramesAfterEvent;
}

void zeichneBild(Fenster* f) {
  glfwMakeContextCurrent(f->Glfw);
  ImGui::SetCurrentContext(f->Ctx);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  gibEingaben(f);
  ImGui::NewFrame();
  if (zustand->rueckrufe.Zeichne) zustand->rueckrufe.Zeichne(*f);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (zustand->rueckrufe.Gerendert) zustand->rueckrufe.Gerendert(*f);
  glfwSwapBuffers(f->Glfw);
}

void arbeiteAb() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(zustand->mu);
    work.swap(zustand->queue);
  }
  if (!work.empty()) zustand->framesToDraw = FramesAfterEvent;
  for (auto& w : work) w();
  int64_t now = JetztMs();
  while (!zustand->fristen.empty() && zustand->fristen.begin()->first <= now) {
    auto fn = std::move(zustand->fristen.begin()->second);
    zustand->fristen.erase(zustand->fristen.begin());
    zustand->framesToDraw = FramesAfterEvent;
    fn();
  }
}

void warte() {
  if (zustand->framesToDraw > 0) {
    glfwPollEvents();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(zustand->mu);
    if (!zustand->queue.empty()) {
      glfwPollEvents();
      return;
    }
  }
  if (zustand->fristen.empty()) {
    glfwWaitEvents();
    return;
  }
  int64_t wait = zustand->fristen.begin()->first - JetztMs();
  if (wait <= 0) {
    glfwPollEvents();
    return;
  }
  glfwWaitEventsTimeout(static_cast<double>(wait) / 1000.0);
}

void setzeIcon(GLFWwindow* w) {
  if (zustand->icon.Pix.empty()) return;
  GLFWimage img{zustand->icon.Width, zustand->icon.Height, zustand->icon.Pix.data()};
  glfwSetWindowIcon(w, 1, &img);
}

// What GLFW said about the error of its last failed call.
std::string& grund() {
  static auto* g = new std::string();
  return *g;
}

void merkeGrund() {
  const char* text = nullptr;
  if (glfwGetError(&text) == GLFW_NO_ERROR || text == nullptr) text = "";
  grund() = text;
}

}  // namespace

int64_t JetztMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void NimmArbeitAn() {
  if (zustand == nullptr) zustand = new Zustand();
  angenommen = true;
}

bool StarteToolkit(Rueckrufe r) {
  if (glfwInit() != GLFW_TRUE) {
    merkeGrund();
    return false;
  }
  if (zustand == nullptr) zustand = new Zustand();
  zustand->rueckrufe = std::move(r);
  if (zustand->atlas == nullptr) {
    zustand->atlas = new ImFontAtlas();
    AddEmbeddedFonts(*zustand->atlas);
    zustand->atlas->Build();
  }
  laeuft = true;
  return true;
}

Fenster* OeffneFenster(int64_t id, const std::string& title, int width, int height, bool fixed) {
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  // The window manager reads the size hints when the window is mapped.
  glfwWindowHint(GLFW_RESIZABLE, fixed ? GLFW_FALSE : GLFW_TRUE);
  GLFWwindow* w = glfwCreateWindow(std::max(width, 1), std::max(height, 1), title.c_str(), nullptr,
                                   zustand->shareWith);
  if (w == nullptr) merkeGrund();
  glfwDefaultWindowHints();
  if (w == nullptr) return nullptr;
  if (zustand->shareWith == nullptr) zustand->shareWith = w;
  auto* f = new Fenster();
  f->ID = id;
  f->Glfw = w;
  f->Ctx = ImGui::CreateContext(zustand->atlas);
  glfwSetWindowUserPointer(w, f);
  glfwMakeContextCurrent(w);
  glfwSwapInterval(0);
  ImGui::SetCurrentContext(f->Ctx);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;               // a program's windows remember nothing between runs
  io.ConfigInputTextCursorBlink = false;  // a blinking caret would keep the loop busy
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the toolkit sets cursors itself
  ImGui_ImplGlfw_InitForOpenGL(w, false);
  ImGui_ImplOpenGL3_Init("#version 150");
  glfwSetKeyCallback(w, beiTaste);
  glfwSetCharCallback(w, beiZeichen);
  glfwSetMouseButtonCallback(w, beiMaustaste);
  glfwSetScrollCallback(w, beiRad);
  glfwSetCursorPosCallback(w, beiZeiger);
  glfwSetCursorEnterCallback(w, beiEintritt);
  glfwSetWindowFocusCallback(w, beiFokus);
  glfwSetWindowSizeCallback(w, beiGroesse);
  glfwSetWindowRefreshCallback(w, beiAufdecken);
  glfwSetWindowCloseCallback(w, beiSchliessen);
  // Centred in the primary monitor's work area.
  if (GLFWmonitor* m = glfwGetPrimaryMonitor()) {
    int x = 0, y = 0, mw = 0, mh = 0;
    glfwGetMonitorWorkarea(m, &x, &y, &mw, &mh);
    glfwSetWindowPos(w, x + std::max(0, (mw - width) / 2), y + std::max(0, (mh - height) / 2));
  }
  setzeIcon(w);
  glfwShowWindow(w);
  zustand->fenster.push_back(f);
  zustand->framesToDraw = FramesAfterEvent;
  return f;
}

void SetzeFensterIcon(const Pixelbild& icon) {
  zustand->icon = icon;
  for (Fenster* f : zustand->fenster) setzeIcon(f->Glfw);
}

void ZerstoereFenster(Fenster* f) {
  auto& all = zustand->fenster;
  all.erase(std::remove(all.begin(), all.end(), f), all.end());
  glfwMakeContextCurrent(f->Glfw);
  ImGui::SetCurrentContext(f->Ctx);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext(f->Ctx);
  ImGui::SetCurrentContext(nullptr);
  // The first window's context holds the objects the others share: it is
  // hidden rather than destroyed while others remain.
  if (f->Glfw == zustand->shareWith && !all.empty()) {
    glfwHideWindow(f->Glfw);
    glfwSetWindowUserPointer(f->Glfw, nullptr);
    glfwSetWindowCloseCallback(f->Glfw, nullptr);
  } else {
    if (f->Glfw == zustand->shareWith) zustand->shareWith = nullptr;
    glfwDestroyWindow(f->Glfw);
  }
  delete f;
  // The windows' ImGui contexts share one font atlas, which names the
  // texture the last opened window made; the closed window's backend has
  // deleted its own texture and cleared that name, which left every other
  // window drawing black. A remaining window makes the texture anew.
  if (!all.empty()) {
    Fenster* other = all.front();
    glfwMakeContextCurrent(other->Glfw);
    ImGui::SetCurrentContext(other->Ctx);
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    ImGui::SetCurrentContext(nullptr);
    zustand->framesToDraw = FramesAfterEvent;
  }
}

void SetzeFest(Fenster& f, bool fixed) {
  glfwSetWindowAttrib(f.Glfw, GLFW_RESIZABLE, fixed ? GLFW_FALSE : GLFW_TRUE);
}

Fenster* FensterVon(int64_t id) {
  if (zustand == nullptr) return nullptr;
  for (Fenster* f : zustand->fenster) {
    if (f->ID == id) return f;
  }
  return nullptr;
}

void Schleife() {
  while (!zustand->fenster.empty()) {
    warte();
    arbeiteAb();
    // Windows whose close was granted go now, with their closed handlers.
    for (size_t i = 0; i < zustand->fenster.size();) {
      Fenster* f = zustand->fenster[i];
      if (!glfwWindowShouldClose(f->Glfw)) {
        ++i;
        continue;
      }
      int64_t id = f->ID;
      ZerstoereFenster(f);
      if (zustand->rueckrufe.Geschlossen) zustand->rueckrufe.Geschlossen(id);
    }
    if (zustand->framesToDraw > 0) {
      --zustand->framesToDraw;
      for (size_t i = 0; i < zustand->fenster.size(); ++i) zeichneBild(zustand->fenster[i]);
      if (zustand->rueckrufe.NachBild && !zustand->fenster.empty()) zustand->rueckrufe.NachBild();
    }
  }
  if (zustand->shareWith != nullptr) {
    glfwDestroyWindow(zustand->shareWith);
    zustand->shareWith = nullptr;
  }
  laeuft = false;
  angenommen = false;
  std::lock_guard<std::mutex> lock(zustand->mu);
  zustand->queue.clear();
}

const std::string& Grund() { return grund(); }

bool Laeuft() { return laeuft; }

bool AufHauptfaden(std::function<void()> work) {
  if (!angenommen && !laeuft) return false;
  {
    std::lock_guard<std::mutex> lock(zustand->mu);
    zustand->queue.push_back(std::move(work));
  }
  // Before GLFW has started there is no loop to wake: it finds the work
  // when it first looks.
  if (laeuft) glfwPostEmptyEvent();
  return true;
}

void Nach(int64_t ms, std::function<void()> work) {
  zustand->fristen.emplace(JetztMs() + std::max<int64_t>(ms, 0), std::move(work));
}

void Neuzeichnen() {
  if (!laeuft) return;
  AufHauptfaden([] {});
}

}  // namespace brumo::llvm::bridge::gui::anzeige
