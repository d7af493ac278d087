// Hex and Base64 (RFC 4648, standard alphabet, "=" padding) over plain
// byte buffers: the codecs of the bytes and hash modules, free of script
// values so that the native runtime links them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brumo::stdlib::bytes {

// Two lower-case digits per byte, high nibble first, into `out`, which has
// room for 2 * in.size() characters.
void HexEncode(std::span<const uint8_t> in, char* out);
// Pairs of digits (either case) into `out`, which has room for
// in.size() / 2 bytes; `in` must have an even length. On the first byte
// that is no hex digit: false, and `fault` names that byte.
bool HexDecode(std::string_view in, uint8_t* out, std::string& fault);

// Characters of the padded Base64 form of n bytes.
inline size_t Base64EncodedSize(size_t n) { return (n + 2) / 3 * 4; }
// No line breaks; `out` has room for Base64EncodedSize(in.size()).
void Base64Encode(std::span<const uint8_t> in, char* out);
// Room that decoding `in` may need.
inline size_t Base64DecodedMax(size_t n) { return n / 4 * 3 + 3; }
// Decodes into `out`; padding is required, carriage returns and line feeds
// are skipped anywhere, unused low bits of the last group are not checked.
// Any other character, missing padding or data after the padding fail:
// nullopt, and `fault` gives the offset of the first bad input byte.
std::optional<size_t> Base64Decode(std::string_view in, uint8_t* out, std::string& fault);

// Whether `s` is well-formed UTF-8 (no surrogates, no overlong forms).
bool ValidUTF8(std::string_view s);

}  // namespace brumo::stdlib::bytes
