// Digests and HMACs against the published vectors of RFC 1321, FIPS 180
// and RFC 4231.
#include "internal/stdlib/hash/digest.h"

#include <gtest/gtest.h>

#include <string>

namespace brumo::stdlib::hash {
namespace {

// Checks the digest functions against known answers, and the streaming class against both the
// one-shot function and a known answer. Inputs are kept as std::string and passed through this
// helper, which views their bytes without copying. The view is valid only while the string lives;
// a temporary passed in a call lasts until that whole expression ends, which is long enough for
// Update or HexDigest to read it.
std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(Digest, PublishedVectors) {
  // The input owns its bytes, while the expected hex is a view of a string literal, which lives as
  // long as the program. The hex must be lower case, as the comparison is exact.
  struct Case {
    Algorithm a;
    std::string in;
    std::string_view want;
  };
  const Case cases[] = {
      {Algorithm::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {Algorithm::MD5, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {Algorithm::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {Algorithm::MD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {Algorithm::MD5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {Algorithm::MD5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {Algorithm::MD5,
       "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {Algorithm::SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {Algorithm::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {Algorithm::SHA1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {Algorithm::SHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {Algorithm::SHA256, "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {Algorithm::SHA256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {Algorithm::SHA512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3"
       "feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {Algorithm::SHA512,
       "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
       "nopqrsmnopqrstnopqrstu",
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99de"
       "c4b5433ac7d329eeb6dd26545e96e55b874be909"},
  };
  for (const Case& c : cases) {
    // Adds the input to a failure report, as the loop runs every case through the same line.
    SCOPED_TRACE(c.in);
    EXPECT_EQ(HexDigest(c.a, bytesOf(c.in)), c.want);
  }
}

// Pieces of any size give the one-shot digest, and a finished stream
// starts over.
TEST(DigestStream, PiecesGiveTheWholeDigest) {
  // These 56 bytes are an awkward length for SHA-256: with one padding byte and the 8-byte length
  // they need 65 bytes, one more than a 64-byte block, so finishing has to process a second block.
  const std::string in = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  DigestStream s(Algorithm::SHA256);
  // The step grows by 3 each round, giving pieces of 1, 4, 7, 10, 13 and 16 bytes from offsets 0,
  // 1, 5, 12, 22 and 35. At offset 51 the step is 19, but substr stops at the end and yields the
  // last 5, so all 56 bytes are fed exactly once.
  for (size_t at = 0, step = 1; at < in.size(); at += step, step += 3) {
    s.Update(bytesOf(in.substr(at, step)));
  }
  EXPECT_EQ(s.HexFinish(), HexDigest(Algorithm::SHA256, bytesOf(in)));
  // No new stream is made here. If HexFinish left any of the first 56 bytes behind, the result
  // would differ from the published digest of "abc" alone.
  s.Update(bytesOf("abc"));
  EXPECT_EQ(s.HexFinish(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Hmac, Rfc4231) {
  struct Case {
    // Owning strings, because several keys and one message are built as a repeated byte with the
    // count constructor, such as 20 times 0x0b.
    std::string key, data;
    // One key and message pair serves both algorithms, so each case carries two expected values.
    std::string_view sha256, sha512;
  };
  // The last key has 131 bytes so that it exceeds both block sizes, 64 bytes for SHA-256 and 128
  // for SHA-512. A shorter one, say 100 bytes, would test the key hashing for SHA-256 only.
  const Case cases[] = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274e"
       "aea3f4e4be9d914eeb61f1702e696c203a126854"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
       "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65"
       "f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe",
       "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a4"
       "7e67c807b946a337bee8942674278859e13292fb"},
      // Keys longer than the block are hashed first.
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54",
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd221"
       "5d6a1e5295e64f73f63f0aec8b915a985d786598"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(HexHmac(Algorithm::SHA256, bytesOf(c.key), bytesOf(c.data)), c.sha256);
    EXPECT_EQ(HexHmac(Algorithm::SHA512, bytesOf(c.key), bytesOf(c.data)), c.sha512);
  }
  // The empty key is a key like any other.
  std::string empty;
  // An empty std::string still has a non-null data pointer, so this takes the substitute key in
  // HexHmac because of its size of 0, not because of a null pointer.
  EXPECT_EQ(HexHmac(Algorithm::SHA256, bytesOf(empty), bytesOf(empty)),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

}  // namespace
}  // namespace brumo::stdlib::hash
