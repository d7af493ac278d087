// GMP views of the number objects, for the .cpp files that compute on GMP
// integers themselves (the number core and the value-level arithmetic). It
// brings in gmp.h, so include it from .cpp files only, never from a header.
#pragma once

#include "internal/numbers/numbers.h"

#include <gmp.h>

#include <cstdint>
#include <string_view>

namespace brumo::numbers {

inline mpz_srcptr Mpz(const MpzHeader& h) { return reinterpret_cast<mpz_srcptr>(&h); }
inline mpz_ptr Mpz(MpzHeader& h) { return reinterpret_cast<mpz_ptr>(&h); }

// The header of `z`, taken over: `z` must not be cleared or used afterwards.
inline MpzHeader TakeMpz(mpz_ptr z) { return *reinterpret_cast<const MpzHeader*>(z); }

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

// The nearest double to `z`, ties to even (mpz_get_d truncates).
double MpzToDouble(mpz_srcptr z);

// True when `z` fits int64.
inline bool FitsInt64(mpz_srcptr z) { return mpz_fits_slong_p(z) != 0; }

}  // namespace brumo::numbers
