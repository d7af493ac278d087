// netz.h — the runtime functions of the module netz (netz.cpp); the response fields are in
// runtime.def, as the rows of the binding table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module netz and the response object (netz.cpp) ------------------------- */

uintptr_t brumo_netz_hole(uintptr_t urlH, uintptr_t optsH, int8_t argCount, int64_t line,
                          int64_t col);
uintptr_t brumo_netz_hole_text(uintptr_t urlH, uintptr_t optsH, int8_t argCount, int64_t line,
                               int64_t col);
uintptr_t brumo_netz_sende(uintptr_t methodH, uintptr_t urlH, uintptr_t bodyH, uintptr_t optsH,
                           int8_t argCount, int64_t line, int64_t col);
uintptr_t brumo_netz_sende_bytes(uintptr_t methodH, uintptr_t urlH, uintptr_t bodyH,
                                 uintptr_t optsH, int8_t argCount, int64_t line, int64_t col);
uintptr_t brumo_netz_sende_json(uintptr_t methodH, uintptr_t urlH, uintptr_t datenH,
                                uintptr_t optsH, int8_t argCount, int64_t line, int64_t col);
int64_t brumo_netz_pinge(uintptr_t urlH, uintptr_t optsH, int8_t argCount, int64_t line,
                         int64_t col);

#ifdef __cplusplus
}
#endif
