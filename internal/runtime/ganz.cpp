// ganz: GMP on collector memory, big-integer objects and their text.
#include "internal/runtime/numbers.h"
#include "internal/runtime/numbers_internal.h"

#define GC_THREADS
#include <gc.h>
#include <gmp.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

namespace brumo::runtime {

static_assert(sizeof(MpzHeader) == sizeof(__mpz_struct));
static_assert(offsetof(MpzHeader, Alloc) == offsetof(__mpz_struct, _mp_alloc));
static_assert(offsetof(MpzHeader, Size) == offsetof(__mpz_struct, _mp_size));
static_assert(offsetof(MpzHeader, Limbs) == offsetof(__mpz_struct, _mp_d));
static_assert(sizeof(mp_limb_t) == sizeof(uint64_t));
static_assert(sizeof(long) == sizeof(int64_t), "mpz_*_si must cover int64");

// Sizes are checked before every operation that could grow without bound, so
// running out here is a broken invariant: say so and stop.
[[noreturn]] static void outOfMemory() {
  static const char msg[] = "interner Fehler: kein Speicher mehr\n";
  (void)!::write(2, msg, sizeof msg - 1);
  std::abort();
}

// Limbs hold no pointers, so the collector need not scan them.
static void* gmpAlloc(size_t size) {
  void* p = GC_MALLOC_ATOMIC(size);
  if (p == nullptr) outOfMemory();
  return p;
}

static void* gmpRealloc(void* old, size_t, size_t size) {
  void* p = GC_REALLOC(old, size);
  if (p == nullptr) outOfMemory();
  return p;
}

static void gmpFree(void* p, size_t) { GC_FREE(p); }

void InitNumbers() { mp_set_memory_functions(gmpAlloc, gmpRealloc, gmpFree); }

void* AllocNumberObject(size_t size) {
  void* p = GC_MALLOC(size);
  if (p == nullptr) outOfMemory();
  return p;
}

const BigGanz* MakeBigGanz(mpz_ptr z) {
  auto* g = static_cast<BigGanz*>(AllocNumberObject(sizeof(BigGanz)));
  g->Mpz = TakeMpz(z);
  return g;
}

std::string GanzText(int64_t v) { return std::to_string(v); }

std::string GanzText(const BigGanz& g) {
  mpz_srcptr z = Mpz(g.Mpz);
  std::string out(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(out.data(), 10, z);
  out.resize(std::char_traits<char>::length(out.data()));
  return out;
}

}  // namespace brumo::runtime
