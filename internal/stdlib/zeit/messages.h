// The texts users see from the zeit module, and those of its pattern and
// RFC 3339 readers (which the native runtime shares).
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::zeit::msg {

// Build hands this to NewStdlibModule as the documentation text of the module. It lists the tokens
// of the pattern language, so a change to the token table in pattern.cpp has to be repeated here.
inline constexpr auto Doc = brumo::base::FixedText(
    "Zeitpunkte (Wert-Typ Zeit), aktuelle Zeit, Komponenten, deutsches Format-Schema "
    "(JJJJ/MM/TT/hh/mm/ss/Wochentag/Wo/Monatsname/Mo), ISO-8601-Parsen, Vergleich, Schlaf. "
    "Default-Zone ist UTC. Siehe docs/zeit.md.");

// ---- members ----
inline constexpr auto Arity = brumo::base::FixedText("zeit.%s erwartet %d Argumente, bekam %d");
// The first %s takes the member's name and the second the type name of the argument. Both are
// strings, so swapping them at the call would still format without complaint.
inline constexpr auto NotZeit =
    brumo::base::FixedText("zeit.%s: Argument muss Zeit sein, bekam %s");
inline constexpr auto NotText =
    brumo::base::FixedText("zeit.%s: Argument muss text sein, bekam %s");
inline constexpr auto NotGanz =
    brumo::base::FixedText("zeit.%s: Argument muss ganz sein, bekam %s");
// Goes to Int64Arg together with NotGanz: that one answers a wrong type, this one an integer of
// the right type that does not fit 64 bits.
inline constexpr auto GanzTooBig =
    brumo::base::FixedText("zeit.%s: ganz-Wert ist zu groß für int64");
// Spells out the member's name because it does not go through Arity, which has room for just one
// expected count.
inline constexpr auto KomponentenArity = brumo::base::FixedText(
    "zeit.von_komponenten erwartet 3 oder 6 Argumente (jahr, monat, tag, [stunde, minute, "
    "sekunde]), bekam %d");
inline constexpr auto KomponentenMonat =
    brumo::base::FixedText("zeit.von_komponenten: Monat muss zwischen 1 und 12 sein, bekam %d");
// The numbers go in as month length, month, year, day. 30 February 2023 gives "Tag muss zwischen 1
// und 28 sein für Monat 2/2023, bekam 30".
inline constexpr auto KomponentenTag = brumo::base::FixedText(
    "zeit.von_komponenten: Tag muss zwischen 1 und %d sein für Monat %d/%d, bekam %d");
inline constexpr auto KomponentenStunde =
    brumo::base::FixedText("zeit.von_komponenten: Stunde muss zwischen 0 und 23 sein, bekam %d");
inline constexpr auto KomponentenMinute =
    brumo::base::FixedText("zeit.von_komponenten: Minute muss zwischen 0 und 59 sein, bekam %d");
inline constexpr auto KomponentenSekunde =
    brumo::base::FixedText("zeit.von_komponenten: Sekunde muss zwischen 0 und 59 sein, bekam %d");
// A year whose seconds since 1970 leave the signed 64-bit range.
inline constexpr auto KomponentenJahr = brumo::base::FixedText(
    "zeit.von_komponenten: Jahr %d liegt außerhalb des darstellbaren Bereichs");
// %v takes the finished message of ParseRfc3339, so the reader's own texts carry no member name.
inline constexpr auto IsoInvalid =
    brumo::base::FixedText("zeit.geparst_iso: Eingabe ist kein gültiges RFC 3339: %v");
// The prefix for whatever ParseZeit reports, for example "zeit.geparst: Tag 31 existiert nicht im
// Monat 2/2024".
inline constexpr auto GeparstFailed = brumo::base::FixedText("zeit.geparst: %v");
inline constexpr auto SchlafNegativ =
    brumo::base::FixedText("zeit.schlafe_ms: Dauer darf nicht negativ sein, bekam %d");

// ---- pattern reader ----
inline constexpr auto LoneBackslash =
    brumo::base::FixedText("Muster endet auf einem einzelnen Backslash");
// The position is an index into the decoded input, so an umlaut counts as one.
inline constexpr auto Mismatch =
    brumo::base::FixedText("Eingabe passt nicht zum Muster bei Position %d");
// %d is the full length of the field, not the number of digits still lacking: "202" read as JJJJ
// reports 4.
inline constexpr auto TooShort =
    brumo::base::FixedText("Eingabe zu kurz für %s (erwartete %d Ziffern)");
// Here the position counts from the start of the field, not of the input. "05.x3" read by "TT.MM"
// reports position 0 for Monat.
inline constexpr auto NotDigit =
    brumo::base::FixedText("erwartete Ziffer für %s an Position %d, bekam %q");
inline constexpr auto MonatRange =
    brumo::base::FixedText("Monat muss zwischen 1 und 12 sein, bekam %d");
// The upper bound is 31 whatever the month, because the month may come later in the pattern.
// NoSuchDay covers the days a particular month lacks.
inline constexpr auto TagRange =
    brumo::base::FixedText("Tag muss zwischen 1 und 31 sein, bekam %d");
inline constexpr auto StundeRange =
    brumo::base::FixedText("Stunde muss zwischen 0 und 23 sein, bekam %d");
inline constexpr auto MinuteRange =
    brumo::base::FixedText("Minute muss zwischen 0 und 59 sein, bekam %d");
inline constexpr auto SekundeRange =
    brumo::base::FixedText("Sekunde muss zwischen 0 und 59 sein, bekam %d");
inline constexpr auto NoName = brumo::base::FixedText("Eingabe passt nicht zu %s");
// What fills %s of TooShort and NotDigit (the digit fields) and of NoName
// (the name tokens).
inline constexpr auto FieldJahr = brumo::base::FixedText("Jahr");
inline constexpr auto FieldMonat = brumo::base::FixedText("Monat");
inline constexpr auto FieldTag = brumo::base::FixedText("Tag");
inline constexpr auto FieldStunde = brumo::base::FixedText("Stunde");
inline constexpr auto FieldMinute = brumo::base::FixedText("Minute");
inline constexpr auto FieldSekunde = brumo::base::FixedText("Sekunde");
inline constexpr auto NameMonat = brumo::base::FixedText("Monatsname");
inline constexpr auto NameMonatKurz = brumo::base::FixedText("Monatsname-Kurzform");
inline constexpr auto NameWochentag = brumo::base::FixedText("Wochentag");
inline constexpr auto NameWochentagKurz = brumo::base::FixedText("Wochentag-Kurzform");
inline constexpr auto Leftover =
    brumo::base::FixedText("Eingabe hat überflüssige Zeichen am Ende: %q");
// Takes day, month, year in that order. The year is 1970 when the pattern sets none, so "29.02"
// read by "TT.MM" ends here with 2/1970.
inline constexpr auto NoSuchDay = brumo::base::FixedText("Tag %d existiert nicht im Monat %d/%d");

// ---- RFC 3339 reader (after "kein gültiges RFC 3339: ") ----
// %s names what was expected, %d is the byte position from 0.
inline constexpr auto IsoExpected = brumo::base::FixedText("erwartete %s an Position %d");
// This and the next four fill the %s of IsoExpected. The quotation marks are part of the texts,
// since %s adds none, unlike %q.
inline constexpr auto IsoDigits = brumo::base::FixedText("Ziffern");
inline constexpr auto IsoDash = brumo::base::FixedText("\"-\"");
inline constexpr auto IsoT = brumo::base::FixedText("\"T\"");
inline constexpr auto IsoColon = brumo::base::FixedText("\":\"");
inline constexpr auto IsoZone = brumo::base::FixedText("\"Z\" oder einen Versatz wie +01:00");
inline constexpr auto IsoOffsetRange =
    brumo::base::FixedText("Versatz %s liegt außerhalb von 00:00 bis 23:59");

}  // namespace brumo::stdlib::zeit::msg
