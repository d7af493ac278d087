// Lists and maps of the native runtime: raw 8-byte slots, appends with
// capacity doubling, maps as insertion-ordered key and value arrays with a
// hash index of the keys.
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/platform/heap.h"
#include "internal/platform/memory.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace brumo::llvm::bridge {

// The first capacity of a slot array that grows.
static constexpr int64_t FirstCapacity = 4;

// Slots of handles are scanned; every other kind is pointer-free.
static uint64_t* allocSlots(uint32_t kind, int64_t n) {
  if (n > static_cast<int64_t>(SIZE_MAX / 2 / sizeof(uint64_t))) platform::OutOfMemory();
  size_t bytes = static_cast<size_t>(n) * sizeof(uint64_t);
  void* p = kind == BRUMO_ELEM_HANDLE ? AllocScanned(bytes) : AllocAtomic(bytes);
  return static_cast<uint64_t*>(p);
}

static brumo_list* asList(uintptr_t h) { return reinterpret_cast<brumo_list*>(h); }
static brumo_map* asMap(uintptr_t h) { return reinterpret_cast<brumo_map*>(h); }

// The capacity after `cap` when one more slot is needed.
static int64_t grownCapacity(int64_t cap) {
  if (cap == 0) return FirstCapacity;
  if (cap > INT64_MAX / 2) platform::OutOfMemory();
  return cap * 2;
}

// A value written in another form than the container's slots hold, in
// their form. These writers take no position and their callers test no
// pending error: generated code sends every value it cannot vouch for
// through the checked writers (slot_fit.cpp), so a value of another kind
// here is a fault of the compiler, which ends the program before a handle
// is stored as a number.
[[gnu::cold, gnu::noinline]] static uint64_t refit(bool map, uint32_t storage, int64_t len,
                                                   const uint64_t* slots, uint32_t kind,
                                                   uint64_t raw) {
  if (auto fit = FitSlot(storage, len, slots, kind, raw)) return *fit;
  WriteErr(
      base::Format(msg::InternalStoreKind, StoreKindMessage(map, storage, len, slots, kind, raw)));
  std::exit(1);
}

void ListAppendSlot(uintptr_t h, uint32_t kind, uint64_t raw) {
  brumo_list* l = asList(h);
  if (l == nullptr) return;
  if (l->elemKind == BRUMO_ELEM_EMPTY) l->elemKind = kind;
  if (l->elemKind != kind) [[unlikely]] {
    raw = refit(false, l->elemKind, l->len, l->dataPtr, kind, raw);
  }
  if (l->len == l->cap) {
    int64_t cap = grownCapacity(l->cap);
    uint64_t* slots = allocSlots(l->elemKind, cap);
    if (l->len > 0) std::memcpy(slots, l->dataPtr, static_cast<size_t>(l->len) * sizeof(uint64_t));
    l->dataPtr = slots;
    l->cap = cap;
  }
  l->dataPtr[l->len++] = raw;
}

uintptr_t AllocTypedList(uint32_t kind, int64_t n) {
  auto* l = static_cast<brumo_list*>(AllocScanned(sizeof(brumo_list)));
  l->tag = BRUMO_TAG_LIST;
  l->elemKind = kind;
  if (n > 0) {
    // The new list is reachable from this frame's register or stack slot,
    // which the collector scans, while its slot array is allocated.
    l->dataPtr = allocSlots(kind, n);
    l->len = l->cap = n;
  }
  return reinterpret_cast<uintptr_t>(l);
}

uintptr_t AllocListIfFits(uint32_t kind, int64_t n) {
  if (n < 0 || n > static_cast<int64_t>(SIZE_MAX / 2 / sizeof(uint64_t)) ||
      !platform::FitsInMemory(static_cast<uint64_t>(n) * sizeof(uint64_t))) {
    return 0;
  }
  return AllocTypedList(n == 0 ? uint32_t{BRUMO_ELEM_EMPTY} : kind, n);
}

uintptr_t RegisterList(std::span<const Slot> values) {
  // The kind follows the first value, except that a handle anywhere makes
  // the slot array a scanned one: a handle kept in pointer-free memory
  // would not keep its object alive.
  uint32_t kind = values.empty() ? uint32_t{BRUMO_ELEM_EMPTY} : values[0].Kind;
  for (const Slot& v : values) {
    if (v.Kind == BRUMO_ELEM_HANDLE) kind = BRUMO_ELEM_HANDLE;
  }
  uintptr_t h = AllocTypedList(kind, static_cast<int64_t>(values.size()));
  uint64_t* slots = asList(h)->dataPtr;
  for (size_t i = 0; i < values.size(); i++) slots[i] = values[i].Raw;
  return h;
}

// The slot at idx, or the index error (and false) outside 0 … len − 1.
static bool listSlot(uintptr_t h, int64_t idx, int64_t line, int64_t col, uint64_t& raw) {
  int64_t len = h == 0 ? 0 : asList(h)->len;
  if (idx < 0 || idx >= len) {
    Raise(base::Format(msg::IndexOutOfList, idx, len), line, col);
    return false;
  }
  raw = asList(h)->dataPtr[idx];
  return true;
}

// ---- maps: insertion-ordered arrays with a hash index ----------------------------

// Maps of up to this many entries are searched by a scan; from the next
// entry on they keep a hash index, so a lookup stays constant time.
static constexpr int64_t ScanLimit = 8;

// A 64-bit hash of the key's bytes: 8-byte words multiplied in, the last
// (or only) short piece read as two overlapping loads, then the finaliser
// of MurmurHash3. Good enough to spread keys over the table, and a short
// key costs a handful of instructions.
static uint64_t load64(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
static uint64_t load32(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

[[gnu::always_inline]] static inline uint64_t hashBytes(std::string_view s) {
  constexpr uint64_t Mul = 0x9E3779B97F4A7C15ull;
  const char* p = s.data();
  size_t n = s.size();
  uint64_t h = 0x243F6A8885A308D3ull ^ (n * Mul);
  for (; n > 8; p += 8, n -= 8) {
    h = (h ^ load64(p)) * Mul;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  if (n >= 4) {
    tail = load32(p) | (load32(p + n - 4) << 32);
  } else if (n > 0) {
    tail = static_cast<unsigned char>(p[0]) |
           (static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
           (static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
  }
  h = (h ^ tail) * Mul;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// The index is a table of two-word entries: the upper 32 bits of the key's
// hash with the entry's position + 1 (0 marks a free entry), then the key
// itself when it is shorter than 8 bytes (its bytes and its length in the
// top byte), else LongKey. A short key is then found without reading its
// text object, which lies wherever the collector put it: that read was the
// cache miss of a lookup in a large map.
static constexpr uint64_t HashHigh = 0xFFFFFFFF00000000ull;
static constexpr size_t ShortKeyMax = 7;
static constexpr uint64_t LongKey = ~uint64_t{0};

// The packed form of a key of at most ShortKeyMax bytes, else LongKey.
[[gnu::always_inline]] static inline uint64_t packedKey(std::string_view s) {
  const char* p = s.data();
  size_t n = s.size();
  if (n > ShortKeyMax) return LongKey;
  uint64_t w = 0;
  if (n >= 4) {
    // Two overlapping loads put every byte at its own position.
    w = load32(p) | (load32(p + n - 4) << ((n - 4) * 8));
  } else if (n > 0) {
    w = static_cast<unsigned char>(p[0]) |
        (static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << (n / 2 * 8)) |
        (static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << ((n - 1) * 8));
  }
  return w | (static_cast<uint64_t>(n) << 56);
}

static void indexInsert(brumo_map* m, uint64_t hash, uint64_t packed, int64_t i) {
  uint64_t mask = static_cast<uint64_t>(m->indexMask);
  for (uint64_t p = hash & mask;; p = (p + 1) & mask) {
    uint64_t* e = m->indexPtr + 2 * p;
    if (e[0] == 0) {
      e[0] = (hash & HashHigh) | static_cast<uint64_t>(i + 1);
      e[1] = packed;
      return;
    }
  }
}

// A table at most half full for `want` entries, filled from the entries.
static void indexRebuild(brumo_map* m, int64_t want) {
  int64_t size = 16;
  while (size < want * 2) size *= 2;
  m->indexPtr = allocSlots(BRUMO_ELEM_GANZ, 2 * size);
  std::memset(m->indexPtr, 0, static_cast<size_t>(size) * 2 * sizeof(uint64_t));
  m->indexMask = size - 1;
  for (int64_t i = 0; i < m->len; i++) {
    std::string_view key = LookupString(m->keysPtr[i]);
    indexInsert(m, hashBytes(key), packedKey(key), i);
  }
}

// Whether the stored key `stored` is the wanted key: the same text object,
// or one with the same bytes.
static bool sameKey(uintptr_t stored, uintptr_t key, std::string_view want) {
  return stored == key || LookupString(stored) == want;
}

// Index of the key with the same bytes, or -1. `hash` is the key's hash
// when the map has an index.
[[gnu::always_inline]] static inline int64_t mapFind(const brumo_map* m, uintptr_t key,
                                                     std::string_view want, uint64_t hash) {
  if (m->indexPtr == nullptr) {
    for (int64_t i = 0; i < m->len; i++) {
      if (sameKey(m->keysPtr[i], key, want)) return i;
    }
    return -1;
  }
  uint64_t mask = static_cast<uint64_t>(m->indexMask);
  uint64_t high = hash & HashHigh;
  uint64_t packed = packedKey(want);
  for (uint64_t p = hash & mask;; p = (p + 1) & mask) {
    const uint64_t* e = m->indexPtr + 2 * p;
    if (e[0] == 0) return -1;
    if ((e[0] & HashHigh) != high || e[1] != packed) continue;
    int64_t i = static_cast<int64_t>(e[0] & 0xFFFFFFFFull) - 1;
    if (packed != LongKey || sameKey(m->keysPtr[i], key, want)) return i;
  }
}

// A key handle found once stays at its position: texts never change and
// entries are never removed. So the handle last found (typically read and
// then written back, m[k] = m[k] + 1) is answered without hashing.
static int64_t remembered(const brumo_map* m, uintptr_t key) {
  return key != 0 && key == m->lastKey ? m->lastIndex : -1;
}

static void remember(brumo_map* m, uintptr_t key, int64_t i) {
  m->lastKey = key;
  m->lastIndex = i;
}

// The lookup of the readers, inlined into each of them. The handle 0 (a map
// variable or field read before its first store) is the empty map.
[[gnu::always_inline]] static inline int64_t findSlot(brumo_map* m, uintptr_t key) {
  if (m == nullptr) return -1;
  if (int64_t i = remembered(m, key); i >= 0) return i;
  std::string_view want = LookupString(key);
  int64_t i = mapFind(m, key, want, m->indexPtr != nullptr ? hashBytes(want) : 0);
  if (i >= 0) remember(m, key, i);
  return i;
}

int64_t MapFindSlot(uintptr_t h, uintptr_t key) { return findSlot(asMap(h), key); }

// Positions are kept in 32 bits of an index word.
static constexpr int64_t MaxEntries = 0xFFFFFFFEll;

static void mapAppend(brumo_map* m, uintptr_t key, uint64_t hash, uint32_t kind, uint64_t raw) {
  if (m->len >= MaxEntries) platform::OutOfMemory();
  if (m->elemKind == BRUMO_ELEM_EMPTY) m->elemKind = kind;
  if (m->len == m->cap) {
    int64_t cap = grownCapacity(m->cap);
    auto* keys = reinterpret_cast<uintptr_t*>(allocSlots(BRUMO_ELEM_HANDLE, cap));
    uint64_t* vals = allocSlots(m->elemKind, cap);
    if (m->len > 0) {
      std::memcpy(keys, m->keysPtr, static_cast<size_t>(m->len) * sizeof(uintptr_t));
      std::memcpy(vals, m->valsPtr, static_cast<size_t>(m->len) * sizeof(uint64_t));
    }
    m->keysPtr = keys;
    m->valsPtr = vals;
    m->cap = cap;
  }
  int64_t i = m->len;
  m->keysPtr[i] = key;
  m->valsPtr[i] = raw;
  m->len++;
  remember(m, key, i);
  if (m->indexPtr != nullptr && m->len * 2 <= m->indexMask + 1) {
    indexInsert(m, hash, packedKey(LookupString(key)), i);
  } else if (m->len > ScanLimit) {
    indexRebuild(m, m->len);
  }
}

// Shared by the setters: find the key, hashing it at most once.
[[gnu::always_inline]] static inline int64_t findForSet(brumo_map* m, uintptr_t key,
                                                        uint64_t& hash) {
  hash = 0;
  if (int64_t i = remembered(m, key); i >= 0) return i;
  std::string_view want = LookupString(key);
  hash = m->indexPtr != nullptr || m->len >= ScanLimit ? hashBytes(want) : 0;
  int64_t i = mapFind(m, key, want, hash);
  if (i >= 0) remember(m, key, i);
  return i;
}

// The empty map of the handle 0 takes no entries, as the empty list of the
// handle 0 takes no elements: there is no object to hold them.
void MapSet(uintptr_t h, uintptr_t key, uint32_t kind, uint64_t raw) {
  brumo_map* m = asMap(h);
  if (m == nullptr) return;
  if (m->elemKind != kind && m->elemKind != BRUMO_ELEM_EMPTY) [[unlikely]] {
    raw = refit(true, m->elemKind, m->len, m->valsPtr, kind, raw);
  }
  uint64_t hash = 0;
  int64_t i = findForSet(m, key, hash);
  if (i >= 0) {
    m->valsPtr[i] = raw;
    return;
  }
  mapAppend(m, key, hash, kind, raw);
}

// The raw value the key holds afterwards: the one it had, or `raw`.
static uint64_t mapSetIfAbsent(uintptr_t h, uintptr_t key, uint32_t kind, uint64_t raw) {
  brumo_map* m = asMap(h);
  if (m == nullptr) return raw;
  uint64_t slot = raw;
  if (m->elemKind != kind && m->elemKind != BRUMO_ELEM_EMPTY) [[unlikely]] {
    slot = refit(true, m->elemKind, m->len, m->valsPtr, kind, raw);
  }
  uint64_t hash = 0;
  int64_t i = findForSet(m, key, hash);
  if (i >= 0) return m->valsPtr[i];
  mapAppend(m, key, hash, kind, slot);
  return raw;
}

// The raw value under the key; false when the key is missing.
[[gnu::always_inline]] static inline bool mapGet(uintptr_t h, uintptr_t key, uint64_t& raw) {
  brumo_map* m = asMap(h);
  int64_t i = findSlot(m, key);
  if (i < 0) return false;
  raw = m->valsPtr[i];
  return true;
}

static uint64_t rawKomma(double v) { return std::bit_cast<uint64_t>(v); }
static double kommaOf(uint64_t raw) { return std::bit_cast<double>(raw); }
static int8_t boolOf(uint64_t raw) { return raw != 0 ? 1 : 0; }

}  // namespace brumo::llvm::bridge

using namespace brumo::llvm::bridge;

extern "C" {

uintptr_t brumo_list_create(void) {
  auto* l = static_cast<brumo_list*>(AllocScanned(sizeof(brumo_list)));
  if (l == nullptr) return 0;
  l->tag = BRUMO_TAG_LIST;
  return reinterpret_cast<uintptr_t>(l);
}

void brumo_list_append_ganz(uintptr_t h, int64_t v) {
  ListAppendSlot(h, BRUMO_ELEM_GANZ, static_cast<uint64_t>(v));
}
void brumo_list_append_bool(uintptr_t h, int8_t v) {
  ListAppendSlot(h, BRUMO_ELEM_BOOL, boolOf(v));
}
void brumo_list_append_komma(uintptr_t h, double v) {
  ListAppendSlot(h, BRUMO_ELEM_KOMMA, rawKomma(v));
}
void brumo_list_append_text(uintptr_t h, uintptr_t strHandle) {
  ListAppendSlot(h, BRUMO_ELEM_HANDLE, strHandle);
}

int64_t brumo_list_get_ganz(uintptr_t h, int64_t idx, int64_t line, int64_t col) {
  uint64_t raw = 0;
  return listSlot(h, idx, line, col, raw) ? static_cast<int64_t>(raw) : 0;
}
int8_t brumo_list_get_bool(uintptr_t h, int64_t idx, int64_t line, int64_t col) {
  uint64_t raw = 0;
  return listSlot(h, idx, line, col, raw) ? boolOf(raw) : 0;
}
double brumo_list_get_komma(uintptr_t h, int64_t idx, int64_t line, int64_t col) {
  uint64_t raw = 0;
  return listSlot(h, idx, line, col, raw) ? kommaOf(raw) : 0.0;
}
uintptr_t brumo_list_get_text(uintptr_t h, int64_t idx, int64_t line, int64_t col) {
  uint64_t raw = 0;
  return listSlot(h, idx, line, col, raw) ? raw : 0;
}
int64_t brumo_list_länge(uintptr_t h) { return h == 0 ? 0 : asList(h)->len; }

uintptr_t brumo_map_create(void) {
  auto* m = static_cast<brumo_map*>(AllocScanned(sizeof(brumo_map)));
  if (m == nullptr) return 0;
  m->tag = BRUMO_TAG_MAP;
  return reinterpret_cast<uintptr_t>(m);
}

void brumo_map_set_ganz(uintptr_t h, uintptr_t k, int64_t v) {
  MapSet(h, k, BRUMO_ELEM_GANZ, static_cast<uint64_t>(v));
}
void brumo_map_set_bool(uintptr_t h, uintptr_t k, int8_t v) {
  MapSet(h, k, BRUMO_ELEM_BOOL, boolOf(v));
}
void brumo_map_set_komma(uintptr_t h, uintptr_t k, double v) {
  MapSet(h, k, BRUMO_ELEM_KOMMA, rawKomma(v));
}
void brumo_map_set_text(uintptr_t h, uintptr_t k, uintptr_t v) {
  MapSet(h, k, BRUMO_ELEM_HANDLE, v);
}

int64_t brumo_map_set_if_absent_ganz(uintptr_t h, uintptr_t k, int64_t d) {
  return static_cast<int64_t>(mapSetIfAbsent(h, k, BRUMO_ELEM_GANZ, static_cast<uint64_t>(d)));
}
int8_t brumo_map_set_if_absent_bool(uintptr_t h, uintptr_t k, int8_t d) {
  return boolOf(mapSetIfAbsent(h, k, BRUMO_ELEM_BOOL, boolOf(d)));
}
double brumo_map_set_if_absent_komma(uintptr_t h, uintptr_t k, double d) {
  return kommaOf(mapSetIfAbsent(h, k, BRUMO_ELEM_KOMMA, rawKomma(d)));
}
uintptr_t brumo_map_set_if_absent_text(uintptr_t h, uintptr_t k, uintptr_t d) {
  return mapSetIfAbsent(h, k, BRUMO_ELEM_HANDLE, d);
}

int64_t brumo_map_get_ganz_unchecked(uintptr_t h, uintptr_t k) {
  return brumo_map_get_ganz_or(h, k, 0);
}
int8_t brumo_map_get_bool_unchecked(uintptr_t h, uintptr_t k) {
  return brumo_map_get_bool_or(h, k, 0);
}
double brumo_map_get_komma_unchecked(uintptr_t h, uintptr_t k) {
  return brumo_map_get_komma_or(h, k, 0.0);
}
uintptr_t brumo_map_get_text_unchecked(uintptr_t h, uintptr_t k) {
  return brumo_map_get_text_or(h, k, 0);
}

int64_t brumo_map_get_ganz_or(uintptr_t h, uintptr_t k, int64_t d) {
  uint64_t raw = 0;
  return mapGet(h, k, raw) ? static_cast<int64_t>(raw) : d;
}
int64_t* brumo_map_slot_ganz(uintptr_t h, uintptr_t k) {
  int64_t i = findSlot(asMap(h), k);
  return i < 0 ? nullptr : reinterpret_cast<int64_t*>(asMap(h)->valsPtr + i);
}
int8_t brumo_map_get_bool_or(uintptr_t h, uintptr_t k, int8_t d) {
  uint64_t raw = 0;
  return mapGet(h, k, raw) ? boolOf(raw) : boolOf(static_cast<uint64_t>(d != 0));
}
double brumo_map_get_komma_or(uintptr_t h, uintptr_t k, double d) {
  uint64_t raw = 0;
  return mapGet(h, k, raw) ? kommaOf(raw) : d;
}
uintptr_t brumo_map_get_text_or(uintptr_t h, uintptr_t k, uintptr_t d) {
  uint64_t raw = 0;
  return mapGet(h, k, raw) ? raw : d;
}

int64_t brumo_map_get_ganz_optional(uintptr_t h, uintptr_t k, int8_t* outHas) {
  uint64_t raw = 0;
  *outHas = mapGet(h, k, raw) ? 1 : 0;
  return static_cast<int64_t>(raw);
}
int8_t brumo_map_get_bool_optional(uintptr_t h, uintptr_t k, int8_t* outHas) {
  uint64_t raw = 0;
  *outHas = mapGet(h, k, raw) ? 1 : 0;
  return boolOf(raw);
}
double brumo_map_get_komma_optional(uintptr_t h, uintptr_t k, int8_t* outHas) {
  uint64_t raw = 0;
  *outHas = mapGet(h, k, raw) ? 1 : 0;
  return kommaOf(raw);
}
uintptr_t brumo_map_get_text_optional(uintptr_t h, uintptr_t k, int8_t* outHas) {
  uint64_t raw = 0;
  *outHas = mapGet(h, k, raw) ? 1 : 0;
  return raw;
}

int64_t brumo_map_länge(uintptr_t h) { return h == 0 ? 0 : asMap(h)->len; }

uintptr_t brumo_map_keys_snapshot(uintptr_t h) {
  uintptr_t list = brumo_list_create();
  if (list == 0) return 0;
  const brumo_map* m = asMap(h);
  if (m == nullptr || m->len == 0) return list;
  brumo_list* l = asList(list);
  uint64_t* slots = allocSlots(BRUMO_ELEM_HANDLE, m->len);
  if (slots == nullptr) return list;
  std::memcpy(slots, m->keysPtr, static_cast<size_t>(m->len) * sizeof(uint64_t));
  l->elemKind = BRUMO_ELEM_HANDLE;
  l->dataPtr = slots;
  l->len = l->cap = m->len;
  return list;
}

}  // extern "C"
