// Every text of the regex module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::regex::msg {

inline constexpr std::string_view Doc =
    "Reguläre Ausdrücke mit der RE2-Engine (linear-zeitig, kein Catastrophic-Backtracking). "
    "Funktionen für Match-Prüfung, Treffer-Extraktion mit Capturing-Gruppen, Ersetzen und "
    "Zerlegen. Siehe docs/regex.md — wichtig: kein Lookahead/Lookbehind/Backreference-im-Muster "
    "(RE2-Einschränkung).";

inline constexpr std::string_view ArityPatternText =
    "regex.%s erwartet 2 Argumente (muster, text), bekam %d";
inline constexpr std::string_view ArityPatternTextNeu =
    "regex.%s erwartet 3 Argumente (muster, text, neu), bekam %d";
inline constexpr std::string_view ArityPattern = "regex.%s erwartet 1 Argument (muster), bekam %d";
inline constexpr std::string_view ArityText = "regex.%s erwartet 1 Argument (text), bekam %d";
inline constexpr std::string_view PatternNotText =
    "regex.%s: muster-Argument muss text sein, bekam %s";
inline constexpr std::string_view TextNotText = "regex.%s: text-Argument muss text sein, bekam %s";
inline constexpr std::string_view NeuNotText = "regex.%s: neu-Argument muss text sein, bekam %s";
inline constexpr std::string_view ArgNotText = "regex.%s: Argument muss text sein, bekam %s";
inline constexpr std::string_view EmptySplit =
    "regex.zerlegt: Trenner-Muster darf nicht leer sein — nutze text.zeichen für "
    "Zeichen-Zerlegung";
inline constexpr std::string_view BadPattern = "regex.%s: ungültiges Muster: %v";

}  // namespace brumo::stdlib::regex::msg
