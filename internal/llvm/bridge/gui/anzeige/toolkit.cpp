// The on-screen toolkit behind the gui module's functions: the normal run
// of starte, windows built from their records, keys, shortcuts, close
// requests, timer ticks and the toolkit's answers (screen, text width,
// clipboard, tabs, focus).
#include "internal/llvm/bridge/gui/toolkit.h"
#include "internal/base/format.h"
#include "internal/llvm/bridge/canvasbatch/coalescer.h"
#include "internal/llvm/bridge/gui/anzeige/anzeige_internal.h"
#include "internal/llvm/bridge/gui/anzeige/bilder.h"
#include "internal/llvm/bridge/gui/anzeige/cursor.h"
#include "internal/llvm/bridge/gui/anzeige/messages.h"
#include "internal/llvm/bridge/gui/anzeige/schrift.h"
#include "internal/llvm/bridge/gui/anzeige/tasten.h"
#include "internal/llvm/bridge/gui/messages.h"
#include "internal/platform/process.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brumo::llvm::bridge::gui {

using namespace anzeige;

namespace {

// Marks the running application in guiApp: the module tests it for null.
int runningApp = 0;
// The exit code of a program whose windows cannot be shown.
constexpr int NoDisplayExitCode = 1;

// What the toolkit keeps between frames (main thread only).
struct Lauf {
  std::vector<Aufruf> aufrufe;
  std::vector<std::function<void()>> arbeiten;
  std::unordered_map<int64_t, Merkzettel> zettel;
  std::map<std::pair<int64_t, ImGuiID>, Platz> plaetze;  // by window and scope
  ImFontAtlas* messAtlas = nullptr;                      // fonts for measuring without a window
  Fonts messFonts;
};

Lauf& lauf() {
  static auto* l = new Lauf();
  return *l;
}

void rufeVorgemerkte() {
  // Handlers may draw, open windows and register more handlers: take the
  // lists first.
  std::vector<Aufruf> calls;
  calls.swap(lauf().aufrufe);
  std::vector<std::function<void()>> work;
  work.swap(lauf().arbeiten);
  for (auto& w : work) w();
  for (const Aufruf& a : calls) guiCallHandler(a.handler, a.arg);
  if (!calls.empty() || !work.empty()) Neuzeichnen();
}

// The window's key state and its handlers: held keys always, the key
// handler for typed keys, the shortcuts on presses. Handlers run at once,
// outside any frame and without the lock, while the key is still down.
void beiTaste(Fenster& f, int key, int action, int mods) {
  std::string toolkitName = ToolkitKeyName(key);
  if (toolkitName.empty()) return;
  std::string name = ProgramKeyName(toolkitName);
  // While a text field has the focus, typing is its own: the key handler
  // hears nothing, and of the shortcuts only Control with A, C, V, X, Y or
  // Z (which the text field knows as select-all, copy, paste, cut, redo and
  // undo) still fire.
  bool typing = ImGui::GetIO().WantTextInput;
  std::vector<uintptr_t> calls;
  {
    std::lock_guard lock(guiMu());
    guiWidget* w = guiGet(f.ID);
    if (w == nullptr) return;
    if (action == GLFW_PRESS) w->heldKeys[name] = true;
    if (action == GLFW_RELEASE) {
      w->heldKeys.erase(name);
      return;
    }
    if (action == GLFW_PRESS) {
      for (size_t i = 0; i < w->shortKeys.size() && i < w->shortFns.size(); ++i) {
        auto s = ParseShortcut(w->shortKeys[i]);
        if (!s || !ShortcutMatches(*s, toolkitName, mods)) continue;
        bool standard = s->Mods == ModControl && s->KeyName.size() == 1 &&
                        std::string_view("ACVXYZ").find(s->KeyName[0]) != std::string_view::npos;
        if (!typing || standard) calls.push_back(w->shortFns[i]);
      }
    }
    // A one-character key arrives as a typed character; modifiers alone are
    // no typed key; a key that was a shortcut is no typed key either.
    if (calls.empty() && w->keyHandler != 0 && !typing && !IsModifierKey(key) &&
        toolkitName.size() != 1) {
      w->lastKeyName = name;
      calls.push_back(w->keyHandler);
    }
  }
  for (uintptr_t h : calls) guiCallHandler(h, f.ID);
  if (!calls.empty()) Neuzeichnen();
}

std::string utf8(unsigned int c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

void beiZeichen(Fenster& f, unsigned int c) {
  if (c == ' ' || ImGui::GetIO().WantTextInput) return;  // a space arrives as the key "leer"
  uintptr_t handler = 0;
  {
    std::lock_guard lock(guiMu());
    guiWidget* w = guiGet(f.ID);
    if (w == nullptr || w->keyHandler == 0) return;
    w->lastKeyName = utf8(c);
    handler = w->keyHandler;
  }
  guiCallHandler(handler, f.ID);
  Neuzeichnen();
}

// A window with a close-request handler stays open and calls it.
bool beiSchliessenAnfrage(Fenster& f) {
  uintptr_t handler = 0;
  {
    std::lock_guard lock(guiMu());
    guiWidget* w = guiGet(f.ID);
    if (w == nullptr || w->winCloseFn == 0) return true;
    handler = w->winCloseFn;
  }
  guiCallHandler(handler, f.ID);
  return false;
}

void beiGeschlossen(int64_t id) {
  uintptr_t closed = 0;
  {
    std::lock_guard lock(guiMu());
    guiWidget* w = guiGet(id);
    if (w == nullptr) return;
    w->win = nullptr;
    closed = w->winClosedFn;
  }
  VergissPlaetze(id);
  guiCallHandler(closed, id);
}

// Without a window on screen the program cannot do what it was made for:
// it ends as a failure, and none of its handlers runs. What failed (the
// display, or a window with OpenGL on it) is named with the window
// system's own reason, which tells a missing display from a missing
// driver.
[[noreturn]] void keineAnzeige(std::string_view what) {
  std::string reason(what);
  if (!Grund().empty()) reason = base::Format(anzeige::msg::MitGrund, what, Grund());
  std::string line = base::Format(gui::msg::KeinBildschirm, reason);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::exit(NoDisplayExitCode);
}

// Builds and shows the window of the record; nothing when it is shown.
void baueFenster(int64_t id) {
  std::string title;
  int64_t width = 0, height = 0;
  bool fixed = false;
  {
    std::lock_guard lock(guiMu());
    guiWidget* w = guiGet(id);
    if (w == nullptr || w->kind != guiKindWindow || w->win != nullptr) return;
    title = w->text;
    width = w->width;
    height = w->height;
    fixed = w->fixedSize;
  }
  // A window given no size gets the size its content needs at first draw.
  constexpr int64_t DefaultWidth = 400, DefaultHeight = 300, MaxSide = 16384;
  if (width <= 0) width = DefaultWidth;
  if (height <= 0) height = DefaultHeight;
  Fenster* f = OeffneFenster(id, title, static_cast<int>(std::min(width, MaxSide)),
                             static_cast<int>(std::min(height, MaxSide)), fixed);
  if (f == nullptr) return;
  StilFuerKontext();
  std::lock_guard lock(guiMu());
  if (guiWidget* w = guiGet(id)) w->win = f;
}

}  // namespace

namespace anzeige {

int64_t FokusWunsch = 0;

void Vormerken(uintptr_t handler, int64_t arg) {
  if (handler != 0) lauf().aufrufe.push_back({handler, arg});
}

void VormerkenArbeit(std::function<void()> work) { lauf().arbeiten.push_back(std::move(work)); }

Merkzettel& Zettel(int64_t id) { return lauf().zettel[id]; }

Platz& PlatzZettel(int64_t winID, ImGuiID scope) { return lauf().plaetze[{winID, scope}]; }

void VergissPlaetze(int64_t winID) {
  auto& plaetze = lauf().plaetze;
  plaetze.erase(plaetze.lower_bound({winID, 0}), plaetze.lower_bound({winID + 1, 0}));
}

ImFont* Schrift(bool large) {
  ImFontAtlas* atlas = ImGui::GetCurrentContext() != nullptr ? ImGui::GetIO().Fonts : nullptr;
  if (atlas == nullptr || atlas->Fonts.Size < 2) return nullptr;
  return atlas->Fonts[large ? 1 : 0];
}

ImFont* FetteSchrift() {
  ImFontAtlas* atlas = ImGui::GetCurrentContext() != nullptr ? ImGui::GetIO().Fonts : nullptr;
  if (atlas == nullptr || atlas->Fonts.Size < 3) return nullptr;
  return atlas->Fonts[2];
}

void OeffneExtern(const std::string& target) {
  if (target.empty()) return;
  (void)platform::StartDetached({"xdg-open", target});
}

}  // namespace anzeige

void guiStarteProduction() {
  int64_t mainID = 0;
  {
    std::lock_guard lock(guiMu());
    for (const guiSlot& s : guiState().guiReg) {
      if (s.rec != nullptr && s.rec->kind == guiKindWindow) {
        mainID = s.rec->id;
        break;
      }
    }
  }
  if (mainID == 0) return;
  Rueckrufe r;
  r.Zeichne = [](Fenster& f) { ZeichneFensterInhalt(f); };
  r.NachBild = rufeVorgemerkte;
  r.Taste = [](Fenster& f, int key, int action, int mods) { beiTaste(f, key, action, mods); };
  r.Zeichen = beiZeichen;
  r.SchliessenAnfrage = beiSchliessenAnfrage;
  r.Geschlossen = beiGeschlossen;
  // Timer ticks from now on wait for the loop instead of being dropped,
  // also while the toolkit starts and the first window is built.
  NimmArbeitAn();
  {
    std::lock_guard lock(guiMu());
    guiState().guiApp = &runningApp;
  }
  if (!StarteToolkit(std::move(r))) keineAnzeige(anzeige::msg::KeinDisplay);
  {
    std::lock_guard lock(guiMu());
    WendeThemaAn();
  }
  ToolkitApplyAppIcon();
  baueFenster(mainID);
  // A display that refuses the window (no OpenGL 3.2, say).
  if (FensterVon(mainID) == nullptr) keineAnzeige(anzeige::msg::KeinFenster);
  Schleife();
  // Handlers the last frame collected still run (a closed handler, say).
  rufeVorgemerkte();
  std::lock_guard lock(guiMu());
  // The records stay; the running application stays set so that setters
  // keep changing records only, and nothing is shown any more.
  for (const guiSlot& s : guiState().guiReg) {
    if (s.rec == nullptr) continue;  // a closed dialog's tombstone: never built
    s.rec->win = nullptr;
    s.rec->obj = nullptr;
  }
}

ScreenSize ToolkitScreenSize() {
  if (glfwInit() != GLFW_TRUE) return {};
  GLFWmonitor* m = glfwGetPrimaryMonitor();
  if (m == nullptr) return {};
  int x = 0, y = 0, w = 0, h = 0;
  glfwGetMonitorWorkarea(m, &x, &y, &w, &h);
  float sx = 1, sy = 1;
  glfwGetMonitorContentScale(m, &sx, &sy);
  auto round1 = [](float s) { return s <= 0 ? 1.0 : std::trunc(s * 10.0 + 0.5) / 10.0; };
  double scaleX = round1(sx), scaleY = round1(sy);
  return {static_cast<int64_t>(std::trunc(w / scaleX + 0.5)),
          static_cast<int64_t>(std::trunc(h / scaleY + 0.5))};
}

int64_t ToolkitTextWidth(std::string_view text, int64_t size) {
  Lauf& l = lauf();
  if (l.messAtlas == nullptr) {
    l.messAtlas = new ImFontAtlas();
    l.messFonts = AddEmbeddedFonts(*l.messAtlas);
    l.messAtlas->Build();
  }
  float px = static_cast<float>(size);
  ImFont* font = px > TextSize * 1.5f ? l.messFonts.Large : l.messFonts.Regular;
  ImVec2 s = font->CalcTextSizeA(px, 1e9f, 0, text.data(), text.data() + text.size());
  return static_cast<int64_t>(s.x + 0.5f);
}

void ToolkitLoadPicture(const std::string& path) { LadeBildDaten(path); }

bool ToolkitLoadCursorImage(const std::string& path, int64_t hotX, int64_t hotY) {
  return LadeCursorBild(path, hotX, hotY);
}

void ToolkitApplyTheme() {
  {
    std::lock_guard lock(guiMu());
    WendeThemaAn();
  }
  Neuzeichnen();
}

void ToolkitApplyAppIcon() {
  std::optional<std::pair<std::string, std::string>> request;
  {
    std::lock_guard lock(guiMu());
    request = guiState().requestedAppIcon;
  }
  if (!request) return;
  // A file that does not decode leaves the icon as it was.
  if (std::optional<Pixelbild> icon = IconBild(request->first, request->second))
    SetzeFensterIcon(*icon);
}

void ToolkitNotify(const std::string& title, const std::string& text) {
  // The desktop's notification tool, through an argument vector.
  (void)platform::StartDetached({"notify-send", "--", title, text});
}

std::string ToolkitClipboard() {
  const char* s = glfwGetClipboardString(nullptr);
  return s != nullptr ? s : "";
}

void ToolkitSetClipboard(const std::string& text) { glfwSetClipboardString(nullptr, text.c_str()); }

void ToolkitShowWindow(int64_t winID) {
  baueFenster(winID);
  Neuzeichnen();
}

void ToolkitWindowAction(int64_t winID, WindowAction action) {
  Fenster* f = FensterVon(winID);
  if (f == nullptr) return;
  switch (action) {
    case WindowAction::Close:
      f->Schliessen = true;
      glfwSetWindowShouldClose(f->Glfw, GLFW_TRUE);
      break;
    case WindowAction::FullscreenOn: {
      GLFWmonitor* m = glfwGetPrimaryMonitor();
      const GLFWvidmode* mode = m != nullptr ? glfwGetVideoMode(m) : nullptr;
      if (mode == nullptr || glfwGetWindowMonitor(f->Glfw) != nullptr) break;
      glfwGetWindowPos(f->Glfw, &f->VorherX, &f->VorherY);
      glfwGetWindowSize(f->Glfw, &f->VorherB, &f->VorherH);
      glfwSetWindowMonitor(f->Glfw, m, 0, 0, mode->width, mode->height, mode->refreshRate);
      break;
    }
    case WindowAction::FullscreenOff:
      // Back where and as large as the window was before.
      if (glfwGetWindowMonitor(f->Glfw) == nullptr) break;
      glfwSetWindowMonitor(f->Glfw, nullptr, f->VorherX, f->VorherY, std::max(f->VorherB, 1),
                           std::max(f->VorherH, 1), 0);
      break;
    case WindowAction::Maximize:
      glfwMaximizeWindow(f->Glfw);
      break;
    case WindowAction::FixedOn:
    case WindowAction::FixedOff:
      SetzeFest(*f, action == WindowAction::FixedOn);
      break;
    case WindowAction::Unfocus:
      ImGui::SetCurrentContext(f->Ctx);
      ImGui::SetWindowFocus(nullptr);
      break;
    case WindowAction::MenuChanged:
      break;  // the menu is drawn from the records every frame
  }
  Neuzeichnen();
}

void ToolkitFocus(int64_t widgetID) {
  FokusWunsch = widgetID;
  Neuzeichnen();
}

int64_t ToolkitSelectedTab(int64_t tabsID) { return Zettel(tabsID).selectedTab; }

void ToolkitSelectTab(int64_t tabsID, int64_t index) {
  {
    std::lock_guard lock(guiMu());
    guiWidget* w = guiGet(tabsID);
    if (w == nullptr || index < 0 || index >= static_cast<int64_t>(w->tabTitles.size())) return;
  }
  // gewählter_reiter answers with the new tab at once, while the tab bars
  // follow in the next frames.
  Zettel(tabsID).selectedTab = index;
  Neuzeichnen();
}

void ToolkitUnselectList(int64_t listID) {
  {
    std::lock_guard lock(guiMu());
    Zettel(listID).listUnselected = true;
  }
  Neuzeichnen();
}

// Redraws of canvases wait 16 ms, so that a burst of drawing calls costs
// one frame.
constexpr int64_t CanvasFlushIntervalMs = 16;

void ToolkitCanvasChanged(int64_t canvasID) {
  static canvasbatch::Coalescer* batch = new canvasbatch::Coalescer();
  if (!Laeuft() || !batch->Mark(canvasID)) return;
  Nach(CanvasFlushIntervalMs, [] {
    batch->Drain();
    Neuzeichnen();
  });
}

bool ToolkitPost(std::function<void()> work) { return AufHauptfaden(std::move(work)); }

void ToolkitDialog(const DialogRequest& request) {
  OeffneDialog(request);
  Neuzeichnen();
}

}  // namespace brumo::llvm::bridge::gui
