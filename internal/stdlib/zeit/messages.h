// The texts users see from the zeit module, and those of its pattern and
// RFC 3339 readers (which the native runtime shares).
#pragma once

#include <string_view>

namespace brumo::stdlib::zeit::msg {

inline constexpr std::string_view Doc =
    "Zeitpunkte (Wert-Typ Zeit), aktuelle Zeit, Komponenten, deutsches Format-Schema "
    "(JJJJ/MM/TT/hh/mm/ss/Wochentag/Wo/Monatsname/Mo), ISO-8601-Parsen, Vergleich, Schlaf. "
    "Default-Zone ist UTC. Siehe docs/zeit.md.";

// ---- members ----
inline constexpr std::string_view Arity = "zeit.%s erwartet %d Argumente, bekam %d";
inline constexpr std::string_view NotZeit = "zeit.%s: Argument muss Zeit sein, bekam %s";
inline constexpr std::string_view NotText = "zeit.%s: Argument muss text sein, bekam %s";
inline constexpr std::string_view NotGanz = "zeit.%s: Argument muss ganz sein, bekam %s";
inline constexpr std::string_view GanzTooBig = "zeit.%s: ganz-Wert ist zu groß für int64";
inline constexpr std::string_view KomponentenArity =
    "zeit.von_komponenten erwartet 3 oder 6 Argumente (jahr, monat, tag, [stunde, minute, "
    "sekunde]), bekam %d";
inline constexpr std::string_view KomponentenMonat =
    "zeit.von_komponenten: Monat muss zwischen 1 und 12 sein, bekam %d";
inline constexpr std::string_view KomponentenTag =
    "zeit.von_komponenten: Tag muss zwischen 1 und %d sein für Monat %d/%d, bekam %d";
inline constexpr std::string_view KomponentenStunde =
    "zeit.von_komponenten: Stunde muss zwischen 0 und 23 sein, bekam %d";
inline constexpr std::string_view KomponentenMinute =
    "zeit.von_komponenten: Minute muss zwischen 0 und 59 sein, bekam %d";
inline constexpr std::string_view KomponentenSekunde =
    "zeit.von_komponenten: Sekunde muss zwischen 0 und 59 sein, bekam %d";
// A year whose seconds since 1970 leave the signed 64-bit range.
inline constexpr std::string_view KomponentenJahr =
    "zeit.von_komponenten: Jahr %d liegt außerhalb des darstellbaren Bereichs";
inline constexpr std::string_view IsoInvalid =
    "zeit.geparst_iso: Eingabe ist kein gültiges RFC 3339: %v";
inline constexpr std::string_view GeparstFailed = "zeit.geparst: %v";
inline constexpr std::string_view SchlafNegativ =
    "zeit.schlafe_ms: Dauer darf nicht negativ sein, bekam %d";

// ---- pattern reader ----
inline constexpr std::string_view LoneBackslash = "Muster endet auf einem einzelnen Backslash";
inline constexpr std::string_view Mismatch = "Eingabe passt nicht zum Muster bei Position %d";
inline constexpr std::string_view TooShort = "Eingabe zu kurz für %s (erwartete %d Ziffern)";
inline constexpr std::string_view NotDigit = "erwartete Ziffer für %s an Position %d, bekam %q";
inline constexpr std::string_view MonatRange = "Monat muss zwischen 1 und 12 sein, bekam %d";
inline constexpr std::string_view TagRange = "Tag muss zwischen 1 und 31 sein, bekam %d";
inline constexpr std::string_view StundeRange = "Stunde muss zwischen 0 und 23 sein, bekam %d";
inline constexpr std::string_view MinuteRange = "Minute muss zwischen 0 und 59 sein, bekam %d";
inline constexpr std::string_view SekundeRange = "Sekunde muss zwischen 0 und 59 sein, bekam %d";
inline constexpr std::string_view NoName = "Eingabe passt nicht zu %s";
inline constexpr std::string_view Leftover = "Eingabe hat überflüssige Zeichen am Ende: %q";
inline constexpr std::string_view NoSuchDay = "Tag %d existiert nicht im Monat %d/%d";

// ---- RFC 3339 reader (after "kein gültiges RFC 3339: ") ----
// %s names what was expected, %d is the byte position from 0.
inline constexpr std::string_view IsoExpected = "erwartete %s an Position %d";
inline constexpr std::string_view IsoDigits = "Ziffern";
inline constexpr std::string_view IsoDash = "\"-\"";
inline constexpr std::string_view IsoT = "\"T\"";
inline constexpr std::string_view IsoColon = "\":\"";
inline constexpr std::string_view IsoZone = "\"Z\" oder einen Versatz wie +01:00";
inline constexpr std::string_view IsoOffsetRange = "Versatz %s liegt außerhalb von 00:00 bis 23:59";

}  // namespace brumo::stdlib::zeit::msg
