// klang.h — the runtime functions of the module klang of the graphics and GUI variants
// (klang.cpp), as the rows of the binding table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module klang (graphics and GUI variants, klang/klang.cpp) ------------- */
/* The functions of nichts rows answer 0, which the call site ignores. */
int64_t brumo_klang_lade(uintptr_t pfad);
int64_t brumo_klang_spiele(int64_t h);
int64_t brumo_klang_spiele_schleife(int64_t h);
int64_t brumo_klang_stoppe(int64_t h);
int64_t brumo_klang_spiele_datei(uintptr_t pfad);
int64_t brumo_klang_lautstärke(int64_t h, int64_t pct);
uintptr_t brumo_klang_lese_samples(uintptr_t pfad, int64_t line, int64_t col);
int64_t brumo_klang_lese_abtastrate(uintptr_t pfad, int64_t line, int64_t col);
int64_t brumo_klang_musik_spiele(int64_t h, double startSek);
double brumo_klang_musik_position(int64_t h);
int64_t brumo_klang_musik_pause(int64_t h, int64_t an);
int64_t brumo_klang_musik_läuft(int64_t h);
int64_t brumo_klang_musik_stoppe(int64_t h);
double brumo_klang_dauer(int64_t h);

#ifdef __cplusplus
}
#endif
