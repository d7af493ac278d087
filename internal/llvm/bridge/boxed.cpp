// Boxed values of the native runtime (static type beliebig): building,
// casting and inspecting them, the boxed copies of typed lists and maps, and
// the display texts of boxed values and of the lists and maps that hold
// them.
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/base/quote.h"
#include "internal/numbers/dezimal.h"
#include "internal/numbers/numbers.h"
#include "internal/stdlib/wert/messages.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace brumo::llvm::bridge {

uintptr_t NewBoxed(uint8_t inner, uint64_t payload) {
  auto* b = static_cast<brumo_boxed*>(AllocScanned(sizeof(brumo_boxed)));
  b->tag = BRUMO_TAG_BOXED;
  b->inner = inner;
  switch (inner) {
    case BRUMO_IV_GANZ:
      b->ganzVal = static_cast<int64_t>(payload);
      break;
    case BRUMO_IV_KOMMA:
      b->kommaVal = std::bit_cast<double>(payload);
      break;
    case BRUMO_IV_BOOL:
      b->boolVal = payload != 0 ? 1 : 0;
      break;
    case BRUMO_IV_TEXT:
      b->textHandle = payload;
      break;
    case BRUMO_IV_LISTE:
      b->listHandle = payload;
      break;
    case BRUMO_IV_KARTE:
      b->mapHandle = payload;
      break;
    case BRUMO_IV_BYTES:
      b->bytesHandle = payload;
      break;
    case BRUMO_IV_DEZIMAL:
      b->dezimalHandle = payload;
      break;
    default:
      break;
  }
  return reinterpret_cast<uintptr_t>(b);
}

uintptr_t NichtsBoxed() {
  // Held by this static variable, which lies in the program's data that the
  // collector scans.
  static const uintptr_t shared = NewBoxed(BRUMO_IV_NICHTS, 0);
  return shared;
}

const brumo_boxed* LookupBoxed(uintptr_t h) {
  uint32_t tag = 0;
  if (!TagOfHandle(h, tag) || tag != BRUMO_TAG_BOXED) return nullptr;
  return reinterpret_cast<const brumo_boxed*>(h);
}

std::string_view BoxedKindWord(const brumo_boxed* b) {
  if (b == nullptr) return "?";
  switch (b->inner) {
    case BRUMO_IV_NICHTS:
      return "nichts";
    case BRUMO_IV_GANZ:
      return "ganz";
    case BRUMO_IV_KOMMA:
      return "komma";
    case BRUMO_IV_DEZIMAL:
      return "dezimal";
    case BRUMO_IV_BOOL:
      return "wahrheit";
    case BRUMO_IV_TEXT:
      return "text";
    case BRUMO_IV_LISTE:
      return "liste";
    case BRUMO_IV_KARTE:
      return "karte";
    case BRUMO_IV_BYTES:
      return "Bytes";
    default:
      return "?";
  }
}

std::string_view SlotKindWord(uint32_t kind, uint64_t raw) {
  switch (kind) {
    case BRUMO_ELEM_GANZ:
      return "ganz";
    case BRUMO_ELEM_KOMMA:
      return "komma";
    case BRUMO_ELEM_BOOL:
      return "wahrheit";
    case BRUMO_ELEM_HANDLE:
      break;
    default:
      return "nichts";
  }
  uint32_t tag = 0;
  if (raw == 0 || !TagOfHandle(raw, tag)) return "nichts";
  switch (tag) {
    case BRUMO_TAG_BOXED:
      return BoxedKindWord(reinterpret_cast<const brumo_boxed*>(raw));
    case BRUMO_TAG_TEXT:
      return "text";
    case BRUMO_TAG_LIST:
      return "liste";
    case BRUMO_TAG_MAP:
      return "karte";
    case BRUMO_TAG_BYTES:
      return "Bytes";
    case BRUMO_TAG_DEZIMAL:
      return "dezimal";
    default:
      return "?";
  }
}

// The wert module's own words for its casts: "bool" and "bytes" where the
// other messages say "wahrheit" and "Bytes".
static std::string_view castWord(const brumo_boxed* b) {
  if (b != nullptr && b->inner == BRUMO_IV_BOOL) return "bool";
  if (b != nullptr && b->inner == BRUMO_IV_BYTES) return "bytes";
  return BoxedKindWord(b);
}

// The boxed value when it is of the inner kind `inner`; otherwise the cast
// error is raised and null comes back.
static const brumo_boxed* castTo(uintptr_t h, uint8_t inner, std::string_view word, int64_t line,
                                 int64_t col) {
  const brumo_boxed* b = LookupBoxed(h);
  if (b != nullptr && b->inner == inner) return b;
  Raise(base::Format(msg::BoxedCast, word, word, castWord(b)), line, col);
  return nullptr;
}

// ---- boxing a raw slot ----------------------------------------------------------------

// A slot of a collection of kind `kind` as a boxed value: raw numbers and
// truth values boxed anew, a boxed value itself, texts, lists and maps
// wrapped; anything else is the shared nichts.
uintptr_t BoxSlot(uint32_t kind, uint64_t raw) {
  switch (kind) {
    case BRUMO_ELEM_GANZ:
      return NewBoxed(BRUMO_IV_GANZ, raw);
    case BRUMO_ELEM_KOMMA:
      return NewBoxed(BRUMO_IV_KOMMA, raw);
    case BRUMO_ELEM_BOOL:
      return NewBoxed(BRUMO_IV_BOOL, raw);
    case BRUMO_ELEM_HANDLE:
      break;
    default:
      return NichtsBoxed();
  }
  uint32_t tag = 0;
  if (!TagOfHandle(raw, tag)) return NichtsBoxed();
  switch (tag) {
    case BRUMO_TAG_BOXED:
      return raw;
    case BRUMO_TAG_TEXT:
      return NewBoxed(BRUMO_IV_TEXT, raw);
    case BRUMO_TAG_LIST:
      return NewBoxed(BRUMO_IV_LISTE, raw);
    case BRUMO_TAG_MAP:
      return NewBoxed(BRUMO_IV_KARTE, raw);
    case BRUMO_TAG_BYTES:
      return NewBoxed(BRUMO_IV_BYTES, raw);
    case BRUMO_TAG_DEZIMAL:
      // A boxed dezimal holds the text form.
      return NewBoxed(BRUMO_IV_DEZIMAL, RegisterString(DezimalForm(raw)));
    default:
      return NichtsBoxed();
  }
}

// A new list of boxed copies of the typed list's elements.
static uintptr_t promoteList(uintptr_t src, uint8_t inner) {
  if (src == 0) return 0;
  auto* from = reinterpret_cast<const brumo_list*>(src);
  int64_t n = from->len;
  uintptr_t list = AllocTypedList(n > 0 ? BRUMO_ELEM_HANDLE : BRUMO_ELEM_EMPTY, n);
  auto* to = reinterpret_cast<brumo_list*>(list);
  // Each boxed value goes into the new list, which this frame holds, before
  // the next one is made.
  for (int64_t i = 0; i < n && i < from->len; i++)
    to->dataPtr[i] = NewBoxed(inner, from->dataPtr[i]);
  return list;
}

// A new map with the same keys in the same order and boxed copies of the
// values.
static uintptr_t promoteMap(uintptr_t src, uint8_t inner) {
  uintptr_t map = brumo_map_create();
  if (src == 0) return map;
  auto* from = reinterpret_cast<const brumo_map*>(src);
  for (int64_t i = 0; i < from->len; i++) {
    uintptr_t boxed = NewBoxed(inner, from->valsPtr[i]);
    MapSet(map, from->keysPtr[i], BRUMO_ELEM_HANDLE, boxed);
  }
  return map;
}

// ---- display texts ----------------------------------------------------------------------

// The lists and maps being written, outermost first. Data of any depth is
// shown whole (a stack overflow on absurdly deep data ends the program with
// its message); a container met again inside itself is shown as "[...]" or
// "{...}" instead of running the printer out of stack.
namespace {
class DisplayPath {
 public:
  // False, after writing the short form, when h is already on the path.
  bool Enter(std::string& out, uintptr_t h, bool list) {
    if (contains(h)) {
      out += list ? "[...]" : "{...}";
      return false;
    }
    path.push_back(h);
    if (!index.empty()) index.insert(h);
    return true;
  }
  void Leave() {
    if (!index.empty()) index.erase(path.back());
    path.pop_back();
  }

 private:
  // Short paths are searched; a long one gets a set, so that deep data
  // costs linear time.
  static constexpr size_t SearchedPath = 64;
  bool contains(uintptr_t h) {
    if (path.size() < SearchedPath) return std::find(path.begin(), path.end(), h) != path.end();
    if (index.empty()) index.insert(path.begin(), path.end());
    return index.count(h) > 0;
  }
  std::vector<uintptr_t> path;
  std::unordered_set<uintptr_t> index;
};
}  // namespace

static void nestedForm(std::string& out, uintptr_t h, DisplayPath& path);
static void mapForm(std::string& out, uintptr_t h, DisplayPath& path);

static void kommaNested(std::string& out, double v) {
  // The bounds of the plain integral form are themselves shown plainly here.
  if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) <= 9.2e18) {
    out += numbers::KommaText(v);
    return;
  }
  out += KommaForm(v);
}

static void rawForm(std::string& out, uint32_t kind, uint64_t raw) {
  switch (kind) {
    case BRUMO_ELEM_GANZ:
      out += std::to_string(static_cast<int64_t>(raw));
      return;
    case BRUMO_ELEM_BOOL:
      out += raw != 0 ? "wahr" : "falsch";
      return;
    case BRUMO_ELEM_KOMMA:
      out += KommaForm(std::bit_cast<double>(raw));
      return;
    default:
      out += '?';
      return;
  }
}

static void typedListForm(std::string& out, uintptr_t h, DisplayPath& path);

// One slot of a list of kind `kind`: a raw element by that kind, a boxed
// value as such, any other handle by its object's tag. A list boxed as a
// whole keeps its own slots: a typed list's texts and inner lists are raw.
static void slotForm(std::string& out, uint32_t kind, uint64_t raw, DisplayPath& path) {
  if (kind != BRUMO_ELEM_HANDLE) {
    rawForm(out, kind, raw);
    return;
  }
  uint32_t t = 0;
  if (!TagOfHandle(raw, t)) {
    out += '?';
  } else if (t == BRUMO_TAG_BOXED) {
    nestedForm(out, raw, path);
  } else if (t == BRUMO_TAG_TEXT) {
    out += base::Quote(LookupString(raw));
  } else if (t == BRUMO_TAG_BYTES) {
    out += BytesForm(raw);
  } else if (t == BRUMO_TAG_LIST) {
    typedListForm(out, raw, path);
  } else if (t == BRUMO_TAG_MAP) {
    mapForm(out, raw, path);
  } else {
    out += '?';
  }
}

// A list, typed or of boxed values: "[a, b]".
static void typedListForm(std::string& out, uintptr_t h, DisplayPath& path) {
  if (!path.Enter(out, h, true)) return;
  out += '[';
  uint32_t tag = 0;
  if (TagOfHandle(h, tag) && tag == BRUMO_TAG_LIST) {
    auto* l = reinterpret_cast<const brumo_list*>(h);
    for (int64_t i = 0; i < l->len; i++) {
      if (i > 0) out += ", ";
      slotForm(out, l->elemKind, l->dataPtr[i], path);
    }
  }
  out += ']';
  path.Leave();
}

// A map: every entry as its quoted key, ": " and the value by its slot.
static void mapForm(std::string& out, uintptr_t h, DisplayPath& path) {
  if (!path.Enter(out, h, false)) return;
  out += '{';
  uint32_t tag = 0;
  if (TagOfHandle(h, tag) && tag == BRUMO_TAG_MAP) {
    auto* m = reinterpret_cast<const brumo_map*>(h);
    for (int64_t i = 0; i < m->len; i++) {
      if (i > 0) out += ", ";
      out += base::Quote(LookupString(m->keysPtr[i]));
      out += ": ";
      slotForm(out, m->elemKind, m->valsPtr[i], path);
    }
  }
  out += '}';
  path.Leave();
}

static void nestedForm(std::string& out, uintptr_t h, DisplayPath& path) {
  const brumo_boxed* b = LookupBoxed(h);
  if (b == nullptr) {
    out += "nichts";
    return;
  }
  switch (b->inner) {
    case BRUMO_IV_NICHTS:
      out += "nichts";
      return;
    case BRUMO_IV_GANZ:
      out += std::to_string(b->ganzVal);
      return;
    case BRUMO_IV_KOMMA:
      kommaNested(out, b->kommaVal);
      return;
    case BRUMO_IV_DEZIMAL:
      out += LookupString(b->dezimalHandle);
      return;
    case BRUMO_IV_BOOL:
      out += b->boolVal != 0 ? "wahr" : "falsch";
      return;
    case BRUMO_IV_TEXT:
      out += base::Quote(LookupString(b->textHandle));
      return;
    case BRUMO_IV_LISTE:
      typedListForm(out, b->listHandle, path);
      return;
    case BRUMO_IV_KARTE:
      mapForm(out, b->mapHandle, path);
      return;
    case BRUMO_IV_BYTES:
      out += BytesForm(b->bytesHandle);
      return;
    default:
      out += '?';
      return;
  }
}

std::string BoxedTopForm(uintptr_t h) {
  const brumo_boxed* b = LookupBoxed(h);
  if (b != nullptr && b->inner == BRUMO_IV_TEXT) return std::string(LookupString(b->textHandle));
  std::string out;
  DisplayPath path;
  nestedForm(out, h, path);
  return out;
}

static void sagLine(std::string line) {
  line += '\n';
  WriteOut(line);
}

}  // namespace brumo::llvm::bridge

using namespace brumo::llvm::bridge;
namespace wertmsg = brumo::stdlib::wert::msg;
namespace numbers = brumo::numbers;

extern "C" {

uintptr_t brumo_wert_nichts(void) { return NewBoxed(BRUMO_IV_NICHTS, 0); }
uintptr_t brumo_wert_ganz(int64_t n) { return NewBoxed(BRUMO_IV_GANZ, static_cast<uint64_t>(n)); }
uintptr_t brumo_wert_komma(double f) {
  return NewBoxed(BRUMO_IV_KOMMA, std::bit_cast<uint64_t>(f));
}
// The text is checked as the interpreter's wert.dezimal checks it, so that
// no unchecked number reaches json.erzeugt.
uintptr_t brumo_wert_dezimal(uintptr_t t, int64_t line, int64_t col) {
  std::string_view s = LookupString(t);
  if (!numbers::WellFormedDezimalText(s)) {
    Raise(brumo::base::Format(wertmsg::DezimalInvalid, s), line, col);
    return 0;
  }
  auto d = numbers::ParseDezimal(s);
  if (!d) {
    Raise(brumo::base::Format(wertmsg::DezimalInvalid, s), line, col);
    return 0;
  }
  // The number's own text form, as the interpreter shows a parsed decimal.
  return NewBoxed(BRUMO_IV_DEZIMAL, RegisterString(numbers::DezimalText(**d)));
}
uintptr_t brumo_wert_text(uintptr_t t) { return NewBoxed(BRUMO_IV_TEXT, t); }
uintptr_t brumo_wert_bool(int8_t b) { return NewBoxed(BRUMO_IV_BOOL, b != 0 ? 1 : 0); }
uintptr_t brumo_wert_bytes(uintptr_t b) { return NewBoxed(BRUMO_IV_BYTES, b); }
uintptr_t brumo_wert_karte(uintptr_t mapH) { return NewBoxed(BRUMO_IV_KARTE, mapH); }
uintptr_t brumo_wert_liste(uintptr_t listH) { return NewBoxed(BRUMO_IV_LISTE, listH); }
// wert.liste of a liste<text>: the texts become boxed texts, so the boxed
// list displays and reads like every other list of boxed values.
uintptr_t brumo_wert_liste_text(uintptr_t listH) {
  return NewBoxed(BRUMO_IV_LISTE, brumo_list_promote_text_to_any(listH));
}

int64_t brumo_wert_als_ganz(uintptr_t h, int64_t line, int64_t col) {
  const brumo_boxed* b = castTo(h, BRUMO_IV_GANZ, "ganz", line, col);
  return b != nullptr ? b->ganzVal : 0;
}
double brumo_wert_als_komma(uintptr_t h, int64_t line, int64_t col) {
  const brumo_boxed* b = castTo(h, BRUMO_IV_KOMMA, "komma", line, col);
  return b != nullptr ? b->kommaVal : 0.0;
}
uintptr_t brumo_wert_als_dezimal(uintptr_t h, int64_t line, int64_t col) {
  const brumo_boxed* b = castTo(h, BRUMO_IV_DEZIMAL, "dezimal", line, col);
  return b != nullptr ? b->dezimalHandle : 0;
}
uintptr_t brumo_wert_als_text(uintptr_t h, int64_t line, int64_t col) {
  const brumo_boxed* b = castTo(h, BRUMO_IV_TEXT, "text", line, col);
  return b != nullptr ? b->textHandle : 0;
}
int8_t brumo_wert_als_bool(uintptr_t h, int64_t line, int64_t col) {
  const brumo_boxed* b = castTo(h, BRUMO_IV_BOOL, "bool", line, col);
  return b != nullptr ? b->boolVal : 0;
}
uintptr_t brumo_wert_als_liste(uintptr_t h, int64_t line, int64_t col) {
  const brumo_boxed* b = castTo(h, BRUMO_IV_LISTE, "liste", line, col);
  if (b == nullptr) return 0;
  // A typed list boxed as a whole (a nested list handed to beliebig) holds
  // raw slots; its reader expects boxed values, so it gets a list of boxed
  // copies. A list holds boxed values throughout or not at all.
  uintptr_t l = b->listHandle;
  uint32_t tag = 0;
  if (!TagOfHandle(l, tag) || tag != BRUMO_TAG_LIST) return l;
  auto* from = reinterpret_cast<const brumo_list*>(l);
  if (from->len == 0 || (from->elemKind == BRUMO_ELEM_HANDLE && LookupBoxed(from->dataPtr[0]))) {
    return l;
  }
  int64_t n = from->len;
  uintptr_t out = AllocTypedList(BRUMO_ELEM_HANDLE, n);
  auto* to = reinterpret_cast<brumo_list*>(out);
  for (int64_t i = 0; i < n && i < from->len; i++)
    to->dataPtr[i] = BoxSlot(from->elemKind, from->dataPtr[i]);
  return out;
}
uintptr_t brumo_wert_als_karte(uintptr_t h, int64_t line, int64_t col) {
  const brumo_boxed* b = castTo(h, BRUMO_IV_KARTE, "karte", line, col);
  return b != nullptr ? b->mapHandle : 0;
}
uintptr_t brumo_wert_als_bytes(uintptr_t h, int64_t line, int64_t col) {
  const brumo_boxed* b = castTo(h, BRUMO_IV_BYTES, "bytes", line, col);
  return b != nullptr ? b->bytesHandle : 0;
}

int8_t brumo_wert_ist_nichts(uintptr_t h) {
  const brumo_boxed* b = LookupBoxed(h);
  return b == nullptr || b->inner == BRUMO_IV_NICHTS ? 1 : 0;
}

uintptr_t brumo_wert_typ(uintptr_t h) {
  const brumo_boxed* b = LookupBoxed(h);
  if (b == nullptr) return RegisterString("nichts");
  return RegisterString(BoxedKindWord(b));
}

uintptr_t brumo_list_promote_ganz_to_any(uintptr_t srcH) {
  return promoteList(srcH, BRUMO_IV_GANZ);
}
uintptr_t brumo_list_promote_bool_to_any(uintptr_t srcH) {
  return promoteList(srcH, BRUMO_IV_BOOL);
}
uintptr_t brumo_list_promote_komma_to_any(uintptr_t srcH) {
  return promoteList(srcH, BRUMO_IV_KOMMA);
}
uintptr_t brumo_list_promote_text_to_any(uintptr_t srcH) {
  return promoteList(srcH, BRUMO_IV_TEXT);
}
uintptr_t brumo_map_promote_ganz_to_any(uintptr_t srcH) { return promoteMap(srcH, BRUMO_IV_GANZ); }
uintptr_t brumo_map_promote_bool_to_any(uintptr_t srcH) { return promoteMap(srcH, BRUMO_IV_BOOL); }
uintptr_t brumo_map_promote_komma_to_any(uintptr_t srcH) {
  return promoteMap(srcH, BRUMO_IV_KOMMA);
}
uintptr_t brumo_map_promote_text_to_any(uintptr_t srcH) { return promoteMap(srcH, BRUMO_IV_TEXT); }

uintptr_t brumo_map_get_boxed_or_nichts(uintptr_t h, uintptr_t keyH) {
  int64_t i = h == 0 ? -1 : MapFindSlot(h, keyH);
  if (i < 0) return NichtsBoxed();
  auto* m = reinterpret_cast<const brumo_map*>(h);
  return BoxSlot(m->elemKind, m->valsPtr[i]);
}

uintptr_t brumo_text_boxed_value(uintptr_t h) { return RegisterString(BoxedTopForm(h)); }

void brumo_sag_boxed_value(uintptr_t h) { sagLine(BoxedTopForm(h)); }

void brumo_sag_list_any(uintptr_t h) {
  std::string out;
  DisplayPath path;
  typedListForm(out, h, path);
  sagLine(std::move(out));
}

void brumo_sag_map_any(uintptr_t h) {
  std::string out;
  DisplayPath path;
  mapForm(out, h, path);
  sagLine(std::move(out));
}

void brumo_sag_list_list_text(uintptr_t h) {
  std::string out = "[";
  uint32_t tag = 0;
  if (TagOfHandle(h, tag) && tag == BRUMO_TAG_LIST) {
    auto* l = reinterpret_cast<const brumo_list*>(h);
    for (int64_t i = 0; i < l->len; i++) {
      if (i > 0) out += ", ";
      uint32_t t = 0;
      if (l->elemKind != BRUMO_ELEM_HANDLE || !TagOfHandle(l->dataPtr[i], t) ||
          t != BRUMO_TAG_LIST) {
        out += "[]";
        continue;
      }
      auto* inner = reinterpret_cast<const brumo_list*>(l->dataPtr[i]);
      out += '[';
      for (int64_t j = 0; j < inner->len; j++) {
        if (j > 0) out += ", ";
        if (inner->elemKind != BRUMO_ELEM_HANDLE) {
          out += '?';
          continue;
        }
        out += brumo::base::Quote(LookupString(inner->dataPtr[j]));
      }
      out += ']';
    }
  }
  sagLine(out + "]");
}

void brumo_sag_list_map_any(uintptr_t h) {
  std::string out = "[";
  uint32_t tag = 0;
  if (TagOfHandle(h, tag) && tag == BRUMO_TAG_LIST) {
    auto* l = reinterpret_cast<const brumo_list*>(h);
    DisplayPath path;
    for (int64_t i = 0; i < l->len; i++) {
      if (i > 0) out += ", ";
      mapForm(out, l->elemKind == BRUMO_ELEM_HANDLE ? l->dataPtr[i] : 0, path);
    }
  }
  sagLine(out + "]");
}

void brumo_sag_list_nested(uintptr_t h) {
  std::string out;
  DisplayPath path;
  typedListForm(out, h, path);
  sagLine(std::move(out));
}

}  // extern "C"
