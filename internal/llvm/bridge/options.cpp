// Reading the maps and lists that module calls take as arguments: tag
// tests, the entries of a map in order, and the text maps of options.
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/stdlib/text/text_core.h"

namespace brumo::llvm::bridge {

// The tag is compared only after TagOfHandle has accepted the handle, so a handle it refuses
// counts as no map.
bool IsMapHandle(uintptr_t h) {
  uint32_t tag = 0;
  return TagOfHandle(h, tag) && tag == BRUMO_TAG_MAP;
}

bool IsListHandle(uintptr_t h) {
  uint32_t tag = 0;
  return TagOfHandle(h, tag) && tag == BRUMO_TAG_LIST;
}

// Handle 0 gives no entries, but any other handle is read as a map without a tag test, so callers
// check IsMapHandle first. The map has one element kind for all its values; it is repeated in each
// entry so that an entry can be judged alone.
std::vector<MapEntry> MapEntries(uintptr_t map) {
  std::vector<MapEntry> out;
  if (map == 0) return out;
  const auto* m = reinterpret_cast<const brumo_map*>(map);
  out.reserve(static_cast<size_t>(m->len));
  for (int64_t i = 0; i < m->len; i++) {
    out.push_back({LookupString(m->keysPtr[i]), m->elemKind, m->valsPtr[i]});
  }
  return out;
}

// Either the whole map is converted or nullopt comes back with the message in `error`; nothing is
// raised here, that is left to the caller. Keys and values are copied into strings of their own,
// in the order of the map's entries.
std::optional<std::vector<std::pair<std::string, std::string>>> OptionTextMap(
    std::string_view module, std::string_view func, std::string_view option, uintptr_t mapH,
    bool lowerKeys, std::string& error) {
  if (!IsMapHandle(mapH)) {
    error = base::Format(msg::OptionMapInvalid, module, func, option);
    return std::nullopt;
  }
  std::vector<std::pair<std::string, std::string>> out;
  for (const MapEntry& e : MapEntries(mapH)) {
    std::string_view value;
    const brumo_boxed* b = e.Kind == BRUMO_ELEM_HANDLE ? LookupBoxed(e.Raw) : nullptr;
    uint32_t tag = 0;
    // A text may sit in the slot boxed or as a plain text object. A boxed value of another kind
    // fails both branches, since the second one requires that no box was found.
    if (b != nullptr && b->inner == BRUMO_IV_TEXT) {
      value = LookupString(b->textHandle);
    } else if (b == nullptr && e.Kind == BRUMO_ELEM_HANDLE && TagOfHandle(e.Raw, tag) &&
               tag == BRUMO_TAG_TEXT) {
      value = LookupString(e.Raw);
    } else {
      // prozess words a value of its environment map its own way.
      std::string_view kind = SlotKindWord(e.Kind, e.Raw);
      error = module == "prozess"
                  ? base::Format(msg::ProzessEnvValueKind, func, e.Key, kind)
                  : base::Format(msg::OptionMapValueNotText, module, func, option, e.Key, kind);
      return std::nullopt;
    }
    // Lower-casing can make two keys equal. The later value then replaces the earlier one in its
    // place: with lowerKeys, "Accept": "a" followed by "accept": "b" leaves the single pair
    // "accept", "b". The search is linear, so the order of first appearance is kept.
    std::string key = lowerKeys ? stdlib::text::ToLower(e.Key) : std::string(e.Key);
    bool replaced = false;
    for (auto& kv : out) {
      if (kv.first != key) continue;
      kv.second = std::string(value);
      replaced = true;
      break;
    }
    if (!replaced) out.emplace_back(std::move(key), std::string(value));
  }
  return out;
}

}  // namespace brumo::llvm::bridge
