// The texts of the number core: arithmetic limits, decimal powers and the
// failures of reading a number.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::numbers::msg {

inline constexpr brumo::base::FixedText DivisionByZero = "Division durch Null";
inline constexpr brumo::base::FixedText ModuloByZero = "Modulo durch Null";
inline constexpr brumo::base::FixedText ResultTooBig =
    "Zahl zu groß: das Ergebnis passt nicht in den Speicher";
inline constexpr brumo::base::FixedText DezimalExponentRange =
    "dezimal-Ergebnis außerhalb des darstellbaren Bereichs (Exponent jenseits von 32 Bit)";
inline constexpr brumo::base::FixedText PowNegativeBaseFraction =
    "dezimal-Potenz nicht definiert: negative Basis mit gebrochenem Exponenten";
inline constexpr brumo::base::FixedText ReadEmpty = "leerer Text";
inline constexpr brumo::base::FixedText ReadInvalidSyntax = "ungültige Schreibweise";

}  // namespace brumo::numbers::msg
