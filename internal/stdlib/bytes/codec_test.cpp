// Hex and Base64 round trips and the decoders' faults, and the UTF-8 check.
#include "internal/stdlib/bytes/codec.h"

#include <gtest/gtest.h>

#include <string>

namespace brumo::stdlib::bytes {
namespace {

// Runs the codecs over tables of inputs with their expected bytes or exact fault texts. bytesOf
// lets string literals serve as byte input without copying, so the literal must outlive the span,
// and the tests size each output buffer with the same rules that callers have to follow. The fault
// texts are compared in full, so rewording a decoder message means changing these tables too.
std::span<const uint8_t> bytesOf(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(Base64, Encode) {
  // RFC 4648 section 10.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe\xfd", "//79"},
  };
  for (auto [in, want] : cases) {
    // Sized by Base64EncodedSize, so the comparison checks that formula as well. A place the
    // encoder skipped would still show the filler "?".
    std::string out(Base64EncodedSize(in.size()), '?');
    Base64Encode(bytesOf(in), out.data());
    EXPECT_EQ(out, want);
  }
}

TEST(Base64, Decode) {
  struct Case {
    std::string_view in;
    bool ok;
    std::string_view want;  // bytes, or the fault
  };
  // Among the faults, "YQ" is placed at the start of its group, "YQ=" at the end of the input, and
  // "YQ==YQ==" at the first byte after the padding.
  const Case cases[] = {
      {"", true, ""},
      {"Zm9vYmFy", true, "foobar"},
      {"Zm9vYg==", true, "foob"},
      {"Zm9vYmE=", true, "fooba"},
      {"YQ==\n", true, "a"},
      {"Zm9v\r\nYmFy\n", true, "foobar"},
      {"Y\nQ\r=\n=", true, "a"},
      {"YR==", true, "a"},  // unused low bits are not checked
      {"YQ", false, "ungültige Daten bei Eingabe-Byte 0"},
      {"YQ=", false, "ungültige Daten bei Eingabe-Byte 3"},
      {"YQ=x", false, "ungültige Daten bei Eingabe-Byte 2"},
      {"Y===", false, "ungültige Daten bei Eingabe-Byte 1"},
      {"=", false, "ungültige Daten bei Eingabe-Byte 0"},
      {"YQ==YQ==", false, "ungültige Daten bei Eingabe-Byte 4"},
      {"Zm9v!", false, "ungültige Daten bei Eingabe-Byte 4"},
      {"Zm 9v", false, "ungültige Daten bei Eingabe-Byte 2"},
      {"Zm9vY", false, "ungültige Daten bei Eingabe-Byte 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string out(Base64DecodedMax(c.in.size()), '\0');
    std::string fault;
    auto n = Base64Decode(c.in, reinterpret_cast<uint8_t*>(out.data()), fault);
    // ASSERT leaves the test on a mismatch, so *n below is read only when it holds a value.
    ASSERT_EQ(n.has_value(), c.ok);
    if (c.ok) {
      // The buffer is larger than the result, so only the first *n bytes are compared.
      EXPECT_EQ(out.substr(0, *n), c.want);
    } else {
      EXPECT_EQ(fault, c.want);
    }
  }
}

TEST(Hex, RoundTripAndFaults) {
  std::string enc(8, '?');
  // The length 4 is given explicitly because the literal starts with a zero byte, at which a plain
  // string_view would end. Four bytes fill the eight characters of enc.
  HexEncode(bytesOf(std::string_view("\x00\xab\xcd\xff", 4)), enc.data());
  EXPECT_EQ(enc, "00abcdff");
  struct Case {
    std::string_view in;
    bool ok;
    std::string_view want;
  };
  // "0g" fails on the low digit and "zz" on the high one. The last case starts with a byte outside
  // ASCII, which selects the text without the character.
  const Case cases[] = {
      {"", true, ""},
      {"ABcd", true, "\xab\xcd"},
      {"0g", false, "Byte 0x67 ('g') ist keine Hex-Ziffer"},
      {"zz", false, "Byte 0x7a ('z') ist keine Hex-Ziffer"},
      {"\xc3\xa4", false, "Byte 0xc3 ist keine Hex-Ziffer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string out(c.in.size() / 2, '\0');
    std::string fault;
    bool ok = HexDecode(c.in, reinterpret_cast<uint8_t*>(out.data()), fault);
    ASSERT_EQ(ok, c.ok);
    EXPECT_EQ(ok ? out : fault, c.want);
  }
}

TEST(UTF8, Valid) {
  // "abcdefgh\xc3" passes its first eight bytes through the word-wise loop and meets the cut
  // sequence only afterwards, so both paths are used.
  const std::pair<std::string_view, bool> cases[] = {
      {"", true},
      {"plain ascii text, longer than eight", true},
      {"grüße €😀", true},
      {"\xff\xfe", false},
      {"abcdefgh\xc3", false},      // cut sequence at the end
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xc0\xaf", false},          // overlong
      {"\xf4\x90\x80\x80", false},  // beyond U+10FFFF
  };
  for (auto [in, want] : cases) EXPECT_EQ(ValidUTF8(in), want) << in;
}

}  // namespace
}  // namespace brumo::stdlib::bytes
