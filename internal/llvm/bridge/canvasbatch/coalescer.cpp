// The redraw set of the GUI canvases.
#include "internal/llvm/bridge/canvasbatch/coalescer.h"

namespace brumo::llvm::bridge::canvasbatch {

bool Coalescer::Mark(int64_t id) {
  std::lock_guard<std::mutex> lock(mu);
  // The id is added before the test, so it joins a flush that is already pending.
  dirty.insert(id);
  if (scheduled) return false;
  scheduled = true;
  return true;
}

std::vector<int64_t> Coalescer::Drain() {
  std::lock_guard<std::mutex> lock(mu);
  // Copying and clearing share one lock, so no concurrent Mark is lost.
  std::vector<int64_t> ids(dirty.begin(), dirty.end());
  dirty.clear();
  scheduled = false;
  return ids;
}

}  // namespace brumo::llvm::bridge::canvasbatch
