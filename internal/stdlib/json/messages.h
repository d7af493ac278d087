// Every text of the json module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::json::msg {

inline constexpr std::string_view Doc =
    "JSON parsen und erzeugen — RFC 8259, mit Number-Heuristik (Punkt → dezimal, e → komma, "
    "sonst ganz). Siehe docs/json.md.";

// Arguments.
inline constexpr std::string_view Arity = "json.%s erwartet %d Argument(e), bekam %d";
inline constexpr std::string_view ArgNotText = "json.%s: erstes Argument muss text sein, bekam %s";
inline constexpr std::string_view PrettyArity = "json.erzeugt_schön erwartet 1 oder 2 Argumente, bekam %d";
inline constexpr std::string_view IndentNotText =
    "json.erzeugt_schön: Einrückung muss text sein, bekam %s";

// Reading.
inline constexpr std::string_view EmptyInput = "json.geparst: leerer Input";
inline constexpr std::string_view Syntax = "json.geparst: %v";
inline constexpr std::string_view Trailing = "json.geparst: ungültige Zeichen nach JSON-Wert";
inline constexpr std::string_view BadKomma = "json.geparst: ungültige komma-Zahl %q: %v";
inline constexpr std::string_view BadGanz = "json.geparst: ungültige ganz-Zahl %q";
inline constexpr std::string_view BadDezimal = "json.geparst: ungültige dezimal-Zahl %q: %v";

// The reader's descriptions of a syntax fault (after "json.geparst: ").
inline constexpr std::string_view ReadUnexpectedChar = "unerwartetes Zeichen %q in Zeile %d, Spalte %d";
inline constexpr std::string_view ReadUnexpectedEnd = "unerwartetes Ende der Eingabe in Zeile %d, Spalte %d";
inline constexpr std::string_view ReadControlChar =
    "Steuerzeichen %q in Zeichenkette in Zeile %d, Spalte %d";
inline constexpr std::string_view ReadBadEscape = "ungültige Escape-Sequenz in Zeile %d, Spalte %d";
inline constexpr std::string_view ReadTooDeep =
    "Verschachtelung tiefer als %d Ebenen in Zeile %d, Spalte %d";

// Writing.
inline constexpr std::string_view NaN =
    "json.erzeugt: NaN kann nicht zu JSON serialisiert werden (JSON kennt nur endliche Zahlen)";
inline constexpr std::string_view Inf =
    "json.erzeugt: Inf kann nicht zu JSON serialisiert werden (JSON kennt nur endliche Zahlen)";
inline constexpr std::string_view Geld =
    "json.erzeugt: Geld kann nicht direkt zu JSON serialisiert werden. Konvertiere vorher zu einer "
    "Karte: {\"betrag\": geld.betrag(g), \"währung\": geld.währung(g)} oder zu text mit als_text(g).";
inline constexpr std::string_view NotSerializable = "json.erzeugt: %s kann nicht zu JSON serialisiert werden";
inline constexpr std::string_view Cycle = "json.erzeugt: zirkuläre Referenz erkannt";
inline constexpr std::string_view TooLarge = "json.erzeugt: Ergebnis passt nicht in den Speicher";
inline constexpr std::string_view WriteTooDeep =
    "json.erzeugt: Wert ist tiefer als %d Ebenen verschachtelt";

}  // namespace brumo::stdlib::json::msg
