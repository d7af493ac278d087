// Helpers shared by the sources of the native runtime library: collector
// set-up, building and reading objects, raising. Not part of the C interface.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brumo::numbers {
struct Dezimal;
}

namespace brumo::llvm::bridge {

// Sets the collector up once (divisor, incremental mode, GMP's memory on
// the collector). Every builder calls it before its first allocation, so a
// program that allocates nothing never starts the collector.
void GcInitOnce();
// Scanned, cleared collector memory, and pointer-free memory. Null when the
// collector cannot allocate.
void* AllocScanned(size_t bytes);
void* AllocAtomic(size_t bytes);

// A new text or bytes object holding a copy of `bytes`; 0 when the
// collector cannot allocate.
uintptr_t RegisterString(std::string_view bytes);
uintptr_t RegisterBytes(std::string_view bytes);
// The bytes of a text or bytes object (empty for handle 0); no tag test.
inline std::string_view LookupString(uintptr_t h) {
  if (h == 0) return {};
  auto* t = reinterpret_cast<const brumo_text*>(h);
  return std::string_view(t->bytes, static_cast<size_t>(t->len));
}

// The zeit object's data; the zero time (year 1, UTC) for handle 0 or an
// object of the wrong size.
brumo_zeit_data LookupZeit(uintptr_t h);
uintptr_t RegisterZeit(const brumo_zeit_data& z);

// The decimal of a dezimal object, sharing its limbs (valid while the
// handle is held); 0 for handle 0 or a malformed object.
numbers::Dezimal LookupDezimal(uintptr_t h);
uintptr_t RegisterDezimal(const numbers::Dezimal& d);

// The tag of any handle after the heap test; false for 0 and for addresses
// outside the collector's heap.
bool TagOfHandle(uintptr_t h, uint32_t& tag);

// Builds an error object with the message and position and makes it the
// pending error.
void Raise(std::string_view message, int64_t line, int64_t col);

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
