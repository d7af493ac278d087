// The hash module's members: argument checks and the binding of the digest
// and codec cores to texts and Bytes values.
#include "internal/stdlib/hash/hash.h"

#include "internal/lazylib/lazylib.h"
#include "internal/stdlib/bytes/codec.h"
#include "internal/stdlib/hash/digest.h"
#include "internal/stdlib/hash/messages.h"

namespace brumo::stdlib::hash {

using runtime::Fail;
using runtime::Value;

namespace {

using Args = std::span<const Value>;

// Views the characters as bytes without copying, so the text must outlive the span.
std::span<const uint8_t> asSpan(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// One text (members 1 to 4 and 13 to 16).
base::Result<std::string_view> requireText(runtime::MemberCall& call, Args args) {
  // The count is checked first, since args[0] exists only once it is known to be 1.
  if (args.size() != 1) return Fail(msg::Arity1, call.Member(), args.size());
  return runtime::TextArg(args[0], msg::NotText, call.Member());
}

// One Bytes value (members 5 to 8).
base::Result<std::span<const uint8_t>> requireBytes(runtime::MemberCall& call, Args args) {
  if (args.size() != 1) return Fail(msg::Arity1, call.Member(), args.size());
  if (args[0].Kind() != runtime::ValueKind::Bytes) {
    return Fail(msg::NotBytes, call.Member(), runtime::TypeName(args[0]));
  }
  // Hands out a view of the value's own bytes, to be used while the argument is still held by the
  // call.
  return args[0].AsBytes()->View();
}

// Both members are views into the call's arguments. The key stays a text here and becomes bytes
// only when hmac passes it on.
struct MessageAndKey {
  std::span<const uint8_t> Message;
  std::string_view Key;
};

// A text or Bytes message and a key text (members 9 to 12).
base::Result<MessageAndKey> requireMessageAndKey(runtime::MemberCall& call, Args args, bool bytes) {
  if (args.size() != 2) {
    // The two texts differ in how they name the first argument, text or bytes. Calling view() on
    // one gives the conditional a type that the other converts to.
    return Fail(bytes ? msg::ArityBytesKey.view() : msg::ArityTextKey, call.Member(), args.size());
  }
  MessageAndKey out;
  // The message is checked before the key, so a call with both wrong reports the message.
  if (bytes) {
    if (args[0].Kind() != runtime::ValueKind::Bytes) {
      return Fail(msg::BytesArgNotBytes, call.Member(), runtime::TypeName(args[0]));
    }
    out.Message = args[0].AsBytes()->View();
  } else {
    auto t = runtime::TextArg(args[0], msg::TextArgNotText, call.Member());
    if (!t) return t.error();
    out.Message = asSpan(*t);
  }
  auto key = runtime::TextArg(args[1], msg::KeyNotText, call.Member());
  if (!key) return key.error();
  out.Key = *key;
  return out;
}

// The arguments are checked before the crypto library is asked for, so a wrong call gets its
// argument error whether or not the library can be loaded. Require must succeed before HexDigest,
// which calls into OpenSSL; a failed load is returned as the error of this call. The Bytes and
// HMAC variants below keep the same order.
template <Algorithm A>
base::Result<Value> digestOfText(runtime::MemberCall& call, Args args) {
  auto t = requireText(call, args);
  if (!t) return t.error();
  if (auto loaded = lazylib::Require(brumo_lazy_crypto_soname); !loaded) return loaded.error();
  return runtime::NewString(HexDigest(A, asSpan(*t)));
}

template <Algorithm A>
base::Result<Value> digestOfBytes(runtime::MemberCall& call, Args args) {
  auto b = requireBytes(call, args);
  if (!b) return b.error();
  if (auto loaded = lazylib::Require(brumo_lazy_crypto_soname); !loaded) return loaded.error();
  return runtime::NewString(HexDigest(A, *b));
}

template <Algorithm A, bool FromBytes>
base::Result<Value> hmac(runtime::MemberCall& call, Args args) {
  auto a = requireMessageAndKey(call, args, FromBytes);
  if (!a) return a.error();
  if (auto loaded = lazylib::Require(brumo_lazy_crypto_soname); !loaded) return loaded.error();
  // HexHmac takes the key first, while scripts pass the message first. Swapped spans would still
  // compile and give a wrong HMAC.
  return runtime::NewString(HexHmac(A, asSpan(a->Key), a->Message));
}

base::Result<Value> base64Kodiert(runtime::MemberCall& call, Args args) {
  auto t = requireText(call, args);
  if (!t) return t.error();
  size_t n = bytes::Base64EncodedSize(t->size());
  // Checked before the buffer is allocated, so a result that is too big becomes a script error
  // instead of a failed allocation.
  if (!runtime::FitsInMemory(n)) return Fail(msg::TooLarge, call.Member());
  std::string out(n, '\0');
  bytes::Base64Encode(asSpan(*t), out.data());
  return runtime::NewString(out);
}

base::Result<Value> base64Dekodiert(runtime::MemberCall& call, Args args) {
  auto t = requireText(call, args);
  if (!t) return t.error();
  // The final length is known only after decoding, so the buffer starts at the upper bound and is
  // cut to the count the decoder returns. Without the cut, unused zero bytes would stay at the end
  // of the text, and the UTF-8 check would not catch them, as a zero byte is valid UTF-8.
  std::string out(bytes::Base64DecodedMax(t->size()), '\0');
  std::string fault;
  auto n = bytes::Base64Decode(*t, reinterpret_cast<uint8_t*>(out.data()), fault);
  if (!n) return Fail(msg::Base64Invalid, fault);
  out.resize(*n);
  if (!bytes::ValidUTF8(out)) return Fail(msg::Base64NotUTF8);
  return runtime::NewString(out);
}

base::Result<Value> hexKodiert(runtime::MemberCall& call, Args args) {
  auto t = requireText(call, args);
  if (!t) return t.error();
  // The doubling is done in 64 bits so that it cannot wrap where size_t is narrower. Only after
  // this check is the same product used as a size.
  if (!runtime::FitsInMemory(uint64_t{t->size()} * 2)) return Fail(msg::TooLarge, call.Member());
  std::string out(t->size() * 2, '\0');
  bytes::HexEncode(asSpan(*t), out.data());
  return runtime::NewString(out);
}

base::Result<Value> hexDekodiert(runtime::MemberCall& call, Args args) {
  auto t = requireText(call, args);
  if (!t) return t.error();
  // Two digits make one byte, so "4142" gives the two bytes of "AB", while a length of 3 is
  // refused. This has to come before the halving below, which would silently round down.
  if (t->size() % 2 != 0) return Fail(msg::HexOdd, t->size());
  std::string out(t->size() / 2, '\0');
  std::string fault;
  if (!bytes::HexDecode(*t, reinterpret_cast<uint8_t*>(out.data()), fault)) {
    return Fail(msg::HexInvalid, fault);
  }
  // Correct hex need not be text: "ff" decodes to the single byte 0xFF, which is never valid in
  // UTF-8, and is refused here.
  if (!bytes::ValidUTF8(out)) return Fail(msg::HexNotUTF8);
  return runtime::NewString(out);
}

}  // namespace

// Binds each script name to a function whose algorithm and message kind are fixed as template
// arguments, so nothing is looked up by name when a digest runs. The member numbers in the
// comments of the argument helpers follow the order of these lines: 1 to 4 digests of texts, 5 to
// 8 of Bytes, 9 to 12 HMACs, 13 to 16 codecs. Inserting a line shifts them.
runtime::Module* Build(runtime::Interpreter& interp) {
  using runtime::DefineFunction;
  using runtime::PlainMember;
  runtime::Module* m = runtime::NewStdlibModule("hash", msg::Doc);
  DefineFunction(m, "md5", PlainMember<digestOfText<Algorithm::MD5>>);
  DefineFunction(m, "sha1", PlainMember<digestOfText<Algorithm::SHA1>>);
  DefineFunction(m, "sha256", PlainMember<digestOfText<Algorithm::SHA256>>);
  DefineFunction(m, "sha512", PlainMember<digestOfText<Algorithm::SHA512>>);
  DefineFunction(m, "md5_bytes", PlainMember<digestOfBytes<Algorithm::MD5>>);
  DefineFunction(m, "sha1_bytes", PlainMember<digestOfBytes<Algorithm::SHA1>>);
  DefineFunction(m, "sha256_bytes", PlainMember<digestOfBytes<Algorithm::SHA256>>);
  DefineFunction(m, "sha512_bytes", PlainMember<digestOfBytes<Algorithm::SHA512>>);
  // The flag picks the message type: false for a text, true for a Bytes value. The key is a text
  // in all four.
  DefineFunction(m, "hmac_sha256", PlainMember<hmac<Algorithm::SHA256, false>>);
  DefineFunction(m, "hmac_sha512", PlainMember<hmac<Algorithm::SHA512, false>>);
  DefineFunction(m, "hmac_sha256_bytes", PlainMember<hmac<Algorithm::SHA256, true>>);
  DefineFunction(m, "hmac_sha512_bytes", PlainMember<hmac<Algorithm::SHA512, true>>);
  DefineFunction(m, "base64_kodiert", PlainMember<base64Kodiert>);
  DefineFunction(m, "base64_dekodiert", PlainMember<base64Dekodiert>);
  DefineFunction(m, "hex_kodiert", PlainMember<hexKodiert>);
  DefineFunction(m, "hex_dekodiert", PlainMember<hexDekodiert>);
  return m;
}

}  // namespace brumo::stdlib::hash
