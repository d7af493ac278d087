// pfad.h — the runtime functions of the module pfad (pfad.cpp), as the rows of the binding table
// (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

uintptr_t brumo_pfad_dateiname(uintptr_t pathH);
uintptr_t brumo_pfad_ordner(uintptr_t pathH);
uintptr_t brumo_pfad_erweiterung(uintptr_t pathH);
uintptr_t brumo_pfad_basisname(uintptr_t pathH);
uintptr_t brumo_pfad_zerlegt(uintptr_t pathH);
uintptr_t brumo_pfad_normalisiert(uintptr_t pathH);
uintptr_t brumo_pfad_absolut(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_pfad_relativ(uintptr_t basisH, uintptr_t zielH, int64_t line, int64_t col);
int8_t brumo_pfad_ist_absolut(uintptr_t pathH);
int8_t brumo_pfad_ist_relativ(uintptr_t pathH);
uintptr_t brumo_pfad_verbunden(uintptr_t listH); /* all arguments as one list of texts */

#ifdef __cplusplus
}
#endif
