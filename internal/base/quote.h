// Quoted text forms (%q): double-quoted texts and single-quoted code points.
#pragma once

#include <string>
#include <string_view>

namespace brumo::base {

// True for letters, marks, numbers, punctuation, symbols and the ASCII space.
bool IsPrintable(char32_t c);

// `s` in double quotes with backslash escapes for the quote, the backslash and
// every non-printable character; printable characters of every script stay as
// they are; an invalid UTF-8 byte becomes \x and two lowercase hex digits.
std::string Quote(std::string_view s);

// One code point in single quotes, escaped like Quote (with \' for the quote).
std::string QuoteRune(char32_t c);

}  // namespace brumo::base
