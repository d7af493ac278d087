// The texts users see from the zeit module, and those of its pattern and
// RFC 3339 readers (which the native runtime shares).
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::zeit::msg {

inline constexpr brumo::base::FixedText Doc =
    "Zeitpunkte (Wert-Typ Zeit), aktuelle Zeit, Komponenten, deutsches Format-Schema "
    "(JJJJ/MM/TT/hh/mm/ss/Wochentag/Wo/Monatsname/Mo), ISO-8601-Parsen, Vergleich, Schlaf. "
    "Default-Zone ist UTC. Siehe docs/zeit.md.";

// ---- members ----
inline constexpr brumo::base::FixedText Arity = "zeit.%s erwartet %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText NotZeit = "zeit.%s: Argument muss Zeit sein, bekam %s";
inline constexpr brumo::base::FixedText NotText = "zeit.%s: Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText NotGanz = "zeit.%s: Argument muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText GanzTooBig = "zeit.%s: ganz-Wert ist zu groß für int64";
inline constexpr brumo::base::FixedText KomponentenArity =
    "zeit.von_komponenten erwartet 3 oder 6 Argumente (jahr, monat, tag, [stunde, minute, "
    "sekunde]), bekam %d";
inline constexpr brumo::base::FixedText KomponentenMonat =
    "zeit.von_komponenten: Monat muss zwischen 1 und 12 sein, bekam %d";
inline constexpr brumo::base::FixedText KomponentenTag =
    "zeit.von_komponenten: Tag muss zwischen 1 und %d sein für Monat %d/%d, bekam %d";
inline constexpr brumo::base::FixedText KomponentenStunde =
    "zeit.von_komponenten: Stunde muss zwischen 0 und 23 sein, bekam %d";
inline constexpr brumo::base::FixedText KomponentenMinute =
    "zeit.von_komponenten: Minute muss zwischen 0 und 59 sein, bekam %d";
inline constexpr brumo::base::FixedText KomponentenSekunde =
    "zeit.von_komponenten: Sekunde muss zwischen 0 und 59 sein, bekam %d";
// A year whose seconds since 1970 leave the signed 64-bit range.
inline constexpr brumo::base::FixedText KomponentenJahr =
    "zeit.von_komponenten: Jahr %d liegt außerhalb des darstellbaren Bereichs";
inline constexpr brumo::base::FixedText IsoInvalid =
    "zeit.geparst_iso: Eingabe ist kein gültiges RFC 3339: %v";
inline constexpr brumo::base::FixedText GeparstFailed = "zeit.geparst: %v";
inline constexpr brumo::base::FixedText SchlafNegativ =
    "zeit.schlafe_ms: Dauer darf nicht negativ sein, bekam %d";

// ---- pattern reader ----
inline constexpr brumo::base::FixedText LoneBackslash =
    "Muster endet auf einem einzelnen Backslash";
inline constexpr brumo::base::FixedText Mismatch = "Eingabe passt nicht zum Muster bei Position %d";
inline constexpr brumo::base::FixedText TooShort = "Eingabe zu kurz für %s (erwartete %d Ziffern)";
inline constexpr brumo::base::FixedText NotDigit =
    "erwartete Ziffer für %s an Position %d, bekam %q";
inline constexpr brumo::base::FixedText MonatRange = "Monat muss zwischen 1 und 12 sein, bekam %d";
inline constexpr brumo::base::FixedText TagRange = "Tag muss zwischen 1 und 31 sein, bekam %d";
inline constexpr brumo::base::FixedText StundeRange =
    "Stunde muss zwischen 0 und 23 sein, bekam %d";
inline constexpr brumo::base::FixedText MinuteRange =
    "Minute muss zwischen 0 und 59 sein, bekam %d";
inline constexpr brumo::base::FixedText SekundeRange =
    "Sekunde muss zwischen 0 und 59 sein, bekam %d";
inline constexpr brumo::base::FixedText NoName = "Eingabe passt nicht zu %s";
inline constexpr brumo::base::FixedText Leftover = "Eingabe hat überflüssige Zeichen am Ende: %q";
inline constexpr brumo::base::FixedText NoSuchDay = "Tag %d existiert nicht im Monat %d/%d";

// ---- RFC 3339 reader (after "kein gültiges RFC 3339: ") ----
// %s names what was expected, %d is the byte position from 0.
inline constexpr brumo::base::FixedText IsoExpected = "erwartete %s an Position %d";
inline constexpr brumo::base::FixedText IsoDigits = "Ziffern";
inline constexpr brumo::base::FixedText IsoDash = "\"-\"";
inline constexpr brumo::base::FixedText IsoT = "\"T\"";
inline constexpr brumo::base::FixedText IsoColon = "\":\"";
inline constexpr brumo::base::FixedText IsoZone = "\"Z\" oder einen Versatz wie +01:00";
inline constexpr brumo::base::FixedText IsoOffsetRange =
    "Versatz %s liegt außerhalb von 00:00 bis 23:59";

}  // namespace brumo::stdlib::zeit::msg
