// zeit.h — the runtime functions of the module zeit (zeit.cpp), as the rows of the binding table
// (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module zeit (zeit.cpp) ------------------------------------------------ */

uintptr_t brumo_zeit_jetzt(void);
uintptr_t brumo_zeit_jetzt_lokal(void);
uintptr_t brumo_zeit_heute(void);
uintptr_t brumo_zeit_von_unix(int64_t sec);
// The result is in the machine's local zone, while brumo_zeit_von_unix gives UTC.
uintptr_t brumo_zeit_von_unix_ms(int64_t ms);
// line and col give the source position for the error raised when a component is out of range; the
// returned handle is then 0. argCount has no effect on the result.
uintptr_t brumo_zeit_von_komponenten(int64_t jahr, int64_t monat, int64_t tag, int64_t stunde,
                                     int64_t minute, int64_t sekunde, int8_t argCount, int64_t line,
                                     int64_t col);
uintptr_t brumo_zeit_geparst_iso(uintptr_t textH, int64_t line, int64_t col);
// Raises at line and col and returns 0 if the input cannot be read with the pattern; otherwise the
// result is UTC.
uintptr_t brumo_zeit_geparst(uintptr_t inputH, uintptr_t patternH, int64_t line, int64_t col);
int64_t brumo_zeit_jahr(uintptr_t h);
int64_t brumo_zeit_monat(uintptr_t h);
int64_t brumo_zeit_tag(uintptr_t h);
int64_t brumo_zeit_stunde(uintptr_t h);
int64_t brumo_zeit_minute(uintptr_t h);
int64_t brumo_zeit_sekunde(uintptr_t h);
int64_t brumo_zeit_wochentag(uintptr_t h);
// Whole seconds since the Unix epoch, whatever the value's zone.
int64_t brumo_zeit_unix(uintptr_t h);
int64_t brumo_zeit_unix_ms(uintptr_t h);
uintptr_t brumo_zeit_formatiert_iso(uintptr_t h);
uintptr_t brumo_zeit_formatiert(uintptr_t h, uintptr_t patternH);
// The comparisons return 1 or 0 and look at the instant alone, so values from different zones can
// be equal.
int8_t brumo_zeit_ist_vor(uintptr_t aH, uintptr_t bH);
int8_t brumo_zeit_ist_nach(uintptr_t aH, uintptr_t bH);
int8_t brumo_zeit_ist_gleich(uintptr_t aH, uintptr_t bH);
uintptr_t brumo_zeit_system_zone(void);
int64_t brumo_zeit_schlafe_ms(int64_t ms, int64_t line, int64_t col); /* always 0 */

#ifdef __cplusplus
}
#endif
