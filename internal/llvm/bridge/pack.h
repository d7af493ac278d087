// pack.h — the runtime functions of the module pack (pack.cpp), as the rows of the binding table
// (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module pack (pack.cpp) ------------------------------------------------- */

int64_t brumo_pack_zip_erstelle(uintptr_t zielH, uintptr_t dateienH, int64_t stufe, int8_t argCount,
                                int64_t line, int64_t col);
// With extern "C" the symbol carries no parameter types, so a row of the binding table that
// disagrees with this list still links and then passes wrong arguments. Change both together.
int64_t brumo_pack_zip_aus_ordner(uintptr_t zielH, uintptr_t ordnerH, int64_t stufe,
                                  int8_t argCount, int64_t line, int64_t col);
// Takes a map handle and gives back a handle, where the two functions above take a target handle
// first and return a plain number.
uintptr_t brumo_pack_zip_von_bytes(uintptr_t mapH, int64_t stufe, int8_t argCount, int64_t line,
                                   int64_t col);
uintptr_t brumo_pack_zip_zu_bytes(uintptr_t datenH, int64_t line, int64_t col);
int64_t brumo_pack_zip_entpacke(uintptr_t quelleH, uintptr_t zielH, int64_t line, int64_t col);
// The ä is part of the symbol name: a caller must spell it with the same code point, since a
// decomposed form would be another symbol.
uintptr_t brumo_pack_zip_einträge(uintptr_t quelleH, int64_t line, int64_t col);
uintptr_t brumo_pack_gzip(uintptr_t datenH, int64_t stufe, int8_t argCount, int64_t line,
                          int64_t col);
uintptr_t brumo_pack_entgzip(uintptr_t datenH, int64_t line, int64_t col);
int64_t brumo_pack_gzip_datei(uintptr_t quelleH, uintptr_t zielH, int64_t stufe, int8_t argCount,
                              int64_t line, int64_t col);
int64_t brumo_pack_entgzip_datei(uintptr_t quelleH, uintptr_t zielH, int64_t line, int64_t col);

#ifdef __cplusplus
}
#endif
