// test_box.h — the runtime functions of the test module _test_box (test_box.cpp), as the rows of
// the binding table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module _test_box (test_box.cpp) --------------------------------------- */

uintptr_t brumo_test_box_liste(uintptr_t listH);
uintptr_t brumo_test_box_karte_aus_paaren(uintptr_t keysH, uintptr_t valsH, int64_t line,
                                          int64_t col);

#ifdef __cplusplus
}
#endif
