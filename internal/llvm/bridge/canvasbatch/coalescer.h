// coalescer.h — the set of canvases waiting for a redraw, with the one
// pending flush that a burst of drawing calls shares.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace brumo::llvm::bridge::canvasbatch {

class Coalescer {
 public:
  // Adds the canvas to the waiting set. True when no flush was pending:
  // the caller then schedules one.
  bool Mark(int64_t id);
  // Takes every waiting canvas (in no defined order) and ends the pending
  // flush, so that the next Mark schedules a new one.
  std::vector<int64_t> Drain();

 private:
  std::mutex mu;
  std::unordered_set<int64_t> dirty;
  bool scheduled = false;
};

}  // namespace brumo::llvm::bridge::canvasbatch
