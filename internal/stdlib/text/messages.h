// Every text of the text module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::text::msg {

inline constexpr std::string_view Doc =
    "Text-Operationen — Prüfen, Transformieren, Auswählen, Aufteilen, Verketten. Strings sind "
    "immutabel; nur Partizip-Funktionen, keine Imperativ-Pendants. Siehe docs/text.md.";

inline constexpr std::string_view ArgCount = "text.%s erwartet %d Argument(e), bekam %d";
inline constexpr std::string_view TrimArgCount = "text.%s erwartet 1 oder 2 Argumente, bekam %d";
inline constexpr std::string_view FirstNotText =
    "text.%s: erstes Argument muss text sein, bekam %s";
inline constexpr std::string_view SecondNotText =
    "text.%s: zweites Argument muss text sein, bekam %s";
inline constexpr std::string_view ThirdNotText =
    "text.%s: drittes Argument muss text sein, bekam %s";
inline constexpr std::string_view EmptySearch = "text.%s: leerer Suchstring nicht erlaubt";
inline constexpr std::string_view SetNotText = "text.%s: Zeichen-Set muss text sein, bekam %s";
// Member, label ("n" or "Breite"), type word.
inline constexpr std::string_view CountNotGanz = "text.%s: %s muss ganz sein, bekam %s";
inline constexpr std::string_view CountTooLarge = "text.%s: %s zu groß";
inline constexpr std::string_view LabelN = "n";
inline constexpr std::string_view LabelWidth = "Breite";
inline constexpr std::string_view NNegative = "text.%s: n muss ≥ 0 sein, bekam %d";
inline constexpr std::string_view WidthNegative = "text.%s: Breite muss ≥ 0 sein, bekam %d";
inline constexpr std::string_view FillerNotText = "text.%s: Füller muss text sein, bekam %s";
inline constexpr std::string_view FillerWidth =
    "text.%s: Füller muss genau 1 Grapheme breit sein, bekam %d";
inline constexpr std::string_view IndexNotGanz = "text.%s: Index muss ganz sein, bekam %s";
inline constexpr std::string_view IndexTooLarge = "text.%s: Index zu groß";
inline constexpr std::string_view IndexOutOfRange =
    "text.zeichen_bei: Index %d außerhalb des Bereichs (Länge %d)";
inline constexpr std::string_view SplitSepNotText =
    "text.zerlegt: Trenner muss text sein, bekam %s";
inline constexpr std::string_view SplitSepEmpty =
    "text.zerlegt: leerer Trenner nicht erlaubt — nutze text.zeichen(t) für Grapheme-weise "
    "Aufteilung";
inline constexpr std::string_view JoinNotList =
    "text.verkettet: erstes Argument muss liste sein, bekam %s";
inline constexpr std::string_view JoinSepNotText =
    "text.verkettet: Trenner muss text sein, bekam %s";
inline constexpr std::string_view JoinItemNotText =
    "text.verkettet: erwartet Liste von text, Element %d ist %s";
inline constexpr std::string_view TooLarge =
    "text.%s: Text zu groß: das Ergebnis passt nicht in den Speicher";

}  // namespace brumo::stdlib::text::msg
