// The texts users see from the mathe module.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::mathe::msg {

// Holds the fixed texts with which the mathe module describes itself and reports failures.
// Placeholders are filled in order with the values given to Fail, CheckArgCount or NumberArg, so
// changing one means changing the matching call. Texts shared by several members take the member
// name as their first value; those of a single member have it written in.
inline constexpr auto Doc =
    brumo::base::FixedText("Mathematische Konstanten und Funktionen — siehe docs/mathe.md.");

inline constexpr auto Arity = brumo::base::FixedText("mathe.%s erwartet %d Argument(e), bekam %d");
inline constexpr auto NotNumber = brumo::base::FixedText("mathe.%s: erwartet Zahl, bekam %s");
inline constexpr auto RootNotGanz =
    brumo::base::FixedText("mathe.n_te_wurzel: n muss ganz sein, bekam %s");
inline constexpr auto RootTooBig = brumo::base::FixedText("mathe.n_te_wurzel: n zu groß");
inline constexpr auto RootBelowOne =
    brumo::base::FixedText("mathe.n_te_wurzel: n muss ≥ 1 sein, bekam %d");
// Only the exact path of hoch reports this; a komma exponent of any size is computed with std::pow
// instead.
inline constexpr auto PowExponentTooBig =
    brumo::base::FixedText("mathe.hoch: Exponent zu groß für ganz-Potenz");
// An exact power whose digits would not fit in memory (%s: the number layer's text).
inline constexpr auto PowFailed = brumo::base::FixedText("mathe.hoch: %v");
inline constexpr auto ExtremumArity =
    brumo::base::FixedText("mathe.%s erwartet mindestens 2 Argumente, bekam %d");
// extremum passes i + 1, so arguments are counted from 1: a wrong value in second place reads
// "Argument 2 ist".
inline constexpr auto ExtremumNotNumber =
    brumo::base::FixedText("mathe.%s: Argument %d ist %s, erwartet Zahl");
inline constexpr auto ExtremumCompare = brumo::base::FixedText("mathe.%s: %v");
inline constexpr auto AbsNotNumber =
    brumo::base::FixedText("mathe.absolut: erwartet Zahl, bekam %s");
inline constexpr auto SignNotNumber =
    brumo::base::FixedText("mathe.vorzeichen: erwartet Zahl, bekam %s");
inline constexpr auto IsNanNotKomma = brumo::base::FixedText(
    "mathe.ist_nan: erwartet komma, bekam %s — ganz/dezimal sind per Definition keine NaN");
inline constexpr auto IsInfNotKomma = brumo::base::FixedText(
    "mathe.ist_unendlich: erwartet komma, bekam %s — ganz/dezimal sind per Definition endlich");
inline constexpr auto IsFiniteNotKomma = brumo::base::FixedText(
    "mathe.ist_endlich: erwartet komma, bekam %s — ganz/dezimal sind per Definition endlich");

}  // namespace brumo::stdlib::mathe::msg
