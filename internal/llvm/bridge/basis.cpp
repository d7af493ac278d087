// The program's base folder, for the module files of the graphics and GUI
// variants. Never destroyed: audio and timer threads may read it while the
// process exits.
#include "internal/llvm/bridge/module_support.h"

#include <mutex>

namespace brumo::llvm::bridge {

namespace {

std::mutex basisMu;
std::string* basis = nullptr;

}  // namespace

std::string BaseFolder() {
  std::lock_guard lock(basisMu);
  return basis == nullptr ? std::string() : *basis;
}

void SetBaseFolder(std::string_view dir) {
  std::lock_guard lock(basisMu);
  if (basis == nullptr) basis = new std::string();
  *basis = dir;
}

}  // namespace brumo::llvm::bridge
