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

// Address space that the libraries modules open on their first call must
// still find under a limit on it: libcurl with the libraries it needs maps
// 16.3 MiB here (measured after a request), the most of them; the rest is
// for what a TLS exchange allocates. The memory reserved at start (the
// collector's arena, the command's stack) leaves it free, so that a limit
// under which a program starts and opens a database also lets it fetch.
inline constexpr uint64_t LateLibraryBytes = uint64_t{20} << 20;

// What the address-space and data limits of the process leave beyond what
// it holds, for the command's stack to take its share of: under a limit on
// address space less LateLibraryBytes (less half of it under limits so
// tight that the stack would be left with a few MiB); UINT64_MAX when
// neither limit is set.
uint64_t ProcessHeadroomBytes();

// Writes the German out-of-memory message to standard error and ends the
// process with exit code 1. For allocations that fail although every size a
// script asks for was checked: the limit was reached piece by piece.
[[noreturn]] void OutOfMemory();

// The lowest address a frame of the command may have: its stack's end
// raised by room for the deepest recursion that other limits bound (the
// parser's nesting, the depth limits of data). Recursion that only the
// size of the program bounds stops above it. 0 while no command stack is
// known (a unit test), which stops nothing. Set once, before the command's
// work starts on its stack (its own, or that of main where none could be
// mapped).
uintptr_t StackFloor();
void SetStackFloor(uintptr_t floor);

// Whether the calling frame lies below `floor`: one compare.
[[gnu::always_inline]] inline bool StackBelow(uintptr_t floor) {
#if defined(__x86_64__)
  // The stack pointer itself: the address of a local would give the frame
  // a slot it does not otherwise need.
  uintptr_t sp;
  asm("mov %%rsp, %0" : "=r"(sp));
  return sp < floor;
#else
  char here;
  return reinterpret_cast<uintptr_t>(&here) < floor;
#endif
}

// OutOfMemory when the calling frame lies below StackFloor, for walkers
// over the syntax tree that have no error of their own for it (walk.h, the
// printer of `parse`, the bytecode compiler): a long chain of operators
// nests as deep as it is long, and the stack is memory the program lacks.
void EnsureStack();

}  // namespace brumo::platform
