// Lists and maps of the native runtime: raw 8-byte slots, appends with
// capacity doubling, maps as insertion-ordered key and value arrays.
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"

#include <bit>
#include <cstring>

namespace brumo::llvm::bridge {

// The first capacity of a slot array that grows.
static constexpr int64_t FirstCapacity = 4;

// Slots of handles are scanned; every other kind is pointer-free.
static uint64_t* allocSlots(uint32_t kind, int64_t n) {
  size_t bytes = static_cast<size_t>(n) * sizeof(uint64_t);
  void* p = kind == BRUMO_ELEM_HANDLE ? AllocScanned(bytes) : AllocAtomic(bytes);
  return static_cast<uint64_t*>(p);
}

static brumo_list* asList(uintptr_t h) { return reinterpret_cast<brumo_list*>(h); }
static brumo_map* asMap(uintptr_t h) { return reinterpret_cast<brumo_map*>(h); }

static void listAppendSlot(uintptr_t h, uint32_t kind, uint64_t raw) {
  brumo_list* l = asList(h);
  if (l == nullptr) return;
  if (l->elemKind == BRUMO_ELEM_EMPTY) l->elemKind = kind;
  if (l->len == l->cap) {
    int64_t cap = l->cap == 0 ? FirstCapacity : l->cap * 2;
    uint64_t* slots = allocSlots(l->elemKind, cap);
    if (slots == nullptr) return;
    if (l->len > 0) std::memcpy(slots, l->dataPtr, static_cast<size_t>(l->len) * sizeof(uint64_t));
    l->dataPtr = slots;
    l->cap = cap;
  }
  l->dataPtr[l->len++] = raw;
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

// Index of the key with the same bytes, or -1.
static int64_t mapFindSlot(const brumo_map* m, uintptr_t key) {
  std::string_view want = LookupString(key);
  for (int64_t i = 0; i < m->len; i++) {
    if (LookupString(m->keysPtr[i]) == want) return i;
  }
  return -1;
}

static void mapAppend(brumo_map* m, uintptr_t key, uint32_t kind, uint64_t raw) {
  if (m->elemKind == BRUMO_ELEM_EMPTY) m->elemKind = kind;
  if (m->len == m->cap) {
    int64_t cap = m->cap == 0 ? FirstCapacity : m->cap * 2;
    auto* keys = static_cast<uintptr_t*>(AllocScanned(static_cast<size_t>(cap) * sizeof(uintptr_t)));
    uint64_t* vals = allocSlots(m->elemKind, cap);
    if (keys == nullptr || vals == nullptr) return;
    if (m->len > 0) {
      std::memcpy(keys, m->keysPtr, static_cast<size_t>(m->len) * sizeof(uintptr_t));
      std::memcpy(vals, m->valsPtr, static_cast<size_t>(m->len) * sizeof(uint64_t));
    }
    m->keysPtr = keys;
    m->valsPtr = vals;
    m->cap = cap;
  }
  m->keysPtr[m->len] = key;
  m->valsPtr[m->len] = raw;
  m->len++;
}

static void mapSet(uintptr_t h, uintptr_t key, uint32_t kind, uint64_t raw) {
  brumo_map* m = asMap(h);
  int64_t i = mapFindSlot(m, key);
  if (i >= 0) {
    m->valsPtr[i] = raw;
    return;
  }
  mapAppend(m, key, kind, raw);
}

static void mapSetIfAbsent(uintptr_t h, uintptr_t key, uint32_t kind, uint64_t raw) {
  brumo_map* m = asMap(h);
  if (mapFindSlot(m, key) < 0) mapAppend(m, key, kind, raw);
}

// The raw value under the key; false when the key is missing.
static bool mapGet(uintptr_t h, uintptr_t key, uint64_t& raw) {
  const brumo_map* m = asMap(h);
  int64_t i = mapFindSlot(m, key);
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
  listAppendSlot(h, BRUMO_ELEM_GANZ, static_cast<uint64_t>(v));
}
void brumo_list_append_bool(uintptr_t h, int8_t v) { listAppendSlot(h, BRUMO_ELEM_BOOL, boolOf(v)); }
void brumo_list_append_komma(uintptr_t h, double v) { listAppendSlot(h, BRUMO_ELEM_KOMMA, rawKomma(v)); }
void brumo_list_append_text(uintptr_t h, uintptr_t strHandle) {
  listAppendSlot(h, BRUMO_ELEM_HANDLE, strHandle);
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
  mapSet(h, k, BRUMO_ELEM_GANZ, static_cast<uint64_t>(v));
}
void brumo_map_set_bool(uintptr_t h, uintptr_t k, int8_t v) { mapSet(h, k, BRUMO_ELEM_BOOL, boolOf(v)); }
void brumo_map_set_komma(uintptr_t h, uintptr_t k, double v) { mapSet(h, k, BRUMO_ELEM_KOMMA, rawKomma(v)); }
void brumo_map_set_text(uintptr_t h, uintptr_t k, uintptr_t v) { mapSet(h, k, BRUMO_ELEM_HANDLE, v); }

void brumo_map_set_if_absent_ganz(uintptr_t h, uintptr_t k, int64_t d) {
  mapSetIfAbsent(h, k, BRUMO_ELEM_GANZ, static_cast<uint64_t>(d));
}
void brumo_map_set_if_absent_bool(uintptr_t h, uintptr_t k, int8_t d) {
  mapSetIfAbsent(h, k, BRUMO_ELEM_BOOL, boolOf(d));
}
void brumo_map_set_if_absent_komma(uintptr_t h, uintptr_t k, double d) {
  mapSetIfAbsent(h, k, BRUMO_ELEM_KOMMA, rawKomma(d));
}
void brumo_map_set_if_absent_text(uintptr_t h, uintptr_t k, uintptr_t d) {
  mapSetIfAbsent(h, k, BRUMO_ELEM_HANDLE, d);
}

int64_t brumo_map_get_ganz_unchecked(uintptr_t h, uintptr_t k) { return brumo_map_get_ganz_or(h, k, 0); }
int8_t brumo_map_get_bool_unchecked(uintptr_t h, uintptr_t k) { return brumo_map_get_bool_or(h, k, 0); }
double brumo_map_get_komma_unchecked(uintptr_t h, uintptr_t k) { return brumo_map_get_komma_or(h, k, 0.0); }
uintptr_t brumo_map_get_text_unchecked(uintptr_t h, uintptr_t k) { return brumo_map_get_text_or(h, k, 0); }

int64_t brumo_map_get_ganz_or(uintptr_t h, uintptr_t k, int64_t d) {
  uint64_t raw = 0;
  return mapGet(h, k, raw) ? static_cast<int64_t>(raw) : d;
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
  if (m->len == 0) return list;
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
