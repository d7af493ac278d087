// The gui module's handlers and timers, and starte with its headless run,
// in which every registered handler is called once without a display.
#include "internal/llvm/bridge/gui/gui.h"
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

// What the headless run records in a record right before it calls the
// handler that follows, so that each handler sees the state its own event
// would leave.
enum class Step {
  None,
  KeyTyped,     // lastKeyName "rechts", and the key held
  KeyHeld,      // the key held (a window without a key handler)
  Tap,          // pointer at 10/10
  Drag,         // pointer at 12/12 after a step of 2/2
  DragEnd,      // pointer at 12/12
  Scroll,       // scrolled by 0/1
  FirstOption,  // the first option chosen (drop-down, radio group)
  FirstRow,     // the first entry selected (list)
  FirstCell,    // the first cell selected, when the table has one
  Ticked,       // check box ticked
  SliderMax,    // slider at its maximum
};

struct HeadlessCall {
  int64_t id;
  Step step;
  uintptr_t fn;  // 0: only the step
};

void apply(guiWidget& w, Step step) {
  switch (step) {
    case Step::None:
      break;
    case Step::KeyTyped:
      w.lastKeyName = HeadlessKey;
      w.heldKeys[std::string(HeadlessKey)] = true;
      break;
    case Step::KeyHeld:
      w.heldKeys[std::string(HeadlessKey)] = true;
      break;
    case Step::Tap:
      w.lastMouseX = w.lastMouseY = HeadlessTap;
      break;
    case Step::Drag:
      w.lastMouseX = w.lastMouseY = HeadlessDragTo;
      w.lastDragDX = w.lastDragDY = HeadlessDragStep;
      break;
    case Step::DragEnd:
      w.lastMouseX = w.lastMouseY = HeadlessDragTo;
      break;
    case Step::Scroll:
      w.lastRadDX = 0;
      w.lastRadDY = HeadlessScrollY;
      break;
    case Step::FirstOption:
      // An earlier handler may have emptied the options.
      if (w.options.empty()) break;
      w.selectedIndex = 0;
      w.text = w.options[0];
      break;
    case Step::FirstRow:
      w.selectedIndex = 0;
      break;
    case Step::FirstCell:
      if (!w.rows.empty() && !w.cols.empty()) w.selRow = w.selCol = 0;
      break;
    case Step::Ticked:
      w.checked = true;
      break;
    case Step::SliderMax:
      w.intValue = w.intMax;
      break;
  }
}

// The calls one record contributes to the headless run.
void headlessCalls(const guiWidget& w, std::vector<HeadlessCall>& calls) {
  auto add = [&](Step step, uintptr_t fn) {
    if (fn != 0 || step != Step::None) calls.push_back({w.id, step, fn});
  };
  switch (w.kind) {
    case guiKindButton:
    case guiKindTimer:
    case guiKindToolItem:
    case guiKindMenuItem:
      add(Step::None, w.handler);
      break;
    case guiKindWindow:
      add(w.keyHandler != 0 ? Step::KeyTyped : Step::KeyHeld, w.keyHandler);
      for (uintptr_t fn : w.shortFns) add(Step::None, fn);
      break;
    case guiKindCanvas:
      // Every step happens, with or without its handler, so the recorded
      // state after the run is the same for every canvas.
      add(Step::Tap, w.mouseHandler);
      add(Step::Tap, w.doubleClickHandler);
      add(Step::Tap, w.moveHandler);
      add(Step::Drag, w.dragHandler);
      add(Step::DragEnd, w.losHandler);
      add(Step::Scroll, w.radHandler);
      break;
    case guiKindEntry:
      add(Step::None, w.changeHandler);
      break;
    case guiKindSelect:
    case guiKindRadio:
      if (w.selectHandler != 0 && !w.options.empty()) add(Step::FirstOption, w.selectHandler);
      break;
    case guiKindList:
      if (w.options.empty()) break;
      if (w.selectHandler != 0) add(Step::FirstRow, w.selectHandler);
      if (w.doubleClickHandler != 0) add(Step::FirstRow, w.doubleClickHandler);
      break;
    case guiKindTable:
      add(Step::FirstCell, w.selectHandler);
      add(Step::None, w.changeHandler);
      add(Step::None, w.doubleClickHandler);
      break;
    case guiKindCheck:
      if (w.selectHandler != 0) add(Step::Ticked, w.selectHandler);
      break;
    case guiKindSlider:
      if (w.selectHandler != 0) add(Step::SliderMax, w.selectHandler);
      break;
    default:
      break;
  }
}

// Collects the calls of every record in identifier order, then makes them:
// each step is recorded under the lock, each handler called without it.
void guiStarteHeadless() {
  std::vector<HeadlessCall> calls;
  {
    std::lock_guard lock(guiMu());
    for (const guiSlot& s : guiState().guiReg) {
      if (s.rec != nullptr) headlessCalls(*s.rec, calls);
    }
  }
  for (const HeadlessCall& c : calls) {
    if (c.step != Step::None) withWidget(c.id, [&](guiWidget& w) { apply(w, c.step); });
    guiCallHandler(c.fn, c.id);
  }
}

// One tick of a timer: handed to the toolkit's main thread while the GUI
// runs, dropped otherwise (before starte, and in a headless run). A tick
// waits on the main thread at most once per timer: ticks that fall due
// while one waits (a slow handler, a busy loop) are merged into it. The
// main thread tests the stop signal again right before the call, so no
// tick runs after stoppe_zeit.
void fireTimer(const std::shared_ptr<TimerStop>& stop, uintptr_t fn, int64_t id) {
  if (!guiRunning()) return;
  {
    std::lock_guard lock(stop->mu);
    if (stop->stopped || stop->pending) return;
    stop->pending = true;
  }
  bool handedOver = ToolkitPost([stop, fn, id] {
    {
      std::lock_guard lock(stop->mu);
      stop->pending = false;
      if (stop->stopped) return;
    }
    guiCallHandler(fn, id);
  });
  if (handedOver) return;
  std::lock_guard lock(stop->mu);
  stop->pending = false;
}

// The timer's task: waits for the stop signal or the next tick. It owns
// the period, the signal and the handler with its identifier only. A
// repeating timer that fell behind goes on from now instead of firing
// the ticks it missed.
void runTimer(std::shared_ptr<TimerStop> stop, std::chrono::nanoseconds period, bool repeat,
              uintptr_t fn, int64_t id) {
  auto next = std::chrono::steady_clock::now() + period;
  for (;;) {
    {
      std::unique_lock lock(stop->mu);
      if (stop->cv.wait_until(lock, next, [&] { return stop->stopped; })) return;
    }
    fireTimer(stop, fn, id);
    if (!repeat) return;
    next += period;
    auto now = std::chrono::steady_clock::now();
    if (next < now) next = now + period;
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
