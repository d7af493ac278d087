// Every text of the regex module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::regex::msg {

inline constexpr brumo::base::FixedText Doc =
    "Reguläre Ausdrücke mit der RE2-Engine (linear-zeitig, kein Catastrophic-Backtracking). "
    "Funktionen für Match-Prüfung, Treffer-Extraktion mit Capturing-Gruppen, Ersetzen und "
    "Zerlegen. Siehe docs/regex.md — wichtig: kein Lookahead/Lookbehind/Backreference-im-Muster "
    "(RE2-Einschränkung).";

inline constexpr brumo::base::FixedText ArityPatternText =
    "regex.%s erwartet 2 Argumente (muster, text), bekam %d";
inline constexpr brumo::base::FixedText ArityPatternTextNeu =
    "regex.%s erwartet 3 Argumente (muster, text, neu), bekam %d";
inline constexpr brumo::base::FixedText ArityPattern =
    "regex.%s erwartet 1 Argument (muster), bekam %d";
inline constexpr brumo::base::FixedText ArityText = "regex.%s erwartet 1 Argument (text), bekam %d";
inline constexpr brumo::base::FixedText PatternNotText =
    "regex.%s: muster-Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText TextNotText =
    "regex.%s: text-Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText NeuNotText =
    "regex.%s: neu-Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText ArgNotText = "regex.%s: Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText EmptySplit =
    "regex.zerlegt: Trenner-Muster darf nicht leer sein — nutze text.zeichen für "
    "Zeichen-Zerlegung";
inline constexpr brumo::base::FixedText BadPattern = "regex.%s: ungültiges Muster: %v";

}  // namespace brumo::stdlib::regex::msg
