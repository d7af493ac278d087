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

// A digest over data that arrives in pieces (a download, a large file).
class DigestStream {
 public:
  explicit DigestStream(Algorithm a);
  ~DigestStream();
  DigestStream(const DigestStream&) = delete;
  DigestStream& operator=(const DigestStream&) = delete;

  void Update(std::span<const uint8_t> data);
  // The digest of everything given so far as lower-case hex; the stream
  // starts over afterwards.
  std::string HexFinish();

 private:
  Algorithm algorithm;
  void* ctx;  // EVP_MD_CTX*
};

}  // namespace brumo::stdlib::hash
