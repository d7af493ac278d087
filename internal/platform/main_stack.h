// The cold end of the main thread's stack, for the collector's start.
#pragma once

extern "C" {
// Set by the dynamic loader to the stack pointer the process started with:
// every frame of main lies below it.
extern void* __libc_stack_end;
}

namespace brumo::platform {

// Handed to the collector before it starts (GC_stackbottom), it spares the
// collector finding the stack through /proc/self/maps and stdio, about eight
// page faults of every start.
inline char* MainStackBottom() { return static_cast<char*>(__libc_stack_end); }

}  // namespace brumo::platform
