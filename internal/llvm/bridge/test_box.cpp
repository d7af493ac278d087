// The module _test_box: boxed lists and maps built from arguments, so that
// cases can exercise the boxed-value machinery of built programs.
#include "internal/llvm/bridge/test_box.h"

#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"

using namespace brumo::llvm::bridge;
namespace msg = brumo::llvm::bridge::msg;

extern "C" {

uintptr_t brumo_test_box_liste(uintptr_t listH) { return brumo_wert_liste(listH); }

// Pairs in order: a repeated key keeps its first place and takes the later
// value.
uintptr_t brumo_test_box_karte_aus_paaren(uintptr_t keysH, uintptr_t valsH, int64_t line,
                                          int64_t col) {
  const auto* keys = reinterpret_cast<const brumo_list*>(keysH);
  const auto* vals = reinterpret_cast<const brumo_list*>(valsH);
  int64_t nk = keys == nullptr ? 0 : keys->len;
  int64_t nv = vals == nullptr ? 0 : vals->len;
  if (nk != nv) {
    Raise(brumo::base::Format(msg::TestBoxCounts, nk, nv), line, col);
    return 0;
  }
  uintptr_t map = NewHandleMap();
  for (int64_t i = 0; i < nk; i++) {
    uintptr_t key = static_cast<uintptr_t>(keys->dataPtr[i]);
    uint32_t tag = 0;
    if (keys->elemKind != BRUMO_ELEM_HANDLE || !TagOfHandle(key, tag) || tag != BRUMO_TAG_TEXT) {
      Raise(msg::TestBoxKeyNotText, line, col);
      return 0;
    }
    MapSet(map, key, BRUMO_ELEM_HANDLE, vals->dataPtr[i]);
  }
  return brumo_wert_karte(map);
}

}  // extern "C"
