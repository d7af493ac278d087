// db.h — the runtime functions of the module db (db.cpp), as the rows of the binding table
// (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module db (db.cpp) ----------------------------------------------------- */

int64_t brumo_db_öffne(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_db_öffne_speicher(int64_t line, int64_t col);
// The result is 0 in every case; whether closing worked shows in the pending error.
int64_t brumo_db_schließe(int64_t id, int64_t line, int64_t col);
// With an argCount below 3 the value of paramsH does not matter.
int64_t brumo_db_ausführe(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                          int64_t line, int64_t col);
int64_t brumo_db_letzte_id(int64_t id, int64_t line, int64_t col);
// Returns a list with one map per row, empty if there are none; 0 stands for a raised error.
uintptr_t brumo_db_abfrage(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                           int64_t line, int64_t col);
// Returns the first row as a boxed map, or a boxed nichts if there is none.
uintptr_t brumo_db_eine_zeile(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                              int64_t line, int64_t col);
// Returns the first column of the first row, boxed; 0 again stands for a raised error.
uintptr_t brumo_db_ein_wert(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                            int64_t line, int64_t col);
int64_t brumo_db_beginne(int64_t id, int64_t line, int64_t col);
int64_t brumo_db_bestätige(int64_t id, int64_t line, int64_t col);
int64_t brumo_db_rolle_zurück(int64_t id, int64_t line, int64_t col);

#ifdef __cplusplus
}
#endif
