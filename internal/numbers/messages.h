// The texts of the number core: arithmetic limits, decimal powers and the
// failures of reading a number.
#pragma once

#include <string_view>

namespace brumo::numbers::msg {

inline constexpr std::string_view DivisionByZero = "Division durch Null";
inline constexpr std::string_view ModuloByZero = "Modulo durch Null";
inline constexpr std::string_view ResultTooBig =
    "Zahl zu groß: das Ergebnis passt nicht in den Speicher";
inline constexpr std::string_view DezimalExponentRange =
    "dezimal-Ergebnis außerhalb des darstellbaren Bereichs (Exponent jenseits von 32 Bit)";
inline constexpr std::string_view PowNegativeBaseFraction =
    "dezimal-Potenz nicht definiert: negative Basis mit gebrochenem Exponenten";
inline constexpr std::string_view ReadEmpty = "leerer Text";
inline constexpr std::string_view ReadInvalidSyntax = "ungültige Schreibweise";

}  // namespace brumo::numbers::msg
