// What the runtime's module folders (the graphics and GUI variants) use of
// the base runtime: collector set-up, reading texts and boxed values, and
// raising an error.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brumo::llvm::bridge {

// Sets the collector up once (divisor, incremental mode, GMP's memory on
// the collector). Every builder calls it before its first allocation, so a
// program that allocates nothing never starts the collector.
void GcInitOnce();

// The growable byte store behind texts made by repeated joining. Bytes
// [0, used) belong to texts already made; a join whose left text ends at
// `used` writes the right text behind it in place, so `s = s + x` in a loop
// copies each byte a few times in all instead of once per join. Pointer-free.
struct TextBuffer {
  uint64_t used;
  uint64_t capacity;
  char bytes[];
};

// Flags of a text object in its `reserved` word. A buffered text is a small
// scanned block whose first word behind the header points at its
// TextBuffer; it sees the buffer's first `len` bytes, which no later join
// changes. A joined text was made by a join: a further join onto it is
// likely one of a series, so it gets a buffer with room to grow.
inline constexpr uint32_t TextBuffered = 1;
inline constexpr uint32_t TextJoined = 2;
// Set by the text module once it has looked: whether every cluster of the
// text is one byte (ASCII without CR LF), so that counting and cutting by
// cluster is byte arithmetic from then on.
inline constexpr uint32_t TextClustersKnown = 4;
inline constexpr uint32_t TextOneByteClusters = 8;

inline const TextBuffer* BufferOfText(const brumo_text* t) {
  return *reinterpret_cast<const TextBuffer* const*>(t->bytes);
}

// The bytes of a text or bytes object (empty for handle 0); no tag test.
inline std::string_view LookupString(uintptr_t h) {
  if (h == 0) return {};
  auto* t = reinterpret_cast<const brumo_text*>(h);
  const char* bytes = (t->reserved & TextBuffered) != 0 ? BufferOfText(t)->bytes : t->bytes;
  return std::string_view(bytes, static_cast<size_t>(t->len));
}

// The record when h is a boxed value (heap test and tag), else null.
const brumo_boxed* LookupBoxed(uintptr_t h);

// A new list of kind `kind` (BRUMO_ELEM_*) with n slots that the caller
// fills completely; 0 when the memory the slots need is not there, so that
// the caller can raise its own message instead of ending the program.
uintptr_t AllocListIfFits(uint32_t kind, int64_t n);

// Builds an error object with the message and position and makes it the
// pending error.
void Raise(std::string_view message, int64_t line, int64_t col);

// Opens a lazily loaded library (a name of internal/lazylib/lazylib.h)
// before a module's first call into it; false after raising the message
// of one that cannot be loaded, which the program can catch.
bool LibraryLoaded(const char* soname, int64_t line, int64_t col);

// The program's base folder that brumo_set_basedir stored (empty: none),
// read under its lock; module files resolve relative paths against it.
std::string BaseFolder();
void SetBaseFolder(std::string_view dir);

}  // namespace brumo::llvm::bridge
