// Folder-private helpers of the number code: GMP views of the number objects
// and collector allocation of number objects.
#pragma once

#include "internal/runtime/numbers.h"

#include <gmp.h>

#include <cstdint>

namespace brumo::runtime {

inline mpz_srcptr Mpz(const MpzHeader& h) { return reinterpret_cast<mpz_srcptr>(&h); }
inline mpz_ptr Mpz(MpzHeader& h) { return reinterpret_cast<mpz_ptr>(&h); }

// The header of `z`, taken over: `z` must not be cleared or used afterwards.
inline MpzHeader TakeMpz(mpz_ptr z) { return *reinterpret_cast<const MpzHeader*>(z); }

// A read-only GMP view of an int64 without allocating: one limb on the stack.
// Not copyable, because the view points into itself.
class SmallMpz {
 public:
  explicit SmallMpz(int64_t v) {
    // The magnitude of INT64_MIN does not fit int64, so it is taken unsigned.
    limb = v < 0 ? mp_limb_t(0) - static_cast<mp_limb_t>(v) : static_cast<mp_limb_t>(v);
    z->_mp_alloc = 1;
    z->_mp_size = v < 0 ? -1 : (v > 0 ? 1 : 0);
    z->_mp_d = &limb;
  }
  SmallMpz(const SmallMpz&) = delete;
  SmallMpz& operator=(const SmallMpz&) = delete;
  mpz_srcptr get() const { return z; }

 private:
  mp_limb_t limb;
  mpz_t z;
};

// Zeroed, traced collector memory for one number object.
void* AllocNumberObject(size_t size);

// A new BigGanz taking over `z`, which must not fit int64.
const BigGanz* MakeBigGanz(mpz_ptr z);
// A new Dezimal taking over the coefficient `c`.
const Dezimal* MakeDezimalTaking(mpz_ptr c, int32_t exponent);

// True when `z` fits int64.
inline bool FitsInt64(mpz_srcptr z) { return mpz_fits_slong_p(z) != 0; }

}  // namespace brumo::runtime
