// The check of every write into a list or map against the kind its slots
// hold: a value written in another form than the storage's (a boxed value
// into raw numbers, a raw number into boxed values) is converted where it
// is of the storage's kind and refused where it is not, so that a handle is
// never stored as a number nor a number as a handle.
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"

#include <bit>

namespace brumo::llvm::bridge {

namespace {
// A value as the check sees it: its boxed inner kind and its payload (the
// number's bits, the truth value, or the object's handle); `known` is false
// for an object without an inner kind (an instance, a foreign handle).
struct Incoming {
  bool known = false;
  uint8_t inner = BRUMO_IV_NICHTS;
  uint64_t payload = 0;
};
}  // namespace

static Incoming incomingOf(uint32_t kind, uint64_t raw) {
  switch (kind) {
    case BRUMO_ELEM_GANZ:
      return {true, BRUMO_IV_GANZ, raw};
    case BRUMO_ELEM_KOMMA:
      return {true, BRUMO_IV_KOMMA, raw};
    case BRUMO_ELEM_BOOL:
      return {true, BRUMO_IV_BOOL, raw != 0 ? 1u : 0u};
    default:
      break;
  }
  uint32_t tag = 0;
  if (raw == 0 || !TagOfHandle(raw, tag)) return {};
  switch (tag) {
    case BRUMO_TAG_BOXED: {
      auto* b = reinterpret_cast<const brumo_boxed*>(raw);
      switch (b->inner) {
        case BRUMO_IV_GANZ:
          return {true, b->inner, static_cast<uint64_t>(b->ganzVal)};
        case BRUMO_IV_KOMMA:
          return {true, b->inner, std::bit_cast<uint64_t>(b->kommaVal)};
        case BRUMO_IV_BOOL:
          return {true, b->inner, b->boolVal != 0 ? 1u : 0u};
        case BRUMO_IV_TEXT:
          return {true, b->inner, b->textHandle};
        case BRUMO_IV_LISTE:
          return {true, b->inner, b->listHandle};
        case BRUMO_IV_KARTE:
          return {true, b->inner, b->mapHandle};
        default:
          return {true, b->inner, raw};
      }
    }
    case BRUMO_TAG_TEXT:
      return {true, BRUMO_IV_TEXT, raw};
    case BRUMO_TAG_LIST:
      return {true, BRUMO_IV_LISTE, raw};
    case BRUMO_TAG_MAP:
      return {true, BRUMO_IV_KARTE, raw};
    default:
      return {};
  }
}

// The inner kind whose objects a handle container holds unwrapped, judged
// by its first slot: texts, lists or maps; NICHTS for a container of boxed
// values (or of anything else, which the check leaves alone).
static uint8_t unwrappedInner(uint64_t first) {
  uint32_t tag = 0;
  if (first == 0 || !TagOfHandle(first, tag)) return BRUMO_IV_NICHTS;
  switch (tag) {
    case BRUMO_TAG_TEXT:
      return BRUMO_IV_TEXT;
    case BRUMO_TAG_LIST:
      return BRUMO_IV_LISTE;
    case BRUMO_TAG_MAP:
      return BRUMO_IV_KARTE;
    default:
      return BRUMO_IV_NICHTS;
  }
}

// The tag of a handle held in a handle slot or handed to a writer as one:
// the address of an object of ours (or 0), so its first word can be read
// without the collector's heap test, which the writers cannot afford.
static uint32_t slotTag(uint64_t h) {
  return h == 0 ? 0u : *reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(h));
}

std::optional<uint64_t> FitSlot(uint32_t storage, int64_t len, const uint64_t* slots, uint32_t kind,
                                uint64_t raw) {
  if (storage == BRUMO_ELEM_EMPTY) return raw;
  if (storage == kind) {
    if (storage != BRUMO_ELEM_HANDLE || len == 0) return raw;
    // A handle into handles needs a look only when the slots hold no boxed
    // values and the value is one.
    uint64_t first = slots[0];
    if (first == 0 || slotTag(first) == BRUMO_TAG_BOXED || slotTag(raw) != BRUMO_TAG_BOXED) {
      return raw;
    }
  }
  Incoming in = incomingOf(kind, raw);
  switch (storage) {
    case BRUMO_ELEM_GANZ:
      if (!in.known || in.inner != BRUMO_IV_GANZ) return std::nullopt;
      return in.payload;
    case BRUMO_ELEM_KOMMA:
      // A ganz becomes the komma of a komma list, as it does on every other
      // write into one.
      if (in.known && in.inner == BRUMO_IV_GANZ) {
        return std::bit_cast<uint64_t>(static_cast<double>(static_cast<int64_t>(in.payload)));
      }
      if (!in.known || in.inner != BRUMO_IV_KOMMA) return std::nullopt;
      return in.payload;
    case BRUMO_ELEM_BOOL:
      if (!in.known || in.inner != BRUMO_IV_BOOL) return std::nullopt;
      return in.payload;
    default:
      break;
  }
  uint8_t unwrapped = len > 0 ? unwrappedInner(slots[0]) : uint8_t{BRUMO_IV_NICHTS};
  if (unwrapped != BRUMO_IV_NICHTS) {
    if (!in.known || in.inner != unwrapped) return std::nullopt;
    return in.payload;
  }
  // Boxed values: a raw number or truth value is boxed.
  if (kind != BRUMO_ELEM_HANDLE) return NewBoxed(in.inner, in.payload);
  return raw;
}

std::string StoreKindMessage(bool map, uint32_t storage, int64_t len, const uint64_t* slots,
                             uint32_t kind, uint64_t raw) {
  std::string_view want = SlotKindWord(storage, len > 0 ? slots[0] : 0);
  std::string_view got = SlotKindWord(kind, raw);
  if (got == "?") got = "Objekt";
  if (map) return base::Format(msg::MapStoreKind, want, got);
  return base::Format(msg::ListStoreKind, want, got);
}

}  // namespace brumo::llvm::bridge

using namespace brumo::llvm::bridge;

extern "C" {

uint64_t brumo_list_slot_of(uintptr_t h, uintptr_t v, int64_t line, int64_t col) {
  if (h == 0) return v;
  auto* l = reinterpret_cast<const brumo_list*>(h);
  if (auto raw = FitSlot(l->elemKind, l->len, l->dataPtr, BRUMO_ELEM_HANDLE, v)) return *raw;
  Raise(StoreKindMessage(false, l->elemKind, l->len, l->dataPtr, BRUMO_ELEM_HANDLE, v), line, col);
  return 0;
}

int8_t brumo_map_set_boxed(uintptr_t h, uintptr_t k, uintptr_t v, int64_t line, int64_t col) {
  if (h == 0) return 0;
  auto* m = reinterpret_cast<const brumo_map*>(h);
  auto raw = FitSlot(m->elemKind, m->len, m->valsPtr, BRUMO_ELEM_HANDLE, v);
  if (!raw) {
    Raise(StoreKindMessage(true, m->elemKind, m->len, m->valsPtr, BRUMO_ELEM_HANDLE, v), line, col);
    return 1;
  }
  uint32_t kind = m->elemKind == BRUMO_ELEM_EMPTY ? uint32_t{BRUMO_ELEM_HANDLE} : m->elemKind;
  MapSet(h, k, kind, *raw);
  return 0;
}

}  // extern "C"
