// The texts users see from the mathe module.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::mathe::msg {

inline constexpr brumo::base::FixedText Doc =
    "Mathematische Konstanten und Funktionen — siehe docs/mathe.md.";

inline constexpr brumo::base::FixedText Arity = "mathe.%s erwartet %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText NotNumber = "mathe.%s: erwartet Zahl, bekam %s";
inline constexpr brumo::base::FixedText RootNotGanz =
    "mathe.n_te_wurzel: n muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText RootTooBig = "mathe.n_te_wurzel: n zu groß";
inline constexpr brumo::base::FixedText RootBelowOne =
    "mathe.n_te_wurzel: n muss ≥ 1 sein, bekam %d";
inline constexpr brumo::base::FixedText PowExponentTooBig =
    "mathe.hoch: Exponent zu groß für ganz-Potenz";
// An exact power whose digits would not fit in memory (%s: the number layer's text).
inline constexpr brumo::base::FixedText PowFailed = "mathe.hoch: %v";
inline constexpr brumo::base::FixedText ExtremumArity =
    "mathe.%s erwartet mindestens 2 Argumente, bekam %d";
inline constexpr brumo::base::FixedText ExtremumNotNumber =
    "mathe.%s: Argument %d ist %s, erwartet Zahl";
inline constexpr brumo::base::FixedText ExtremumCompare = "mathe.%s: %v";
inline constexpr brumo::base::FixedText AbsNotNumber = "mathe.absolut: erwartet Zahl, bekam %s";
inline constexpr brumo::base::FixedText SignNotNumber = "mathe.vorzeichen: erwartet Zahl, bekam %s";
inline constexpr brumo::base::FixedText IsNanNotKomma =
    "mathe.ist_nan: erwartet komma, bekam %s — ganz/dezimal sind per Definition keine NaN";
inline constexpr brumo::base::FixedText IsInfNotKomma =
    "mathe.ist_unendlich: erwartet komma, bekam %s — ganz/dezimal sind per Definition endlich";
inline constexpr brumo::base::FixedText IsFiniteNotKomma =
    "mathe.ist_endlich: erwartet komma, bekam %s — ganz/dezimal sind per Definition endlich";

}  // namespace brumo::stdlib::mathe::msg
