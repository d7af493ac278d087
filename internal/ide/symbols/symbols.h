// The module symbol index: the exported functions, classes and constants of
// a user module in the workspace, found by a line scan and cached per module
// until the file changes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "internal/base/result.h"
#include "internal/ide/context.h"

namespace brumo::ide {
class Dispatcher;
}
namespace brumo::ide::workspace {
class Workspace;
}

namespace brumo::ide::symbols {

// The longest line the scan reads.
inline constexpr size_t MaxLineBytes = 1 << 20;
// Folders this many separators below the root are not entered.
inline constexpr int MaxFolderDepth = 3;

// Whether the name is a letter or "_" followed by letters, numbers or "_".
bool ValidModuleName(const std::string& name);
// The symbols of the source text: [{"name", "kind", "doc", "line"}], or
// null when there is none.
base::Result<Json> ExtractSymbols(const std::string& source);

class Symbols : public SymbolInvalidator {
 public:
  explicit Symbols(const workspace::Workspace& ws) : ws(ws) {}
  // The module's symbols; null (no error) without a workspace or file.
  base::Result<Json> ListUserModuleSymbols(const std::string& module);
  void Invalidate(const std::string& path) override;

 private:
  struct CacheEntry {
    std::string path;
    int64_t modSeconds = 0;
    int32_t modNanos = 0;
    Json symbols;
  };
  const workspace::Workspace& ws;
  std::mutex mu;  // held for a whole lookup
  std::map<std::string, CacheEntry> cache;
};

// Binds "symbols.Symbols.ListUserModuleSymbols" and "…Invalidate".
void Bind(Dispatcher& d, Symbols& s);

}  // namespace brumo::ide::symbols
