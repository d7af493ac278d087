// PCG-DXSM: state step, output mix, fractions, bounded draws, and seeding
// from the operating system.
#include "internal/stdlib/zufall/pcg.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace brumo::stdlib::zufall {

using u128 = unsigned __int128;

// The 128-bit PCG multiplier and default increment, and the 64-bit DXSM
// multiplier.
static constexpr u128 Multiplier =
    (static_cast<u128>(0x2360ED051FC65DA4) << 64) | 0x4385DF649FCCF645;
static constexpr u128 Increment =
    (static_cast<u128>(0x5851F42D4C957F2D) << 64) | 0x14057B7EF767814F;
static constexpr uint64_t DxsmMultiplier = 0xDA942042E4DD58B5;
// Spreads a seed over the low word (the 64-bit golden ratio).
static constexpr uint64_t SeedMix = 0x9E3779B97F4A7C15;

void Pcg::Seed(int64_t seed) {
  hi = static_cast<uint64_t>(seed);
  lo = hi ^ SeedMix;
}

uint64_t Pcg::Next() {
  u128 s = (static_cast<u128>(hi) << 64) | lo;
  s = s * Multiplier + Increment;
  hi = static_cast<uint64_t>(s >> 64);
  lo = static_cast<uint64_t>(s);
  uint64_t h = hi;
  h ^= h >> 32;
  h *= DxsmMultiplier;
  h ^= h >> 48;
  h *= lo | 1;
  return h;
}

double Pcg::Fraction() {
  constexpr uint64_t mask53 = (uint64_t{1} << 53) - 1;
  return static_cast<double>(Next() & mask53) * 0x1p-53;
}

uint64_t Pcg::Below(uint64_t n) {
  if ((n & (n - 1)) == 0) return Next() & (n - 1);
  u128 product = static_cast<u128>(Next()) * n;
  if (static_cast<uint64_t>(product) < n) {
    uint64_t threshold = (0 - n) % n;  // (2^64 - n) mod n
    while (static_cast<uint64_t>(product) < threshold) {
      product = static_cast<u128>(Next()) * n;
    }
  }
  return static_cast<uint64_t>(product >> 64);
}

// Fills `out` from getrandom, or /dev/urandom where that call is missing.
static bool systemBytes(void* out, size_t size) {
  auto* p = static_cast<unsigned char*>(out);
  size_t got = 0;
  while (got < size) {
    ssize_t n = getrandom(p + got, size - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got == size) return true;
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  while (got < size) {
    ssize_t n = read(fd, p + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  return got == size;
}

Pcg Pcg::FromSystem() {
  uint64_t words[2] = {0, 0};
  if (!systemBytes(words, sizeof words)) {
    // No random source at all: the clock, the process and an address still
    // differ from run to run.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    words[0] = static_cast<uint64_t>(ts.tv_sec) * 1000000007u ^ static_cast<uint64_t>(ts.tv_nsec);
    words[1] = static_cast<uint64_t>(getpid()) ^ reinterpret_cast<uintptr_t>(&ts);
  }
  return Pcg(words[0], words[1]);
}

}  // namespace brumo::stdlib::zufall
