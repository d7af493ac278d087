// liste_ho.cpp — the liste functions that call a function value of the
// program once per element: abgebildet, gefiltert, filtere, gesammelt and
// gezippt_mit, one runtime function per element and result representation.
// Elements and results cross raw through the typed trampolines. An error the
// function value raises comes back pending: the walk stops at once, builds
// nothing and changes nothing, and the caller's test after the call unwinds.
#include "internal/llvm/bridge/bridge.h"
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/liste.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

using brumo::llvm::bridge::AllocTypedList;

brumo_list* asListObj(uintptr_t h) { return reinterpret_cast<brumo_list*>(h); }

int64_t lengthOf(uintptr_t h) { return h == 0 ? 0 : asListObj(h)->len; }

// A copy of the list's slots in a list object of its own: the walk sees the
// elements it started with, and the collector keeps their handles alive.
uintptr_t snapshot(uintptr_t h) {
  int64_t n = lengthOf(h);
  uintptr_t copy = AllocTypedList(n == 0 ? uint32_t{BRUMO_ELEM_EMPTY} : asListObj(h)->elemKind, n);
  if (n > 0) {
    std::memcpy(asListObj(copy)->dataPtr, asListObj(h)->dataPtr,
                static_cast<size_t>(n) * sizeof(uint64_t));
  }
  return copy;
}

bool failed() { return brumo_thrown_active_load() != 0; }

// Raw slots to arguments and results to raw slots.
int64_t i64(uint64_t raw) { return static_cast<int64_t>(raw); }
double f64(uint64_t raw) { return std::bit_cast<double>(raw); }
int8_t i1(uint64_t raw) { return raw != 0 ? 1 : 0; }
uint64_t raw(int64_t v) { return static_cast<uint64_t>(v); }
uint64_t raw(double v) { return std::bit_cast<uint64_t>(v); }
uint64_t raw(int8_t v) { return v != 0 ? 1 : 0; }

using Call1 = uint64_t (*)(uintptr_t fn, uint64_t x);
using Call2 = uint64_t (*)(uintptr_t fn, uint64_t a, uint64_t b);

uintptr_t mapped(uintptr_t listH, uintptr_t fn, uint32_t outKind, Call1 call) {
  uintptr_t in = snapshot(listH);
  int64_t n = lengthOf(in);
  // The results live in the new list from the moment they come back.
  uintptr_t out = AllocTypedList(n == 0 ? uint32_t{BRUMO_ELEM_EMPTY} : outKind, n);
  for (int64_t i = 0; i < n; i++) {
    uint64_t r = call(fn, asListObj(in)->dataPtr[i]);
    if (failed()) return 0;
    asListObj(out)->dataPtr[i] = r;
  }
  return out;
}

// The kept elements of a list, or 0 with the error pending.
uintptr_t kept(uintptr_t listH, uintptr_t fn, Call1 pred) {
  uintptr_t in = snapshot(listH);
  int64_t n = lengthOf(in), k = 0;
  uint64_t* slots = asListObj(in)->dataPtr;
  // Kept elements move to the front of the snapshot, which nobody else sees.
  for (int64_t i = 0; i < n; i++) {
    uint64_t x = slots[i];
    uint64_t keep = pred(fn, x);
    if (failed()) return 0;
    if (keep != 0) slots[k++] = x;
  }
  asListObj(in)->len = k;
  return in;
}

uintptr_t filtered(uintptr_t listH, uintptr_t fn, Call1 pred) {
  uintptr_t k = kept(listH, fn, pred);
  if (k == 0) return 0;
  // A list of its own size, so that later appends to it grow as usual.
  int64_t n = lengthOf(k);
  uintptr_t out = AllocTypedList(n == 0 ? uint32_t{BRUMO_ELEM_EMPTY} : asListObj(k)->elemKind, n);
  if (n > 0) {
    std::memcpy(asListObj(out)->dataPtr, asListObj(k)->dataPtr,
                static_cast<size_t>(n) * sizeof(uint64_t));
  }
  return out;
}

uintptr_t filteredInPlace(uintptr_t listH, uintptr_t fn, Call1 pred) {
  if (listH == 0) return 0;
  uintptr_t k = kept(listH, fn, pred);
  if (k == 0) return 0;
  // Written once, after the last call: an error leaves the list as it was.
  // The kept slots are the list's new slots.
  brumo_list* l = asListObj(listH);
  if (l->elemKind == asListObj(k)->elemKind) {
    l->dataPtr = asListObj(k)->dataPtr;
    l->cap = asListObj(k)->cap;
  }
  l->len = std::min(lengthOf(k), l->cap);
  return 0;
}

uint64_t folded(uintptr_t listH, uint64_t init, uintptr_t fn, Call2 call) {
  uintptr_t in = snapshot(listH);
  int64_t n = lengthOf(in);
  uint64_t acc = init;
  for (int64_t i = 0; i < n; i++) {
    acc = call(fn, acc, asListObj(in)->dataPtr[i]);
    if (failed()) return 0;
  }
  return acc;
}

uintptr_t zipped(uintptr_t aH, uintptr_t bH, uintptr_t fn, uint32_t outKind, Call2 call) {
  uintptr_t a = snapshot(aH), b = snapshot(bH);
  int64_t n = std::min(lengthOf(a), lengthOf(b));
  uintptr_t out = AllocTypedList(n == 0 ? uint32_t{BRUMO_ELEM_EMPTY} : outKind, n);
  for (int64_t i = 0; i < n; i++) {
    uint64_t r = call(fn, asListObj(a)->dataPtr[i], asListObj(b)->dataPtr[i]);
    if (failed()) return 0;
    asListObj(out)->dataPtr[i] = r;
  }
  return out;
}

}  // namespace

// One call shape per row: how an element becomes the argument of the
// trampoline and how its result becomes a slot.
#define BRUMO_CALL1(tramp, arg) \
  [](uintptr_t f, uint64_t x) -> uint64_t { return raw(tramp(f, arg(x))); }
#define BRUMO_CALL2(tramp, arg1, arg2) \
  [](uintptr_t f, uint64_t a, uint64_t b) -> uint64_t { return raw(tramp(f, arg1(a), arg2(b))); }

#define BRUMO_ABGEBILDET(name, kind, tramp, arg)             \
  extern "C" uintptr_t name(uintptr_t listH, uintptr_t fn) { \
    return mapped(listH, fn, kind, BRUMO_CALL1(tramp, arg)); \
  }
BRUMO_ABGEBILDET(brumo_liste_abgebildet_ganz, BRUMO_ELEM_GANZ, brumo_invoke_env_i64, i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_text, BRUMO_ELEM_HANDLE, brumo_invoke_env_i64, i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_komma, BRUMO_ELEM_KOMMA, brumo_invoke_env_f64, f64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_bool, BRUMO_ELEM_BOOL, brumo_invoke_env_i1_to_i8, i1)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_ganz_zu_komma, BRUMO_ELEM_KOMMA,
                 brumo_invoke_env_i64_to_f64, i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_ganz_zu_text, BRUMO_ELEM_HANDLE, brumo_invoke_env_i64, i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_ganz_zu_bool, BRUMO_ELEM_BOOL, brumo_invoke_env_i8, i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_komma_zu_ganz, BRUMO_ELEM_GANZ, brumo_invoke_env_f64_to_i64,
                 f64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_komma_zu_text, BRUMO_ELEM_HANDLE,
                 brumo_invoke_env_f64_to_i64, f64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_komma_zu_bool, BRUMO_ELEM_BOOL, brumo_invoke_env_f64_to_i8,
                 f64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_text_zu_ganz, BRUMO_ELEM_GANZ, brumo_invoke_env_i64, i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_text_zu_komma, BRUMO_ELEM_KOMMA,
                 brumo_invoke_env_i64_to_f64, i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_text_zu_bool, BRUMO_ELEM_BOOL, brumo_invoke_env_i8, i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_bool_zu_ganz, BRUMO_ELEM_GANZ, brumo_invoke_env_i1_to_i64,
                 i1)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_bool_zu_komma, BRUMO_ELEM_KOMMA, brumo_invoke_env_i1_to_f64,
                 i1)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_bool_zu_text, BRUMO_ELEM_HANDLE, brumo_invoke_env_i1_to_i64,
                 i1)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_klasse_ganz, BRUMO_ELEM_GANZ, brumo_invoke_env_i64, i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_klasse_komma, BRUMO_ELEM_KOMMA, brumo_invoke_env_i64_to_f64,
                 i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_klasse_bool, BRUMO_ELEM_BOOL, brumo_invoke_env_i8, i64)
BRUMO_ABGEBILDET(brumo_liste_abgebildet_klasse_handle, BRUMO_ELEM_HANDLE, brumo_invoke_env_i64, i64)

#define BRUMO_GEFILTERT(suffix, tramp, arg)                                            \
  extern "C" uintptr_t brumo_liste_gefiltert_##suffix(uintptr_t listH, uintptr_t fn) { \
    return filtered(listH, fn, BRUMO_CALL1(tramp, arg));                               \
  }                                                                                    \
  extern "C" uintptr_t brumo_liste_filtere_##suffix(uintptr_t listH, uintptr_t fn) {   \
    return filteredInPlace(listH, fn, BRUMO_CALL1(tramp, arg));                        \
  }
BRUMO_GEFILTERT(ganz, brumo_invoke_env_i8, i64)
BRUMO_GEFILTERT(text, brumo_invoke_env_i8, i64)
BRUMO_GEFILTERT(komma, brumo_invoke_env_f64_to_i8, f64)
BRUMO_GEFILTERT(bool, brumo_invoke_env_i1_to_i8, i1)

extern "C" int64_t brumo_liste_gesammelt_ganz(uintptr_t listH, int64_t init, uintptr_t fn) {
  return i64(folded(listH, raw(init), fn, BRUMO_CALL2(brumo_invoke_env_i64_i64, i64, i64)));
}
extern "C" uintptr_t brumo_liste_gesammelt_text(uintptr_t listH, uintptr_t init, uintptr_t fn) {
  return folded(listH, init, fn, BRUMO_CALL2(brumo_invoke_env_i64_i64, i64, i64));
}
extern "C" double brumo_liste_gesammelt_komma(uintptr_t listH, double init, uintptr_t fn) {
  return f64(folded(listH, raw(init), fn, BRUMO_CALL2(brumo_invoke_env_f64_f64, f64, f64)));
}
extern "C" int8_t brumo_liste_gesammelt_bool(uintptr_t listH, int8_t init, uintptr_t fn) {
  return i1(folded(listH, raw(init), fn, BRUMO_CALL2(brumo_invoke_env_i1_i1_to_i8, i1, i1)));
}
extern "C" int64_t brumo_liste_gesammelt_klasse_ganz(uintptr_t listH, int64_t init, uintptr_t fn) {
  return i64(folded(listH, raw(init), fn, BRUMO_CALL2(brumo_invoke_env_i64_i64, i64, i64)));
}
extern "C" double brumo_liste_gesammelt_klasse_komma(uintptr_t listH, double init, uintptr_t fn) {
  return f64(folded(listH, raw(init), fn, BRUMO_CALL2(brumo_invoke_env_f64_i64_to_f64, f64, i64)));
}

#define BRUMO_GEZIPPT(name, kind, tramp, arg)                           \
  extern "C" uintptr_t name(uintptr_t aH, uintptr_t bH, uintptr_t fn) { \
    return zipped(aH, bH, fn, kind, BRUMO_CALL2(tramp, arg, arg));      \
  }
BRUMO_GEZIPPT(brumo_liste_gezippt_mit_ganz, BRUMO_ELEM_GANZ, brumo_invoke_env_i64_i64, i64)
BRUMO_GEZIPPT(brumo_liste_gezippt_mit_text, BRUMO_ELEM_HANDLE, brumo_invoke_env_i64_i64, i64)
BRUMO_GEZIPPT(brumo_liste_gezippt_mit_komma, BRUMO_ELEM_KOMMA, brumo_invoke_env_f64_f64, f64)
BRUMO_GEZIPPT(brumo_liste_gezippt_mit_bool, BRUMO_ELEM_BOOL, brumo_invoke_env_i1_i1_to_i8, i1)
BRUMO_GEZIPPT(brumo_liste_gezippt_mit_klasse_ganz, BRUMO_ELEM_GANZ, brumo_invoke_env_i64_i64, i64)
BRUMO_GEZIPPT(brumo_liste_gezippt_mit_klasse_komma, BRUMO_ELEM_KOMMA,
              brumo_invoke_env_i64_i64_to_f64, i64)
BRUMO_GEZIPPT(brumo_liste_gezippt_mit_klasse_bool, BRUMO_ELEM_BOOL, brumo_invoke_env_i64_i64_to_i8,
              i64)
