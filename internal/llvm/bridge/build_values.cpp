// Lists of texts and maps of handles built from C++ data by the modules of
// the runtime.
#include "internal/llvm/bridge/bridge_internal.h"

namespace brumo::llvm::bridge {

template <class S>
static uintptr_t listOfStrings(std::span<const S> texts) {
  if (texts.empty()) return brumo_list_create();
  // The list is reachable from this frame while each text is allocated.
  uintptr_t list = AllocTypedList(BRUMO_ELEM_HANDLE, static_cast<int64_t>(texts.size()));
  auto* l = reinterpret_cast<brumo_list*>(list);
  for (size_t i = 0; i < texts.size(); i++) l->dataPtr[i] = RegisterString(texts[i]);
  return list;
}

uintptr_t BuildListOfStrings(std::span<const std::string> texts) { return listOfStrings(texts); }
uintptr_t BuildListOfStrings(std::span<const std::string_view> texts) {
  return listOfStrings(texts);
}

uintptr_t NewHandleMap() { return brumo_map_create(); }

void MapSetHandle(uintptr_t map, std::string_view key, uintptr_t value) {
  MapSet(map, RegisterString(key), BRUMO_ELEM_HANDLE, value);
}

}  // namespace brumo::llvm::bridge
