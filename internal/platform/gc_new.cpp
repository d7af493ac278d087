// Global operator new/delete on traced, uncollectable collector memory.
// The collector scans only its own heap, static data and stacks; script
// values held in C++ containers (argument vectors, caches, captures) stay
// reachable only because those containers live in memory it traces.
#include "internal/platform/asan.h"
#include "internal/platform/main_stack.h"

#define GC_THREADS
#include <gc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

// Static constructors of linked libraries allocate through these operators
// before main, and the first allocation starts the collector; settings that
// only take effect at start-up must be made here, before it.
static bool started = false;

static void start() {
  // One marker thread: parallel markers add threads that wake for each
  // short collection of a single-threaded interpreter.
  GC_set_markers_count(1);
  // As InitCollector: no collection at start-up.
  GC_set_dont_precollect(1);
  // GC_stackbottom is the only way to name the main stack before the start.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (GC_stackbottom == nullptr) GC_stackbottom = brumo::platform::MainStackBottom();
#pragma GCC diagnostic pop
  GC_INIT();
  started = true;
}

static void* allocateRaw(std::size_t size) {
  if (!started) [[unlikely]]
    start();
  return GC_MALLOC_UNCOLLECTABLE(size == 0 ? 1 : size);
}

// A failed allocation never returns here: the collector's out-of-memory
// hook (set by the platform's start-up) reports it and ends the process.
// Before that hook is set, failing at all is a broken invariant.
static void* allocate(std::size_t size) {
  void* p = allocateRaw(size);
  if (p == nullptr) std::abort();
  return p;
}

static void* allocateAligned(std::size_t size, std::size_t align) {
  // The collector aligns to 16 bytes; larger alignments are padded by hand
  // and the original block is kept just before the aligned pointer.
  if (align <= 16) return allocate(size);
  auto* raw = static_cast<char*>(allocate(size + align + sizeof(void*)));
  auto addr = reinterpret_cast<std::size_t>(raw + sizeof(void*));
  addr = (addr + align - 1) & ~(align - 1);
  reinterpret_cast<void**>(addr)[-1] = raw;
  return reinterpret_cast<void*>(addr);
}

// Clang's address sanitizer marks the cookie that new[] puts before an
// array of objects with destructors as unaddressable, and leaves clearing
// the mark to its own allocator. The collector knows nothing of the mark: a
// block freed with it would hand it on to the next object made in its
// memory, whose first bytes would then read as out of bounds. Freed memory
// goes back to the collector addressable.
static void release(void* p) {
#ifdef BRUMO_ASAN
  if (p != nullptr) ASAN_UNPOISON_MEMORY_REGION(p, GC_size(p));
#endif
  GC_FREE(p);
}

static void releaseAligned(void* p, std::size_t align) {
  if (p == nullptr) return;
  if (align <= 16) {
    release(p);
    return;
  }
  release(static_cast<void**>(p)[-1]);
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateRaw(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateRaw(size); }
void* operator new(std::size_t size, std::align_val_t al) {
  return allocateAligned(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al) {
  return allocateAligned(size, static_cast<std::size_t>(al));
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return allocateAligned(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return allocateAligned(size, static_cast<std::size_t>(al));
}

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t al) noexcept {
  releaseAligned(p, static_cast<std::size_t>(al));
}
void operator delete[](void* p, std::align_val_t al) noexcept {
  releaseAligned(p, static_cast<std::size_t>(al));
}
void operator delete(void* p, std::size_t, std::align_val_t al) noexcept {
  releaseAligned(p, static_cast<std::size_t>(al));
}
void operator delete[](void* p, std::size_t, std::align_val_t al) noexcept {
  releaseAligned(p, static_cast<std::size_t>(al));
}
void operator delete(void* p, std::align_val_t al, const std::nothrow_t&) noexcept {
  releaseAligned(p, static_cast<std::size_t>(al));
}
void operator delete[](void* p, std::align_val_t al, const std::nothrow_t&) noexcept {
  releaseAligned(p, static_cast<std::size_t>(al));
}
