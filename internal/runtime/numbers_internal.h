// Folder-private helpers of the number code: GMP views of the number objects
// and collector allocation of number objects.
#pragma once

#include "internal/runtime/numbers.h"

#include <gmp.h>

#include <cstdint>
#include <string_view>

namespace brumo::runtime {

inline mpz_srcptr Mpz(const MpzHeader& h) { return reinterpret_cast<mpz_srcptr>(&h); }
inline mpz_ptr Mpz(MpzHeader& h) { return reinterpret_cast<mpz_ptr>(&h); }

// The header of `z`, taken over: `z` must not be cleared or used afterwards.
inline MpzHeader TakeMpz(mpz_ptr z) { return *reinterpret_cast<const MpzHeader*>(z); }

// The largest number we agree to build, in bits (512 MiB of limbs). GMP
// aborts the process when it runs out of memory, so every operation whose
// result can grow without bound checks its size against this first.
inline constexpr uint64_t MaxResultBits = uint64_t{1} << 32;
inline constexpr double Log2Of10 = 3.3219280948873623;

// An owned GMP integer for intermediate results; release() hands the limbs
// over to a number object.
class TempMpz {
 public:
  TempMpz() { mpz_init(z); }
  ~TempMpz() { mpz_clear(z); }
  TempMpz(const TempMpz&) = delete;
  TempMpz& operator=(const TempMpz&) = delete;
  mpz_ptr get() { return z; }
  mpz_srcptr get() const { return z; }
  operator mpz_ptr() { return z; }
  operator mpz_srcptr() const { return z; }
  MpzHeader release() {
    MpzHeader h = TakeMpz(z);
    mpz_init(z);
    return h;
  }

 private:
  mpz_t z;
};

// A Dezimal view of a whole number (exponent 0) that shares its limbs; valid
// while `z` is.
inline Dezimal DezimalView(mpz_srcptr z) {
  Dezimal d;
  d.Coefficient = *reinterpret_cast<const MpzHeader*>(z);
  d.Exponent = 0;
  return d;
}

// The nearest double to a decimal text that is known to be well formed
// ([sign] digits [. digits] [e [sign] digits]), ties to even, independent of
// the C locale. Beyond the largest finite double it gives an infinity and sets
// `overflow`; below the smallest subnormal it gives zero.
double DecimalTextToDouble(std::string_view text, bool& overflow);

// The nearest double to `z`, ties to even (mpz_get_d truncates).
double MpzToDouble(mpz_srcptr z);

// Zeroed, traced collector memory for one number object.
void* AllocNumberObject(size_t size);

// A new BigGanz taking over the limbs of `z`, which must not fit int64.
const BigGanz* MakeBigGanz(const MpzHeader& z);
// A new Dezimal taking over the limbs of the coefficient `c`.
const Dezimal* MakeDezimalTaking(const MpzHeader& c, int32_t exponent);

// True when `z` fits int64.
inline bool FitsInt64(mpz_srcptr z) { return mpz_fits_slong_p(z) != 0; }

}  // namespace brumo::runtime
