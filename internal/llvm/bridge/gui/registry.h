// The widget registry of the gui module: one record per window, widget,
// container, menu, timer and dialog, addressed by the identifier its
// constructor returned, and the module's globals, all under one lock.
//
// The records are plain data. The module's functions fill and read them;
// the on-screen toolkit (toolkit.h) draws from them and writes back what
// the user changed, so that a record is the one state of its widget.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brumo::llvm::bridge::gui {

// The kind codes are the module's own numbering; never reorder.
enum guiKind : int64_t {
  guiKindWindow = 0,
  guiKindButton = 1,
  guiKindLabel = 2,
  guiKindContainer = 3,
  guiKindEntry = 4,
  guiKindSelect = 5,
  guiKindList = 6,
  guiKindTable = 7,
  guiKindToolbar = 8,
  guiKindStatus = 9,
  guiKindMenuBar = 10,
  guiKindMenu = 11,
  guiKindMenuItem = 12,
  guiKindMenuSep = 13,
  guiKindCheck = 14,
  guiKindRadio = 15,
  guiKindSlider = 16,
  guiKindProgress = 17,
  guiKindTabs = 18,
  guiKindToolItem = 19,
  guiKindSplit = 20,
  guiKindBorder = 21,
  guiKindFrame = 22,
  guiKindCanvas = 23,
  guiKindTimer = 24,
  guiKindFixed = 25,
  guiKindCenter = 26,
  guiKindSpacer = 27,
  guiKindScroll = 28,
  guiKindGridWrap = 29,
  guiKindComboEntry = 30,
  guiKindDateEntry = 31,
  guiKindSliderF = 32,
  guiKindForm = 33,
  guiKindDialog = 34,
  guiKindContextMenu = 35,
  guiKindMarkdown = 36,
  guiKindHyperlink = 37,
  guiKindTitleCard = 38,
  guiKindIcon = 39,
  guiKindSeparator = 40,
  guiKindAccordion = 41,
  guiKindToolSep = 42,
  guiKindToolSpacer = 43,
  guiKindTree = 44,
};

// 8-bit channels, not premultiplied.
struct guiColor {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const guiColor&) const = default;
};

enum primKind : int64_t {
  primRect = 0,
  primCircle = 1,
  primLine = 2,
  primText = 3,
  primImage = 4,
  primPixels = 5,
  primRoundRect = 6,
  primFestPixels = 7,
};

// One drawing of a canvas, in the order the program added them.
struct canvasPrim {
  primKind kind = primRect;
  int64_t x = 0, y = 0;
  int64_t w = 0, h = 0;  // a circle's radius in w
  int64_t x2 = 0, y2 = 0;
  std::string text;
  int64_t size = 0;    // text size; <= 0: the theme's
  int64_t stroke = 0;  // line width, border width of a rounded rectangle
  std::optional<guiColor> col;
  std::string path;           // picture file of primImage
  void* res = nullptr;        // the toolkit's picture loaded from path
  const void* img = nullptr;  // pixel store of a bild image (not owned)
  int64_t bildID = 0;         // that image's identifier (brumo_bild_raster)
  int64_t radius = 0;
  std::optional<guiColor> strokeCol;
  bool operator==(const canvasPrim&) const = default;
};

// A timer's stop signal, shared by the timer's record, its task and its
// tick waiting for the main thread.
struct TimerStop {
  std::mutex mu;
  std::condition_variable cv;
  bool stopped = false;
  bool pending = false;  // a tick waits for the main thread
};

// Toolkit fields (`win`, `obj`, `frameRect`, …) point at objects the
// on-screen toolkit owns; the module's functions only test them for null
// ("built") and never dereference them. Closure handles (`handler` and the
// other *Handler/*Fn fields, `ctxFns`, `shortFns`) are pinned with
// brumo_gui_pin_closure when they are stored, so the collector keeps them
// and what they captured alive although it does not scan the records.
// Texts are plain copies, never collector objects.
struct guiWidget {
  int64_t id = 0;
  guiKind kind = guiKindWindow;
  std::string text;
  int64_t width = 0, height = 0;
  uintptr_t handler = 0;
  int64_t rootChild = 0;
  bool fixedSize = false;
  int64_t menuBar = 0;
  std::string lastPath;
  std::string wichtigkeit;
  std::vector<int64_t> children;
  bool horizontal = false;
  int64_t columns = 0;
  std::string placeholder;
  bool multiline = false;
  int64_t entryRows = 0;
  uintptr_t changeHandler = 0;
  std::vector<std::string> options;
  std::vector<std::string> cols;
  std::vector<std::vector<std::string>> rows;
  int64_t selectedIndex = -1;
  int64_t selRow = -1, selCol = -1;
  bool tableReadonly = false;
  std::map<int64_t, float> colWidths;
  void* frameRect = nullptr;
  int64_t cardRadius = 0;
  std::string cardStrokeHex;
  int64_t cardStrokeW = 0;
  std::string buttonColor;
  void* buttonRect = nullptr;
  uintptr_t selectHandler = 0;
  uintptr_t doubleClickHandler = 0;
  bool checked = false;
  int64_t intValue = 0, intMin = 0, intMax = 0;
  std::vector<std::string> tabTitles;
  std::vector<int64_t> tabChildren;
  std::string icon;
  std::string tooltip;
  int64_t splitPos = 0;
  int64_t scrollDir = 0;  // 0 both ways, 1 vertical, 2 horizontal
  int64_t cellW = 0, cellH = 0;
  bool password = false;
  std::string validRegex, validReason;
  std::vector<std::string> formLabels;  // parallel to children
  std::string submitText, cancelText;
  uintptr_t submitFn = 0, cancelFn = 0;
  double fMin = 0, fMax = 0, fStep = 0, fVal = 0;
  std::string lastEntry;
  std::string lastColor;
  void* dlg = nullptr;
  void* progDlg = nullptr;
  std::vector<std::string> ctxTitles;  // ctxTitles, ctxFns and ctxSep are parallel
  std::vector<uintptr_t> ctxFns;
  std::vector<bool> ctxSep;
  std::string linkURL;
  std::string subtitle;
  std::string iconPath;
  std::vector<std::string> accTitles;                            // parallel to children
  std::map<std::string, std::vector<std::string>> treeChildren;  // "" is the root
  std::map<std::string, std::string> treeTitles;
  std::string treeSelected;
  bool sortable = false;
  int64_t sortCol = -1;
  bool sortAsc = false;
  uintptr_t winCloseFn = 0, winClosedFn = 0;
  uintptr_t tabChangeFn = 0;
  std::vector<std::string> tabIcons;   // parallel to tabTitles
  std::vector<std::string> shortKeys;  // parallel to shortFns
  std::vector<uintptr_t> shortFns;
  std::vector<canvasPrim> prims;
  void* festBild = nullptr;
  int64_t festBildID = 0;  // the bild image that the fixed picture shows
  bool festDirty = false;
  std::shared_ptr<TimerStop> tickerStop;
  uintptr_t keyHandler = 0;
  std::string lastKeyName;
  std::map<std::string, bool> heldKeys;
  uintptr_t mouseHandler = 0, moveHandler = 0, dragHandler = 0, losHandler = 0, radHandler = 0,
            rechtsHandler = 0;
  int64_t lastMouseBtn = 0, lastMouseX = 0, lastMouseY = 0, lastDragDX = 0, lastDragDY = 0,
          lastRadDX = 0, lastRadDY = 0;
  bool elastisch = false;
  uintptr_t resizeHandler = 0;
  int64_t lastCanvasW = 0, lastCanvasH = 0;
  void* win = nullptr;
  void* obj = nullptr;
  void* tapWidget = nullptr;
  std::string cursorName;
  void* cursorObj = nullptr;
  // The cursor image set by setze_cursor_bild ("" for none) and its hot
  // spot; setze_cursor clears the path.
  std::string cursorPath;
  int64_t cursorHotX = 0, cursorHotY = 0;
  // What the toolkit records of the last mouse press on a built canvas.
  bool ctrlHeld = false, shiftHeld = false;

  // Every field, so that a new one is compared too.
  bool operator==(const guiWidget&) const = default;
};

// An identifier's place in the registry: its record, or the tombstone of
// a closed dialog whose record gave back its memory (guiRetireDialog).
struct guiSlot {
  std::unique_ptr<guiWidget> rec;  // null: a tombstone
  bool progress = false;           // the tombstone's dialog had a bar (progDlg)
};

// The module's globals besides the records. Toolkit objects of their own
// (tooltip layer, icon table, redraw set) live with the toolkit.
struct guiGlobals {
  std::vector<guiSlot> guiReg;  // record id i at index i - 1
  // Records that guiGet made again from tombstones since the last
  // guiRetireRevived.
  std::vector<int64_t> guiRevived;
  int64_t guiNextID = 0;   // the last identifier handed out
  void* guiApp = nullptr;  // the running application; set by the toolkit only
  std::string guiTheme;
  std::map<std::string, guiColor> guiColorOverrides;
  std::map<std::string, void*> guiImageCache;  // a failed load maps to null
  // The icon set by setze_app_icon: the file's bytes and base name.
  std::optional<std::pair<std::string, std::string>> requestedAppIcon;
  bool guiHasTooltips = false;
};

// The one lock of the registry, every record and the globals. Hold it only
// while reading or writing them: never while calling a handler or the
// toolkit, so that handlers may call any function of the module.
std::mutex& guiMu();

// The globals; read and write them under guiMu().
guiGlobals& guiState();

// A new record of the kind with the text; its identifier is the next value
// of the one counter that all kinds share (the first is 1). Takes the lock.
int64_t guiNew(guiKind kind, std::string text);

// The record of an identifier, or null when it names none (0 and negative
// identifiers never do). The caller holds guiMu(); the record stays valid
// while the caller holds the lock, and its identifier for the rest of the
// process (records are never removed; a closed dialog's is made again from
// its tombstone, as it was).
guiWidget* guiGet(int64_t id);

// What a Dialog record's `dlg` (and a progress dialog's `progDlg`) point
// at once the toolkit shows it: its dialogs are no objects of their own.
void* guiDialogShown();

// Gives back the memory of a closed dialog's record, which a program that
// shows a dialog per piece of work would otherwise pile up: a Dialog record
// that holds nothing but what every shown dialog's record holds becomes a
// tombstone, from which guiGet makes it again when its identifier is used.
// A record that the program changed otherwise stays. The caller (the
// toolkit, once the dialog has closed) holds guiMu() and no pointer to the
// record.
void guiRetireDialog(int64_t id);

// Gives back, as guiRetireDialog, the records that guiGet made again from
// tombstones since the last call. The caller holds guiMu() and no pointer
// to a record (the toolkit, before a frame's drawing).
void guiRetireRevived();

// Calls a handler with its one argument, on the calling thread, without
// the lock. Nothing for handler 0. An error that the handler raises and
// does not catch ends the program the way an uncaught error does: its
// report on standard error and exit code 1. It never unwinds through the
// caller, so the toolkit's and the runtime's frames stay intact.
void guiCallHandler(uintptr_t handler, int64_t arg);

// Pins a closure handle for the rest of the run (0 stays 0) and returns it.
uintptr_t guiPin(uintptr_t handler);

// True when the environment variable BRUMO_GUI_HEADLESS is exactly "1".
bool guiHeadless();

// "#rrggbb" or "#rrggbbaa" with an optional leading "#" and surrounding
// blanks, either letter case; nothing for anything else.
std::optional<guiColor> parseHexColor(std::string_view text);

}  // namespace brumo::llvm::bridge::gui
