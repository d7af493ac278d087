// mathe.h — the runtime functions of the modules mathe and zufall (mathe.cpp), as the rows of the
// binding table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

// Functions without line and col raise no error; arguments outside their domain show up as NaN or
// an infinity.
double brumo_mathe_sinus(double x);
double brumo_mathe_kosinus(double x);
double brumo_mathe_tangens(double x);
double brumo_mathe_arkussinus(double x);
double brumo_mathe_arkuskosinus(double x);
double brumo_mathe_arkustangens(double x);
// y comes first, as in std::atan2.
double brumo_mathe_arkustangens2(double y, double x);
double brumo_mathe_als_radian(double g);
double brumo_mathe_als_grad(double r);
double brumo_mathe_wurzel(double x);
double brumo_mathe_exp(double x);
double brumo_mathe_ln(double x);
double brumo_mathe_log10(double x);
double brumo_mathe_log2(double x);
double brumo_mathe_log(double x, double base);
// Raises for a negative exponent and for a result beyond int64_t; hoch_komma takes both cases as
// doubles.
int64_t brumo_mathe_hoch_ganz(int64_t base, int64_t exp, int64_t line, int64_t col);
double brumo_mathe_hoch_komma(double base, double exp);
double brumo_mathe_n_te_wurzel(double x, int64_t n, int64_t line, int64_t col);
double brumo_mathe_absolut(double x);
int64_t brumo_mathe_vorzeichen(double x);
int8_t brumo_mathe_ist_nan(double x);
int8_t brumo_mathe_ist_unendlich(double x);
int8_t brumo_mathe_ist_endlich(double x);
// The arguments arrive as one list, which must hold at least two elements of kind
// BRUMO_ELEM_KOMMA.
double brumo_mathe_maximum(uintptr_t listH, int64_t line, int64_t col);
double brumo_mathe_minimum(uintptr_t listH, int64_t line, int64_t col);

double brumo_zufall_zahl(void);
int64_t brumo_zufall_ganz(int64_t mn, int64_t mx, int64_t line, int64_t col);
// Restarts the generator shared by the whole process, so it affects the draws of all threads.
int64_t brumo_zufall_setze_saat(int64_t seed); /* always 0 */
// The result is an element's raw slot, to be read by the list's kind.
uintptr_t brumo_zufall_element(uintptr_t listH, int64_t line, int64_t col);
// Returns a shuffled new list, while mische reorders its argument.
uintptr_t brumo_zufall_gemischt(uintptr_t listH);
int64_t brumo_zufall_mische(uintptr_t listH); /* always 0, like every function without result */
// The bounds and the result are handles of decimals.
uintptr_t brumo_zufall_dezimal(uintptr_t minH, uintptr_t maxH, int64_t line, int64_t col);

#ifdef __cplusplus
}
#endif
