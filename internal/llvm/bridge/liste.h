// liste.h — the runtime functions of the module liste (liste.cpp, liste_ho.cpp), as the rows of
// the binding table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- liste functions without a function argument (liste.cpp) ------------
   The list arguments may be typed lists or lists of boxed values; a value
   argument comes in the representation of the list's elements. Functions
   without result return 0. */

int64_t brumo_liste_länge(uintptr_t h);
int8_t brumo_liste_leer(uintptr_t h);
int8_t brumo_liste_enthält(uintptr_t h, uintptr_t valueH);
// The index is the result, so whether valueH was found has to travel separately, through outHas.
int64_t brumo_liste_finde_index(uintptr_t h, uintptr_t valueH, int8_t* outHas);
int64_t brumo_liste_zähle(uintptr_t h, uintptr_t valueH);
int64_t brumo_liste_hänge_an(uintptr_t h, uintptr_t valueH);
// The four gefüllt forms have no list argument whose elemKind could tell how v is represented, so
// the representation is part of the function chosen: int64_t, double, int8_t or a text handle. A
// list kind with another representation needs a form of its own here.
uintptr_t brumo_liste_gefüllt_ganz(int64_t n, int64_t v, int64_t line, int64_t col);
uintptr_t brumo_liste_gefüllt_komma(int64_t n, double v, int64_t line, int64_t col);
uintptr_t brumo_liste_gefüllt_bool(int64_t n, int8_t v, int64_t line, int64_t col);
uintptr_t brumo_liste_gefüllt_text(int64_t n, uintptr_t strH, int64_t line, int64_t col);
int64_t brumo_liste_stelle_voran(uintptr_t h, uintptr_t valueH);
int64_t brumo_liste_füge_ein(uintptr_t h, int64_t idx, uintptr_t valueH, int64_t line, int64_t col);
int64_t brumo_liste_entferne(uintptr_t h, int64_t idx, int64_t line, int64_t col);
int64_t brumo_liste_entferne_wert(uintptr_t h, uintptr_t valueH);
// liste.entferne_wert of a boxed value from a list of any kind: the first
// element equal to it goes.
int64_t brumo_liste_entferne_boxed(uintptr_t h, uintptr_t valueH);
// Functions that take line and col use them as the source position of an error they raise; the
// forms without them have no position to report.
int64_t brumo_liste_sortiere(uintptr_t h, int64_t line, int64_t col);
int64_t brumo_liste_kehre_um(uintptr_t h);
int64_t brumo_liste_entferne_duplikate(uintptr_t h);
int64_t brumo_liste_flache(uintptr_t h);
uintptr_t brumo_liste_angehängt(uintptr_t h, uintptr_t valueH);
uintptr_t brumo_liste_vorangestellt(uintptr_t h, uintptr_t valueH);
uintptr_t brumo_liste_eingefügt(uintptr_t h, int64_t idx, uintptr_t valueH, int64_t line,
                                int64_t col);
uintptr_t brumo_liste_entfernt(uintptr_t h, int64_t idx, int64_t line, int64_t col);
uintptr_t brumo_liste_entfernt_wert(uintptr_t h, uintptr_t valueH);
uintptr_t brumo_liste_sortiert(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_liste_umgekehrt(uintptr_t h);
uintptr_t brumo_liste_einzigartig(uintptr_t h);
uintptr_t brumo_liste_geflacht(uintptr_t h);
uintptr_t brumo_liste_scheibe(uintptr_t h, int64_t startIdx, int64_t endIdx);
uintptr_t brumo_liste_erste(uintptr_t h);
uintptr_t brumo_liste_letzte(uintptr_t h);
uintptr_t brumo_liste_erste_n(uintptr_t h, int64_t n, int64_t line, int64_t col);
uintptr_t brumo_liste_letzte_n(uintptr_t h, int64_t n, int64_t line, int64_t col);
uintptr_t brumo_liste_summe(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_liste_minimum(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_liste_maximum(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_liste_mittel(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_liste_verbunden(uintptr_t h1, uintptr_t h2);
uintptr_t brumo_liste_gezippt(uintptr_t h1, uintptr_t h2);
/* Stable sorts by the program's comparison (negative: a before b); the in-place
   forms always return 0. */
uintptr_t brumo_liste_sortiert_ganz_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiere_ganz_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiert_text_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiere_text_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiert_komma_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiere_komma_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiert_bool_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiere_bool_cmp(uintptr_t listH, uintptr_t fn);

/* ---- liste functions with a function argument (liste_ho.cpp) -------------- */

uintptr_t brumo_liste_abgebildet_ganz(uintptr_t listH, uintptr_t fn);
// Shares the trampoline of abgebildet_ganz, since a handle crosses as a 64-bit integer. The
// difference is the kind of the new list, BRUMO_ELEM_HANDLE, which marks its slots as handles and
// not as numbers.
uintptr_t brumo_liste_abgebildet_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_komma(uintptr_t listH, uintptr_t fn);
// A bool slot is read as 0 or 1, whatever nonzero value it holds, and the result is stored as 0 or
// 1 again.
uintptr_t brumo_liste_abgebildet_bool(uintptr_t listH, uintptr_t fn);
// In the forms with zu the first name is the element's representation and the second the result's.
// The second sets the kind of the new list, except that an empty or null input gives a list of
// kind BRUMO_ELEM_EMPTY.
uintptr_t brumo_liste_abgebildet_ganz_zu_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_ganz_zu_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_ganz_zu_bool(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_komma_zu_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_komma_zu_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_komma_zu_bool(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_text_zu_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_text_zu_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_text_zu_bool(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_bool_zu_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_bool_zu_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_bool_zu_text(uintptr_t listH, uintptr_t fn);
// The klasse forms pass the element's slot unchanged as a 64-bit integer; the suffix names the
// result.
uintptr_t brumo_liste_abgebildet_klasse_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_klasse_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_klasse_bool(uintptr_t listH, uintptr_t fn);
// The results are stored as handles, so this form fits a function value that returns a handle of
// some sort.
uintptr_t brumo_liste_abgebildet_klasse_handle(uintptr_t listH, uintptr_t fn);
// Gives a new list of exactly the kept size and leaves listH alone; with nothing kept its kind is
// BRUMO_ELEM_EMPTY. After an error the result is 0.
uintptr_t brumo_liste_gefiltert_ganz(uintptr_t listH, uintptr_t fn);
// Returns 0 on success and on error alike, so only the pending error tells them apart. The test
// runs over a snapshot: of 1, 2, 3, 4 with a test for even numbers, 2 and 4 move to its front, and
// listH then takes over those slots with length 2. Elements the function value appends meanwhile
// are not visited.
uintptr_t brumo_liste_filtere_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_gefiltert_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_filtere_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_gefiltert_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_filtere_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_gefiltert_bool(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_filtere_bool(uintptr_t listH, uintptr_t fn);
// Folds from the left, with the accumulator as first argument and the element as second: init 10
// over 1, 2, 3 with addition goes 11, 13, 16. An empty or null list returns init without a call.
// After an error the result is 0, which is also a possible sum, so the caller must test for the
// error.
int64_t brumo_liste_gesammelt_ganz(uintptr_t listH, int64_t init, uintptr_t fn);
// init is a handle and comes back as it is for an empty list.
uintptr_t brumo_liste_gesammelt_text(uintptr_t listH, uintptr_t init, uintptr_t fn);
double brumo_liste_gesammelt_komma(uintptr_t listH, double init, uintptr_t fn);
// A nonzero init counts as 1, and so does a nonzero result.
int8_t brumo_liste_gesammelt_bool(uintptr_t listH, int8_t init, uintptr_t fn);
int64_t brumo_liste_gesammelt_klasse_ganz(uintptr_t listH, int64_t init, uintptr_t fn);
// The argument types differ here: the accumulator crosses as a double, the element as a 64-bit
// integer. Swapping them would pass each in the wrong representation.
double brumo_liste_gesammelt_klasse_komma(uintptr_t listH, double init, uintptr_t fn);
// Walks both lists together and stops at the end of the shorter: lengths 3 and 5 give three calls
// and three results. A null list counts as empty and gives an empty list.
uintptr_t brumo_liste_gezippt_mit_ganz(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_text(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_komma(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_bool(uintptr_t aH, uintptr_t bH, uintptr_t fn);
// In the klasse forms both elements cross as 64-bit integers and the suffix sets the kind of the
// result list, so the two inputs need not be of that kind.
uintptr_t brumo_liste_gezippt_mit_klasse_ganz(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_klasse_komma(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_klasse_bool(uintptr_t aH, uintptr_t bH, uintptr_t fn);

#ifdef __cplusplus
}
#endif
