// The end of a run that ran out of memory, on the heap or on the stack.
// Apart from the collector's files: the native compiler's library links
// the walkers over the syntax tree that check the stack, but no collector.
#include "internal/platform/memory.h"
#include "internal/platform/messages.h"

#include <unistd.h>

namespace brumo::platform {

static uintptr_t stackFloor = 0;

uintptr_t StackFloor() { return stackFloor; }

void SetStackFloor(uintptr_t floor) { stackFloor = floor; }

void EnsureStack() {
  if (StackBelow(stackFloor)) OutOfMemory();
}

void OutOfMemory() {
  (void)!::write(2, msg::OutOfMemory.data(), msg::OutOfMemory.size());
  // Nothing more can be allocated; leave without running exit handlers.
  ::_exit(1);
}

}  // namespace brumo::platform
