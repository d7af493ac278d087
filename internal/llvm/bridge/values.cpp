// Value objects of the native runtime: the collector set-up, texts and
// bytes, the text forms of values, lists, maps and class objects.
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/numbers/numbers.h"
#include "internal/platform/heap.h"
#include "internal/platform/main_stack.h"
#include "internal/platform/memory.h"
#include "internal/stdlib/zeit/calendar.h"

#include <gc.h>
#include <gc/gc_inline.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

// The layouts that generated code reads directly.
static_assert(sizeof(brumo_text) == BRUMO_BYTES_OFFSET);
static_assert(offsetof(brumo_list, len) == BRUMO_LIST_LEN_OFFSET);
static_assert(offsetof(brumo_list, dataPtr) == BRUMO_LIST_DATA_OFFSET);
static_assert(sizeof(brumo_list) == 32 && offsetof(brumo_map, valsPtr) == 32);
static_assert(sizeof(brumo_fehler) == BRUMO_FEHLER_OBJECT_SIZE);

namespace brumo::llvm::bridge {

// ---- Collector --------------------------------------------------------------

static constexpr size_t InitialHeapBytes = size_t{1} << 20;

// Called by the collector when an allocation fails even after a collection.
static void* outOfMemory(size_t) { platform::OutOfMemory(); }

static void gcSetUp() {
  // No collection while starting: there is nothing to collect yet, and
  // marking the static data cost every program's start a few dozen page
  // faults. The black lists fill at the first real collection.
  GC_set_dont_precollect(1);
  // The main stack named up front spares the collector finding it through
  // /proc/self/maps and stdio.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (GC_stackbottom == nullptr) GC_stackbottom = platform::MainStackBottom();
#pragma GCC diagnostic pop
  GC_init();
  GC_start_performance_measurement();
  // A program that outgrows memory ends with the German message and exit
  // code 1: the heap stops at what the limits of the process, the machine
  // and BRUMO_MEMORY_LIMIT leave, instead of a failed mapping or the
  // kernel's kill; the collector's own warnings stay out of standard error.
  GC_set_warn_proc(GC_ignore_warn_proc);
  GC_set_oom_fn(outOfMemory);
  uint64_t limit = platform::HeapLimitBytes(0);
  if (limit > 0) GC_set_max_heap_size(static_cast<GC_word>(limit));
  // A program that makes many short-lived objects would otherwise collect
  // after every few hundred kilobytes; a heap of a megabyte (within the
  // limit) keeps collections rare while the blocks it hands out again are
  // still in the processor's cache (16 MiB made a loop of short-lived
  // objects a third slower: every new object was a cache miss).
  if (limit == 0 || limit >= 4 * InitialHeapBytes) GC_expand_hp(InitialHeapBytes);
  // Collect when as much was allocated as the heap holds: the heap stays
  // within about twice the live data, and a program with many long-lived
  // objects does not mark them again after every few megabytes.
  GC_set_free_space_divisor(1);
  // A divisor that is not a plain unsigned number above 0 is ignored.
  if (const char* d = std::getenv("BRUMO_GC_DIVISOR"); d != nullptr && *d >= '0' && *d <= '9') {
    char* end = nullptr;
    unsigned long long v = std::strtoull(d, &end, 10);
    if (*end == '\0' && v > 0) GC_set_free_space_divisor(static_cast<GC_word>(v));
  }
  if (const char* inc = std::getenv("BRUMO_GC_INCREMENTAL");
      inc != nullptr && std::strcmp(inc, "1") == 0) {
    GC_enable_incremental();
  }
  numbers::InitNumbers();
}

// Set once the collector is set up: the flag spares every allocation the
// cost of std::call_once.
static std::atomic<bool> gcReady{false};

void GcInitOnce() {
  if (gcReady.load(std::memory_order_acquire)) return;
  static std::once_flag once;
  std::call_once(once, [] {
    gcSetUp();
    gcReady.store(true, std::memory_order_release);
  });
}

// The stress mode of the end-to-end runs (BRUMO_GC_STRESS=1) reaches built
// programs too: a handle that only an unscanned place holds shows up there.
void* AllocScanned(size_t bytes) {
  GcInitOnce();
  platform::GcStressPoint();
  void* p = GC_MALLOC(bytes);
  if (p == nullptr) platform::OutOfMemory();
  return p;
}

// Objects of classes are small and many: they come from lists of blocks
// that the collector hands out in batches, one pop per object; scanned and
// cleared blocks for objects that hold handles, pointer-free ones (cleared
// here) for objects that hold none, which the collector then neither
// clears nor marks through. Scanned blocks wait in a list linked through
// their first word, whose head lives in static data, which the collector
// scans. Pointer-free blocks are not marked through, so their links would
// not keep the rest of a batch alive: they wait in an array in static
// data, each one a root, and what does not fit is left to the collector.
// Generated code allocates on the main thread only, so plain flags say
// whether the collector is set up and the stress mode is on.
static constexpr size_t ObjectGranule = 16;
static constexpr size_t CachedGranules = 16;
// The collector marks through a scanned block of the batches up to its
// last word only: that word is the spare byte it adds to every block of its
// own allocation, so that a pointer just past an object keeps no other
// alive. A scanned object therefore takes a block one word longer than
// itself; a handle in the last field of a 32-byte object went unmarked,
// and the object it held was reclaimed while still in use.
static constexpr size_t ScanSpareBytes = sizeof(void*);
static constexpr size_t PlainBatch = 256;  // a heap block of the smallest objects
static void* objectList[CachedGranules + 1];
// The stress mode's own lists: the constructors' fast path finds the
// shared ones empty there and takes the path with the stress point.
static void* stressList[CachedGranules + 1];
static void* plainBlocks[CachedGranules + 1][PlainBatch];
static size_t plainNext[CachedGranules + 1];  // the first block not handed out
static size_t plainCount[CachedGranules + 1];
static bool objectsReady = false;
static bool objectStress = false;

static void objectSetUp() {
  GcInitOnce();
  const char* v = std::getenv("BRUMO_GC_STRESS");
  objectStress = v != nullptr && std::strcmp(v, "1") == 0;
  objectsReady = true;
}

// Clears a small block with plain stores: a fill of unknown length becomes
// a string instruction whose start-up costs more than the object itself.
static void clearGranules(void* p, size_t granules) {
  switch (granules) {
    case 1:
      std::memset(p, 0, ObjectGranule);
      return;
    case 2:
      std::memset(p, 0, 2 * ObjectGranule);
      return;
    case 3:
      std::memset(p, 0, 3 * ObjectGranule);
      return;
    case 4:
      std::memset(p, 0, 4 * ObjectGranule);
      return;
    default:
      std::memset(p, 0, granules * ObjectGranule);
      return;
  }
}

// Fills the array of pointer-free blocks of one size from a batch of the
// collector, in address order; they are handed out from the front.
static void refillPlain(size_t granules) {
  void* list = nullptr;
  GC_generic_malloc_many(granules * ObjectGranule, GC_I_PTRFREE, &list);
  if (list == nullptr) platform::OutOfMemory();
  size_t n = 0;
  for (void* p = list; p != nullptr && n < PlainBatch; p = GC_NEXT(p))
    plainBlocks[granules][n++] = p;
  plainNext[granules] = 0;
  plainCount[granules] = n;
}

// The next pointer-free block of `granules` granules, not cleared. Its
// root is cleared as it leaves, so the collector may take it back later.
[[gnu::always_inline]] static inline void* popPlain(size_t granules) {
  if (plainNext[granules] == plainCount[granules]) refillPlain(granules);
  size_t i = plainNext[granules]++;
  void* p = plainBlocks[granules][i];
  plainBlocks[granules][i] = nullptr;
  return p;
}

// A block of `granules` granules, cleared, from the batches; `bytes` when
// it is larger than the batches hold. Inlined by force: each object's
// allocation runs it, and left to itself GCC made it a call with the batch
// refill split off (objects bench +15 % instructions).
[[gnu::always_inline]] static inline void* allocGranules(size_t bytes, size_t granules,
                                                         bool plain) {
  if (granules > CachedGranules) {
    if (!plain) return AllocScanned(bytes);
    void* p = AllocAtomic(bytes);
    std::memset(p, 0, bytes);
    return p;
  }
  if (!objectsReady) objectSetUp();
  if (objectStress) platform::GcStressPoint();
  if (plain) {
    void* p = popPlain(granules);
    clearGranules(p, granules);
    return p;
  }
  void*& head = (objectStress ? stressList : objectList)[granules];
  if (head == nullptr) {
    GC_generic_malloc_many(granules * ObjectGranule, GC_I_NORMAL, &head);
    if (head == nullptr) platform::OutOfMemory();
  }
  void* p = head;
  head = GC_NEXT(p);
  GC_NEXT(p) = nullptr;
  return p;
}

void* AllocObject(size_t bytes, bool plain) {
  return allocGranules(
      bytes, (bytes + (plain ? 0 : ScanSpareBytes) + ObjectGranule - 1) / ObjectGranule, plain);
}

// Whether this is the process's main thread, the one generated code runs
// on; asked once per thread.
static bool onMainThread() {
  static thread_local int8_t state = 0;  // 0 not asked yet, 1 main, 2 other
  if (state == 0) state = gettid() == getpid() ? 1 : 2;
  return state == 1;
}

// Texts are the most frequent objects after numbers (every piece of a split,
// every word of a loop), so small ones come from the same batches as plain
// objects: one pop instead of a call into the collector. The block keeps
// the spare byte the collector would add, so that a pointer just past the
// bytes still points into the text. Other threads (timers, the GUI's
// helpers) take the collector's own path.
[[gnu::always_inline]] static inline void* allocText(size_t bytes) {
  size_t granules = (bytes + ObjectGranule) / ObjectGranule;  // bytes + 1, rounded up
  if (granules > CachedGranules || !onMainThread()) return AllocAtomic(bytes);
  if (!objectsReady) objectSetUp();
  if (objectStress) platform::GcStressPoint();
  return popPlain(granules);
}

void* AllocAtomic(size_t bytes) {
  GcInitOnce();
  platform::GcStressPoint();
  void* p = GC_MALLOC_ATOMIC(bytes);
  if (p == nullptr) platform::OutOfMemory();
  return p;
}

bool TagOfHandle(uintptr_t h, uint32_t& tag) {
  if (h == 0 || GC_is_heap_ptr(reinterpret_cast<void*>(h)) == 0) return false;
  tag = *reinterpret_cast<const uint32_t*>(h);
  return true;
}

// ---- Texts and bytes -----------------------------------------------------------

static uintptr_t registerTagged(uint32_t tag, std::string_view bytes) {
  auto* t = static_cast<brumo_text*>(allocText(sizeof(brumo_text) + bytes.size()));
  if (t == nullptr) return 0;
  t->tag = tag;
  t->reserved = 0;
  t->len = static_cast<int64_t>(bytes.size());
  if (!bytes.empty()) std::memcpy(t->bytes, bytes.data(), bytes.size());
  return reinterpret_cast<uintptr_t>(t);
}

uintptr_t NewTagged(uint32_t tag, size_t len, char*& bytes) {
  auto* t = static_cast<brumo_text*>(allocText(sizeof(brumo_text) + len));
  if (t == nullptr) return 0;
  t->tag = tag;
  t->reserved = 0;
  t->len = static_cast<int64_t>(len);
  bytes = t->bytes;
  return reinterpret_cast<uintptr_t>(t);
}

uintptr_t RegisterString(std::string_view bytes) { return registerTagged(BRUMO_TAG_TEXT, bytes); }

// Joins at or above this size go through a buffer: below it a plain copy
// is as cheap as the buffer's bookkeeping.
static constexpr uint64_t BufferedJoinBytes = 64;

static uintptr_t bufferedText(TextBuffer* buf, uint64_t len) {
  auto* t = static_cast<brumo_text*>(AllocObject(sizeof(brumo_text) + sizeof(TextBuffer*), false));
  t->tag = BRUMO_TAG_TEXT;
  t->reserved = TextBuffered;
  t->len = static_cast<int64_t>(len);
  *reinterpret_cast<TextBuffer**>(t->bytes) = buf;
  return reinterpret_cast<uintptr_t>(t);
}

uintptr_t JoinTexts(uintptr_t first, std::span<const uintptr_t> rest) {
  std::string_view head = LookupString(first);
  uint64_t total = head.size();
  for (uintptr_t h : rest) total += LookupString(h).size();
  auto* t = reinterpret_cast<brumo_text*>(first);
  const uint32_t flags = first != 0 ? t->reserved : 0;
  auto appendRest = [&](char* out) {
    for (uintptr_t h : rest) {
      std::string_view part = LookupString(h);
      if (!part.empty()) std::memmove(out, part.data(), part.size());
      out += part.size();
    }
  };
  // The first text ends where its buffer's bytes end: the rest goes behind
  // it in place. A part may be the first text itself, whose bytes stay put.
  if ((flags & TextBuffered) != 0) {
    auto* buf = const_cast<TextBuffer*>(BufferOfText(t));
    if (buf->used == head.size() && buf->capacity - buf->used >= total - head.size()) {
      appendRest(buf->bytes + buf->used);
      buf->used = total;
      return bufferedText(buf, total);
    }
  }
  if ((flags & (TextBuffered | TextJoined)) != 0 && total >= BufferedJoinBytes) {
    uint64_t capacity = total + total / 2;
    auto* buf = static_cast<TextBuffer*>(AllocAtomic(sizeof(TextBuffer) + capacity));
    buf->capacity = capacity;
    if (!head.empty()) std::memcpy(buf->bytes, head.data(), head.size());
    appendRest(buf->bytes + head.size());
    buf->used = total;
    return bufferedText(buf, total);
  }
  char* out = nullptr;
  uintptr_t joined = NewTagged(BRUMO_TAG_TEXT, total, out);
  if (joined == 0) return 0;
  reinterpret_cast<brumo_text*>(joined)->reserved = TextJoined;
  if (!head.empty()) std::memcpy(out, head.data(), head.size());
  appendRest(out + head.size());
  return joined;
}
uintptr_t RegisterBytes(std::string_view bytes) { return registerTagged(BRUMO_TAG_BYTES, bytes); }

uintptr_t RegisterZeit(const brumo_zeit_data& z) {
  return registerTagged(BRUMO_TAG_ZEIT,
                        std::string_view(reinterpret_cast<const char*>(&z), sizeof z));
}

// 0001-01-01T00:00:00Z in seconds since 1970.
static constexpr int64_t ZeroTimeSeconds = -62135596800;

brumo_zeit_data LookupZeit(uintptr_t h) {
  brumo_zeit_data z{};
  z.seconds = ZeroTimeSeconds;
  std::string_view data = LookupString(h);
  if (data.size() == sizeof z) std::memcpy(&z, data.data(), sizeof z);
  return z;
}

static std::string hexBytes(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Up to this many bytes are shown whole; longer bytes show this many and
// their length.
static constexpr size_t BytesShown = 16;

std::string BytesForm(uintptr_t h) {
  std::string_view b = LookupString(h);
  if (b.size() <= BytesShown) return "bytes(" + hexBytes(b) + ")";
  return base::Format(msg::LongBytes, hexBytes(b.substr(0, BytesShown)),
                      static_cast<int64_t>(b.size()));
}

// The module's RFC 3339 writer: the display form and `formatiert_iso` are
// one text for every instant, whatever its year.
std::string ZeitForm(uintptr_t h) {
  brumo_zeit_data z = LookupZeit(h);
  return stdlib::zeit::FormatRfc3339(stdlib::zeit::Instant{z.seconds, z.nanos, z.offsetSeconds});
}

// Integral values from this magnitude on print in exponent form in built
// programs; the interpreters keep the plain digits up to the 64-bit range.
static constexpr double KommaPlainBound = 9.2e18;

std::string KommaForm(double v) {
  if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) >= KommaPlainBound) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    return std::string(buf, r.ptr);
  }
  return numbers::KommaText(v);
}

}  // namespace brumo::llvm::bridge

using namespace brumo::llvm::bridge;

extern "C" {

uintptr_t brumo_string_create(const char* ptr, int64_t length) {
  return RegisterString(std::string_view(ptr, length > 0 ? static_cast<size_t>(length) : 0));
}

uintptr_t brumo_string_concat(uintptr_t a, uintptr_t b) {
  const uintptr_t rest[] = {b};
  return JoinTexts(a, rest);
}

uintptr_t brumo_string_concat_n(const uintptr_t* parts, int64_t n) {
  if (n <= 0) return JoinTexts(0, {});
  return JoinTexts(parts[0], std::span<const uintptr_t>(parts + 1, static_cast<size_t>(n - 1)));
}

int8_t brumo_string_equal(uintptr_t a, uintptr_t b) {
  if (a == b) return 1;
  return LookupString(a) == LookupString(b) ? 1 : 0;
}

int64_t brumo_string_compare(uintptr_t a, uintptr_t b) {
  // string_view compares bytes as unsigned char.
  int c = LookupString(a).compare(LookupString(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int64_t brumo_bytes_länge(uintptr_t h) {
  return h == 0 ? 0 : reinterpret_cast<const brumo_text*>(h)->len;
}

uintptr_t brumo_text_ganz(int64_t v) {
  char digits[24];  // a sign and 19 digits at most
  auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  return RegisterString(std::string_view(digits, static_cast<size_t>(end - digits)));
}
uintptr_t brumo_text_bool(int8_t v) { return RegisterString(v != 0 ? "wahr" : "falsch"); }
uintptr_t brumo_text_komma(double v) { return RegisterString(KommaForm(v)); }
uintptr_t brumo_text_bytes(uintptr_t h) { return RegisterString(BytesForm(h)); }
uintptr_t brumo_text_zeit(uintptr_t h) { return RegisterString(ZeitForm(h)); }

// ---- Class objects -----------------------------------------------------------

// A zero-filled object block with its tag in the first four bytes.
static uint32_t* classBlock(int64_t sizeBytes, uint32_t classTag, bool plain) {
  size_t payload = sizeBytes > 0 ? static_cast<size_t>(sizeBytes) : 0;
  auto* block = static_cast<uint32_t*>(AllocObject(payload + BRUMO_PAYLOAD_OFFSET, plain));
  block[0] = classTag;
  return block;
}

static uintptr_t classAlloc(int64_t sizeBytes, uint32_t classTag, int8_t** outPayload, bool plain) {
  uint32_t* block = classBlock(sizeBytes, classTag, plain);
  *outPayload = sizeBytes > 0 ? reinterpret_cast<int8_t*>(block) + BRUMO_PAYLOAD_OFFSET : nullptr;
  return reinterpret_cast<uintptr_t>(block);
}

uintptr_t brumo_class_alloc(int64_t sizeBytes, uint32_t classTag, int8_t** outPayload) {
  return classAlloc(sizeBytes, classTag, outPayload, false);
}

uintptr_t brumo_class_alloc_plain(int64_t sizeBytes, uint32_t classTag, int8_t** outPayload) {
  return classAlloc(sizeBytes, classTag, outPayload, true);
}

// Out of line, so that the constructors' fast path below needs no frame.
[[gnu::noinline]] static void* newObjectSlow(size_t bytes, size_t granules, uint32_t classTag) {
  auto* block = static_cast<uint32_t*>(allocGranules(bytes, granules, false));
  block[0] = classTag;
  return block;
}

// The caller's size already leaves the block's last word to a field that
// holds no handle, or to a spare word: the collector does not scan it.
// One pop from the batch of that size while it has blocks; the header
// word takes the tag and clears the link.
void* brumo_class_new(int64_t sizeBytes, uint32_t classTag) {
  size_t bytes = (sizeBytes > 0 ? static_cast<size_t>(sizeBytes) : 0) + BRUMO_PAYLOAD_OFFSET;
  size_t granules = (bytes + ObjectGranule - 1) / ObjectGranule;
  if (granules <= CachedGranules) {
    if (void* p = objectList[granules]; p != nullptr) [[likely]] {
      objectList[granules] = GC_NEXT(p);
      *static_cast<uint64_t*>(p) = classTag;
      return p;
    }
  }
  return newObjectSlow(bytes, granules, classTag);
}

void* brumo_class_new_plain(int64_t sizeBytes, uint32_t classTag) {
  return classBlock(sizeBytes, classTag, true);
}

int8_t* brumo_class_payload(uintptr_t h) {
  return h == 0 ? nullptr : reinterpret_cast<int8_t*>(h) + BRUMO_PAYLOAD_OFFSET;
}

}  // extern "C"
