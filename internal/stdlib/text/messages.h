// Every text of the text module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::text::msg {

inline constexpr brumo::base::FixedText Doc =
    "Text-Operationen — Prüfen, Transformieren, Auswählen, Aufteilen, Verketten. Strings sind "
    "immutabel; nur Partizip-Funktionen, keine Imperativ-Pendants. Siehe docs/text.md.";

inline constexpr brumo::base::FixedText ArgCount = "text.%s erwartet %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText TrimArgCount =
    "text.%s erwartet 1 oder 2 Argumente, bekam %d";
inline constexpr brumo::base::FixedText FirstNotText =
    "text.%s: erstes Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText SecondNotText =
    "text.%s: zweites Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText ThirdNotText =
    "text.%s: drittes Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText EmptySearch = "text.%s: leerer Suchstring nicht erlaubt";
inline constexpr brumo::base::FixedText SetNotText =
    "text.%s: Zeichen-Set muss text sein, bekam %s";
// Member, label ("n" or "Breite"), type word.
inline constexpr brumo::base::FixedText CountNotGanz = "text.%s: %s muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText CountTooLarge = "text.%s: %s zu groß";
inline constexpr brumo::base::FixedText LabelN = "n";
inline constexpr brumo::base::FixedText LabelWidth = "Breite";
inline constexpr brumo::base::FixedText NNegative = "text.%s: n muss ≥ 0 sein, bekam %d";
inline constexpr brumo::base::FixedText WidthNegative = "text.%s: Breite muss ≥ 0 sein, bekam %d";
inline constexpr brumo::base::FixedText FillerNotText = "text.%s: Füller muss text sein, bekam %s";
inline constexpr brumo::base::FixedText FillerWidth =
    "text.%s: Füller muss genau 1 Grapheme breit sein, bekam %d";
inline constexpr brumo::base::FixedText IndexNotGanz = "text.%s: Index muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText IndexTooLarge = "text.%s: Index zu groß";
inline constexpr brumo::base::FixedText IndexOutOfRange =
    "text.zeichen_bei: Index %d außerhalb des Bereichs (Länge %d)";
inline constexpr brumo::base::FixedText SplitSepNotText =
    "text.zerlegt: Trenner muss text sein, bekam %s";
inline constexpr brumo::base::FixedText SplitSepEmpty =
    "text.zerlegt: leerer Trenner nicht erlaubt — nutze text.zeichen(t) für Grapheme-weise "
    "Aufteilung";
inline constexpr brumo::base::FixedText JoinNotList =
    "text.verkettet: erstes Argument muss liste sein, bekam %s";
inline constexpr brumo::base::FixedText JoinSepNotText =
    "text.verkettet: Trenner muss text sein, bekam %s";
inline constexpr brumo::base::FixedText JoinItemNotText =
    "text.verkettet: erwartet Liste von text, Element %d ist %s";
inline constexpr brumo::base::FixedText TooLarge =
    "text.%s: Text zu groß: das Ergebnis passt nicht in den Speicher";

}  // namespace brumo::stdlib::text::msg
