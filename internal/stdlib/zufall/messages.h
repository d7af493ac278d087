// The texts users see from the zufall module.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::zufall::msg {

// Build hands this text to NewStdlibModule. The others are formats the members pass to Fail, so
// their placeholders must match the arguments at each call in number, order and type.
inline constexpr auto Doc =
    brumo::base::FixedText("Zufallszahlen, Listen-Auswahl und Mischen — siehe docs/zufall.md.");

inline constexpr auto ZahlArity =
    brumo::base::FixedText("zufall.zahl() erwartet 0 Argumente, bekam %d");
inline constexpr auto GanzArity =
    brumo::base::FixedText("zufall.ganz() erwartet 2 Argumente (min, max), bekam %d");
inline constexpr auto GanzMinType =
    brumo::base::FixedText("zufall.ganz: min muss ganz sein, bekam %s");
inline constexpr auto GanzMaxType =
    brumo::base::FixedText("zufall.ganz: max muss ganz sein, bekam %s");
// Serves two cases in ganz: a bound that does not fit int64, and bounds that fit but span too many
// values, such as 0 to INT64_MAX with its 2^63 values.
inline constexpr auto GanzRange = brumo::base::FixedText("zufall.ganz: Bereich zu groß für int64");
// Takes min first, then max, both already converted to int64.
inline constexpr auto GanzOrder = brumo::base::FixedText("zufall.ganz: min (%d) > max (%d)");
inline constexpr auto DezimalArity =
    brumo::base::FixedText("zufall.dezimal() erwartet 2 Argumente (min, max), bekam %d");
// The placeholder is the called member's name. Finite Komma bounds beyond 1e308 in size, such as
// 1.5e308, get this text too.
inline constexpr auto NotFinite = brumo::base::FixedText("zufall.%s: NaN/Inf nicht erlaubt");
// Member name first, then the type name of the refused value.
inline constexpr auto NotNumber = brumo::base::FixedText("zufall.%s: erwartet Zahl, bekam %s");
// Equal bounds are accepted and do not lead here.
inline constexpr auto DezimalOrder = brumo::base::FixedText("zufall.dezimal: min > max");
// A decimal result beyond what the number layer can hold (%v: its text).
inline constexpr auto DezimalFailed = brumo::base::FixedText("zufall.dezimal: %v");
inline constexpr auto ElementArity =
    brumo::base::FixedText("zufall.element() erwartet 1 Argument, bekam %d");
inline constexpr auto ElementType =
    brumo::base::FixedText("zufall.element: erwartet liste, bekam %s");
// Only element refuses an empty list; gemischt and mische accept one.
inline constexpr auto ElementEmpty = brumo::base::FixedText("zufall.element: Liste ist leer");
inline constexpr auto GemischtArity =
    brumo::base::FixedText("zufall.gemischt() erwartet 1 Argument, bekam %d");
inline constexpr auto GemischtType =
    brumo::base::FixedText("zufall.gemischt: erwartet liste, bekam %s");
inline constexpr auto MischeArity =
    brumo::base::FixedText("zufall.mische() erwartet 1 Argument, bekam %d");
inline constexpr auto MischeType =
    brumo::base::FixedText("zufall.mische: erwartet liste, bekam %s");
inline constexpr auto SaatArity =
    brumo::base::FixedText("zufall.setze_saat() erwartet 1 Argument, bekam %d");
inline constexpr auto SaatType =
    brumo::base::FixedText("zufall.setze_saat: Saat muss ganz sein, bekam %s");
// For a whole number outside int64, such as 2^63; a seed of another type gets SaatType.
inline constexpr auto SaatRange =
    brumo::base::FixedText("zufall.setze_saat: Saat zu groß für int64");

}  // namespace brumo::stdlib::zufall::msg
