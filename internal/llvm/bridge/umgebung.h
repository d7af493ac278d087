// umgebung.h — the runtime functions of the module umgebung (umgebung.cpp), as the rows of the
// binding table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

uintptr_t brumo_umgebung_wert(uintptr_t nameH, int8_t* outHas);
uintptr_t brumo_umgebung_wert_oder(uintptr_t nameH, uintptr_t defH);
uintptr_t brumo_umgebung_alle(void);
int64_t brumo_umgebung_setze(uintptr_t nameH, uintptr_t valH, int64_t line, int64_t col);
int64_t brumo_umgebung_entferne(uintptr_t nameH);
uintptr_t brumo_umgebung_argumente(void);
uintptr_t brumo_umgebung_arbeitsverzeichnis(int64_t line, int64_t col);
int64_t brumo_umgebung_wechsle_in(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_umgebung_betriebssystem(void);
uintptr_t brumo_umgebung_architektur(void);
uintptr_t brumo_umgebung_benutzer(int64_t line, int64_t col);
uintptr_t brumo_umgebung_benutzer_ordner(int64_t line, int64_t col);
uintptr_t brumo_umgebung_programm_ordner(int64_t line, int64_t col);
int64_t brumo_umgebung_beende(int64_t code); /* does not return */

#ifdef __cplusplus
}
#endif
