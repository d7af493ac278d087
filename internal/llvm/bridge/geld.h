// geld.h — the runtime functions of the module geld (geld.cpp); its operators and forms are in
// runtime.def, as the rows of the binding table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Money: the module geld, its operators and forms (geld.cpp) ----------- */

uintptr_t brumo_geld_neu(uintptr_t betragH, uintptr_t waehrungH);
uintptr_t brumo_geld_betrag(uintptr_t g);
uintptr_t brumo_geld_waehrung(uintptr_t g);
/* 1 for a money object: a Geld value is passed as it is. */
int8_t brumo_geld_ist_geld_bv(uintptr_t h);
uintptr_t brumo_geld_in_waehrung(uintptr_t gH, uintptr_t zielH, uintptr_t kursH, int64_t line,
                                 int64_t col);
uintptr_t brumo_geld_gerundet_auf(uintptr_t gH, uintptr_t schrittH, int64_t line, int64_t col);
uintptr_t brumo_geld_formatiert(uintptr_t gH, uintptr_t optsH, int64_t line, int64_t col);

#ifdef __cplusplus
}
#endif
