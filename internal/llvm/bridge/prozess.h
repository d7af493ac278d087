// prozess.h — the runtime functions of the module prozess (prozess.cpp), as the rows of the
// binding table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module prozess (prozess.cpp) ----------------------------------------- */

uintptr_t brumo_prozess_ausgabe(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                int64_t col);
int64_t brumo_prozess_exit_code(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                int64_t col);
int8_t brumo_prozess_erfolgreich(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                 int64_t col);
uintptr_t brumo_prozess_ausgeführt(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                   int64_t col);
uintptr_t brumo_prozess_ausgeführt_bytes(uintptr_t listH, uintptr_t optsH, int8_t argCount,
                                         int64_t line, int64_t col);

#ifdef __cplusplus
}
#endif
