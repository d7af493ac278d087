// numbers.h — the number core without values: the collector objects of big
// ganz, dezimal and Geld, their constructors and their text forms.
//
// A ganz that fits in 64 bits and every komma live inline in a runtime Value;
// only a ganz beyond int64, a dezimal and a Geld are collector objects. A
// BigGanz never holds a value that fits in int64: the value constructors of
// the runtime put such a value back inline, so "inline or big" also says
// "small or not".
//
// GMP's memory functions point at the collector (InitNumbers), so the limbs of
// every integer here are collector memory: the objects run no destructors and
// own no C++-heap memory. gmp.h stays out of this header; MpzHeader mirrors
// GMP's integer header and ganz.cpp checks that the layouts agree.
#pragma once

#include "internal/base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brumo::numbers {

// The failure of a number operation: the German message and whether
// `versuche` may catch it. The caller adds the operator's position.
struct NumberError {
  std::string Message;
  bool Catchable = false;
};

template <class T>
using NumberResult = base::Result<T, NumberError>;

// The three fields of a GMP integer (mpz_t), in GMP's order. Limbs points to
// atomic collector memory; a struct that holds an MpzHeader must itself be
// traced memory (GC_MALLOC, the stack, or operator new) to keep them alive.
struct MpzHeader {
  int32_t Alloc = 0;
  int32_t Size = 0;  // number of limbs in use, negative for a negative value
  uint64_t* Limbs = nullptr;
};

// A ganz outside the int64 range. Immutable once made.
struct BigGanz {
  MpzHeader Mpz;
};

// An exact decimal: Coefficient × 10^Exponent. The coefficient keeps the
// places an operation produced (1.50 is 150 × 10^-2); texts drop trailing
// zeros. Immutable once made.
struct Dezimal {
  MpzHeader Coefficient;
  int32_t Exponent = 0;
};

// Money: an exact amount and a currency code (compared byte for byte).
// Waehrung points to collector bytes owned by this object.
struct Geld {
  const Dezimal* Betrag = nullptr;
  std::string_view Waehrung;
};

// Points GMP's memory functions at the collector. Call once at start-up,
// after the collector is set up and before any other number operation.
void InitNumbers();

// ---- Heap objects ---------------------------------------------------------

// A new dezimal coefficient × 10^exponent with a small coefficient.
const Dezimal* MakeDezimal(int64_t coefficient, int32_t exponent);
// A new Geld object; the currency text is copied into collector memory.
const Geld* MakeGeld(const Dezimal* betrag, std::string_view waehrung);
// A new BigGanz taking over the limbs of `z`, which must not fit int64.
const BigGanz* MakeBigGanz(const MpzHeader& z);
// A new Dezimal taking over the limbs of the coefficient `c`.
const Dezimal* MakeDezimalTaking(const MpzHeader& c, int32_t exponent);

// ---- Limits ---------------------------------------------------------------

// The largest number we agree to build, in bits (512 MiB of limbs), however
// much memory there is: it keeps the time of one operation within minutes.
inline constexpr uint64_t MaxResultBits = uint64_t{1} << 32;
inline constexpr double Log2Of10 = 3.3219280948873623;

// Whether an operation may build a number of about `bits` bits: within
// MaxResultBits, and with the working memory of GMP's large products,
// powers, divisions and text conversions (several times the result, see
// GmpWorkFactor) within what the process may still take. Every operation
// whose result can grow without bound asks this first: a failed allocation
// inside GMP can only end the process.
bool ResultFits(double bits);

// An upper bound of the bytes of the text of a number, found without
// building it (a dezimal with a far exponent writes that many zeros).
uint64_t TextBound(const BigGanz& g);
uint64_t TextBound(const Dezimal& d);
// Whether a number's text of up to `bytes` bytes can be built, with the
// working memory of the conversion.
bool TextFits(uint64_t bytes);

// ---- Reading ----------------------------------------------------------------

// The nearest double to a decimal text that is known to be well formed
// ([sign] digits [. digits] [e [sign] digits]), ties to even, independent of
// the C locale. Beyond the largest finite double it gives an infinity and sets
// `overflow`; below the smallest subnormal it gives zero.
double DecimalTextToDouble(std::string_view text, bool& overflow);
// The komma that als_komma reads from a text: an optional sign, then
// inf, infinity or nan in any letter case, or digits with an optional point and
// exponent, or hexadecimal digits with a power-of-two exponent; underscores
// and one trailing "f" are ignored. Nothing for any other text or a value
// beyond the range of a double.
std::optional<double> KommaFromText(std::string_view text);

// ---- Text forms -----------------------------------------------------------

// Decimal digits with a leading "-" when negative.
std::string GanzText(int64_t v);
std::string GanzText(const BigGanz& g);
// Whole values within ±9.2e18 as "3.0"; otherwise the shortest text that
// reads back the same double, plain for decimal exponents -4..5 and
// scientific beyond ("1e+20", "1.5e-05"); "NaN", "+Inf", "-Inf".
std::string KommaText(double d);
// Positional, no exponent, trailing fraction zeros dropped: 1.50 -> "1.5",
// 12 × 10^2 -> "1200".
std::string DezimalText(const Dezimal& d);
// The amount with at least two places: 12.5 -> "12.50", -3 -> "-3.00",
// 0.125 -> "0.125".
std::string GeldBetragText(const Dezimal& betrag);
// Amount text, a blank, the currency: "12.50 EUR".
std::string GeldText(const Geld& g);

}  // namespace brumo::numbers
