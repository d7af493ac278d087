// The gui module's handlers and timers, and starte with its headless run,
// in which every registered handler is called once without a display.
#include "internal/llvm/bridge/gui/gui_internal.h"
#include "internal/llvm/bridge/gui/messages.h"
#include "internal/llvm/bridge/gui/toolkit.h"

#include <chrono>
#include <limits>
#include <thread>

namespace brumo::llvm::bridge::gui {

namespace {

// The state the headless run records before it calls the handlers: the
// key typed, and the pointer positions of a tap, a drag and a scroll.
constexpr std::string_view HeadlessKey = "rechts";
constexpr int64_t HeadlessTap = 10;
constexpr int64_t HeadlessDragTo = 12;
constexpr int64_t HeadlessDragStep = 2;
constexpr int64_t HeadlessScrollY = 1;

using CallList = std::vector<std::pair<uintptr_t, int64_t>>;

void add(CallList& calls, uintptr_t fn, int64_t id) {
  if (fn != 0) calls.emplace_back(fn, id);
}

// The handlers one record contributes to the headless run, with the
// state changes before each.
void headlessCalls(guiWidget& w, CallList& calls) {
  switch (w.kind) {
    case guiKindButton:
    case guiKindTimer:
    case guiKindToolItem:
    case guiKindMenuItem:
      add(calls, w.handler, w.id);
      break;
    case guiKindWindow:
      if (w.keyHandler != 0) {
        w.lastKeyName = HeadlessKey;
        add(calls, w.keyHandler, w.id);
      }
      w.heldKeys[std::string(HeadlessKey)] = true;
      for (uintptr_t fn : w.shortFns) add(calls, fn, w.id);
      break;
    case guiKindCanvas:
      w.lastMouseX = w.lastMouseY = HeadlessTap;
      add(calls, w.mouseHandler, w.id);
      add(calls, w.doubleClickHandler, w.id);
      add(calls, w.moveHandler, w.id);
      w.lastMouseX = w.lastMouseY = HeadlessDragTo;
      w.lastDragDX = w.lastDragDY = HeadlessDragStep;
      add(calls, w.dragHandler, w.id);
      add(calls, w.losHandler, w.id);
      w.lastRadDX = 0;
      w.lastRadDY = HeadlessScrollY;
      add(calls, w.radHandler, w.id);
      break;
    case guiKindEntry:
      add(calls, w.changeHandler, w.id);
      break;
    case guiKindSelect:
    case guiKindRadio:
      if (w.selectHandler != 0 && !w.options.empty()) {
        w.selectedIndex = 0;
        w.text = w.options[0];
        add(calls, w.selectHandler, w.id);
      }
      break;
    case guiKindList:
      if (w.options.empty()) break;
      if (w.selectHandler != 0) {
        w.selectedIndex = 0;
        add(calls, w.selectHandler, w.id);
      }
      if (w.doubleClickHandler != 0) {
        w.selectedIndex = 0;
        add(calls, w.doubleClickHandler, w.id);
      }
      break;
    case guiKindTable:
      if (!w.rows.empty() && !w.cols.empty()) w.selRow = w.selCol = 0;
      add(calls, w.selectHandler, w.id);
      add(calls, w.changeHandler, w.id);
      add(calls, w.doubleClickHandler, w.id);
      break;
    case guiKindCheck:
      if (w.selectHandler != 0) {
        w.checked = true;
        add(calls, w.selectHandler, w.id);
      }
      break;
    case guiKindSlider:
      if (w.selectHandler != 0) {
        w.intValue = w.intMax;
        add(calls, w.selectHandler, w.id);
      }
      break;
    default:
      break;
  }
}

// Walks the records in identifier order, updating each record's state and
// collecting its handlers under the lock, then calls them without it.
void guiStarteHeadless() {
  CallList calls;
  {
    std::lock_guard lock(guiMu());
    for (const std::unique_ptr<guiWidget>& w : guiState().guiReg) headlessCalls(*w, calls);
  }
  for (const auto& [fn, id] : calls) guiCallHandler(fn, id);
}

// One tick of a timer: handed to the toolkit's main thread while the GUI
// runs, dropped otherwise (before starte, and in a headless run).
void fireTimer(uintptr_t fn, int64_t id) {
  if (guiRunning()) ToolkitPost(fn, id);
}

// The timer's task: waits for the stop signal or the next tick. It owns
// the period, the signal and the handler with its identifier only.
void runTimer(std::shared_ptr<TimerStop> stop, std::chrono::nanoseconds period, bool repeat,
              uintptr_t fn, int64_t id) {
  auto next = std::chrono::steady_clock::now() + period;
  for (;;) {
    {
      std::unique_lock lock(stop->mu);
      if (stop->cv.wait_until(lock, next, [&] { return stop->stopped; })) return;
    }
    fireTimer(fn, id);
    if (!repeat) return;
    next += period;
  }
}

int64_t startTimer(int64_t ms, int64_t fnPtr, bool repeat) {
  constexpr int64_t NanosPerMs = 1'000'000;
  std::chrono::nanoseconds period(NanosPerMs);
  if (ms > 0) {
    period = std::chrono::nanoseconds(ms > std::numeric_limits<int64_t>::max() / NanosPerMs
                                          ? std::numeric_limits<int64_t>::max()
                                          : ms * NanosPerMs);
  }
  uintptr_t fn = guiPin(static_cast<uintptr_t>(fnPtr));
  auto stop = std::make_shared<TimerStop>();
  int64_t id = guiNew(guiKindTimer, {});
  {
    std::lock_guard lock(guiMu());
    guiWidget* w = guiGet(id);
    w->handler = fn;
    w->tickerStop = stop;
  }
  std::thread(runTimer, std::move(stop), period, repeat, fn, id).detach();
  return id;
}

}  // namespace

void setHandler(int64_t id, uintptr_t guiWidget::*slot, int64_t fn) {
  std::lock_guard lock(guiMu());
  guiWidget* w = guiGet(id);
  if (w != nullptr) w->*slot = guiPin(static_cast<uintptr_t>(fn));
}

}  // namespace brumo::llvm::bridge::gui

using namespace brumo::llvm::bridge::gui;

extern "C" {

int64_t brumo_gui_starte(void) {
  if (guiHeadless()) {
    guiStarteHeadless();
  } else {
    guiStarteProduction();
  }
  return 0;
}

int64_t brumo_gui_bei_fenster_schließen(int64_t winID, int64_t fnPtr) {
  setHandler(winID, &guiWidget::winCloseFn, fnPtr);
  return 0;
}

int64_t brumo_gui_bei_fenster_geschlossen(int64_t winID, int64_t fnPtr) {
  setHandler(winID, &guiWidget::winClosedFn, fnPtr);
  return 0;
}

#define BRUMO_GUI_HANDLER(name, slot)                   \
  int64_t brumo_gui_##name(int64_t id, int64_t fnPtr) { \
    setHandler(id, &guiWidget::slot, fnPtr);            \
    return 0;                                           \
  }
BRUMO_GUI_HANDLER(bei_klick, handler)
BRUMO_GUI_HANDLER(bei_änderung, changeHandler)
BRUMO_GUI_HANDLER(bei_wahl, selectHandler)
BRUMO_GUI_HANDLER(bei_auswahl, selectHandler)
BRUMO_GUI_HANDLER(bei_zell_auswahl, selectHandler)
BRUMO_GUI_HANDLER(bei_zell_änderung, changeHandler)
BRUMO_GUI_HANDLER(bei_baum_auswahl, selectHandler)
BRUMO_GUI_HANDLER(bei_reiter_wechsel, tabChangeFn)
BRUMO_GUI_HANDLER(bei_umschaltung, selectHandler)
BRUMO_GUI_HANDLER(bei_schieben, selectHandler)
BRUMO_GUI_HANDLER(bei_taste, keyHandler)
BRUMO_GUI_HANDLER(bei_maus_klick, mouseHandler)
BRUMO_GUI_HANDLER(bei_maus_bewegung, moveHandler)
BRUMO_GUI_HANDLER(bei_maus_ziehen, dragHandler)
BRUMO_GUI_HANDLER(bei_maus_los, losHandler)
BRUMO_GUI_HANDLER(bei_maus_rechts, rechtsHandler)
BRUMO_GUI_HANDLER(bei_maus_rad, radHandler)
BRUMO_GUI_HANDLER(bei_größe, resizeHandler)
#undef BRUMO_GUI_HANDLER

// The one function of the module that raises: a double-click handler on a
// kind that has no double click.
int64_t brumo_gui_bei_doppelklick(int64_t widgetID, int64_t fnPtr, int64_t line, int64_t col) {
  bool served = true;
  {
    std::lock_guard lock(guiMu());
    guiWidget* w = guiGet(widgetID);
    if (w == nullptr) return 0;
    served = w->kind == guiKindList || w->kind == guiKindTable || w->kind == guiKindCanvas;
    if (served) w->doubleClickHandler = guiPin(static_cast<uintptr_t>(fnPtr));
  }
  if (!served) brumo::llvm::bridge::Raise(msg::KeinDoppelklick, line, col);
  return 0;
}

int64_t brumo_gui_bei_zeit(int64_t ms, int64_t fnPtr) { return startTimer(ms, fnPtr, true); }
int64_t brumo_gui_nach_zeit(int64_t ms, int64_t fnPtr) { return startTimer(ms, fnPtr, false); }

int64_t brumo_gui_stoppe_zeit(int64_t timerID) {
  std::shared_ptr<TimerStop> stop;
  {
    std::lock_guard lock(guiMu());
    guiWidget* w = guiGet(timerID);
    if (w == nullptr) return 0;
    stop = std::move(w->tickerStop);
    w->tickerStop.reset();
  }
  if (stop) {
    std::lock_guard lock(stop->mu);
    stop->stopped = true;
    stop->cv.notify_all();
  }
  return 0;
}

}  // extern "C"
