// Every text of the json module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::json::msg {

inline constexpr brumo::base::FixedText Doc =
    "JSON parsen und erzeugen — RFC 8259, mit Number-Heuristik (Punkt → dezimal, e → komma, "
    "sonst ganz). Siehe docs/json.md.";

// Arguments.
inline constexpr brumo::base::FixedText Arity = "json.%s erwartet %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText ArgNotText =
    "json.%s: erstes Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText PrettyArity =
    "json.erzeugt_schön erwartet 1 oder 2 Argumente, bekam %d";
inline constexpr brumo::base::FixedText IndentNotText =
    "json.erzeugt_schön: Einrückung muss text sein, bekam %s";

// Reading.
inline constexpr brumo::base::FixedText EmptyInput = "json.geparst: leerer Input";
inline constexpr brumo::base::FixedText Syntax = "json.geparst: %v";
inline constexpr brumo::base::FixedText Trailing = "json.geparst: ungültige Zeichen nach JSON-Wert";
inline constexpr brumo::base::FixedText BadKomma = "json.geparst: ungültige komma-Zahl %q: %v";
inline constexpr brumo::base::FixedText BadGanz = "json.geparst: ungültige ganz-Zahl %q";
inline constexpr brumo::base::FixedText BadDezimal = "json.geparst: ungültige dezimal-Zahl %q: %v";

// The reader's descriptions of a syntax fault (after "json.geparst: ").
inline constexpr brumo::base::FixedText ReadUnexpectedChar =
    "unerwartetes Zeichen %q in Zeile %d, Spalte %d";
inline constexpr brumo::base::FixedText ReadUnexpectedEnd =
    "unerwartetes Ende der Eingabe in Zeile %d, Spalte %d";
inline constexpr brumo::base::FixedText ReadControlChar =
    "Steuerzeichen %q in Zeichenkette in Zeile %d, Spalte %d";
inline constexpr brumo::base::FixedText ReadBadEscape =
    "ungültige Escape-Sequenz in Zeile %d, Spalte %d";
inline constexpr brumo::base::FixedText ReadTooDeep =
    "Verschachtelung tiefer als %d Ebenen in Zeile %d, Spalte %d";

// Writing.
inline constexpr brumo::base::FixedText NaN =
    "json.erzeugt: NaN kann nicht zu JSON serialisiert werden (JSON kennt nur endliche Zahlen)";
inline constexpr brumo::base::FixedText Inf =
    "json.erzeugt: Inf kann nicht zu JSON serialisiert werden (JSON kennt nur endliche Zahlen)";
inline constexpr brumo::base::FixedText Geld =
    "json.erzeugt: Geld kann nicht direkt zu JSON serialisiert werden. Konvertiere vorher zu einer "
    "Karte: {\"betrag\": geld.betrag(g), \"währung\": geld.währung(g)} oder zu text mit "
    "als_text(g).";
inline constexpr brumo::base::FixedText NotSerializable =
    "json.erzeugt: %s kann nicht zu JSON serialisiert werden";
inline constexpr brumo::base::FixedText Cycle = "json.erzeugt: zirkuläre Referenz erkannt";
inline constexpr brumo::base::FixedText TooLarge =
    "json.erzeugt: Ergebnis passt nicht in den Speicher";
inline constexpr brumo::base::FixedText WriteTooDeep =
    "json.erzeugt: Wert ist tiefer als %d Ebenen verschachtelt";

}  // namespace brumo::stdlib::json::msg
