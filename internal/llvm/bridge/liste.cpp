// liste.cpp — the liste functions without a function argument, and the
// comparator forms of sortiert and sortiere.
//
// The functions take any list object as it is: a typed list (raw numbers,
// truth values, texts or objects) or a list of boxed values. An element is
// read through a view that knows its kind, so a typed list is never copied
// into boxed values just to be looked at. A value argument arrives in the
// representation of the list's elements: raw for a typed list (whose kind
// the compiled code fixes first, should it still be empty), a boxed value
// for a list of boxed values. Participles copy slots and so keep the
// representation of their input; in-place forms write the list once, after
// every check and every call of the program's function.
#include "internal/llvm/bridge/liste.h"

#include "internal/llvm/bridge/bridge.h"
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/numbers/dezimal.h"
#include "internal/numbers/numbers.h"
#include "internal/platform/heap.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace brumo::llvm::bridge {
namespace {

brumo_list* asL(uintptr_t h) { return reinterpret_cast<brumo_list*>(h); }
int64_t lenOf(uintptr_t h) { return h == 0 ? 0 : asL(h)->len; }
uint32_t kindOf(uintptr_t h) { return h == 0 ? uint32_t{BRUMO_ELEM_EMPTY} : asL(h)->elemKind; }
// The kind of a value argument: an empty list of boxed values takes handles.
uint32_t valueKind(uintptr_t h) {
  uint32_t k = kindOf(h);
  return k == BRUMO_ELEM_EMPTY ? uint32_t{BRUMO_ELEM_HANDLE} : k;
}

// One element as the functions compare and add it. `inner` is a boxed
// value's inner kind; an object without one (a class instance, a handle the
// collector does not know) has `known` false and compares by identity.
struct View {
  bool known = false;
  uint8_t inner = BRUMO_IV_NICHTS;
  int64_t ganz = 0;
  double komma = 0;
  uintptr_t handle = 0;      // text, bytes, dezimal, list or map; the object itself when unknown
  bool dezimalText = false;  // a boxed dezimal holds its text form, a dezimal object its data
};

View viewOf(uint32_t kind, uint64_t raw) {
  View v;
  v.known = true;
  switch (kind) {
    case BRUMO_ELEM_GANZ:
      v.inner = BRUMO_IV_GANZ;
      v.ganz = static_cast<int64_t>(raw);
      return v;
    case BRUMO_ELEM_KOMMA:
      v.inner = BRUMO_IV_KOMMA;
      v.komma = std::bit_cast<double>(raw);
      return v;
    case BRUMO_ELEM_BOOL:
      v.inner = BRUMO_IV_BOOL;
      v.ganz = raw != 0 ? 1 : 0;
      return v;
    default:
      break;
  }
  uint32_t tag = 0;
  v.handle = raw;
  if (!TagOfHandle(raw, tag)) {
    v.known = false;
    return v;
  }
  switch (tag) {
    case BRUMO_TAG_BOXED: {
      auto* b = reinterpret_cast<const brumo_boxed*>(raw);
      v.inner = b->inner;
      v.ganz = b->inner == BRUMO_IV_BOOL ? b->boolVal : b->ganzVal;
      v.komma = b->kommaVal;
      switch (b->inner) {
        case BRUMO_IV_TEXT:
          v.handle = b->textHandle;
          break;
        case BRUMO_IV_LISTE:
          v.handle = b->listHandle;
          break;
        case BRUMO_IV_KARTE:
          v.handle = b->mapHandle;
          break;
        case BRUMO_IV_BYTES:
          v.handle = b->bytesHandle;
          break;
        case BRUMO_IV_DEZIMAL:
          v.handle = b->dezimalHandle;
          v.dezimalText = true;
          break;
        case BRUMO_IV_NICHTS:
        case BRUMO_IV_GANZ:
        case BRUMO_IV_KOMMA:
        case BRUMO_IV_BOOL:
          v.handle = 0;
          break;
        default:
          v.known = false;
          break;
      }
      return v;
    }
    case BRUMO_TAG_TEXT:
      v.inner = BRUMO_IV_TEXT;
      return v;
    case BRUMO_TAG_BYTES:
      v.inner = BRUMO_IV_BYTES;
      return v;
    case BRUMO_TAG_DEZIMAL:
      v.inner = BRUMO_IV_DEZIMAL;
      return v;
    case BRUMO_TAG_LIST:
      v.inner = BRUMO_IV_LISTE;
      return v;
    case BRUMO_TAG_MAP:
      v.inner = BRUMO_IV_KARTE;
      return v;
    default:
      v.known = false;
      return v;
  }
}

View elemView(uintptr_t h, int64_t i) { return viewOf(asL(h)->elemKind, asL(h)->dataPtr[i]); }

std::string_view word(const View& v) {
  if (!v.known) return "?";
  brumo_boxed b{};
  b.inner = v.inner;
  return BoxedKindWord(&b);
}

bool isNumber(const View& v) {
  return v.known &&
         (v.inner == BRUMO_IV_GANZ || v.inner == BRUMO_IV_KOMMA || v.inner == BRUMO_IV_DEZIMAL);
}

numbers::Dezimal dezimalOf(const View& v) {
  if (!v.dezimalText) return LookupDezimal(v.handle);
  auto d = numbers::ParseDezimal(LookupString(v.handle));
  return d ? **d : *numbers::MakeDezimal(0, 0);
}

std::string dezimalTextOf(const View& v) {
  return v.dezimalText ? std::string(LookupString(v.handle)) : DezimalForm(v.handle);
}

// A new boxed dezimal: it holds the text form of the value.
uintptr_t boxedDezimal(const numbers::Dezimal& d) {
  return NewBoxed(BRUMO_IV_DEZIMAL, RegisterString(numbers::DezimalText(d)));
}

double asDouble(const View& v) {
  switch (v.inner) {
    case BRUMO_IV_GANZ:
      return static_cast<double>(v.ganz);
    case BRUMO_IV_KOMMA:
      return v.komma;
    default:
      return numbers::DezimalToDouble(dezimalOf(v));
  }
}

bool equal(const View& a, const View& b) {
  // Objects without a kind word (class instances) are the same only as the
  // same object.
  if (!a.known || !b.known) return !a.known && !b.known && a.handle == b.handle;
  bool aNum = a.inner == BRUMO_IV_GANZ || a.inner == BRUMO_IV_KOMMA;
  bool bNum = b.inner == BRUMO_IV_GANZ || b.inner == BRUMO_IV_KOMMA;
  if (aNum && bNum) {
    if (a.inner == BRUMO_IV_GANZ && b.inner == BRUMO_IV_GANZ) return a.ganz == b.ganz;
    return asDouble(a) == asDouble(b);
  }
  if (a.inner != b.inner) return false;
  switch (a.inner) {
    case BRUMO_IV_NICHTS:
      return true;
    case BRUMO_IV_BOOL:
      return a.ganz == b.ganz;
    case BRUMO_IV_TEXT:
    case BRUMO_IV_BYTES:
      return LookupString(a.handle) == LookupString(b.handle);
    case BRUMO_IV_DEZIMAL:
      return dezimalTextOf(a) == dezimalTextOf(b);
    default:
      return a.handle == b.handle;
  }
}

// The natural order: -1, 0 or 1; 2 with `err` set when the pair has none.
int natural(const View& a, const View& b, std::string& err) {
  if (!a.known || !b.known) {
    err = msg::ListeSortEmptyBoxed;
    return 2;
  }
  if (isNumber(a) && isNumber(b)) {
    if (a.inner == BRUMO_IV_GANZ && b.inner == BRUMO_IV_GANZ) {
      return a.ganz < b.ganz ? -1 : a.ganz == b.ganz ? 0 : 1;
    }
    double x = asDouble(a), y = asDouble(b);
    return x < y ? -1 : x <= y ? 0 : 1;
  }
  if (a.inner == BRUMO_IV_TEXT && b.inner == BRUMO_IV_TEXT) {
    int c = LookupString(a.handle).compare(LookupString(b.handle));
    return c < 0 ? -1 : c == 0 ? 0 : 1;
  }
  err = base::Format(msg::ListeSortUndefined, word(a), word(b));
  return 2;
}

void raiseListe(std::string_view func, std::string_view detail, int64_t line, int64_t col) {
  Raise(base::Format(msg::ListeDetail, func, detail), line, col);
}

// A new list of n slots of `kind` copied from src (an empty list of no kind
// when n is 0).
uintptr_t copyOf(uint32_t kind, const uint64_t* src, int64_t n) {
  uintptr_t out = AllocTypedList(n == 0 ? uint32_t{BRUMO_ELEM_EMPTY} : kind, n);
  if (n > 0) std::memcpy(asL(out)->dataPtr, src, static_cast<size_t>(n) * sizeof(uint64_t));
  return out;
}
uintptr_t copyList(uintptr_t h) {
  return copyOf(kindOf(h), h == 0 ? nullptr : asL(h)->dataPtr, lenOf(h));
}

// The list `h` takes the slots of the new list `from` in one step.
void replaceSlots(uintptr_t h, uintptr_t from) {
  if (h == 0) return;
  brumo_list* l = asL(h);
  brumo_list* f = asL(from);
  if (l->elemKind == BRUMO_ELEM_EMPTY) l->elemKind = f->elemKind;
  if (f->len > 0 && f->elemKind != l->elemKind) {
    // Slots of another kind go into an array of the list's own kind, so that
    // handles never sit in memory the collector does not scan.
    uintptr_t same = copyOf(l->elemKind == BRUMO_ELEM_HANDLE || f->elemKind == BRUMO_ELEM_HANDLE
                                ? uint32_t{BRUMO_ELEM_HANDLE}
                                : l->elemKind,
                            f->dataPtr, f->len);
    if (asL(same)->elemKind == BRUMO_ELEM_HANDLE) l->elemKind = BRUMO_ELEM_HANDLE;
    f = asL(same);
  }
  l->dataPtr = f->dataPtr;
  l->cap = f->cap;
  l->len = f->len;
}

// The list with `value` at position `at` (0 … length).
uintptr_t withInserted(uintptr_t h, int64_t at, uint64_t value) {
  int64_t n = lenOf(h);
  uintptr_t out = AllocTypedList(valueKind(h), n + 1);
  uint64_t* d = asL(out)->dataPtr;
  if (at > 0) std::memcpy(d, asL(h)->dataPtr, static_cast<size_t>(at) * sizeof(uint64_t));
  d[at] = value;
  if (n > at) {
    std::memcpy(d + at + 1, asL(h)->dataPtr + at, static_cast<size_t>(n - at) * sizeof(uint64_t));
  }
  return out;
}

uintptr_t withoutAt(uintptr_t h, int64_t at) {
  int64_t n = lenOf(h);
  uintptr_t out = AllocTypedList(n == 1 ? uint32_t{BRUMO_ELEM_EMPTY} : kindOf(h), n - 1);
  if (n == 1) {
    asL(out)->elemKind = kindOf(h);
    return out;
  }
  uint64_t* d = asL(out)->dataPtr;
  const uint64_t* s = asL(h)->dataPtr;
  if (at > 0) std::memcpy(d, s, static_cast<size_t>(at) * sizeof(uint64_t));
  if (n - at - 1 > 0) {
    std::memcpy(d + at, s + at + 1, static_cast<size_t>(n - at - 1) * sizeof(uint64_t));
  }
  return out;
}

// The position for an insertion (up to the length) or a removal (below it),
// or -1 after raising the index error.
int64_t position(uintptr_t h, int64_t p, bool insert, std::string_view func, int64_t line,
                 int64_t col) {
  int64_t n = lenOf(h);
  int64_t at = p < 0 ? p + n : p;
  if (at < 0 || at > n || (!insert && at == n)) {
    Raise(base::Format(msg::ListeIndex, func, p, n), line, col);
    return -1;
  }
  return at;
}

int64_t firstEqual(uintptr_t h, uintptr_t valueH) {
  int64_t n = lenOf(h);
  if (n == 0) return -1;
  View want = viewOf(valueKind(h), valueH);
  for (int64_t i = 0; i < n; i++) {
    if (equal(elemView(h, i), want)) return i;
  }
  return -1;
}

uintptr_t unique(uintptr_t h) {
  int64_t n = lenOf(h);
  uintptr_t out = AllocTypedList(n == 0 ? uint32_t{BRUMO_ELEM_EMPTY} : kindOf(h), n);
  int64_t k = 0;
  for (int64_t i = 0; i < n; i++) {
    View v = elemView(h, i);
    bool seen = false;
    for (int64_t j = 0; j < k && !seen; j++)
      seen = equal(viewOf(kindOf(h), asL(out)->dataPtr[j]), v);
    if (!seen) asL(out)->dataPtr[k++] = asL(h)->dataPtr[i];
  }
  asL(out)->len = k;
  return out;
}

uintptr_t reversed(uintptr_t h) {
  uintptr_t out = copyList(h);
  std::reverse(asL(out)->dataPtr, asL(out)->dataPtr + lenOf(out));
  return out;
}

// One level flattened: lists among the elements (boxed or not) give their
// elements, boxed when they sit in a list of boxed values.
uintptr_t flattened(uintptr_t h) {
  int64_t n = lenOf(h);
  uintptr_t out = brumo_list_create();
  if (n == 0) {
    asL(out)->elemKind = kindOf(h);
    return out;
  }
  // A snapshot: a list that holds itself is flattened by its elements before the change.
  uintptr_t in = copyList(h);
  for (int64_t i = 0; i < n; i++) {
    uint64_t raw = asL(in)->dataPtr[i];
    View v = viewOf(asL(in)->elemKind, raw);
    if (!v.known || v.inner != BRUMO_IV_LISTE) {
      ListAppendSlot(out, asL(in)->elemKind, raw);
      continue;
    }
    bool boxed = v.handle != raw;
    uintptr_t inner = v.handle;
    for (int64_t j = 0; j < lenOf(inner); j++) {
      uint32_t k = asL(inner)->elemKind;
      uint64_t e = asL(inner)->dataPtr[j];
      if (boxed) {
        ListAppendSlot(out, BRUMO_ELEM_HANDLE, BoxSlot(k, e));
      } else {
        ListAppendSlot(out, k, e);
      }
    }
  }
  return out;
}

// Shortest decimal that reads back as the same double.
const numbers::Dezimal* kommaAsDezimal(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  auto parsed = numbers::ParseDezimal(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
  return parsed ? *parsed : numbers::MakeDezimal(0, 0);
}

const numbers::Dezimal* exactOf(const View& v) {
  switch (v.inner) {
    case BRUMO_IV_GANZ:
      return numbers::MakeDezimal(v.ganz, 0);
    case BRUMO_IV_KOMMA:
      return kommaAsDezimal(v.komma);
    default: {
      numbers::Dezimal d = dezimalOf(v);
      return numbers::MakeDezimalTaking(d.Coefficient, d.Exponent);
    }
  }
}

// The sums of `summe` and `mittel`; false after raising.
struct Sums {
  int cls = 0;  // 0 ganz, 1 komma, 2 dezimal
  int64_t ganz = 0;
  bool ganzOverflow = false;
  double komma = 0;
  const numbers::Dezimal* exact = nullptr;
};

bool summed(uintptr_t h, std::string_view func, bool wantExact, Sums& s, int64_t line,
            int64_t col) {
  int64_t n = lenOf(h);
  for (int64_t i = 0; i < n; i++) {
    View v = elemView(h, i);
    if (!isNumber(v)) {
      raiseListe(func, base::Format(msg::ListeNotNumbers, word(v)), line, col);
      return false;
    }
    if (v.inner == BRUMO_IV_DEZIMAL) {
      s.cls = 2;
      wantExact = true;
    } else if (v.inner == BRUMO_IV_KOMMA && s.cls < 1) {
      s.cls = 1;
    }
    if (v.inner == BRUMO_IV_GANZ && !s.ganzOverflow) {
      s.ganzOverflow = __builtin_add_overflow(s.ganz, v.ganz, &s.ganz);
    }
    s.komma += asDouble(v);
  }
  if (!wantExact) return true;
  s.exact = numbers::MakeDezimal(0, 0);
  for (int64_t i = 0; i < n; i++) {
    auto r = numbers::DezimalAdd(*s.exact, *exactOf(elemView(h, i)));
    if (!r) {
      Raise(r.error().Message, line, col);
      return false;
    }
    s.exact = *r;
  }
  return true;
}

uintptr_t extremum(uintptr_t h, bool wantMax, std::string_view func, int64_t line, int64_t col) {
  int64_t n = lenOf(h);
  if (n == 0) {
    raiseListe(func, base::Format(msg::ListeExtremumEmpty, func), line, col);
    return 0;
  }
  int64_t best = 0;
  double bestV = 0;
  for (int64_t i = 0; i < n; i++) {
    View v = elemView(h, i);
    if (!isNumber(v)) {
      raiseListe(func, base::Format(msg::ListeNotNumber, i, word(v)), line, col);
      return 0;
    }
    double d = asDouble(v);
    if (i == 0 || (wantMax ? d > bestV : d < bestV)) {
      best = i;
      bestV = d;
    }
  }
  return BoxSlot(kindOf(h), asL(h)->dataPtr[best]);
}

// A stable merge sort of n slots that stays within its arrays whatever the
// comparison answers: a program's comparison need not be consistent.
template <class Less>
void mergeSort(uint64_t* a, uint64_t* tmp, int64_t n, Less& less) {
  for (int64_t width = 1; width < n; width *= 2) {
    for (int64_t lo = 0; lo < n; lo += 2 * width) {
      int64_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      int64_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) tmp[k++] = less(a[j], a[i]) ? a[j++] : a[i++];
      while (i < mid) tmp[k++] = a[i++];
      while (j < hi) tmp[k++] = a[j++];
    }
    std::memcpy(a, tmp, static_cast<size_t>(n) * sizeof(uint64_t));
  }
}

// A sorted copy of the list by the natural order, or 0 after raising.
uintptr_t sortedNatural(uintptr_t h, int64_t line, int64_t col) {
  uintptr_t out = copyList(h);
  int64_t n = lenOf(out);
  if (n < 2) return out;
  uint64_t* d = asL(out)->dataPtr;
  uint32_t kind = asL(out)->elemKind;
  if (kind == BRUMO_ELEM_GANZ) {
    std::stable_sort(reinterpret_cast<int64_t*>(d), reinterpret_cast<int64_t*>(d) + n);
    return out;
  }
  uintptr_t tmp = AllocTypedList(kind, n);
  std::string err;
  auto less = [&](uint64_t x, uint64_t y) {
    if (!err.empty()) return false;
    if (kind == BRUMO_ELEM_KOMMA) return std::bit_cast<double>(x) < std::bit_cast<double>(y);
    return natural(viewOf(kind, x), viewOf(kind, y), err) == -1;
  };
  mergeSort(d, asL(tmp)->dataPtr, n, less);
  if (!err.empty()) {
    // The interpreters name the pair without the function.
    Raise(err, line, col);
    return 0;
  }
  return out;
}

// A sorted copy by the program's comparison, or 0 with its error pending.
template <class Cmp>
uintptr_t sortedBy(uintptr_t h, uintptr_t fn, Cmp cmp) {
  uintptr_t out = copyList(h);
  int64_t n = lenOf(out);
  if (n < 2) return out;
  uintptr_t tmp = AllocTypedList(asL(out)->elemKind, n);
  bool failed = false;
  auto less = [&](uint64_t x, uint64_t y) {
    if (failed) return false;
    int64_t c = cmp(fn, x, y);
    failed = brumo_thrown_active_load() != 0;
    return !failed && c < 0;
  };
  mergeSort(asL(out)->dataPtr, asL(tmp)->dataPtr, n, less);
  return failed ? 0 : out;
}

// Most elements a filled list may have: beyond this it cannot be allocated.
constexpr int64_t MaxFilled = int64_t{1} << 36;

// Whether gefüllt may make n elements; raises its error when not.
bool filledCountOk(int64_t n, int64_t line, int64_t col) {
  if (n < 0) {
    raiseListe("gefüllt", base::Format(msg::ListeNegativeN, n), line, col);
    return false;
  }
  // The size is known before anything is allocated: a list the memory
  // cannot hold is an error the program can catch.
  if (n > MaxFilled || !platform::FitsInMemory(static_cast<uint64_t>(n) * sizeof(uint64_t))) {
    raiseListe("gefüllt", msg::ListeOutOfMemory, line, col);
    return false;
  }
  return true;
}

uintptr_t filled(int64_t n, uint32_t kind, uint64_t raw, int64_t line, int64_t col) {
  if (!filledCountOk(n, line, col)) return 0;
  uintptr_t out = AllocTypedList(kind, n);
  std::fill(asL(out)->dataPtr, asL(out)->dataPtr + n, raw);
  return out;
}

uintptr_t firstN(uintptr_t h, int64_t n, bool fromEnd, std::string_view func, int64_t line,
                 int64_t col) {
  if (n < 0) {
    raiseListe(func, base::Format(msg::ListeNegativeN, n), line, col);
    return 0;
  }
  int64_t len = lenOf(h), k = std::min(n, len);
  return copyOf(kindOf(h), h == 0 ? nullptr : asL(h)->dataPtr + (fromEnd ? len - k : 0), k);
}

}  // namespace
}  // namespace brumo::llvm::bridge

using namespace brumo::llvm::bridge;
namespace numbers = brumo::numbers;

extern "C" {

void brumo_liste_art(uintptr_t h, int64_t kind) {
  if (h != 0 && asL(h)->elemKind == BRUMO_ELEM_EMPTY)
    asL(h)->elemKind = static_cast<uint32_t>(kind);
}

int64_t brumo_liste_länge(uintptr_t h) { return lenOf(h); }
int8_t brumo_liste_leer(uintptr_t h) { return lenOf(h) == 0 ? 1 : 0; }

int8_t brumo_liste_enthält(uintptr_t h, uintptr_t valueH) {
  return firstEqual(h, valueH) >= 0 ? 1 : 0;
}

int64_t brumo_liste_finde_index(uintptr_t h, uintptr_t valueH, int8_t* outHas) {
  int64_t i = firstEqual(h, valueH);
  *outHas = i >= 0 ? 1 : 0;
  return i >= 0 ? i : 0;
}

int64_t brumo_liste_zähle(uintptr_t h, uintptr_t valueH) {
  int64_t n = lenOf(h), count = 0;
  if (n == 0) return 0;
  View want = viewOf(valueKind(h), valueH);
  for (int64_t i = 0; i < n; i++) count += equal(elemView(h, i), want) ? 1 : 0;
  return count;
}

int64_t brumo_liste_hänge_an(uintptr_t h, uintptr_t valueH) {
  ListAppendSlot(h, valueKind(h), valueH);
  return 0;
}

uintptr_t brumo_liste_angehängt(uintptr_t h, uintptr_t valueH) {
  return withInserted(h, lenOf(h), valueH);
}

int64_t brumo_liste_stelle_voran(uintptr_t h, uintptr_t valueH) {
  if (h != 0) replaceSlots(h, withInserted(h, 0, valueH));
  return 0;
}

uintptr_t brumo_liste_vorangestellt(uintptr_t h, uintptr_t valueH) {
  return withInserted(h, 0, valueH);
}

uintptr_t brumo_liste_eingefügt(uintptr_t h, int64_t idx, uintptr_t valueH, int64_t line,
                                int64_t col) {
  int64_t at = position(h, idx, true, "eingefügt", line, col);
  return at < 0 ? 0 : withInserted(h, at, valueH);
}

int64_t brumo_liste_füge_ein(uintptr_t h, int64_t idx, uintptr_t valueH, int64_t line,
                             int64_t col) {
  int64_t at = position(h, idx, true, "füge_ein", line, col);
  if (at >= 0 && h != 0) replaceSlots(h, withInserted(h, at, valueH));
  return 0;
}

uintptr_t brumo_liste_entfernt(uintptr_t h, int64_t idx, int64_t line, int64_t col) {
  int64_t at = position(h, idx, false, "entfernt", line, col);
  return at < 0 ? 0 : withoutAt(h, at);
}

int64_t brumo_liste_entferne(uintptr_t h, int64_t idx, int64_t line, int64_t col) {
  int64_t at = position(h, idx, false, "entferne", line, col);
  if (at >= 0) replaceSlots(h, withoutAt(h, at));
  return 0;
}

uintptr_t brumo_liste_entfernt_wert(uintptr_t h, uintptr_t valueH) {
  int64_t at = firstEqual(h, valueH);
  return at < 0 ? copyList(h) : withoutAt(h, at);
}

int64_t brumo_liste_entferne_wert(uintptr_t h, uintptr_t valueH) {
  int64_t at = firstEqual(h, valueH);
  if (at >= 0) replaceSlots(h, withoutAt(h, at));
  return 0;
}

int64_t brumo_liste_entferne_boxed(uintptr_t h, uintptr_t valueH) {
  int64_t n = lenOf(h);
  View want = viewOf(BRUMO_ELEM_HANDLE, valueH);
  for (int64_t i = 0; i < n; i++) {
    if (equal(elemView(h, i), want)) {
      replaceSlots(h, withoutAt(h, i));
      break;
    }
  }
  return 0;
}

uintptr_t brumo_liste_sortiert(uintptr_t h, int64_t line, int64_t col) {
  return sortedNatural(h, line, col);
}

uintptr_t brumo_liste_objekte_sortiert(uintptr_t h, const char* const* names, int64_t count,
                                       int64_t line, int64_t col) {
  if (lenOf(h) < 2) return copyList(h);
  auto name = [&](uintptr_t obj) -> std::string_view {
    int64_t index =
        obj == 0 ? -1 : int64_t{*reinterpret_cast<const uint32_t*>(obj)} - BRUMO_TAG_CLASS_BASE;
    return index >= 0 && index < count ? std::string_view(names[index]) : "nichts";
  };
  const uint64_t* d = asL(h)->dataPtr;
  // The interpreters' text, as they give it: without the function's name,
  // and for the pair they compare first (the second element with the first).
  Raise(brumo::base::Format(msg::ListeSortUndefined, name(d[1]), name(d[0])), line, col);
  return 0;
}

int64_t brumo_liste_sortiere(uintptr_t h, int64_t line, int64_t col) {
  uintptr_t s = sortedNatural(h, line, col);
  if (s != 0) replaceSlots(h, s);
  return 0;
}

uintptr_t brumo_liste_umgekehrt(uintptr_t h) { return reversed(h); }
int64_t brumo_liste_kehre_um(uintptr_t h) {
  if (h != 0) std::reverse(asL(h)->dataPtr, asL(h)->dataPtr + lenOf(h));
  return 0;
}

uintptr_t brumo_liste_einzigartig(uintptr_t h) { return unique(h); }
int64_t brumo_liste_entferne_duplikate(uintptr_t h) {
  replaceSlots(h, unique(h));
  return 0;
}

uintptr_t brumo_liste_geflacht(uintptr_t h) { return flattened(h); }
int64_t brumo_liste_flache(uintptr_t h) {
  replaceSlots(h, flattened(h));
  return 0;
}

uintptr_t brumo_liste_gefüllt_ganz(int64_t n, int64_t v, int64_t line, int64_t col) {
  return filled(n, BRUMO_ELEM_GANZ, static_cast<uint64_t>(v), line, col);
}
uintptr_t brumo_liste_gefüllt_komma(int64_t n, double v, int64_t line, int64_t col) {
  return filled(n, BRUMO_ELEM_KOMMA, std::bit_cast<uint64_t>(v), line, col);
}
uintptr_t brumo_liste_gefüllt_bool(int64_t n, int8_t v, int64_t line, int64_t col) {
  return filled(n, BRUMO_ELEM_BOOL, v != 0 ? 1 : 0, line, col);
}
uint8_t* brumo_liste_gefüllt_bytes(int64_t n, int8_t v, int64_t line, int64_t col) {
  if (!filledCountOk(n, line, col)) return nullptr;
  // One byte past the end, so that an empty list gets a block of its own.
  auto* out = static_cast<uint8_t*>(AllocAtomic(static_cast<size_t>(n) + 1));
  std::memset(out, v != 0 ? 1 : 0, static_cast<size_t>(n));
  return out;
}
void brumo_list_index_error(int64_t idx, int64_t len, int64_t line, int64_t col) {
  Raise(brumo::base::Format(msg::IndexOutOfList, idx, len), line, col);
}
uintptr_t brumo_liste_gefüllt_text(int64_t n, uintptr_t strH, int64_t line, int64_t col) {
  return filled(n, BRUMO_ELEM_HANDLE, strH, line, col);
}

uintptr_t brumo_liste_scheibe(uintptr_t h, int64_t startIdx, int64_t endIdx) {
  int64_t n = lenOf(h);
  int64_t s = startIdx < 0 ? startIdx + n : startIdx;
  int64_t e = endIdx < 0 ? endIdx + n : endIdx;
  s = std::max<int64_t>(s, 0);
  e = std::min(e, n - 1);
  if (e < s) return copyOf(kindOf(h), nullptr, 0);
  return copyOf(kindOf(h), asL(h)->dataPtr + s, e - s + 1);
}

uintptr_t brumo_liste_erste(uintptr_t h) {
  return lenOf(h) == 0 ? NichtsBoxed() : BoxSlot(kindOf(h), asL(h)->dataPtr[0]);
}
uintptr_t brumo_liste_letzte(uintptr_t h) {
  return lenOf(h) == 0 ? NichtsBoxed() : BoxSlot(kindOf(h), asL(h)->dataPtr[lenOf(h) - 1]);
}

uintptr_t brumo_liste_erste_n(uintptr_t h, int64_t n, int64_t line, int64_t col) {
  return firstN(h, n, false, "erste_n", line, col);
}
uintptr_t brumo_liste_letzte_n(uintptr_t h, int64_t n, int64_t line, int64_t col) {
  return firstN(h, n, true, "letzte_n", line, col);
}

uintptr_t brumo_liste_summe(uintptr_t h, int64_t line, int64_t col) {
  Sums s;
  if (!summed(h, "summe", false, s, line, col)) return 0;
  switch (s.cls) {
    case 0:
      if (s.ganzOverflow) {
        Raise(std::string(msg::Overflow) + "+", line, col);
        return 0;
      }
      return NewBoxed(BRUMO_IV_GANZ, static_cast<uint64_t>(s.ganz));
    case 1:
      return NewBoxed(BRUMO_IV_KOMMA, std::bit_cast<uint64_t>(s.komma));
    default:
      return boxedDezimal(*s.exact);
  }
}

uintptr_t brumo_liste_mittel(uintptr_t h, int64_t line, int64_t col) {
  if (lenOf(h) == 0) {
    raiseListe("mittel", msg::ListeMeanEmpty, line, col);
    return 0;
  }
  Sums s;
  if (!summed(h, "mittel", true, s, line, col)) return 0;
  auto q = numbers::DezimalDiv(*s.exact, *numbers::MakeDezimal(lenOf(h), 0));
  if (!q) {
    Raise(q.error().Message, line, col);
    return 0;
  }
  return boxedDezimal(**q);
}

uintptr_t brumo_liste_minimum(uintptr_t h, int64_t line, int64_t col) {
  return extremum(h, false, "minimum", line, col);
}
uintptr_t brumo_liste_maximum(uintptr_t h, int64_t line, int64_t col) {
  return extremum(h, true, "maximum", line, col);
}

uintptr_t brumo_liste_verbunden(uintptr_t h1, uintptr_t h2) {
  int64_t a = lenOf(h1), b = lenOf(h2);
  uint32_t kind = kindOf(h1) == BRUMO_ELEM_EMPTY ? kindOf(h2) : kindOf(h1);
  uintptr_t out = AllocTypedList(kind, a + b);
  if (a > 0) std::memcpy(asL(out)->dataPtr, asL(h1)->dataPtr, static_cast<size_t>(a) * 8);
  if (b > 0) std::memcpy(asL(out)->dataPtr + a, asL(h2)->dataPtr, static_cast<size_t>(b) * 8);
  return out;
}

uintptr_t brumo_liste_gezippt(uintptr_t h1, uintptr_t h2) {
  int64_t n = std::min(lenOf(h1), lenOf(h2));
  uintptr_t out =
      AllocTypedList(n == 0 ? uint32_t{BRUMO_ELEM_EMPTY} : uint32_t{BRUMO_ELEM_HANDLE}, n);
  for (int64_t i = 0; i < n; i++) {
    // Each new object is stored before the next is made, so the collector
    // sees it through `out`.
    uintptr_t pair = AllocTypedList(BRUMO_ELEM_HANDLE, 2);
    asL(out)->dataPtr[i] = NewBoxed(BRUMO_IV_LISTE, pair);
    asL(pair)->dataPtr[0] = BoxSlot(kindOf(h1), asL(h1)->dataPtr[i]);
    asL(pair)->dataPtr[1] = BoxSlot(kindOf(h2), asL(h2)->dataPtr[i]);
  }
  return out;
}

}  // extern "C"

// The comparator forms: one runtime function per element representation.
#define BRUMO_SORT_CMP(suffix, tramp, conv)                                                 \
  static int64_t cmp_##suffix(uintptr_t f, uint64_t a, uint64_t b) {                        \
    return static_cast<int64_t>(tramp(f, conv(a), conv(b)));                                \
  }                                                                                         \
  extern "C" uintptr_t brumo_liste_sortiert_##suffix##_cmp(uintptr_t listH, uintptr_t fn) { \
    return sortedBy(listH, fn, cmp_##suffix);                                               \
  }                                                                                         \
  extern "C" uintptr_t brumo_liste_sortiere_##suffix##_cmp(uintptr_t listH, uintptr_t fn) { \
    uintptr_t s = sortedBy(listH, fn, cmp_##suffix);                                        \
    if (s != 0) replaceSlots(listH, s);                                                     \
    return 0;                                                                               \
  }

static int64_t asI64(uint64_t raw) { return static_cast<int64_t>(raw); }
static double asF64(uint64_t raw) { return std::bit_cast<double>(raw); }
static int8_t asI1(uint64_t raw) { return raw != 0 ? 1 : 0; }

BRUMO_SORT_CMP(ganz, brumo_invoke_env_i64_i64, asI64)
BRUMO_SORT_CMP(text, brumo_invoke_env_i64_i64, asI64)
BRUMO_SORT_CMP(komma, brumo_invoke_env_f64_f64_to_i64, asF64)
BRUMO_SORT_CMP(bool, brumo_invoke_env_i1_i1_to_i64, asI1)
