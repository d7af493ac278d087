// Format: fills the placeholders of message texts (%s %d %c %X %v %w %T %q
// and widths such as %-12s). g++ 12 has no <format>, and the messages use
// these verbs anyway.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace brumo::base {

// One argument of Format: a text, an integer, a floating-point number or a
// code point (for %c and a single-quoted %q).
class FormatArg {
 public:
  enum class Kind { Text, Int, Float, Rune };
  FormatArg(std::string_view s) : kind(Kind::Text), text(s) {}
  FormatArg(const std::string& s) : kind(Kind::Text), text(s) {}
  FormatArg(const char* s) : kind(Kind::Text), text(s) {}
  FormatArg(char32_t c) : kind(Kind::Rune), integer(static_cast<int64_t>(c)) {}
  FormatArg(double d) : kind(Kind::Float), real(d) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, char32_t> &&
                                          !std::is_same_v<I, char> && !std::is_same_v<I, bool>,
                                      int> = 0>
  FormatArg(I i) : kind(Kind::Int), integer(static_cast<int64_t>(i)) {}
  FormatArg(bool b) : kind(Kind::Text), text(b ? "true" : "false") {}

  Kind kind;
  std::string_view text;
  int64_t integer = 0;
  double real = 0;
};

std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatList(format, {FormatArg(args)...});
}

}  // namespace brumo::base
