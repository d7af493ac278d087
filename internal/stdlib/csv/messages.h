// Every text of the csv module that a user sees, and the descriptions of
// its reader's and writer's faults.
#pragma once

#include <string_view>

namespace brumo::stdlib::csv::msg {

inline constexpr std::string_view Doc =
    "CSV-Daten parsen und erzeugen (RFC 4180). Default-Trenner ist Komma; via {trenner: \";\"}-"
    "Optionen änderbar. Werte sind beim Parsen immer text — keine Auto-Typ-Erkennung. Siehe "
    "docs/csv.md.";

inline constexpr std::string_view ArityRead =
    "csv.%s erwartet 1 oder 2 Argumente (text, [optionen]), bekam %d";
inline constexpr std::string_view TextNotText = "csv.%s: text-Argument muss text sein, bekam %s";
inline constexpr std::string_view ArityWrite =
    "csv.%s erwartet 1 oder 2 Argumente (liste, [optionen]), bekam %d";
inline constexpr std::string_view FirstNotList = "csv.%s: erstes Argument muss liste sein, bekam %s";
inline constexpr std::string_view OptionsNotMap =
    "csv.%s: optionen-Argument muss karte sein, bekam %s";
inline constexpr std::string_view UnknownOption = "csv.%s: unbekannte Option %q — erlaubt: %v";
inline constexpr std::string_view KeepNotBool =
    "csv.%s: behalte_leere_zeilen muss wahrheit sein, bekam %s";
inline constexpr std::string_view CrlfNotBool =
    "csv.%s: crlf_zeilenumbrüche muss wahrheit sein, bekam %s";
inline constexpr std::string_view CharNotText = "csv.%s: %s muss text sein, bekam %s";
inline constexpr std::string_view CharEmpty = "csv.%s: %s darf nicht leer sein";
inline constexpr std::string_view CharGraphemes = "csv.%s: %s muss genau ein Grapheme sein, bekam %q";
inline constexpr std::string_view CharCodePoints =
    "csv.%s: %s muss genau ein Codepunkt sein (für den CSV-Leser und -Schreiber), bekam %q";
inline constexpr std::string_view SeparatorQuote =
    "csv.%s: Trenner darf nicht das Quote-Zeichen sein";
inline constexpr std::string_view Facility = "csv.%s: %v";
inline constexpr std::string_view NoHeader =
    "csv.karten: kann keine Karten ohne Header bauen — text ist leer";
inline constexpr std::string_view DuplicateHeader = "csv.karten: doppelter Header-Spaltenname: %q";
inline constexpr std::string_view RowNotList = "csv.erzeugt: Zeile %d muss liste sein, bekam %s";
inline constexpr std::string_view RowCell = "csv.erzeugt: Zeile %d, Spalte %d: %v";
inline constexpr std::string_view FirstNotMap =
    "csv.erzeugt_aus_karten: erstes Element muss karte sein, bekam %s";
inline constexpr std::string_view EntryNotMap =
    "csv.erzeugt_aus_karten: Eintrag %d muss karte sein, bekam %s";
inline constexpr std::string_view KeysMissingAndExtra =
    "csv.erzeugt_aus_karten: Eintrag %d: fehlende Schlüssel %v, zusätzliche Schlüssel %v";
inline constexpr std::string_view KeyMissing =
    "csv.erzeugt_aus_karten: Eintrag %d fehlt der Schlüssel %q";
inline constexpr std::string_view KeyExtra =
    "csv.erzeugt_aus_karten: Eintrag %d hat zusätzlichen Schlüssel %q (Header hat: %v)";
inline constexpr std::string_view KeysOdd =
    "csv.erzeugt_aus_karten: Eintrag %d hat unerwartete Schlüssel-Differenz";
// An output that could never be allocated.
inline constexpr std::string_view TooLarge = "csv.%s: Ergebnis passt nicht in den Speicher";
inline constexpr std::string_view EntryCell = "csv.erzeugt_aus_karten: Eintrag %d, Spalte %q: %v";

// Cell errors, inside the row and entry messages.
inline constexpr std::string_view CellGeld =
    "Geld kann nicht direkt in CSV — konvertiere vorher zu text oder zerlege in Spalten";
inline constexpr std::string_view CellList = "verschachtelte liste passt nicht in eine CSV-Zelle";
inline constexpr std::string_view CellMap =
    "karte passt nicht in eine CSV-Zelle — konvertiere vorher zu text";
inline constexpr std::string_view CellOther = "typ %s kann nicht zu CSV konvertiert werden";

// Reader and writer faults (after "csv.%s: ").
inline constexpr std::string_view ReadFieldCount = "Datensatz in Zeile %d: falsche Anzahl an Feldern";
inline constexpr std::string_view ReadFault = "Fehler in Zeile %d, Spalte %d: %s";
inline constexpr std::string_view ReadFaultInRecord =
    "Datensatz ab Zeile %d; Fehler in Zeile %d, Spalte %d: %s";
inline constexpr std::string_view ReadBareQuote = "\" in einem Feld ohne Anführungszeichen";
inline constexpr std::string_view ReadQuote =
    "überzähliges oder fehlendes \" in einem Feld mit Anführungszeichen";
inline constexpr std::string_view ReadInvalidDelimiter = "ungültiges Trenn- oder Kommentarzeichen";
inline constexpr std::string_view WriteInvalidSeparator = "ungültiges Trennzeichen";

}  // namespace brumo::stdlib::csv::msg
