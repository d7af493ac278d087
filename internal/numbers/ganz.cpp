// ganz: GMP on collector memory, big-integer objects and their text.
#include "internal/numbers/mpz.h"
#include "internal/numbers/numbers.h"
#include "internal/platform/heap.h"

#define GC_THREADS
#include <gc.h>
#include <gmp.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace brumo::numbers {

static_assert(sizeof(MpzHeader) == sizeof(__mpz_struct));
static_assert(offsetof(MpzHeader, Alloc) == offsetof(__mpz_struct, _mp_alloc));
static_assert(offsetof(MpzHeader, Size) == offsetof(__mpz_struct, _mp_size));
static_assert(offsetof(MpzHeader, Limbs) == offsetof(__mpz_struct, _mp_d));
static_assert(sizeof(mp_limb_t) == sizeof(uint64_t));
static_assert(sizeof(long) == sizeof(int64_t), "mpz_*_si must cover int64");

// GMP asks these functions both for the limbs of numbers and for the big
// temporaries of one operation (multiplication, division, text conversion).
// The temporaries are chained through a pointer in each block's first word,
// and the collector sees only the newest block on the stack: with the
// blocks unscanned, a collection in the middle of an operation freed the
// older ones while they were in use. So the first word of every block is
// scanned; the rest holds plain limbs. A limb read as a pointer can at most
// keep some block alive a little longer.
//
// Blocks up to a few KB come from the collector's ordinary traced memory
// instead: its allocation needs no lock (the layout above takes the
// collector's global lock, which cost dezimal sums a quarter of their
// time), and every word of them is scanned, the chain pointer included.
// Limbs read as pointers can at most keep a few blocks alive longer.
static constexpr size_t gmpTracedBlockMax = 4096;

static void* gmpAlloc(size_t size) {
  if (size <= gmpTracedBlockMax) return platform::GcAlloc(size);
  return platform::GcAllocFirstWordTraced(size);
}

static void* gmpRealloc(void* old, size_t oldSize, size_t size) {
  // The collector cannot resize blocks of the traced layout: copy instead.
  void* p = gmpAlloc(size);
  std::memcpy(p, old, oldSize < size ? oldSize : size);
  GC_FREE(old);
  return p;
}

static void gmpFree(void* p, size_t) { GC_FREE(p); }

void InitNumbers() { mp_set_memory_functions(gmpAlloc, gmpRealloc, gmpFree); }

// Peak memory of GMP's large operations as a multiple of the result's size:
// measured on numbers of 10^8 digits, a power peaked at about 6 times its
// result, a product at 3 times and a text conversion at 6 times the text.
static constexpr double GmpWorkFactor = 6;

bool ResultFits(double bits) {
  if (!(bits <= static_cast<double>(MaxResultBits))) return false;
  return platform::FitsInMemory(static_cast<uint64_t>(bits / 8 * GmpWorkFactor));
}

bool TextFits(uint64_t bytes) {
  return bytes < UINT64_MAX / 8 &&
         platform::FitsInMemory(static_cast<uint64_t>(static_cast<double>(bytes) * GmpWorkFactor));
}

uint64_t TextBound(const BigGanz& g) { return mpz_sizeinbase(Mpz(g.Mpz), 10) + 2; }

uint64_t TextBound(const Dezimal& d) {
  // Sign, point, a leading zero, the digits and the zeros the exponent adds.
  int64_t e = d.Exponent;
  return mpz_sizeinbase(Mpz(d.Coefficient), 10) + 3 + static_cast<uint64_t>(e < 0 ? -e : e);
}

const BigGanz* MakeBigGanz(const MpzHeader& z) {
  auto* g = static_cast<BigGanz*>(platform::GcAlloc(sizeof(BigGanz)));
  g->Mpz = z;
  return g;
}

// Largest bit length whose value still rounds to a finite double.
static constexpr size_t MaxFiniteDoubleBits = 1024;

double MpzToDouble(mpz_srcptr z) {
  size_t n = mpz_sizeinbase(z, 2);
  if (n <= 53) return mpz_get_d(z);  // exact
  int sign = mpz_sgn(z);
  if (n > MaxFiniteDoubleBits + 1) return sign * HUGE_VAL;
  // Keep 54 bits: 53 for the result and one for the half; the bits below
  // only tell whether the rest is zero.
  size_t drop = n - 54;
  TempMpz top;
  mpz_tdiv_q_2exp(top, z, drop);
  uint64_t m = mpz_getlimbn(top, 0);
  bool sticky = mpz_scan1(z, 0) < drop;
  uint64_t q = m >> 1;
  if ((m & 1) != 0 && (sticky || (q & 1) != 0)) q++;
  return sign * std::ldexp(static_cast<double>(q), static_cast<int>(n - 53));
}

std::string GanzText(int64_t v) { return std::to_string(v); }

std::string GanzText(const BigGanz& g) {
  mpz_srcptr z = Mpz(g.Mpz);
  std::string out(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(out.data(), 10, z);
  out.resize(std::char_traits<char>::length(out.data()));
  return out;
}

}  // namespace brumo::numbers
