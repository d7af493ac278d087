// Every text of the regex module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::regex::msg {

// The help text of the module, handed to NewStdlibModule in Build.
inline constexpr auto Doc = brumo::base::FixedText(
    "Reguläre Ausdrücke mit der RE2-Engine (linear-zeitig, kein Catastrophic-Backtracking). "
    "Funktionen für Match-Prüfung, Treffer-Extraktion mit Capturing-Gruppen, Ersetzen und "
    "Zerlegen. Siehe docs/regex.md — wichtig: kein Lookahead/Lookbehind/Backreference-im-Muster "
    "(RE2-Einschränkung).");

// In the arity messages %s takes the called member's name and %d the number of arguments it
// received, in that order; the Fail calls must pass them the same way.
inline constexpr auto ArityPatternText =
    brumo::base::FixedText("regex.%s erwartet 2 Argumente (muster, text), bekam %d");
inline constexpr auto ArityPatternTextNeu =
    brumo::base::FixedText("regex.%s erwartet 3 Argumente (muster, text, neu), bekam %d");
inline constexpr auto ArityPattern =
    brumo::base::FixedText("regex.%s erwartet 1 Argument (muster), bekam %d");
inline constexpr auto ArityText =
    brumo::base::FixedText("regex.%s erwartet 1 Argument (text), bekam %d");
// The last %s of these type messages receives the type found, not the value.
inline constexpr auto PatternNotText =
    brumo::base::FixedText("regex.%s: muster-Argument muss text sein, bekam %s");
inline constexpr auto TextNotText =
    brumo::base::FixedText("regex.%s: text-Argument muss text sein, bekam %s");
inline constexpr auto NeuNotText =
    brumo::base::FixedText("regex.%s: neu-Argument muss text sein, bekam %s");
inline constexpr auto ArgNotText =
    brumo::base::FixedText("regex.%s: Argument muss text sein, bekam %s");
// Has no placeholder: the member's name is written out because only zerlegt raises it, so renaming
// that member means changing this text too.
inline constexpr auto EmptySplit = brumo::base::FixedText(
    "regex.zerlegt: Trenner-Muster darf nicht leer sein — nutze text.zeichen für "
    "Zeichen-Zerlegung");
// %v takes the error text that came back from compiling the pattern.
inline constexpr auto BadPattern = brumo::base::FixedText("regex.%s: ungültiges Muster: %v");

}  // namespace brumo::stdlib::regex::msg
