// Allocation of script objects on the collector's heap, and an allocator
// that puts the storage of standard containers there too.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace brumo::platform {

// Traced memory: the collector scans it for pointers. Zero-filled. Under
// the stress mode (BRUMO_GC_STRESS=1, read at the first allocation) every
// few hundred calls run a full collection first, so that a value reachable
// only from an unscanned place is freed early and the fault shows.
void* GcAlloc(size_t bytes);

// Under the stress mode, runs the full collection when one is due. The
// allocation functions here call it; allocators of their own (the native
// runtime's) call it before each allocation.
void GcStressPoint();

// Untraced memory for bytes that hold no pointers (text, byte strings).
// Not zero-filled.
void* GcAllocAtomic(size_t bytes);

// Memory of which the collector scans the first word only; zero-filled.
// For blocks that hold plain data but are chained to each other through a
// pointer in their first word, such as the big temporaries of a GMP
// operation: the chain keeps every block alive while the rest is never
// mistaken for pointers. Never pass it to GC_REALLOC.
void* GcAllocFirstWordTraced(size_t bytes);

// Traced memory that is never freed and not zero-filled, for pools that
// construct every object they cut from it: the clearing of large blocks
// touches every page up front. The collector scans all of it, so words not
// yet written may keep garbage alive until they are. Not for GcFree.
void* GcAllocPermanentUncleared(size_t bytes);
// The collector adds a byte to each such block and rounds to 16: a block
// this much smaller than a multiple of the page size fills whole pages.
inline constexpr size_t GcPermanentSlack = 16;

// Runs a full collection now. Collections made this way (the stress mode,
// the size checks) do not count as signs of a heap that is running out.
void CollectNow();
// Whether a CollectNow is under way.
bool CollectingOnPurpose();

// How many bytes the allocation functions here have handed out so far; a
// plain load, for code that asks often. A count may be lost when threads
// allocate at the same moment.
namespace detail {
extern std::atomic<uint64_t> allocatedBytes;
}
inline uint64_t AllocatedBytes() { return detail::allocatedBytes.load(std::memory_order_relaxed); }

// Whether `bytes` could be allocated at all: more than the machine's
// physical memory never succeeds, and asking the collector for it would end
// the process instead of giving the script an error. Check result sizes
// with this before allocating.
bool FitsInMemory(uint64_t bytes);

// Gives memory back early; optional, the collector finds it anyway.
void GcFree(void* p);

// Zeroes the stack just below the caller's frame, where the calls it made
// left their words. A later call that reaches that depth without writing
// every word of its frame leaves them there, and the collector takes them
// for pointers: after a list's store was replaced by a larger one, a word
// of the copy's frame kept the old store alive to the end of the program.
// For after the rare large replacements; it costs about as much as copying
// a few KiB.
void ClearDeadStack();

// Zero-filled memory outside the collector's heap, which the collector
// neither scans nor frees: for large tables of plain numbers that are
// replaced whole as they grow. In the collector's heap each such table
// needs a fresh contiguous run of pages while the one it replaces waits for
// the next collection, and the heap grows by a step for it. The owner frees
// it with FreeOutside, also when the collector finds the owner unreachable
// (WhenUnreachable), passing the size it asked for. Blocks of 2 MiB and more
// lie on huge pages where the kernel offers them. Ends the process when
// memory is exhausted.
void* AllocOutside(size_t bytes);
void FreeOutside(void* p, size_t bytes);

// Has the collector call `fn(object, nullptr)` once after it finds `object`
// unreachable (cycles through it do not keep it), before it frees it; for
// owners of memory outside its heap. False, and nothing registered, when
// `object` is not the start of a block of the collector's heap (an object
// on the stack frees what it owns in its destructor).
using UnreachableFn = void (*)(void* object, void* data);
bool WhenUnreachable(void* object, UnreachableFn fn);

// Builds a T in traced collector memory. T's destructor never runs, so T
// must own no C++-heap memory (use GcAllocator for its containers).
template <class T, class... Args>
T* GcNew(Args&&... args) {
  return new (GcAlloc(sizeof(T))) T(std::forward<Args>(args)...);
}

// A standard allocator on traced collector memory, for containers that sit
// inside collector objects or hold script values.
template <class T>
struct GcAllocator {
  using value_type = T;
  GcAllocator() noexcept = default;
  template <class U>
  GcAllocator(const GcAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(GcAlloc(n * sizeof(T))); }
  void deallocate(T* p, size_t) noexcept { GcFree(p); }
  template <class U>
  bool operator==(const GcAllocator<U>&) const noexcept {
    return true;
  }
};

// The same on untraced memory, for containers of plain numbers (hash
// tables of entry numbers) that the collector need not scan; an allocation
// is zero-filled only where the container fills it.
template <class T>
struct GcAtomicAllocator {
  using value_type = T;
  GcAtomicAllocator() noexcept = default;
  template <class U>
  GcAtomicAllocator(const GcAtomicAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(GcAllocAtomic(n * sizeof(T))); }
  void deallocate(T* p, size_t) noexcept { GcFree(p); }
  template <class U>
  bool operator==(const GcAtomicAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace brumo::platform
