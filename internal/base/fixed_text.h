// A text constant that holds its characters itself.
//
// A `constexpr std::string_view` at namespace scope is a pointer and a
// length; in a position-independent program every one the compiler keeps in
// memory is relocated at each start, and each page of relocated data costs
// the start a copy-on-write fault. The texts of our messages are kept this
// way instead and read as std::string_view wherever they are used.
//
// Declared as `inline constexpr auto Name = FixedText("...")`: g++ 12 puts a
// constant whose class type is deduced from a plain `= "..."` into writable
// data.
#pragma once

#include <cstddef>
#include <string_view>

namespace brumo::base {

template <size_t N>
struct FixedText {
  char chars[N];

  consteval FixedText(const char (&text)[N]) {
    for (size_t i = 0; i < N; i++) chars[i] = text[i];
  }

  constexpr operator std::string_view() const { return {chars, N - 1}; }
  constexpr std::string_view view() const { return {chars, N - 1}; }
  constexpr const char* data() const { return chars; }
  constexpr size_t size() const { return N - 1; }
};

}  // namespace brumo::base
