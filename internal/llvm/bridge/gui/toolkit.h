// What the gui module's functions ask of the on-screen toolkit, which
// defines all of these (internal/llvm/bridge/gui/anzeige).
//
// Rules for both sides:
// - The toolkit sets guiState().guiApp while its event loop runs, a
//   window record's `win` while the window is shown and other records'
//   `obj` while they are drawn; the module calls the functions marked
//   "running" only while guiApp is set and a window's functions only while
//   its `win` is set.
// - Every function is called on the main thread without guiMu() held;
//   the toolkit takes the lock itself for each read or write of records.
// - The toolkit calls handlers only through guiCallHandler (registry.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brumo::llvm::bridge::gui {

// The normal run of starte: builds the first window record (lowest
// identifier) and runs the event loop on this thread until the last shown
// window has closed and its closed handler has run; returns at once when
// there is no window record.
void guiStarteProduction();

// Width and height of the primary screen's work area in logical pixels;
// 0 and 0 when they cannot be read. Called whether or not the GUI runs.
struct ScreenSize {
  int64_t width = 0, height = 0;
};
ScreenSize ToolkitScreenSize();

// The width of the text in the regular text style at the size, rounded to
// the nearest pixel; 0 without a font. Called whether or not the GUI runs.
int64_t ToolkitTextWidth(std::string_view text, int64_t size);

// The picture of an image file for the canvas (bild_an): read and decoded
// once per path as given, a failure reported on standard error only then.
// Called whether or not the GUI runs.
void ToolkitLoadPicture(const std::string& path);

// The cursor made from an image file with its hot spot (setze_cursor_bild):
// true when it could be made; each failure is reported on standard error.
// Called whether or not the GUI runs.
bool ToolkitLoadCursorImage(const std::string& path, int64_t hotX, int64_t hotY);

// Running: theme name, colour overrides or the application icon changed.
void ToolkitApplyTheme();
void ToolkitApplyAppIcon();

// Running: desktop notification; the clipboard's text ("" when none).
void ToolkitNotify(const std::string& title, const std::string& text);
std::string ToolkitClipboard();
void ToolkitSetClipboard(const std::string& text);

// Running: builds and shows the window record, which is not shown yet.
void ToolkitShowWindow(int64_t winID);

enum class WindowAction {
  Close,
  FullscreenOn,
  FullscreenOff,
  Maximize,
  FixedOn,
  FixedOff,
  Unfocus,
  MenuChanged
};
// The window record is shown (its `win` is set).
void ToolkitWindowAction(int64_t winID, WindowAction action);

// Running: gives the widget the keyboard focus when it is drawn and can
// take it.
void ToolkitFocus(int64_t widgetID);

// Where a split view's divider stands, in percent, when the record's
// position is outside 1 … 99.
inline constexpr int64_t ToolkitDefaultSplitPercent = 50;

// The tabs record is drawn (its `obj` is set): the selected tab (-1 for
// none), and selecting one.
int64_t ToolkitSelectedTab(int64_t tabsID);
void ToolkitSelectTab(int64_t tabsID, int64_t index);

// The list record is drawn (its `obj` is set): it shows no selection, and
// a click on any row selects that row, until the user selects one.
void ToolkitUnselectList(int64_t listID);

// Running: the canvas's primitives changed and it is drawn; the toolkit
// redraws it (coalesced).
void ToolkitCanvasChanged(int64_t canvasID);

// Running: runs the work on the main thread, from any thread (timer
// ticks). Work handed over after starte began waits until the event loop
// runs; after the loop has ended it is dropped, and the result is false.
bool ToolkitPost(std::function<void()> work);

// A dialog whose window is shown. The module has pinned `handler`; the
// toolkit stores results in the window record (lastPath, lastEntry,
// lastColor) and calls the handler as the dialog's kind says. For Wait and
// Progress the toolkit sets the Dialog record's `dlg` (and `progDlg`);
// SetProgress and Close address that record in `dialogID`.
enum class DialogKind {
  Info,
  Question,
  Input,
  Color,
  Open,
  Save,
  Folder,
  Content,
  Wait,
  Progress,
  SetProgress,
  Close,
};
struct DialogRequest {
  DialogKind kind = DialogKind::Info;
  int64_t winID = 0;
  std::string title;
  std::string message;  // also the dismiss text of Content
  std::vector<std::string> extensions;
  uintptr_t handler = 0;
  int64_t widgetID = 0;  // Content's widget record
  int64_t dialogID = 0;  // Wait, Progress, SetProgress, Close
  int64_t percent = 0;   // SetProgress, clamped to 0 … 100
};
void ToolkitDialog(const DialogRequest& request);

}  // namespace brumo::llvm::bridge::gui
