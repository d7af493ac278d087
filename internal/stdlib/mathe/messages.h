// The texts users see from the mathe module.
#pragma once

#include <string_view>

namespace brumo::stdlib::mathe::msg {

inline constexpr std::string_view Doc = "Mathematische Konstanten und Funktionen — siehe docs/mathe.md.";

inline constexpr std::string_view Arity = "mathe.%s erwartet %d Argument(e), bekam %d";
inline constexpr std::string_view NotNumber = "mathe.%s: erwartet Zahl, bekam %s";
inline constexpr std::string_view RootNotGanz = "mathe.n_te_wurzel: n muss ganz sein, bekam %s";
inline constexpr std::string_view RootTooBig = "mathe.n_te_wurzel: n zu groß";
inline constexpr std::string_view RootBelowOne = "mathe.n_te_wurzel: n muss ≥ 1 sein, bekam %d";
inline constexpr std::string_view PowExponentTooBig = "mathe.hoch: Exponent zu groß für ganz-Potenz";
// An exact power whose digits would not fit in memory (%s: the number layer's text).
inline constexpr std::string_view PowFailed = "mathe.hoch: %v";
inline constexpr std::string_view ExtremumArity = "mathe.%s erwartet mindestens 2 Argumente, bekam %d";
inline constexpr std::string_view ExtremumNotNumber = "mathe.%s: Argument %d ist %s, erwartet Zahl";
inline constexpr std::string_view ExtremumCompare = "mathe.%s: %v";
inline constexpr std::string_view AbsNotNumber = "mathe.absolut: erwartet Zahl, bekam %s";
inline constexpr std::string_view SignNotNumber = "mathe.vorzeichen: erwartet Zahl, bekam %s";
inline constexpr std::string_view IsNanNotKomma =
    "mathe.ist_nan: erwartet komma, bekam %s — ganz/dezimal sind per Definition keine NaN";
inline constexpr std::string_view IsInfNotKomma =
    "mathe.ist_unendlich: erwartet komma, bekam %s — ganz/dezimal sind per Definition endlich";
inline constexpr std::string_view IsFiniteNotKomma =
    "mathe.ist_endlich: erwartet komma, bekam %s — ganz/dezimal sind per Definition endlich";

}  // namespace brumo::stdlib::mathe::msg
