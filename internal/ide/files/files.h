// The file service: opening, reading and writing single source files, with
// the shell's file dialogs.
#pragma once

#include <string>

#include "internal/base/result.h"
#include "internal/ide/context.h"

namespace brumo::ide {
class Dispatcher;
}

namespace brumo::ide::files {

// FileResult: {"path" (absolute), "content", "cancelled"}, and "readOnly":
// true for a file whose bytes are not UTF-8 (its content then holds U+FFFD
// in place of each such byte).
class Files {
 public:
  base::Result<Json> OpenFileDialog();
  base::Result<Json> SaveFileDialog(const std::string& defaultName, const std::string& content);
  // Refuses a path that is not UTF-8, and one the path guard refuses.
  base::Result<Json> ReadFile(const std::string& path);
  // Writes (a new file beside it, renamed over the old one; 0644 for a new
  // file) and tells the symbol index. A file whose bytes are not UTF-8 is
  // never overwritten.
  base::Result<void> WriteFile(const std::string& path, const std::string& content);
  void SetContext(Context* c) { ctx = c; }
  void SetSymbolInvalidator(SymbolInvalidator* s) { symbols = s; }
  // Every path read or written passes it (the workspace's link rule).
  void SetPathGuard(const PathGuard* g) { guard = g; }

 private:
  Context* ctx = nullptr;  // set once at start-up, before any call
  SymbolInvalidator* symbols = nullptr;
  const PathGuard* guard = nullptr;
  base::Result<void> guarded(const std::string& path) const;
};

// Binds "files.Files.<Method>".
void Bind(Dispatcher& d, Files& f);

}  // namespace brumo::ide::files
