// csv.h — the runtime functions of the module csv (csv.cpp), as the rows of the binding table
// (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

uintptr_t brumo_csv_zeilen(uintptr_t tH, uintptr_t optsH, int8_t argCount, int64_t line,
                           int64_t col);
uintptr_t brumo_csv_karten(uintptr_t tH, uintptr_t optsH, int8_t argCount, int64_t line,
                           int64_t col);
uintptr_t brumo_csv_erzeugt(uintptr_t vH, uintptr_t optsH, int8_t argCount, int64_t line,
                            int64_t col);
uintptr_t brumo_csv_erzeugt_aus_karten(uintptr_t vH, uintptr_t optsH, int8_t argCount, int64_t line,
                                       int64_t col);

#ifdef __cplusplus
}
#endif
