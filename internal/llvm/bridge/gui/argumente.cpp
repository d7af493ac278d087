// Reading the lists that the gui module's functions receive.
#include "internal/llvm/bridge/gui/gui_internal.h"

namespace brumo::llvm::bridge::gui {

namespace {

// A list handle is the address of the list itself, so zero is turned away before the tag is read
// through it. A value with another tag answers nullptr, which both readers below turn into an
// empty result.
const brumo_list* listOf(uint64_t h) {
  if (h == 0) return nullptr;
  auto* l = reinterpret_cast<const brumo_list*>(h);
  return l->tag == BRUMO_TAG_LIST ? l : nullptr;
}

}  // namespace

std::vector<int64_t> guiIdList(uint64_t listH) {
  std::vector<int64_t> out;
  const brumo_list* l = listOf(listH);
  if (l == nullptr) return out;
  out.reserve(static_cast<size_t>(l->len));
  for (int64_t i = 0; i < l->len; i++) {
    uint64_t raw = l->dataPtr[i];
    if (l->elemKind == BRUMO_ELEM_GANZ) {
      out.push_back(static_cast<int64_t>(raw));
    } else if (l->elemKind == BRUMO_ELEM_HANDLE) {
      // A boxed element counts only if its inner kind is BRUMO_IV_GANZ; others are dropped, so the
      // result can be shorter than the list.
      const brumo_boxed* b = LookupBoxed(static_cast<uintptr_t>(raw));
      if (b != nullptr && b->inner == BRUMO_IV_GANZ) out.push_back(b->ganzVal);
    }
  }
  return out;
}

std::vector<std::string> guiTextList(uint64_t listH) {
  std::vector<std::string> out;
  const brumo_list* l = listOf(listH);
  if (l == nullptr || l->elemKind != BRUMO_ELEM_HANDLE) return out;
  out.reserve(static_cast<size_t>(l->len));
  for (int64_t i = 0; i < l->len; i++) {
    auto h = static_cast<uintptr_t>(l->dataPtr[i]);
    if (h == 0) continue;
    // A text arrives either in a box or as a plain text handle. The tag is read from the address
    // only when the box lookup finds nothing.
    if (const brumo_boxed* b = LookupBoxed(h)) {
      if (b->inner == BRUMO_IV_TEXT) out.emplace_back(LookupString(b->textHandle));
    } else if (reinterpret_cast<const brumo_text*>(h)->tag == BRUMO_TAG_TEXT) {
      out.emplace_back(LookupString(h));
    }
  }
  return out;
}

}  // namespace brumo::llvm::bridge::gui
