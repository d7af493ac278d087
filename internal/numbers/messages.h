// The texts of the number core: arithmetic limits, decimal powers and the
// failures of reading a number.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::numbers::msg {

inline constexpr auto DivisionByZero = brumo::base::FixedText("Division durch Null");
inline constexpr auto ModuloByZero = brumo::base::FixedText("Modulo durch Null");
inline constexpr auto ResultTooBig =
    brumo::base::FixedText("Zahl zu groß: das Ergebnis passt nicht in den Speicher");
inline constexpr auto DezimalExponentRange = brumo::base::FixedText(
    "dezimal-Ergebnis außerhalb des darstellbaren Bereichs (Exponent jenseits von 32 Bit)");
inline constexpr auto PowNegativeBaseFraction = brumo::base::FixedText(
    "dezimal-Potenz nicht definiert: negative Basis mit gebrochenem Exponenten");
inline constexpr auto ReadEmpty = brumo::base::FixedText("leerer Text");
inline constexpr auto ReadInvalidSyntax = brumo::base::FixedText("ungültige Schreibweise");

}  // namespace brumo::numbers::msg
