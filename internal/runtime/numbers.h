// numbers.h — the heap objects of the number kinds (big ganz, dezimal, Geld),
// their constructors as values and their text forms.
//
// A ganz that fits in 64 bits and every komma live inline in a Value; only a
// ganz beyond int64, a dezimal and a Geld are collector objects. A BigGanz
// never holds a value that fits in int64: every constructor puts such a
// value back inline, so "inline or big" also says "small or not".
//
// GMP's memory functions point at the collector (InitNumbers), so the limbs of
// every integer here are collector memory: the objects run no destructors and
// own no C++-heap memory. gmp.h stays out of this header; MpzHeader mirrors
// GMP's integer header and ganz.cpp checks that the layouts agree.
#pragma once

#include "internal/base/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brumo::runtime {

struct Value;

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

// ---- Values -------------------------------------------------------------

// A ganz value: inline when it fits in int64, else a BigGanz. NewGanz takes
// over the limbs of `z` (the caller must not clear or change it afterwards).
Value NewGanzInt64(int64_t v);
Value NewGanz(const MpzHeader& z);
Value NewKomma(double d);
// A dezimal value sharing `d` (immutable, so no copy is made).
Value NewDezimal(const Dezimal* d);
// A Geld value; the currency text is copied into collector memory.
Value NewGeld(const Dezimal* betrag, std::string_view waehrung);

// ---- Heap objects ---------------------------------------------------------

// A new dezimal coefficient × 10^exponent with a small coefficient.
const Dezimal* MakeDezimal(int64_t coefficient, int32_t exponent);
// A new Geld object; the currency text is copied into collector memory.
const Geld* MakeGeld(const Dezimal* betrag, std::string_view waehrung);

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

}  // namespace brumo::runtime
