// Every text of the pack module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::pack::msg {

inline constexpr auto Doc = brumo::base::FixedText(
    "ZIP-Archive und gzip-Ströme: Dateien/Bytes bündeln und entpacken. Reines C++. "
    "Siehe docs/pack.md.");

// The placeholders are filled in order: member, expected count, received count. ArgCountRange
// takes one value more, the upper limit.
inline constexpr auto ArgCount = brumo::base::FixedText("pack.%s: erwartet %d Argumente, bekam %d");
inline constexpr auto ArgCountRange =
    brumo::base::FixedText("pack.%s: erwartet %d bis %d Argumente, bekam %d");
// The argument number arrives already counted from 1; typeError adds the 1.
inline constexpr auto ArgType =
    brumo::base::FixedText("pack.%s: Argument %d muss %s sein, bekam %s");
inline constexpr auto ElementType =
    brumo::base::FixedText("pack.%s: Element %d muss text sein, bekam %s");
inline constexpr auto EntryType =
    brumo::base::FixedText("pack.%s: Eintrag %q muss Bytes sein, bekam %s");
inline constexpr auto StufeRange =
    brumo::base::FixedText("pack.%s: stufe muss zwischen 0 und 9 liegen, bekam %d");
// For a number too large for a small ganz: it arrives as displayed text, hence %s where StufeRange
// has %d.
inline constexpr auto StufeRangeBig =
    brumo::base::FixedText("pack.%s: stufe muss zwischen 0 und 9 liegen, bekam %s");
inline constexpr auto Duplicate = brumo::base::FixedText(
    "pack.%s: zwei Dateien mit gleichem Namen %q — Einträge im ZIP müssen eindeutig sein");
inline constexpr auto NotAFolder = brumo::base::FixedText("pack.%s: %q ist kein Ordner");
// The member name is part of the text here, so the entry's name is the single value to pass.
inline constexpr auto ZipSlip = brumo::base::FixedText(
    "pack.zip_entpacke: Eintrag %q zeigt aus dem Zielordner heraus (Zip-Slip) — Archiv nicht "
    "vertrauenswürdig");
// The general frame for causes worded elsewhere, by the system, zlib or the ZIP unit. The cause
// follows the member name unchanged.
inline constexpr auto Failed = brumo::base::FixedText("pack.%s: %v");

// The cause after "pack.%s: " when a result could never fit in memory.
inline constexpr auto TooLargeCause =
    brumo::base::FixedText("Ergebnis passt nicht in den Speicher");

}  // namespace brumo::stdlib::pack::msg
