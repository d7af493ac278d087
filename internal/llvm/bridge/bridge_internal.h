// Helpers shared by the sources of the native runtime library: collector
// set-up, building and reading objects, raising. Not part of the C interface.
#pragma once

#include "internal/llvm/bridge/bridge.h"
#include "internal/llvm/bridge/module_support.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brumo::numbers {
struct Dezimal;
}

namespace brumo::llvm::bridge {

// Scanned, cleared collector memory, and pointer-free memory. When the
// collector cannot allocate, the program ends with the out-of-memory
// message and exit code 1; these never return null.
void* AllocScanned(size_t bytes);
// A zero-filled block for an object of a class: scanned, or pointer-free
// for a `plain` object whose fields hold no handles; never null.
void* AllocObject(size_t bytes, bool plain);
void* AllocAtomic(size_t bytes);

// A new text or bytes object holding a copy of `bytes`; 0 when the
// collector cannot allocate.
uintptr_t RegisterString(std::string_view bytes);
uintptr_t RegisterBytes(std::string_view bytes);
// A new text or bytes object (`tag`) of `len` bytes, left for the caller to
// fill through `bytes`; 0 when the collector cannot allocate.
uintptr_t NewTagged(uint32_t tag, size_t len, char*& bytes);
// A new text of `first` followed by the `rest`, through a buffer with room
// to grow when `first` was itself made by joining (TextJoined).
uintptr_t JoinTexts(uintptr_t first, std::span<const uintptr_t> rest);

// The zeit object's data; the zero time (year 1, UTC) for handle 0 or an
// object of the wrong size.
brumo_zeit_data LookupZeit(uintptr_t h);
uintptr_t RegisterZeit(const brumo_zeit_data& z);

// The decimal of a dezimal object, sharing its limbs (valid while the
// handle is held); 0 for handle 0 or a malformed object.
numbers::Dezimal LookupDezimal(uintptr_t h);
uintptr_t RegisterDezimal(const numbers::Dezimal& d);

// ---- Lists and maps ----

// One value of a list being built: its element kind (BRUMO_ELEM_*, EMPTY
// for nothing) and its raw slot.
struct Slot {
  uint32_t Kind = BRUMO_ELEM_EMPTY;
  uint64_t Raw = 0;
};
// A new list of the values. Its kind is that of the first value, or the
// handle kind when any value is a handle, so that no handle sits in memory
// the collector does not scan.
uintptr_t RegisterList(std::span<const Slot> values);
// A new list of kind `kind` with n slots that the caller fills completely.
uintptr_t AllocTypedList(uint32_t kind, int64_t n);
// Appends one raw slot; an empty list takes the kind.
void ListAppendSlot(uintptr_t list, uint32_t kind, uint64_t raw);
// Stores the raw value under the key: in place for a present key, appended
// (with the caller's key handle) for a new one.
void MapSet(uintptr_t map, uintptr_t key, uint32_t kind, uint64_t raw);
// The position of the entry whose key has the same bytes, or -1.
int64_t MapFindSlot(uintptr_t map, uintptr_t key);
// Whether the value `raw` of kind `kind` may go into a container whose
// slots are of kind `storage` (`len` slots from `slots`; a handle
// container's first slot tells whether it holds texts, lists, maps or boxed
// values). A value of the storage's kind in another form comes back
// converted: a boxed number unboxed, a boxed text, list or map unwrapped, a raw
// number boxed. Nothing for a value of another kind, which must not be
// stored.
std::optional<uint64_t> FitSlot(uint32_t storage, int64_t len, const uint64_t* slots, uint32_t kind,
                                uint64_t raw);
// The error of a value FitSlot refused, for a list or a map (`map`).
std::string StoreKindMessage(bool map, uint32_t storage, int64_t len, const uint64_t* slots,
                             uint32_t kind, uint64_t raw);

// A new list of new text objects, in the given order.
uintptr_t BuildListOfStrings(std::span<const std::string> texts);
uintptr_t BuildListOfStrings(std::span<const std::string_view> texts);
// A new, empty map whose values will be handles; MapSetHandle enters one
// entry under a new text key.
uintptr_t NewHandleMap();
void MapSetHandle(uintptr_t map, std::string_view key, uintptr_t value);

// Whether the handle is a map or a list object (heap test and tag).
bool IsMapHandle(uintptr_t h);
bool IsListHandle(uintptr_t h);
// One entry of a map in insertion order; the key's bytes live as long as
// the map.
struct MapEntry {
  std::string_view Key;
  uint32_t Kind = BRUMO_ELEM_EMPTY;
  uint64_t Raw = 0;
};
std::vector<MapEntry> MapEntries(uintptr_t map);

// ---- Boxed values ----

// A new boxed value of the inner kind with its one payload field.
uintptr_t NewBoxed(uint8_t inner, uint64_t payload);
// A slot of a collection of kind `kind` as a boxed value: numbers and
// truth values boxed anew, a boxed value itself, texts, lists, maps, bytes
// and decimals wrapped; anything else (a class instance) is the shared nichts.
uintptr_t BoxSlot(uint32_t kind, uint64_t raw);
// The shared boxed nichts.
uintptr_t NichtsBoxed();
// The type word of a boxed value's inner kind, as the interpreters name the
// kind in their messages ("nichts", "ganz", "komma", "dezimal", "wahrheit",
// "text", "liste", "karte", "Bytes"); "?" for null.
std::string_view BoxedKindWord(const brumo_boxed* b);
// The same word for a slot of a collection of kind `kind`: a raw number or
// truth value, a boxed value, or a text, list, map, bytes or decimal object;
// "nichts" for an empty slot, "?" for an object without a word (an instance).
std::string_view SlotKindWord(uint32_t kind, uint64_t raw);
// The display text of a boxed value at the top level (a text as it is).
std::string BoxedTopForm(uintptr_t h);

// The text map of an option whose value must be a map of texts (netz's
// header and parameter, prozess's umgebung), entries in insertion order; a
// later key equal to an earlier one replaces its value. Keys are taken as
// written, or lower-cased (`lowerKeys`). On failure `error` holds the
// message ("<module>.<func>: …") and nullopt comes back.
std::optional<std::vector<std::pair<std::string, std::string>>> OptionTextMap(
    std::string_view module, std::string_view func, std::string_view option, uintptr_t mapH,
    bool lowerKeys, std::string& error);

// The compact JSON text of a boxed value (json.erzeugt's writer) in `out`;
// false with the writer's message ("json.erzeugt: …") in `failure`.
bool JsonCompact(uintptr_t boxed, std::string& out, std::string& failure);

// The tag of any handle after the heap test; false for 0 and for addresses
// outside the collector's heap.
bool TagOfHandle(uintptr_t h, uint32_t& tag);

// Writes all bytes to standard output or standard error in one go; write
// errors are ignored.
void WriteOut(std::string_view bytes);
void WriteErr(std::string_view bytes);

// Display forms shared by the text conversions and the printing functions.
std::string KommaForm(double v);
std::string BytesForm(uintptr_t h);
std::string ZeitForm(uintptr_t h);
std::string DezimalForm(uintptr_t h);

}  // namespace brumo::llvm::bridge
