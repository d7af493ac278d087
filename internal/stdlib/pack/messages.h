// Every text of the pack module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::pack::msg {

inline constexpr brumo::base::FixedText Doc =
    "ZIP-Archive und gzip-Ströme: Dateien/Bytes bündeln und entpacken. Reines C++. "
    "Siehe docs/pack.md.";

inline constexpr brumo::base::FixedText ArgCount = "pack.%s: erwartet %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText ArgCountRange =
    "pack.%s: erwartet %d bis %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText ArgType = "pack.%s: Argument %d muss %s sein, bekam %s";
inline constexpr brumo::base::FixedText ElementType =
    "pack.%s: Element %d muss text sein, bekam %s";
inline constexpr brumo::base::FixedText EntryType = "pack.%s: Eintrag %q muss Bytes sein, bekam %s";
inline constexpr brumo::base::FixedText StufeRange =
    "pack.%s: stufe muss zwischen 0 und 9 liegen, bekam %d";
inline constexpr brumo::base::FixedText StufeRangeBig =
    "pack.%s: stufe muss zwischen 0 und 9 liegen, bekam %s";
inline constexpr brumo::base::FixedText Duplicate =
    "pack.%s: zwei Dateien mit gleichem Namen %q — Einträge im ZIP müssen eindeutig sein";
inline constexpr brumo::base::FixedText NotAFolder = "pack.%s: %q ist kein Ordner";
inline constexpr brumo::base::FixedText ZipSlip =
    "pack.zip_entpacke: Eintrag %q zeigt aus dem Zielordner heraus (Zip-Slip) — Archiv nicht "
    "vertrauenswürdig";
inline constexpr brumo::base::FixedText Failed = "pack.%s: %v";

// The cause after "pack.%s: " when a result could never fit in memory.
inline constexpr brumo::base::FixedText TooLargeCause = "Ergebnis passt nicht in den Speicher";

}  // namespace brumo::stdlib::pack::msg
