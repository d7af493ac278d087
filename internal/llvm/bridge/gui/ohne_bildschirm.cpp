// The toolkit of a runtime that shows nothing: starte reports once that no
// window can be shown and returns, and the GUI never runs, so the module
// only keeps its records. The on-screen toolkit replaces this file.
#include "internal/base/format.h"
#include "internal/llvm/bridge/gui/messages.h"
#include "internal/llvm/bridge/gui/registry.h"
#include "internal/llvm/bridge/gui/toolkit.h"

#include <cstdio>

namespace brumo::llvm::bridge::gui {

void guiStarteProduction() {
  bool anyWindow = false;
  {
    std::lock_guard lock(guiMu());
    for (const auto& w : guiState().guiReg) {
      if (w->kind == guiKindWindow) {
        anyWindow = true;
        break;
      }
    }
  }
  if (!anyWindow) return;
  std::string line = base::Format(msg::KeinBildschirm, msg::OhneToolkit);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

ScreenSize ToolkitScreenSize() { return {}; }
int64_t ToolkitTextWidth(std::string_view, int64_t) { return 0; }
void ToolkitApplyTheme() {}
void ToolkitApplyAppIcon() {}
void ToolkitNotify(const std::string&, const std::string&) {}
std::string ToolkitClipboard() { return {}; }
void ToolkitSetClipboard(const std::string&) {}
void ToolkitShowWindow(int64_t) {}
void ToolkitWindowAction(int64_t, WindowAction) {}
void ToolkitFocus(int64_t) {}
int64_t ToolkitSelectedTab(int64_t) { return -1; }
void ToolkitSelectTab(int64_t, int64_t) {}
void ToolkitCanvasChanged(int64_t) {}
void ToolkitPost(uintptr_t, int64_t) {}
void ToolkitDialog(const DialogRequest&) {}

}  // namespace brumo::llvm::bridge::gui
