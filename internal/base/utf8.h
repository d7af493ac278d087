// UTF-8 decoding and encoding shared by the front end and the value layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brumo::base {

inline constexpr char32_t ReplacementChar = 0xFFFD;

// Decodes one code point at `s[i]`; returns it and sets `len` to the bytes
// used. An invalid byte gives U+FFFD with `len` 1, so every invalid byte
// becomes exactly one replacement character.
char32_t DecodeRune(std::string_view s, size_t i, size_t& len);

// Whether `s[i]` starts a valid UTF-8 sequence (not a lone invalid byte).
bool ValidRuneAt(std::string_view s, size_t i);

// Every byte is below 0x80.
bool IsAscii(std::string_view s);

// Every byte belongs to a valid UTF-8 sequence.
bool ValidUTF8(std::string_view s);

// The whole text as code points, one U+FFFD per invalid byte.
std::u32string DecodeUTF8(std::string_view s);

// Whether `c` has Unicode's White_Space property (blanks, line ends, the
// no-break and ideographic spaces ...).
bool IsWhiteSpace(char32_t c);

// The text without the White_Space code points at its start and end; an
// invalid byte counts as no white space.
std::string_view TrimWhiteSpace(std::string_view s);

// Appends the UTF-8 form of `c` (surrogates and out-of-range values as U+FFFD).
void AppendUTF8(std::string& out, char32_t c);
std::string EncodeUTF8(std::u32string_view s);

// Appends `s` with each invalid byte as U+FFFD, as decoding and encoding it
// again would give; valid runs are copied as they stand.
void AppendReplacingInvalid(std::string& out, std::string_view s);

}  // namespace brumo::base
