// The collector's fresh memory, served from one arena of transparent huge
// pages. The link wraps mmap (-Wl,--wrap=mmap) in executables that take the
// collector from its static archive, our own and the programs `brumo build`
// makes; the collector is then the only caller of fresh anonymous memory,
// since the other static libraries map only files, if anything.
//
// Why: on virtual machines whose page tables are shadowed by the host, each
// first touch of a fresh 4 KiB page traps to the host, measured here at
// 20-50 us a page. The collector touches a page for every size class it
// starts and every block it clears, so a one-line program took about 80 such
// faults and `check` of a 10,000-line source about 900. In an arena advised
// for huge pages one fault maps 2 MiB. Where the kernel offers no huge pages
// the advice is ignored and the arena is plain memory.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "internal/platform/aligned_mapping.h"
#include "internal/platform/memory.h"

extern "C" {
void* __real_mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset);
void* __wrap_mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset);
}

namespace brumo::platform {

static constexpr size_t HugePageBytes = size_t{2} << 20;
// Address space only (the mapping reserves no memory): enough for the
// collector's tables and the heap of the front end on large sources and of
// most programs. Requests beyond it get ordinary mappings.
static constexpr size_t ArenaBytes = size_t{64} << 20;
static constexpr size_t PageBytes = 4096;

namespace {
struct Arena {
  std::atomic<char*> base{nullptr};
  std::atomic<size_t> used{0};
  std::atomic<bool> failed{false};
};
}  // namespace

// Constant-initialised: the collector maps memory before any constructor of
// ours could run.
static constinit Arena arena;

// Bytes the process holds by /proc/self/statm: address space (the first
// field) or data (the sixth), in pages; 0 when unknown. No allocation: the
// collector may be asking for memory.
static uint64_t heldPages(int field) {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[128];
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return 0;
  buf[n] = '\0';
  const char* p = buf;
  for (int i = 0; i < field; i++) {
    while (*p != '\0' && *p != ' ') p++;
    while (*p == ' ') p++;
  }
  return std::strtoull(p, nullptr, 10);
}

// Whether the limits on address space and data leave room for the arena
// beside the command's stack and the libraries opened late (memory.h):
// under 76 to 92 MiB of address space the arena took what libcurl needed.
// Without the arena the collector maps its heap piece by piece, as needed.
static bool arenaFits() {
  static constexpr uint64_t Beside = LateLibraryBytes + (uint64_t{8} << 20);
  const uint64_t need = ArenaBytes + HugePageBytes + Beside;
  const int resources[] = {RLIMIT_AS, RLIMIT_DATA};
  const int fields[] = {0, 5};
  for (int i = 0; i < 2; i++) {
    struct rlimit lim;
    if (getrlimit(resources[i], &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) continue;
    const uint64_t held = heldPages(fields[i]) * PageBytes;
    if (lim.rlim_cur < held + need) return false;
  }
  return true;
}

// Maps the arena on first use, aligned to a huge page so that every 2 MiB of
// it can be one. Null when it cannot be had.
static char* arenaBase() {
  if (char* b = arena.base.load(std::memory_order_acquire)) return b;
  if (arena.failed.load(std::memory_order_relaxed)) return nullptr;
  if (!arenaFits()) {
    arena.failed.store(true, std::memory_order_relaxed);
    return nullptr;
  }
  void* raw = __real_mmap(nullptr, ArenaBytes + HugePageBytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) {
    arena.failed.store(true, std::memory_order_relaxed);
    return nullptr;
  }
  auto* base = static_cast<char*>(TrimToAlignment(raw, ArenaBytes, HugePageBytes));
  (void)madvise(base, ArenaBytes, MADV_HUGEPAGE);
  char* expected = nullptr;
  if (!arena.base.compare_exchange_strong(expected, base, std::memory_order_acq_rel)) {
    // Another thread won the race; its arena serves both.
    munmap(base, ArenaBytes);
    return expected;
  }
  return base;
}

// `length` bytes of the arena, or null when it is full. Space is never handed
// out twice: a caller that unmaps part of it leaves a hole.
static void* take(size_t length) {
  char* base = arenaBase();
  if (base == nullptr) return nullptr;
  const size_t rounded = (length + PageBytes - 1) & ~(PageBytes - 1);
  size_t used = arena.used.load(std::memory_order_relaxed);
  do {
    if (rounded > ArenaBytes - used) return nullptr;
  } while (!arena.used.compare_exchange_weak(used, used + rounded, std::memory_order_relaxed));
  return base + used;
}

}  // namespace brumo::platform

void* __wrap_mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
  // Only plain requests for fresh private memory: placement (MAP_FIXED and
  // its kin), stacks, files and shared memory keep the kernel's own mapping.
  // An address without MAP_FIXED is a hint and may be ignored.
  const bool fresh = fd == -1 && offset == 0 && length > 0 && prot == (PROT_READ | PROT_WRITE) &&
                     (flags & ~MAP_NORESERVE) == (MAP_PRIVATE | MAP_ANONYMOUS);
  if (fresh) {
    if (void* p = brumo::platform::take(length)) return p;
  }
  void* p = __real_mmap(addr, length, prot, flags, fd, offset);
  // A heap that outgrows the arena grows in large sections; they get huge
  // pages too. A list of three million numbers built by appending took
  // 31,000 faults before, 2,500 after.
  if (fresh && p != MAP_FAILED && length >= brumo::platform::HugePageBytes) {
    (void)madvise(p, length, MADV_HUGEPAGE);
  }
  return p;
}
