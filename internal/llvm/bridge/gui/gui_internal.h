// What the gui module's source files share: reading the program's texts
// and lists, making result texts, and the record helpers.
#pragma once

#include "internal/llvm/bridge/gui/registry.h"
#include "internal/llvm/bridge/module_support.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brumo::llvm::bridge::gui {

// A copy of a text argument; handle 0 reads as "".
inline std::string Text(uint64_t h) { return std::string(LookupString(static_cast<uintptr_t>(h))); }

// A new text object for a result.
inline uint64_t NewText(std::string_view s) {
  return brumo_string_create(s.data(), static_cast<int64_t>(s.size()));
}

// The identifiers of a list argument: ganz elements, and the ganz of boxed
// elements; other elements are skipped. List handle 0 is the empty list.
std::vector<int64_t> guiIdList(uint64_t listH);

// The texts of a list argument: text elements and boxed texts; other
// elements are skipped.
std::vector<std::string> guiTextList(uint64_t listH);

// Runs f(record) under the lock when the identifier names a record and
// returns its result; else the zero value of that result.
template <class F>
auto withWidget(int64_t id, F&& f) -> decltype(f(*static_cast<guiWidget*>(nullptr))) {
  using R = decltype(f(*static_cast<guiWidget*>(nullptr)));
  std::lock_guard lock(guiMu());
  guiWidget* w = guiGet(id);
  if (w == nullptr) return R();
  return f(*w);
}

// True while the GUI's application runs (never in a headless run).
bool guiRunning();

// A handler slot of a record, set under the lock after pinning the closure.
void setHandler(int64_t id, uintptr_t guiWidget::*slot, int64_t fn);

// Clamps v to lo … hi.
inline int64_t clampTo(int64_t v, int64_t lo, int64_t hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace brumo::llvm::bridge::gui
