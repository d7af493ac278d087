// numbers.h — the number kinds as values: the constructors that put a small
// ganz and every komma inline and the rest into the number core's objects.
// The core's types are named here in the runtime's namespace too, so that
// engines and modules write runtime::Dezimal like every other value type.
#pragma once

#include "internal/numbers/numbers.h"

#include <cstdint>
#include <string_view>

namespace brumo::runtime {

struct Value;

using numbers::BigGanz;
using numbers::Dezimal;
using numbers::DezimalText;
using numbers::GanzText;
using numbers::Geld;
using numbers::GeldBetragText;
using numbers::GeldText;
using numbers::InitNumbers;
using numbers::KommaText;
using numbers::MakeDezimal;
using numbers::MakeGeld;
using numbers::MpzHeader;
using numbers::NumberError;
using numbers::NumberResult;

// A ganz value: inline when it fits in int64, else a BigGanz. NewGanz takes
// over the limbs of `z` (the caller must not clear or change it afterwards).
Value NewGanzInt64(int64_t v);
Value NewGanz(const MpzHeader& z);
Value NewKomma(double d);
// A dezimal value sharing `d` (immutable, so no copy is made).
Value NewDezimal(const Dezimal* d);
// A Geld value; the currency text is copied into collector memory.
Value NewGeld(const Dezimal* betrag, std::string_view waehrung);

}  // namespace brumo::runtime
