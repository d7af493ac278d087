// The texts users see from the zufall module.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::zufall::msg {

inline constexpr brumo::base::FixedText Doc =
    "Zufallszahlen, Listen-Auswahl und Mischen — siehe docs/zufall.md.";

inline constexpr brumo::base::FixedText ZahlArity = "zufall.zahl() erwartet 0 Argumente, bekam %d";
inline constexpr brumo::base::FixedText GanzArity =
    "zufall.ganz() erwartet 2 Argumente (min, max), bekam %d";
inline constexpr brumo::base::FixedText GanzMinType = "zufall.ganz: min muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText GanzMaxType = "zufall.ganz: max muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText GanzRange = "zufall.ganz: Bereich zu groß für int64";
inline constexpr brumo::base::FixedText GanzOrder = "zufall.ganz: min (%d) > max (%d)";
inline constexpr brumo::base::FixedText DezimalArity =
    "zufall.dezimal() erwartet 2 Argumente (min, max), bekam %d";
inline constexpr brumo::base::FixedText NotFinite = "zufall.%s: NaN/Inf nicht erlaubt";
inline constexpr brumo::base::FixedText NotNumber = "zufall.%s: erwartet Zahl, bekam %s";
inline constexpr brumo::base::FixedText DezimalOrder = "zufall.dezimal: min > max";
// A decimal result beyond what the number layer can hold (%v: its text).
inline constexpr brumo::base::FixedText DezimalFailed = "zufall.dezimal: %v";
inline constexpr brumo::base::FixedText ElementArity =
    "zufall.element() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText ElementType = "zufall.element: erwartet liste, bekam %s";
inline constexpr brumo::base::FixedText ElementEmpty = "zufall.element: Liste ist leer";
inline constexpr brumo::base::FixedText GemischtArity =
    "zufall.gemischt() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText GemischtType = "zufall.gemischt: erwartet liste, bekam %s";
inline constexpr brumo::base::FixedText MischeArity =
    "zufall.mische() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText MischeType = "zufall.mische: erwartet liste, bekam %s";
inline constexpr brumo::base::FixedText SaatArity =
    "zufall.setze_saat() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText SaatType =
    "zufall.setze_saat: Saat muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText SaatRange = "zufall.setze_saat: Saat zu groß für int64";

}  // namespace brumo::stdlib::zufall::msg
