// The hash module of built programs: digests and HMACs as lower-case hex,
// Base64 and hex of texts, on the cores the interpreter's module uses.
#include "internal/llvm/bridge/hash.h"

#include "internal/llvm/bridge/bridge_internal.h"

#include "internal/base/format.h"
#include "internal/stdlib/bytes/codec.h"
#include "internal/stdlib/hash/digest.h"
#include "internal/stdlib/hash/messages.h"

namespace hashmsg = brumo::stdlib::hash::msg;
namespace codec = brumo::stdlib::bytes;
using brumo::stdlib::hash::Algorithm;
using namespace brumo::llvm::bridge;

// The span borrows the storage that LookupString points at and copies nothing, so it must not
// outlive the object behind the handle. Handles of texts and of bytes both come through here.
static std::span<const uint8_t> octets(uintptr_t h) {
  std::string_view v = LookupString(h);
  return {reinterpret_cast<const uint8_t*>(v.data()), v.size()};
}

static uintptr_t digest(Algorithm a, uintptr_t h) {
  return RegisterString(brumo::stdlib::hash::HexDigest(a, octets(h)));
}

// The message comes first here but HexHmac takes the key first. Both are plain handles, so a
// swapped pair would compile and yield a different HMAC.
static uintptr_t hmac(Algorithm a, uintptr_t msg, uintptr_t key) {
  return RegisterString(brumo::stdlib::hash::HexHmac(a, octets(key), octets(msg)));
}

uintptr_t brumo_hash_md5(uintptr_t s) { return digest(Algorithm::MD5, s); }
uintptr_t brumo_hash_sha1(uintptr_t s) { return digest(Algorithm::SHA1, s); }
uintptr_t brumo_hash_sha256(uintptr_t s) { return digest(Algorithm::SHA256, s); }
uintptr_t brumo_hash_sha512(uintptr_t s) { return digest(Algorithm::SHA512, s); }
uintptr_t brumo_hash_md5_bytes(uintptr_t b) { return digest(Algorithm::MD5, b); }
uintptr_t brumo_hash_sha1_bytes(uintptr_t b) { return digest(Algorithm::SHA1, b); }
uintptr_t brumo_hash_sha256_bytes(uintptr_t b) { return digest(Algorithm::SHA256, b); }
uintptr_t brumo_hash_sha512_bytes(uintptr_t b) { return digest(Algorithm::SHA512, b); }

uintptr_t brumo_hash_hmac_sha256(uintptr_t msg, uintptr_t key) {
  return hmac(Algorithm::SHA256, msg, key);
}
uintptr_t brumo_hash_hmac_sha512(uintptr_t msg, uintptr_t key) {
  return hmac(Algorithm::SHA512, msg, key);
}
uintptr_t brumo_hash_hmac_sha256_bytes(uintptr_t b, uintptr_t key) {
  return hmac(Algorithm::SHA256, b, key);
}
uintptr_t brumo_hash_hmac_sha512_bytes(uintptr_t b, uintptr_t key) {
  return hmac(Algorithm::SHA512, b, key);
}

uintptr_t brumo_hash_base64_kodiert(uintptr_t s) {
  std::span<const uint8_t> in = octets(s);
  char* data = nullptr;
  // The text is allocated at its final size and encoded in place, so Base64EncodedSize must match
  // what Base64Encode writes. A result of 0 skips the encoding and is returned as it is, without a
  // Raise.
  uintptr_t out = NewTagged(BRUMO_TAG_TEXT, codec::Base64EncodedSize(in.size()), data);
  if (out != 0) codec::Base64Encode(in, data);
  return out;
}

uintptr_t brumo_hash_base64_dekodiert(uintptr_t s, int64_t line, int64_t col) {
  std::string_view t = LookupString(s);
  // Only an upper bound is known before decoding, so the bytes go to a scratch buffer first and
  // just the n decoded ones are registered.
  std::string buf(codec::Base64DecodedMax(t.size()), '\0');
  std::string fault;
  auto n = codec::Base64Decode(t, reinterpret_cast<uint8_t*>(buf.data()), fault);
  if (!n) {
    Raise(brumo::base::Format(hashmsg::Base64Invalid, fault), line, col);
    return 0;
  }
  std::string_view out(buf.data(), *n);
  // Valid Base64 can still hold bytes that are no text: "/w==" decodes to the single byte 0xFF,
  // which is refused here.
  if (!codec::ValidUTF8(out)) {
    Raise(hashmsg::Base64NotUTF8, line, col);
    return 0;
  }
  return RegisterString(out);
}

uintptr_t brumo_hash_hex_kodiert(uintptr_t s) {
  std::span<const uint8_t> in = octets(s);
  char* data = nullptr;
  uintptr_t out = NewTagged(BRUMO_TAG_TEXT, in.size() * 2, data);
  if (out != 0) codec::HexEncode(in, data);
  return out;
}

uintptr_t brumo_hash_hex_dekodiert(uintptr_t s, int64_t line, int64_t col) {
  std::string_view t = LookupString(s);
  // Checked before the allocation, because halving would round down: three digits would get room
  // for one byte.
  if (t.size() % 2 != 0) {
    Raise(brumo::base::Format(hashmsg::HexOdd, t.size()), line, col);
    return 0;
  }
  char* data = nullptr;
  // Unlike Base64, the decoded size is exact, four digits giving two bytes, so decoding writes
  // straight into the new text. On a later error its handle is dropped and 0 returned.
  uintptr_t out = NewTagged(BRUMO_TAG_TEXT, t.size() / 2, data);
  if (out == 0) return 0;
  std::string fault;
  if (!codec::HexDecode(t, reinterpret_cast<uint8_t*>(data), fault)) {
    Raise(brumo::base::Format(hashmsg::HexInvalid, fault), line, col);
    return 0;
  }
  // This check reads the finished bytes back through the new handle; "ff" passes as hex but fails
  // here.
  if (!codec::ValidUTF8(LookupString(out))) {
    Raise(hashmsg::HexNotUTF8, line, col);
    return 0;
  }
  return out;
}
