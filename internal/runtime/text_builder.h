// Assembles a text from pieces on the stack and makes one String record at
// its final size: interpolation runs once per evaluation, and most results
// are short.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

  // The decimal digits of `v`, as the display of a ganz writes them.
  void AppendGanz(int64_t v) {
    char digits[GanzDigitsMax];
    auto r = std::to_chars(digits, digits + sizeof digits, v);
    AppendPlainAscii(std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
  }

  std::string_view View() const {
    return spilled ? std::string_view(spill) : std::string_view(inlineBytes, size);
  }

  // The text as a new value.
  Value Finish() const { return flagsKnown ? NewString(View(), flags) : NewString(View()); }

 private:
  // Room on the stack; longer results move to `spill`.
  static constexpr size_t InlineBytes = 240;
  // The longest int64 in decimal: a sign and 19 digits.
  static constexpr size_t GanzDigitsMax = 20;

  void appendBytes(std::string_view s) {
    if (!spilled && s.size() <= InlineBytes - size) {
      if (!s.empty()) std::memcpy(inlineBytes + size, s.data(), s.size());
      size += s.size();
      return;
    }
    appendSpilled(s);
  }

  void appendSpilled(std::string_view s) {
    if (!spilled) {
      spill.reserve(2 * (size + s.size()));
      spill.assign(inlineBytes, size);
      spilled = true;
    }
    spill.append(s);
  }

  size_t size = 0;
  bool spilled = false;
  bool flagsKnown = true;
  TextFlags flags;
  char inlineBytes[InlineBytes];
  std::string spill;
};

}  // namespace brumo::runtime
