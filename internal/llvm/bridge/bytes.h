// bytes.h — the runtime functions of the module bytes (bytes.cpp), as the rows of the binding
// table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module bytes ---------------------------------------------------------- */

uintptr_t brumo_bytes_von_text(uintptr_t s);
// line and col are the position that a raised error reports; the functions that take them return 0
// after raising one.
uintptr_t brumo_bytes_von_ganzen(uintptr_t listH, int64_t line, int64_t col);
uintptr_t brumo_bytes_aus_hex(uintptr_t s, int64_t line, int64_t col);
uintptr_t brumo_bytes_aus_base64(uintptr_t s, int64_t line, int64_t col);
uintptr_t brumo_bytes_als_text(uintptr_t b, int64_t line, int64_t col);
uintptr_t brumo_bytes_als_text_oder(uintptr_t b, uintptr_t def);
uintptr_t brumo_bytes_als_ganze(uintptr_t b);
uintptr_t brumo_bytes_als_hex(uintptr_t b);
uintptr_t brumo_bytes_als_base64(uintptr_t b);
// Gives a value from 0 to 255. The 0 after an index error is also a valid byte, so the result
// alone does not tell the two apart.
int64_t brumo_bytes_byte_bei(uintptr_t b, int64_t idx, int64_t line, int64_t col);
uintptr_t brumo_bytes_scheibe(uintptr_t b, int64_t startArg, int64_t endArg, int64_t line,
                              int64_t col);
int8_t brumo_bytes_enthält(uintptr_t a, uintptr_t sub);
// Compares contents, not handles: two objects with the same bytes give 1.
int8_t brumo_bytes_ist_gleich(uintptr_t a, uintptr_t b);
uintptr_t brumo_bytes_verkettet(uintptr_t listH);

#ifdef __cplusplus
}
#endif
