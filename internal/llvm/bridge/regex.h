// regex.h — the runtime functions of the module regex (regex.cpp), as the rows of the binding
// table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

// The truth value comes back as 0 or 1; 0 is also returned after an invalid pattern has been
// raised.
int8_t brumo_regex_passt(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col);
// Takes no position because it raises nothing.
int8_t brumo_regex_gültig(uintptr_t patternH);
// outHas must point to writable memory: it is written on every call, even when the pattern is
// invalid.
uintptr_t brumo_regex_treffer(uintptr_t patternH, uintptr_t textH, int8_t* outHas, int64_t line,
                              int64_t col);
uintptr_t brumo_regex_treffer_alle(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col);
// Returns a boxed value, whereas brumo_regex_treffer_alle_gruppen returns a bare list handle.
uintptr_t brumo_regex_gruppen(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col);
uintptr_t brumo_regex_treffer_alle_gruppen(uintptr_t patternH, uintptr_t textH, int64_t line,
                                           int64_t col);
uintptr_t brumo_regex_ersetzt(uintptr_t patternH, uintptr_t textH, uintptr_t neuH, int64_t line,
                              int64_t col);
uintptr_t brumo_regex_ersetzt_erstes(uintptr_t patternH, uintptr_t textH, uintptr_t neuH,
                                     int64_t line, int64_t col);
// An empty pattern raises an error of its own.
uintptr_t brumo_regex_zerlegt(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col);
uintptr_t brumo_regex_maskiert(uintptr_t textH);

#ifdef __cplusplus
}
#endif
