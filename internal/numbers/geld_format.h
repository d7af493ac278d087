// geld_format.h — the value-free steps of money: rounding an amount to a
// step, writing it with a fixed number of places, and grouping the digits
// of its whole part. The geld module and the native runtime both build on
// them; each keeps its own messages.
#pragma once

#include "internal/numbers/numbers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brumo::numbers {

// round(amount ÷ step) × step: the quotient to 16 places, then to a whole
// number with halves to even. The step must be positive (the caller checks).
NumberResult<const Dezimal*> GeldRoundToStep(const Dezimal& amount, const Dezimal& step);

// The amount rounded half to even to `places` places, written with exactly
// that many fraction digits (no point for 0).
NumberResult<std::string> GeldFixedPlaces(const Dezimal& amount, int32_t places);

// A number text ("-1234.5") with `sep` between groups of three digits of the
// whole part (only beyond three digits; a leading minus is not counted) and
// `mark` in place of the point.
std::string GeldNumberText(std::string_view amount, std::string_view sep, std::string_view mark);

}  // namespace brumo::numbers
