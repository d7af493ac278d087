// Opening a lazily loaded library before a module's first call into it. A
// file of its own: only the modules that use such a library bring it (and
// the loader) into a program.
#include "internal/llvm/bridge/module_support.h"

#include "internal/lazylib/lazylib.h"

#include <string>

namespace brumo::llvm::bridge {

bool LibraryLoaded(const char* soname, int64_t line, int64_t col) {
  const std::string message = brumo::lazylib::Open(soname);
  if (message.empty()) return true;
  Raise(message, line, col);
  return false;
}

}  // namespace brumo::llvm::bridge
