// Message digests (MD5, SHA-1, SHA-256, SHA-512) and HMAC over plain byte
// buffers, through OpenSSL's EVP interface; free of script values so that
// the native runtime links them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace brumo::stdlib::hash {

enum class Algorithm { MD5, SHA1, SHA256, SHA512 };

// Bytes of the longest digest (SHA-512).
inline constexpr size_t MaxDigestSize = 64;

// The digest of `data` as lower-case hex.
std::string HexDigest(Algorithm a, std::span<const uint8_t> data);
// HMAC (RFC 2104) of `data` under `key` as lower-case hex; any key length,
// the empty key included.
std::string HexHmac(Algorithm a, std::span<const uint8_t> key, std::span<const uint8_t> data);

}  // namespace brumo::stdlib::hash
