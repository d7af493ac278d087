// Assembles a text from pieces on the stack and makes one String record at
// its final size: interpolation runs once per evaluation, and most results
// are short. A result too big for memory is refused, never half-built.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "internal/runtime/value.h"

namespace brumo::runtime {

class TextBuilder {
 public:
  TextBuilder() = default;
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;

  // Bytes of any kind: the result's flags then come from a scan.
  void Append(std::string_view s) {
    flagsKnown = false;
    appendBytes(s);
  }
  // A whole text, whose flags carry over.
  void Append(const String& s) {
    flags.Add(s);
    appendBytes(s.View());
  }
  // Bytes known to be ASCII without "\r".
  void AppendPlainAscii(std::string_view s) {
    flags.AddPlainAscii(s);
    appendBytes(s);
  }

  // The decimal digits of `v`, as the display of a ganz writes them,
  // written in place two at a time.
  void AppendGanz(int64_t v) {
    uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    size_t len = 1;
    while (len < MaxDigits && u >= powersOfTen[len]) ++len;
    if (v < 0) ++len;
    char* out = room(len);
    if (out == nullptr) return;
    char* p = out + len;
    while (u >= 100) {
      const size_t i = static_cast<size_t>(u % 100) * 2;
      u /= 100;
      *--p = digitPairs[i + 1];
      *--p = digitPairs[i];
    }
    if (u >= 10) {
      *--p = digitPairs[u * 2 + 1];
      *--p = digitPairs[u * 2];
    } else {
      *--p = static_cast<char>('0' + u);
    }
    if (v < 0) *--p = '-';
    flags.AddPlainAscii(std::string_view(out, len));
  }

  std::string_view View() const {
    return spilled ? std::string_view(spill) : std::string_view(inlineBytes, size);
  }

  // The text as a new value; nullopt when it could not fit in memory (the
  // caller reports it as a runtime error).
  std::optional<Value> Finish() const {
    if (tooBig || (spilled && !FitsInMemory(uint64_t{size} + sizeof(String)))) return std::nullopt;
    return flagsKnown ? NewString(View(), flags) : NewString(View());
  }

 private:
  // Room on the stack; longer results move to `spill`.
  static constexpr size_t InlineBytes = 240;
  // The digits of the largest uint64.
  static constexpr size_t MaxDigits = 20;
  static constexpr uint64_t powersOfTen[MaxDigits] = {
      1ull,
      10ull,
      100ull,
      1000ull,
      10000ull,
      100000ull,
      1000000ull,
      10000000ull,
      100000000ull,
      1000000000ull,
      10000000000ull,
      100000000000ull,
      1000000000000ull,
      10000000000000ull,
      100000000000000ull,
      1000000000000000ull,
      10000000000000000ull,
      100000000000000000ull,
      1000000000000000000ull,
      10000000000000000000ull,
  };
  static constexpr char digitPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  // Where the next `n` bytes go; the caller fills all of them. Null once
  // the text has grown too big for memory.
  [[gnu::always_inline]] char* room(size_t n) {
    if (!spilled && n <= InlineBytes - size) {
      char* out = inlineBytes + size;
      size += n;
      return out;
    }
    return roomSpilled(n);
  }

  [[gnu::always_inline]] void appendBytes(std::string_view s) {
    if (s.empty()) return;
    if (char* out = room(s.size())) std::memcpy(out, s.data(), s.size());
  }

  [[gnu::noinline]] char* roomSpilled(size_t n) {
    if (tooBig) return nullptr;
    const uint64_t need = uint64_t{size} + n;
    if (need > spill.capacity()) {
      // Doubling keeps long builds linear. The finished text is one more
      // copy, so the room for both is checked up front: near the memory
      // limit a refusal now is better than a collector that runs out
      // while the last copy is made.
      const uint64_t want = std::max<uint64_t>(need, uint64_t{spill.capacity()} * 2);
      if (!FitsInMemory(want + need)) {
        tooBig = true;
        return nullptr;
      }
      spill.reserve(want);
    }
    if (!spilled) {
      spill.assign(inlineBytes, size);
      spilled = true;
    }
    spill.resize(need);
    size = need;
    return spill.data() + need - n;
  }

  size_t size = 0;  // bytes so far, on the stack or in `spill`
  bool spilled = false;
  bool tooBig = false;
  bool flagsKnown = true;
  TextFlags flags;
  char inlineBytes[InlineBytes];
  std::string spill;
};

}  // namespace brumo::runtime
