// Every text of the csv module that a user sees, and the descriptions of
// its reader's and writer's faults.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::csv::msg {

inline constexpr auto Doc = brumo::base::FixedText(
    "CSV-Daten parsen und erzeugen (RFC 4180). Default-Trenner ist Komma; via {trenner: \";\"}-"
    "Optionen änderbar. Werte sind beim Parsen immer text — keine Auto-Typ-Erkennung. Siehe "
    "docs/csv.md.");

inline constexpr auto ArityRead =
    brumo::base::FixedText("csv.%s erwartet 1 oder 2 Argumente (text, [optionen]), bekam %d");
inline constexpr auto TextNotText =
    brumo::base::FixedText("csv.%s: text-Argument muss text sein, bekam %s");
inline constexpr auto ArityWrite =
    brumo::base::FixedText("csv.%s erwartet 1 oder 2 Argumente (liste, [optionen]), bekam %d");
inline constexpr auto FirstNotList =
    brumo::base::FixedText("csv.%s: erstes Argument muss liste sein, bekam %s");
inline constexpr auto OptionsNotMap =
    brumo::base::FixedText("csv.%s: optionen-Argument muss karte sein, bekam %s");
// Takes the member, the unknown key and the allowed names as BracketList joins them, for example
// [trenner kommentar behalte_leere_zeilen].
inline constexpr auto UnknownOption =
    brumo::base::FixedText("csv.%s: unbekannte Option %q — erlaubt: %v");
// The key is written out here, so it must be kept in step with KeyBehalte.
inline constexpr auto KeepNotBool =
    brumo::base::FixedText("csv.%s: behalte_leere_zeilen muss wahrheit sein, bekam %s");
// Must be kept in step with KeyCrlf in the same way.
inline constexpr auto CrlfNotBool =
    brumo::base::FixedText("csv.%s: crlf_zeilenumbrüche muss wahrheit sein, bekam %s");
// Shared by the separator and the comment character; the second placeholder is the option key.
inline constexpr auto CharNotText = brumo::base::FixedText("csv.%s: %s muss text sein, bekam %s");
inline constexpr auto CharEmpty = brumo::base::FixedText("csv.%s: %s darf nicht leer sein");
inline constexpr auto CharGraphemes =
    brumo::base::FixedText("csv.%s: %s muss genau ein Grapheme sein, bekam %q");
// Used for a text that is one grapheme but more than one code point, such as "\r\n".
inline constexpr auto CharCodePoints = brumo::base::FixedText(
    "csv.%s: %s muss genau ein Codepunkt sein (für den CSV-Leser und -Schreiber), bekam %q");
inline constexpr auto SeparatorQuote =
    brumo::base::FixedText("csv.%s: Trenner darf nicht das Quote-Zeichen sein");
// Puts the member name before a finished description from the reader or writer.
inline constexpr auto Facility = brumo::base::FixedText("csv.%s: %v");
// Names the member outright, as only karten raises it.
inline constexpr auto NoHeader =
    brumo::base::FixedText("csv.karten: kann keine Karten ohne Header bauen — text ist leer");
inline constexpr auto DuplicateHeader =
    brumo::base::FixedText("csv.karten: doppelter Header-Spaltenname: %q");
inline constexpr auto RowNotList =
    brumo::base::FixedText("csv.erzeugt: Zeile %d muss liste sein, bekam %s");
// Row and column arrive counted from 0; the last placeholder is the text of the cell error.
inline constexpr auto RowCell = brumo::base::FixedText("csv.erzeugt: Zeile %d, Spalte %d: %v");
inline constexpr auto FirstNotMap =
    brumo::base::FixedText("csv.erzeugt_aus_karten: erstes Element muss karte sein, bekam %s");
inline constexpr auto EntryNotMap =
    brumo::base::FixedText("csv.erzeugt_aus_karten: Eintrag %d muss karte sein, bekam %s");
inline constexpr auto KeysMissingAndExtra = brumo::base::FixedText(
    "csv.erzeugt_aus_karten: Eintrag %d: fehlende Schlüssel %v, zusätzliche Schlüssel %v");
// Names a single key, even if the entry lacks several.
inline constexpr auto KeyMissing =
    brumo::base::FixedText("csv.erzeugt_aus_karten: Eintrag %d fehlt der Schlüssel %q");
// The list at the end is the header taken from the first karte.
inline constexpr auto KeyExtra = brumo::base::FixedText(
    "csv.erzeugt_aus_karten: Eintrag %d hat zusätzlichen Schlüssel %q (Header hat: %v)");
// Fallback for a differing number of keys when no single name is found missing or extra.
inline constexpr auto KeysOdd = brumo::base::FixedText(
    "csv.erzeugt_aus_karten: Eintrag %d hat unerwartete Schlüssel-Differenz");
// An output that could never be allocated.
inline constexpr auto TooLarge =
    brumo::base::FixedText("csv.%s: Ergebnis passt nicht in den Speicher");
// Gives the column by its key, where RowCell gives a number.
inline constexpr auto EntryCell =
    brumo::base::FixedText("csv.erzeugt_aus_karten: Eintrag %d, Spalte %q: %v");

// Cell errors, inside the row and entry messages.
inline constexpr auto CellGeld = brumo::base::FixedText(
    "Geld kann nicht direkt in CSV — konvertiere vorher zu text oder zerlege in Spalten");
inline constexpr auto CellList =
    brumo::base::FixedText("verschachtelte liste passt nicht in eine CSV-Zelle");
inline constexpr auto CellMap =
    brumo::base::FixedText("karte passt nicht in eine CSV-Zelle — konvertiere vorher zu text");
// Covers the kinds that have no message of their own, named by their type.
inline constexpr auto CellOther =
    brumo::base::FixedText("typ %s kann nicht zu CSV konvertiert werden");

// Reader and writer faults (after "csv.%s: ").
inline constexpr auto ReadFieldCount =
    brumo::base::FixedText("Datensatz in Zeile %d: falsche Anzahl an Feldern");
inline constexpr auto ReadFault = brumo::base::FixedText("Fehler in Zeile %d, Spalte %d: %s");
// Chosen when the fault lies on a later line than the start of its record, as happens with a
// quoted field over several lines.
inline constexpr auto ReadFaultInRecord =
    brumo::base::FixedText("Datensatz ab Zeile %d; Fehler in Zeile %d, Spalte %d: %s");
inline constexpr auto ReadBareQuote =
    brumo::base::FixedText("\" in einem Feld ohne Anführungszeichen");
// Serves two cases: a closing quote that never comes, and a closing quote followed by something
// other than a separator or line end.
inline constexpr auto ReadQuote =
    brumo::base::FixedText("überzähliges oder fehlendes \" in einem Feld mit Anführungszeichen");
// Also used when the separator and the comment character are the same.
inline constexpr auto ReadInvalidDelimiter =
    brumo::base::FixedText("ungültiges Trenn- oder Kommentarzeichen");
inline constexpr auto WriteInvalidSeparator = brumo::base::FixedText("ungültiges Trennzeichen");

}  // namespace brumo::stdlib::csv::msg
