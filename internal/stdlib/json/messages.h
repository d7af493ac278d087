// Every text of the json module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::json::msg {

// Promises users a type for each spelling of a number, so a change to that conversion must change
// this text too.
inline constexpr auto Doc = brumo::base::FixedText(
    "JSON parsen und erzeugen — RFC 8259, mit Number-Heuristik (Punkt → dezimal, e → komma, "
    "sonst ganz). Siehe docs/json.md.");

// Arguments.
inline constexpr auto Arity = brumo::base::FixedText("json.%s erwartet %d Argument(e), bekam %d");
// The first slot is the member's name, so several members can share the text. The two below spell
// their member out.
inline constexpr auto ArgNotText =
    brumo::base::FixedText("json.%s: erstes Argument muss text sein, bekam %s");
inline constexpr auto PrettyArity =
    brumo::base::FixedText("json.erzeugt_schön erwartet 1 oder 2 Argumente, bekam %d");
inline constexpr auto IndentNotText =
    brumo::base::FixedText("json.erzeugt_schön: Einrückung muss text sein, bekam %s");

// Reading.
inline constexpr auto EmptyInput = brumo::base::FixedText("json.geparst: leerer Input");
// Adds the module's prefix to the reader's own message, which carries none.
inline constexpr auto Syntax = brumo::base::FixedText("json.geparst: %v");
// Has no position, since the reader leaves Message empty for this status.
inline constexpr auto Trailing =
    brumo::base::FixedText("json.geparst: ungültige Zeichen nach JSON-Wert");
inline constexpr auto BadKomma =
    brumo::base::FixedText("json.geparst: ungültige komma-Zahl %q: %v");
inline constexpr auto BadGanz = brumo::base::FixedText("json.geparst: ungültige ganz-Zahl %q");
inline constexpr auto BadDezimal =
    brumo::base::FixedText("json.geparst: ungültige dezimal-Zahl %q: %v");

// The reader's descriptions of a syntax fault (after "json.geparst: ").
inline constexpr auto ReadUnexpectedChar =
    brumo::base::FixedText("unerwartetes Zeichen %q in Zeile %d, Spalte %d");
// Only line and column, in this order, as the reader's fail passes them.
inline constexpr auto ReadUnexpectedEnd =
    brumo::base::FixedText("unerwartetes Ende der Eingabe in Zeile %d, Spalte %d");
// %q shows the character escaped, '\t' for a tab, so the message stays on one line.
inline constexpr auto ReadControlChar =
    brumo::base::FixedText("Steuerzeichen %q in Zeichenkette in Zeile %d, Spalte %d");
// The position is that of the backslash, even when a later hex digit is wrong.
inline constexpr auto ReadBadEscape =
    brumo::base::FixedText("ungültige Escape-Sequenz in Zeile %d, Spalte %d");
// The limit comes first, then the position of the bracket that went too deep.
inline constexpr auto ReadTooDeep =
    brumo::base::FixedText("Verschachtelung tiefer als %d Ebenen in Zeile %d, Spalte %d");

// Writing.
inline constexpr auto NaN = brumo::base::FixedText(
    "json.erzeugt: NaN kann nicht zu JSON serialisiert werden (JSON kennt nur endliche Zahlen)");
inline constexpr auto Inf = brumo::base::FixedText(
    "json.erzeugt: Inf kann nicht zu JSON serialisiert werden (JSON kennt nur endliche Zahlen)");
// Names two ways out because an amount without its currency would lose information.
inline constexpr auto Geld = brumo::base::FixedText(
    "json.erzeugt: Geld kann nicht direkt zu JSON serialisiert werden. Konvertiere vorher zu einer "
    "Karte: {\"betrag\": geld.betrag(g), \"währung\": geld.währung(g)} oder zu text mit "
    "als_text(g).");
inline constexpr auto NotSerializable =
    brumo::base::FixedText("json.erzeugt: %s kann nicht zu JSON serialisiert werden");
inline constexpr auto Cycle = brumo::base::FixedText("json.erzeugt: zirkuläre Referenz erkannt");
inline constexpr auto TooLarge =
    brumo::base::FixedText("json.erzeugt: Ergebnis passt nicht in den Speicher");
// The slot is the limit itself: by this wording a value of exactly that depth is still accepted.
inline constexpr auto WriteTooDeep =
    brumo::base::FixedText("json.erzeugt: Wert ist tiefer als %d Ebenen verschachtelt");

}  // namespace brumo::stdlib::json::msg
