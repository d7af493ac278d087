// Memory limits of the process and the end of a run that ran out of memory.
#pragma once

#include <cstdint>

namespace brumo::platform {

// The heap size the collector may grow to, from the address-space and data
// limits (less what the process holds and `reservedLater` bytes it will
// reserve, such as the command's stack), the control group's limit, the
// test limit BRUMO_MEMORY_LIMIT (MiB) and the memory the system has
// available; 0 when none of these can be told.
uint64_t HeapLimitBytes(uint64_t reservedLater);

// Writes the German out-of-memory message to standard error and ends the
// process with exit code 1. For allocations that fail although every size a
// script asks for was checked: the limit was reached piece by piece.
[[noreturn]] void OutOfMemory();

}  // namespace brumo::platform
