// Every text of the text module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::text::msg {

// Supplies the format strings that the members in text.cpp pass to Fail, plus the module's doc
// text. The placeholders are filled in order by the arguments of each Fail call, so their number,
// order and kind must match the call sites. Most begin with the member's name as %s; those that
// spell the member out take no name argument.
inline constexpr auto Doc = brumo::base::FixedText(
    "Text-Operationen — Prüfen, Transformieren, Auswählen, Aufteilen, Verketten. Strings sind "
    "immutabel; nur Partizip-Funktionen, keine Imperativ-Pendants. Siehe docs/text.md.");

inline constexpr auto ArgCount =
    brumo::base::FixedText("text.%s erwartet %d Argument(e), bekam %d");
// Stands apart from ArgCount because trim accepts two different counts, so a single expected
// number would not do.
inline constexpr auto TrimArgCount =
    brumo::base::FixedText("text.%s erwartet 1 oder 2 Argumente, bekam %d");
inline constexpr auto FirstNotText =
    brumo::base::FixedText("text.%s: erstes Argument muss text sein, bekam %s");
inline constexpr auto SecondNotText =
    brumo::base::FixedText("text.%s: zweites Argument muss text sein, bekam %s");
inline constexpr auto ThirdNotText =
    brumo::base::FixedText("text.%s: drittes Argument muss text sein, bekam %s");
// Shared by counting and both replacing members, whose scans step forward by the length of the
// search text.
inline constexpr auto EmptySearch =
    brumo::base::FixedText("text.%s: leerer Suchstring nicht erlaubt");
inline constexpr auto SetNotText =
    brumo::base::FixedText("text.%s: Zeichen-Set muss text sein, bekam %s");
// Member, label ("n" or "Breite"), type word.
inline constexpr auto CountNotGanz = brumo::base::FixedText("text.%s: %s muss ganz sein, bekam %s");
inline constexpr auto CountTooLarge = brumo::base::FixedText("text.%s: %s zu groß");
// Fills the second %s of CountNotGanz and CountTooLarge, as LabelWidth does for the filling
// members.
inline constexpr auto LabelN = brumo::base::FixedText("n");
inline constexpr auto LabelWidth = brumo::base::FixedText("Breite");
inline constexpr auto NNegative = brumo::base::FixedText("text.%s: n muss ≥ 0 sein, bekam %d");
inline constexpr auto WidthNegative =
    brumo::base::FixedText("text.%s: Breite muss ≥ 0 sein, bekam %d");
inline constexpr auto FillerNotText =
    brumo::base::FixedText("text.%s: Füller muss text sein, bekam %s");
inline constexpr auto FillerWidth =
    brumo::base::FixedText("text.%s: Füller muss genau 1 Grapheme breit sein, bekam %d");
inline constexpr auto IndexNotGanz =
    brumo::base::FixedText("text.%s: Index muss ganz sein, bekam %s");
inline constexpr auto IndexTooLarge = brumo::base::FixedText("text.%s: Index zu groß");
// Takes two numbers, the position after a negative index was counted from the end, and the text's
// length in graphemes.
inline constexpr auto IndexOutOfRange =
    brumo::base::FixedText("text.zeichen_bei: Index %d außerhalb des Bereichs (Länge %d)");
inline constexpr auto SplitSepNotText =
    brumo::base::FixedText("text.zerlegt: Trenner muss text sein, bekam %s");
inline constexpr auto SplitSepEmpty = brumo::base::FixedText(
    "text.zerlegt: leerer Trenner nicht erlaubt — nutze text.zeichen(t) für Grapheme-weise "
    "Aufteilung");
inline constexpr auto JoinNotList =
    brumo::base::FixedText("text.verkettet: erstes Argument muss liste sein, bekam %s");
inline constexpr auto JoinSepNotText =
    brumo::base::FixedText("text.verkettet: Trenner muss text sein, bekam %s");
// The element number counts from 0.
inline constexpr auto JoinItemNotText =
    brumo::base::FixedText("text.verkettet: erwartet Liste von text, Element %d ist %s");
// Used when a size overflows 64 bits, does not fit in memory, or joining fails.
inline constexpr auto TooLarge =
    brumo::base::FixedText("text.%s: Text zu groß: das Ergebnis passt nicht in den Speicher");

}  // namespace brumo::stdlib::text::msg
