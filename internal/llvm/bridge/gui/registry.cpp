// The widget registry, its lock, handler calls and colour texts.
#include "internal/llvm/bridge/gui/registry.h"

#include "internal/llvm/bridge/bridge.h"

#include <cstdlib>
#include <cstring>

namespace brumo::llvm::bridge::gui {

namespace {

// Never destroyed: timer tasks and the toolkit may still read the registry
// while the process ends.
struct Registry {
  std::mutex mu;
  guiGlobals globals;
};

Registry& registry() {
  static Registry* r = new Registry();
  return *r;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int dialogShownMarker = 0;

// The record of a shown dialog that nothing else was stored in.
std::unique_ptr<guiWidget> shownDialog(int64_t id, bool progress) {
  auto w = std::make_unique<guiWidget>();
  w->id = id;
  w->kind = guiKindDialog;
  w->dlg = guiDialogShown();
  if (progress) w->progDlg = guiDialogShown();
  return w;
}

}  // namespace

std::mutex& guiMu() { return registry().mu; }

guiGlobals& guiState() { return registry().globals; }

int64_t guiNew(guiKind kind, std::string text) {
  auto w = std::make_unique<guiWidget>();
  w->kind = kind;
  w->text = std::move(text);
  std::lock_guard lock(guiMu());
  guiGlobals& g = guiState();
  w->id = ++g.guiNextID;
  g.guiReg.push_back(guiSlot{std::move(w)});
  return g.guiNextID;
}

guiWidget* guiGet(int64_t id) {
  guiGlobals& g = guiState();
  if (id <= 0 || static_cast<uint64_t>(id) > g.guiReg.size()) return nullptr;
  guiSlot& slot = g.guiReg[static_cast<size_t>(id - 1)];
  if (slot.rec == nullptr) {
    slot.rec = shownDialog(id, slot.progress);
    g.guiRevived.push_back(id);
  }
  return slot.rec.get();
}

void* guiDialogShown() { return &dialogShownMarker; }

void guiRetireDialog(int64_t id) {
  guiGlobals& g = guiState();
  if (id <= 0 || static_cast<uint64_t>(id) > g.guiReg.size()) return;
  guiSlot& slot = g.guiReg[static_cast<size_t>(id - 1)];
  const guiWidget* w = slot.rec.get();
  if (w == nullptr || w->kind != guiKindDialog || w->dlg != guiDialogShown()) return;
  bool progress = w->progDlg != nullptr;
  if (*w != *shownDialog(id, progress)) return;
  slot.rec.reset();
  slot.progress = progress;
}

void guiRetireRevived() {
  guiGlobals& g = guiState();
  for (int64_t id : g.guiRevived) guiRetireDialog(id);
  g.guiRevived.clear();
}

void guiCallHandler(uintptr_t handler, int64_t arg) {
  if (handler == 0) return;
  // The trampoline runs the handler under a try frame of its own and comes
  // back with the error pending; the error then ends the program here.
  brumo_invoke_env_void(handler, arg);
  if (brumo_thrown_active_load() != 0) brumo_default_unwind();
}

uintptr_t guiPin(uintptr_t handler) {
  if (handler != 0) brumo_gui_pin_closure(handler);
  return handler;
}

bool guiHeadless() {
  const char* v = std::getenv("BRUMO_GUI_HEADLESS");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

std::optional<guiColor> parseHexColor(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  uint8_t channel[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channel[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return guiColor{channel[0], channel[1], channel[2], channel[3]};
}

}  // namespace brumo::llvm::bridge::gui
