// dezimal.h — exact decimal arithmetic on Dezimal objects: exact sums,
// differences and products, 16 places on division with ties away from zero,
// truncating remainders, powers, and conversions.
//
// Every operation returns a new object and leaves its operands alone. A result
// whose exponent would leave int32 or whose coefficient would not fit in
// memory is refused with a NumberError before GMP is asked to build it.
#pragma once

#include "internal/base/result.h"
#include "internal/numbers/numbers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brumo::numbers {

// Places kept by every decimal division.
inline constexpr int32_t DezimalDivisionPlaces = 16;

NumberResult<const Dezimal*> DezimalAdd(const Dezimal& a, const Dezimal& b);
NumberResult<const Dezimal*> DezimalSub(const Dezimal& a, const Dezimal& b);
NumberResult<const Dezimal*> DezimalMul(const Dezimal& a, const Dezimal& b);
// a / b to 16 places. A zero b gives "Division durch Null" (catchable).
NumberResult<const Dezimal*> DezimalDiv(const Dezimal& a, const Dezimal& b);
// Remainder of the quotient truncated toward zero, with the sign of a. A zero
// b gives "Modulo durch Null" (catchable).
NumberResult<const Dezimal*> DezimalMod(const Dezimal& a, const Dezimal& b);
// base ^ exponent: a zero base gives 0, a zero exponent 1; the whole part of
// the exponent is exact (its reciprocal to 16 places when negative); a
// fractional rest multiplies by exp(rest × ln|base|) to a working number of
// places. A negative base with a fractional exponent is refused.
NumberResult<const Dezimal*> DezimalPow(const Dezimal& base, const Dezimal& exponent);
const Dezimal* DezimalNeg(const Dezimal& a);

// -1, 0 or 1; exact, whatever the exponents.
int DezimalCompare(const Dezimal& a, const Dezimal& b);
int DezimalSign(const Dezimal& a);
bool DezimalIsZero(const Dezimal& a);
// The nearest double (ties to even); beyond the range, an infinity.
double DezimalToDouble(const Dezimal& a);

// Reads an exact decimal: optional sign, digits with an optional point, an
// optional exponent ("e"/"E", optional sign, digits). The literal's places
// are kept ("1.50" is 150 × 10^-2). On failure, the description of what is
// wrong (German, without the text itself).
base::Result<const Dezimal*, std::string> ParseDezimal(std::string_view text);
// The text form `wert.dezimal` accepts: [+-] digits with at most one point
// (first or last allowed) and at least one digit, then optionally e/E, a
// sign and a whole exponent within 32 bits.
bool WellFormedDezimalText(std::string_view s);

// Rounds to `places` places after the point (negative: tens, hundreds ...),
// halves to the even neighbour; the result has exponent -places unless the
// value already has no more places than that (then it is returned as is).
NumberResult<const Dezimal*> DezimalRoundHalfEven(const Dezimal& a, int32_t places);
// Whole value of the same kind toward +infinity, -infinity or zero.
NumberResult<const Dezimal*> DezimalCeil(const Dezimal& a);
NumberResult<const Dezimal*> DezimalFloor(const Dezimal& a);
NumberResult<const Dezimal*> DezimalTrunc(const Dezimal& a);

}  // namespace brumo::numbers
