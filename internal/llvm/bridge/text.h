// text.h — the runtime functions of the module text (text.cpp), as the rows of the binding table
// (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

// Counts grapheme clusters. The first call stores in the text's flags whether every cluster is one
// byte, and then the byte length is the answer.
int64_t brumo_text_länge(uintptr_t h);
int64_t brumo_text_bytes_länge(uintptr_t h);
// Code points, not clusters: an "e" followed by a combining accent counts 2 here, 1 in länge and 3
// in bytes_länge.
int64_t brumo_text_zeichen_länge(uintptr_t h);
int8_t brumo_text_leer(uintptr_t h);
int8_t brumo_text_enthält(uintptr_t s, uintptr_t sub);
int8_t brumo_text_beginnt_mit(uintptr_t s, uintptr_t sub);
int8_t brumo_text_endet_mit(uintptr_t s, uintptr_t sub);
int64_t brumo_text_zähle(uintptr_t s, uintptr_t sub, int64_t line, int64_t col);
// The index counts clusters in the NFC form of `s`. An empty `sub` is found at 0; with no match
// the result is also 0, so only *outHas tells them apart.
int64_t brumo_text_finde_index(uintptr_t s, uintptr_t sub, int8_t* outHas);
uintptr_t brumo_text_großgeschrieben(uintptr_t h);
uintptr_t brumo_text_kleingeschrieben(uintptr_t h);
uintptr_t brumo_text_kapitalisiert(uintptr_t h);
// With argCount below 2, setH is not read and white space is trimmed.
uintptr_t brumo_text_beschnitten(uintptr_t strH, uintptr_t setH, int8_t argCount);
uintptr_t brumo_text_links_beschnitten(uintptr_t strH, uintptr_t setH, int8_t argCount);
uintptr_t brumo_text_rechts_beschnitten(uintptr_t strH, uintptr_t setH, int8_t argCount);
uintptr_t brumo_text_umgekehrt(uintptr_t h);
uintptr_t brumo_text_wiederholt(uintptr_t s, int64_t n, int64_t line, int64_t col);
uintptr_t brumo_text_ersetzt(uintptr_t s, uintptr_t old, uintptr_t neu, int64_t line, int64_t col);
uintptr_t brumo_text_ersetzt_erstes(uintptr_t s, uintptr_t old, uintptr_t neu, int64_t line,
                                    int64_t col);
// Both ends are included, negative ones count from the end, and overshoot is clamped: -3 to -1 of
// "abcde" is 2 to 4, "cde".
uintptr_t brumo_text_scheibe(uintptr_t h, int64_t startIdx, int64_t endIdx);
// Unlike scheibe, an index outside the text raises an error.
uintptr_t brumo_text_zeichen_bei(uintptr_t h, int64_t idx, int64_t line, int64_t col);
uintptr_t brumo_text_erste_n(uintptr_t h, int64_t n, int64_t line, int64_t col);
uintptr_t brumo_text_letzte_n(uintptr_t h, int64_t n, int64_t line, int64_t col);
// Width is in clusters, and the filler must be exactly one cluster.
uintptr_t brumo_text_gefüllt_links(uintptr_t s, int64_t width, uintptr_t filler, int64_t line,
                                   int64_t col);
uintptr_t brumo_text_gefüllt_rechts(uintptr_t s, int64_t width, uintptr_t filler, int64_t line,
                                    int64_t col);
uintptr_t brumo_text_zerlegt(uintptr_t s, uintptr_t sep, int64_t line, int64_t col);
uintptr_t brumo_text_zeilen(uintptr_t h);
uintptr_t brumo_text_wörter(uintptr_t h);
uintptr_t brumo_text_zeichen(uintptr_t h);
uintptr_t brumo_text_verkettet(uintptr_t listH, uintptr_t sep);

#ifdef __cplusplus
}
#endif
