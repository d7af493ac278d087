// Allocation on the collector's heap, with the stress mode that shows missed roots.
#include "internal/platform/heap.h"

#include "internal/platform/aligned_mapping.h"
#include "internal/platform/memory.h"
#include "internal/platform/platform.h"

#define GC_THREADS
#include <gc.h>
#include <gc/gc_mark.h>
#include <gc/gc_typed.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace brumo::platform {

// In the stress mode a full collection runs after this many allocations:
// often enough that a missed root is freed within one small test program,
// rare enough that the whole end-to-end suite still finishes.
static constexpr unsigned StressCollectEvery = 200;

static bool stressMode() {
  static const bool on = [] {
    const char* v = std::getenv("BRUMO_GC_STRESS");
    return v != nullptr && std::strcmp(v, "1") == 0;
  }();
  return on;
}

static std::atomic<bool> onPurpose{false};

void CollectNow() {
  onPurpose = true;
  GC_gcollect();
  onPurpose = false;
}

bool CollectingOnPurpose() { return onPurpose; }

namespace detail {
std::atomic<uint64_t> allocatedBytes{0};
}

// A load and a store rather than an atomic add, which would cost every
// allocation a locked instruction for a figure that need not be exact.
static void countAllocation(size_t bytes) {
  detail::allocatedBytes.store(detail::allocatedBytes.load(std::memory_order_relaxed) + bytes,
                               std::memory_order_relaxed);
}

void GcStressPoint() {
  if (!stressMode()) return;
  static std::atomic<unsigned> count{0};
  if (++count % StressCollectEvery == 0) CollectNow();
}

void* GcAlloc(size_t bytes) {
  countAllocation(bytes);
  GcStressPoint();
  void* p = GC_MALLOC(bytes == 0 ? 1 : bytes);
  if (p == nullptr) OutOfMemory();
  return p;
}

void* GcAllocAtomic(size_t bytes) {
  countAllocation(bytes);
  GcStressPoint();
  void* p = GC_MALLOC_ATOMIC(bytes == 0 ? 1 : bytes);
  if (p == nullptr) OutOfMemory();
  return p;
}

void* GcAllocFirstWordTraced(size_t bytes) {
  countAllocation(bytes);
  // A layout of one pointer word; the words after it hold no pointers.
  static const GC_descr firstWordOnly = [] {
    GC_word bitmap[1] = {1};
    return GC_make_descriptor(bitmap, 1);
  }();
  GcStressPoint();
  void* p =
      GC_MALLOC_EXPLICITLY_TYPED(bytes < sizeof(GC_word) ? sizeof(GC_word) : bytes, firstWordOnly);
  if (p == nullptr) OutOfMemory();
  return p;
}

void* GcAllocPermanentUncleared(size_t bytes) {
  // A kind of its own, scanned whole like ordinary objects but not cleared.
  // (The collector clears every block of the uncollectable kinds.)
  static const unsigned kind = GC_new_kind(GC_new_free_list(), GC_DS_LENGTH, 1, 0);
  // The blocks made so far, kept alive from here: the list's storage comes
  // from the global operator new, memory the collector scans and never
  // frees. One root set each would run out; their number is bounded.
  static std::mutex mu;
  static auto* blocks = new std::vector<void*>();
  void* block = GC_generic_malloc(bytes, static_cast<int>(kind));
  if (block == nullptr) OutOfMemory();
  std::lock_guard<std::mutex> lock(mu);
  blocks->push_back(block);
  return block;
}

// Requests below this size are never refused: a check costs a few file
// reads, and a limit so tight that it matters ends in OutOfMemory anyway.
static constexpr uint64_t AlwaysFits = uint64_t{16} << 20;
static constexpr uint64_t BlackListSlack = uint64_t{32} << 20;

bool FitsInMemory(uint64_t bytes) {
  if (bytes < AlwaysFits) return true;
  // What is free now, not what the machine has in all: a request that only
  // fits in physical memory still ends in the kernel killing the process.
  if (uint64_t room = AvailableMemoryBytes(); room != UINT64_MAX) {
    // A large block needs more new heap than its size: the collector grows
    // the heap by up to twice its black-list spacing (at most 16 MiB) more,
    // to step over pages that a stale word on the stack happens to name.
    // Without that room the request passes here and still fails at random.
    // (Compared as a difference: a size near the largest number must not
    // wrap around to a small one.)
    const uint64_t slack = std::min(bytes, BlackListSlack) + (uint64_t{1} << 20);
    if (bytes >= room || slack >= room - bytes) return false;
    const uint64_t needed = bytes + slack;
    // Near the limit, garbage not yet collected and the gaps it leaves can
    // make the allocation fail after all: collect, then ask again with what
    // the collection freed.
    if (needed < room / 4) return true;
    CollectNow();
    return needed < AvailableMemoryBytes();
  }
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return true;
  return bytes / static_cast<uint64_t>(pageSize) < static_cast<uint64_t>(pages);
}

// Blocks outside the heap of this size and more get mappings of their own on
// transparent huge pages, like the collector's heap: in 4 KiB pages a large
// table that is read at random slots costs a page fault per 4 KiB as it is
// filled and a TLB miss on nearly every read (a map of 800,000 text keys
// took 1.3 to 1.4 times the time of the loops that fill and read it).
// Smaller blocks take malloc's pages; a huge page would be mostly empty.
static constexpr size_t OutsideHugeBytes = size_t{2} << 20;

// Maps `bytes` (a multiple of OutsideHugeBytes) at an address aligned to it
// so that each 2 MiB can be one huge page; null when there is no room. The
// range is reserved without access first: the link's wrapped mmap hands a
// plain read-write request the collector's arena, whose space never comes
// back.
static void* mapHuge(size_t bytes) {
  void* raw = mmap(nullptr, bytes + OutsideHugeBytes, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  void* p = TrimToAlignment(raw, bytes, OutsideHugeBytes);
  (void)madvise(p, bytes, MADV_HUGEPAGE);
  if (mprotect(p, bytes, PROT_READ | PROT_WRITE) != 0) {
    munmap(p, bytes);
    return nullptr;
  }
  return p;
}

static size_t hugeRounded(size_t bytes) {
  return (bytes + OutsideHugeBytes - 1) & ~(OutsideHugeBytes - 1);
}

void* AllocOutside(size_t bytes) {
  if (bytes >= OutsideHugeBytes) {
    // Fresh anonymous pages are zero already.
    if (void* p = mapHuge(hugeRounded(bytes))) return p;
    OutOfMemory();
  }
  void* p = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (p == nullptr) OutOfMemory();
  return p;
}

void FreeOutside(void* p, size_t bytes) {
  if (bytes >= OutsideHugeBytes) {
    munmap(p, hugeRounded(bytes));
    return;
  }
  std::free(p);
}

bool WhenUnreachable(void* object, UnreachableFn fn) {
  if (GC_base(object) != object) return false;
  GC_register_finalizer_no_order(object, fn, nullptr, nullptr, nullptr);
  return true;
}

// Deeper than the frames of an allocation, with a collection inside it.
static constexpr size_t DeadStackBytes = size_t{16} << 10;

// Not inlined: its frame must lie below the caller's.
[[gnu::noinline]] void ClearDeadStack() {
  char area[DeadStackBytes];
  std::memset(area, 0, sizeof area);
  // Keeps the stores, which nothing reads, from being left out.
  asm volatile("" : : "r"(area) : "memory");
}

void GcFree(void* p) {
  // Freeing explicitly is only a hint; leaving it to the collector avoids
  // freeing memory that a conservative root still names.
  (void)p;
}

}  // namespace brumo::platform
