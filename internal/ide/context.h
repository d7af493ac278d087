// The application context that the transports hand to the services: events
// by name with a JSON payload, the shell's file dialogs and the system
// browser. The desktop window and the test host each implement it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/base/result.h"

namespace brumo::ide {

using Json = nlohmann::json;

}  // namespace brumo::ide

// The JSON type's members are compiled once, in json.cpp, not again in
// every source that handles a call or an event.
extern template class nlohmann::basic_json<>;

namespace brumo::ide {

// One filter of a file dialog: its display name and patterns such as
// "*.brm;*.brmd".
struct FileFilter {
  std::string DisplayName;
  std::string Pattern;
};

struct FileDialogSpec {
  std::string Title;
  std::string DefaultName;  // preset file name of a save dialog
  std::vector<FileFilter> Filters;
};

// The chosen path, or nullopt when the user closed the dialog without one.
using DialogAnswer = base::Result<std::optional<std::string>>;

class Context {
 public:
  virtual ~Context();
  // Delivers the payload to every front-end listener of the name. May be
  // called from any thread.
  virtual void Emit(std::string_view name, const Json& payload) = 0;
  virtual DialogAnswer OpenFileDialog(const FileDialogSpec& spec) = 0;
  virtual DialogAnswer SaveFileDialog(const FileDialogSpec& spec) = 0;
  virtual DialogAnswer FolderDialog(const std::string& title) = 0;
  // Opens the address in the system's default browser.
  virtual void OpenURL(const std::string& url) = 0;
  // The page draws the frameless window's title bar: its buttons and its
  // drag area (the pointer's screen position at the press) act through
  // these. A transport without a window ignores them.
  virtual void MinimiseWindow() {}
  virtual void ToggleMaximiseWindow() {}
  virtual void QuitWindow() {}
  virtual void StartWindowDrag(int64_t screenX, int64_t screenY) {
    (void)screenX;
    (void)screenY;
  }
};

// Anything that forgets what it knew about a file once the file is written
// (the module symbol index).
class SymbolInvalidator {
 public:
  virtual ~SymbolInvalidator();
  virtual void Invalidate(const std::string& path) = 0;
};

// Refuses a path that the open workspace does not hold in fact: one that
// lies inside it by name but leads out of it through a link.
class PathGuard {
 public:
  virtual ~PathGuard();
  virtual base::Result<void> Check(const std::string& path) const = 0;
};

// Serialises JSON for the wire; invalid UTF-8 in program output becomes
// U+FFFD instead of failing.
std::string Dump(const Json& value);
// Parses JSON text; text that is no JSON gives the parser's description of
// the fault. Like Dump, compiled in one place instead of in each caller.
base::Result<Json> ParseJson(std::string_view text);

}  // namespace brumo::ide
