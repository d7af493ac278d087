// datei.h — the runtime functions of the module datei (datei.cpp), as the rows of the binding
// table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

// Declares with C linkage the file and folder operations, so that callers link to them by
// unmangled names. Paths, texts and byte contents come in as uintptr_t handles. Except for three
// queries, the functions also take the line and column of the call.
uintptr_t brumo_datei_inhalt(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_datei_zeilen(uintptr_t pathH, int64_t line, int64_t col);
// Path and content have the same type, so the compiler cannot catch swapped arguments: the path
// comes first.
int64_t brumo_datei_schreibe(uintptr_t pathH, uintptr_t contentH, int64_t line, int64_t col);
uintptr_t brumo_datei_bytes_inhalt(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_schreibe_bytes(uintptr_t pathH, uintptr_t bytesH, int64_t line, int64_t col);
int64_t brumo_datei_hänge_an(uintptr_t pathH, uintptr_t contentH, int64_t line, int64_t col);
// This function and the next two take no line and column, so they have no source position to give
// to an error.
int8_t brumo_datei_existiert(uintptr_t pathH);
int8_t brumo_datei_ist_datei(uintptr_t pathH);
int8_t brumo_datei_ist_ordner(uintptr_t pathH);
int64_t brumo_datei_größe(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_geändert_unix(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_datei_geändert(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_lösche(uintptr_t pathH, int64_t line, int64_t col);
// Source first, then destination; here too a swap would compile.
int64_t brumo_datei_kopiere(uintptr_t srcH, uintptr_t dstH, int64_t line, int64_t col);
int64_t brumo_datei_verschiebe(uintptr_t srcH, uintptr_t dstH, int64_t line, int64_t col);
int64_t brumo_datei_erstelle_ordner(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_erstelle_ordner_rekursiv(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_lösche_ordner_rekursiv(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_datei_einträge(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_datei_einträge_mit_details(uintptr_t pathH, int64_t line, int64_t col);

#ifdef __cplusplus
}
#endif
