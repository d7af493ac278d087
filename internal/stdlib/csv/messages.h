// Every text of the csv module that a user sees, and the descriptions of
// its reader's and writer's faults.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::csv::msg {

inline constexpr brumo::base::FixedText Doc =
    "CSV-Daten parsen und erzeugen (RFC 4180). Default-Trenner ist Komma; via {trenner: \";\"}-"
    "Optionen änderbar. Werte sind beim Parsen immer text — keine Auto-Typ-Erkennung. Siehe "
    "docs/csv.md.";

inline constexpr brumo::base::FixedText ArityRead =
    "csv.%s erwartet 1 oder 2 Argumente (text, [optionen]), bekam %d";
inline constexpr brumo::base::FixedText TextNotText =
    "csv.%s: text-Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText ArityWrite =
    "csv.%s erwartet 1 oder 2 Argumente (liste, [optionen]), bekam %d";
inline constexpr brumo::base::FixedText FirstNotList =
    "csv.%s: erstes Argument muss liste sein, bekam %s";
inline constexpr brumo::base::FixedText OptionsNotMap =
    "csv.%s: optionen-Argument muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText UnknownOption =
    "csv.%s: unbekannte Option %q — erlaubt: %v";
inline constexpr brumo::base::FixedText KeepNotBool =
    "csv.%s: behalte_leere_zeilen muss wahrheit sein, bekam %s";
inline constexpr brumo::base::FixedText CrlfNotBool =
    "csv.%s: crlf_zeilenumbrüche muss wahrheit sein, bekam %s";
inline constexpr brumo::base::FixedText CharNotText = "csv.%s: %s muss text sein, bekam %s";
inline constexpr brumo::base::FixedText CharEmpty = "csv.%s: %s darf nicht leer sein";
inline constexpr brumo::base::FixedText CharGraphemes =
    "csv.%s: %s muss genau ein Grapheme sein, bekam %q";
inline constexpr brumo::base::FixedText CharCodePoints =
    "csv.%s: %s muss genau ein Codepunkt sein (für den CSV-Leser und -Schreiber), bekam %q";
inline constexpr brumo::base::FixedText SeparatorQuote =
    "csv.%s: Trenner darf nicht das Quote-Zeichen sein";
inline constexpr brumo::base::FixedText Facility = "csv.%s: %v";
inline constexpr brumo::base::FixedText NoHeader =
    "csv.karten: kann keine Karten ohne Header bauen — text ist leer";
inline constexpr brumo::base::FixedText DuplicateHeader =
    "csv.karten: doppelter Header-Spaltenname: %q";
inline constexpr brumo::base::FixedText RowNotList =
    "csv.erzeugt: Zeile %d muss liste sein, bekam %s";
inline constexpr brumo::base::FixedText RowCell = "csv.erzeugt: Zeile %d, Spalte %d: %v";
inline constexpr brumo::base::FixedText FirstNotMap =
    "csv.erzeugt_aus_karten: erstes Element muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText EntryNotMap =
    "csv.erzeugt_aus_karten: Eintrag %d muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText KeysMissingAndExtra =
    "csv.erzeugt_aus_karten: Eintrag %d: fehlende Schlüssel %v, zusätzliche Schlüssel %v";
inline constexpr brumo::base::FixedText KeyMissing =
    "csv.erzeugt_aus_karten: Eintrag %d fehlt der Schlüssel %q";
inline constexpr brumo::base::FixedText KeyExtra =
    "csv.erzeugt_aus_karten: Eintrag %d hat zusätzlichen Schlüssel %q (Header hat: %v)";
inline constexpr brumo::base::FixedText KeysOdd =
    "csv.erzeugt_aus_karten: Eintrag %d hat unerwartete Schlüssel-Differenz";
// An output that could never be allocated.
inline constexpr brumo::base::FixedText TooLarge = "csv.%s: Ergebnis passt nicht in den Speicher";
inline constexpr brumo::base::FixedText EntryCell =
    "csv.erzeugt_aus_karten: Eintrag %d, Spalte %q: %v";

// Cell errors, inside the row and entry messages.
inline constexpr brumo::base::FixedText CellGeld =
    "Geld kann nicht direkt in CSV — konvertiere vorher zu text oder zerlege in Spalten";
inline constexpr brumo::base::FixedText CellList =
    "verschachtelte liste passt nicht in eine CSV-Zelle";
inline constexpr brumo::base::FixedText CellMap =
    "karte passt nicht in eine CSV-Zelle — konvertiere vorher zu text";
inline constexpr brumo::base::FixedText CellOther = "typ %s kann nicht zu CSV konvertiert werden";

// Reader and writer faults (after "csv.%s: ").
inline constexpr brumo::base::FixedText ReadFieldCount =
    "Datensatz in Zeile %d: falsche Anzahl an Feldern";
inline constexpr brumo::base::FixedText ReadFault = "Fehler in Zeile %d, Spalte %d: %s";
inline constexpr brumo::base::FixedText ReadFaultInRecord =
    "Datensatz ab Zeile %d; Fehler in Zeile %d, Spalte %d: %s";
inline constexpr brumo::base::FixedText ReadBareQuote = "\" in einem Feld ohne Anführungszeichen";
inline constexpr brumo::base::FixedText ReadQuote =
    "überzähliges oder fehlendes \" in einem Feld mit Anführungszeichen";
inline constexpr brumo::base::FixedText ReadInvalidDelimiter =
    "ungültiges Trenn- oder Kommentarzeichen";
inline constexpr brumo::base::FixedText WriteInvalidSeparator = "ungültiges Trennzeichen";

}  // namespace brumo::stdlib::csv::msg
