// Digests and HMAC on OpenSSL's one-shot calls.
#include "internal/stdlib/hash/digest.h"

#include "internal/stdlib/bytes/codec.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cassert>

namespace brumo::stdlib::hash {

// Turns bytes in memory into lower-case hex digests and HMACs by way of OpenSSL. An Algorithm is
// mapped to OpenSSL's method, the raw result lands in a stack buffer big enough for the longest
// digest, and the length OpenSSL reports decides how much of it becomes hex. The one-shot
// functions keep no state between calls, while DigestStream owns a context that is initialised
// before the first piece and again after each finish. A new Algorithm needs its own case here,
// because a value without one is treated as SHA-256.
static const EVP_MD* mdOf(Algorithm a) {
  switch (a) {
    case Algorithm::MD5:
      return EVP_md5();
    case Algorithm::SHA1:
      return EVP_sha1();
    case Algorithm::SHA256:
      return EVP_sha256();
    case Algorithm::SHA512:
      return EVP_sha512();
  }
  return EVP_sha256();
}

// Each byte becomes two digits, so the 32 bytes of SHA-256 give 64 characters. The string gets its
// full size first because HexEncode writes straight into it.
static std::string hexOf(const unsigned char* md, unsigned int len) {
  std::string out(size_t{len} * 2, '\0');
  bytes::HexEncode({md, len}, out.data());
  return out;
}

std::string HexDigest(Algorithm a, std::span<const uint8_t> data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  int ok = EVP_Digest(data.data(), data.size(), md, &len, mdOf(a), nullptr);
  assert(ok == 1 && "a digest of memory does not fail");
  (void)ok;
  return hexOf(md, len);
}

std::string HexHmac(Algorithm a, std::span<const uint8_t> key, std::span<const uint8_t> data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // HMAC takes a null key for the empty one as a request to reuse a key;
  // hand it a valid pointer instead.
  static const unsigned char noKey = 0;
  // The size passed along is still 0, so the byte behind noKey only lends its address and is not
  // part of the key.
  const unsigned char* k = key.empty() ? &noKey : key.data();
  unsigned char* r =
      HMAC(mdOf(a), k, static_cast<int>(key.size()), data.data(), data.size(), md, &len);
  assert(r != nullptr && "an HMAC of memory does not fail");
  (void)r;
  return hexOf(md, len);
}

// The context must be initialised here, since Update may be the very next call. The algorithm is
// kept because HexFinish needs it to start over.
DigestStream::DigestStream(Algorithm a) : algorithm(a), ctx(EVP_MD_CTX_new()) {
  assert(ctx != nullptr && "a digest context is a small allocation");
  EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx), mdOf(a), nullptr);
}

DigestStream::~DigestStream() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx)); }

void DigestStream::Update(std::span<const uint8_t> data) {
  EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx), data.data(), data.size());
}

std::string DigestStream::HexFinish() {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  auto* c = static_cast<EVP_MD_CTX*>(ctx);
  EVP_DigestFinal_ex(c, md, &len);
  // A finalised context takes no more data until it is initialised again. The digest is already in
  // md, so the restart cannot disturb it.
  EVP_DigestInit_ex(c, mdOf(algorithm), nullptr);
  return hexOf(md, len);
}

}  // namespace brumo::stdlib::hash
