// json.h — the runtime functions of the module json (json.cpp), as the rows of the binding table
// (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

uintptr_t brumo_json_geparst(uintptr_t tH, int64_t line, int64_t col);
uintptr_t brumo_json_versucht_geparst(uintptr_t tH);
uintptr_t brumo_json_erzeugt(uintptr_t vH, int64_t line, int64_t col);
uintptr_t brumo_json_erzeugt_schön(uintptr_t vH, uintptr_t indH, int8_t argCount, int64_t line,
                                   int64_t col);

#ifdef __cplusplus
}
#endif
