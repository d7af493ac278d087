// Tests of the shared text helpers: quoting, placeholders, JSON, UTF-8.
#include "internal/base/bounded.h"
#include "internal/base/format.h"
#include "internal/base/json_writer.h"
#include "internal/base/nfc.h"
#include "internal/base/quote.h"
#include "internal/base/utf8.h"

#include <gtest/gtest.h>

#include <utf8proc.h>

#include <cstdlib>

namespace brumo::base {
namespace {

// utf8proc's own normaliser is the reference: the marks are only put in
// order another way.
static std::string referenceNfc(std::string_view s) {
  utf8proc_uint8_t* dst = nullptr;
  auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(s.data()),
                        static_cast<utf8proc_ssize_t>(s.size()), &dst,
                        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (n < 0) return "<invalid>";
  std::string out(reinterpret_cast<const char*>(dst), static_cast<size_t>(n));
  std::free(dst);
  return out;
}

TEST(Nfc, AgreesWithUtf8procAndRefusesInvalidUtf8) {
  std::string longRun = "a";
  for (int i = 0; i < 200; ++i) longRun += i % 3 == 0 ? "\u0301" : i % 3 == 1 ? "\u0323" : "\u031b";
  const std::string cases[] = {
      "",
      "abc",
      "e\u0301",        // composes to é
      "\u00e9",         // already composed
      "a\u0301\u0300",  // same class: order kept, only the first composes
      "a\u0323\u0301",  // ạ́: dot below sorts first
      "a\u0301\u0323",
      "q\u0307\u0323",       // no composite with q
      "\u212b",              // Angstrom sign becomes Å
      "\u0958",              // composition exclusion stays decomposed
      "\u1100\u1161\u11a8",  // Hangul jamo compose to 각
      "\uac01",              // and 각 stays
      "\u0301a",             // a mark with no starter
      "\u0f73\u0f72",        // a decomposition that is itself a run of marks
      "x\u0345\u0301\u0308\u0323 y\u0327\u0301\u031b",
      longRun,
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    std::string got;
    ASSERT_TRUE(Nfc(c, got));
    EXPECT_EQ(got, referenceNfc(c));
  }
  std::string out;
  EXPECT_FALSE(Nfc("a\xff", out));
  EXPECT_FALSE(Nfc("\xed\xa0\x80", out));  // a surrogate
}

TEST(Quote, EscapesOnlyWhatIsNotPrintable) {
  struct Case {
    std::string_view in, want;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"abc", "\"abc\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\a\b\f\n\r\t\v", "\"\\a\\b\\f\\n\\r\\t\\v\""},
      {"\x01\x1f\x7f", "\"\\x01\\x1f\\x7f\""},
      {"größe €", "\"größe €\""},
      {"日本😀", "\"日本😀\""},
      {"\xff"
       "a\xc3",
       "\"\\xffa\\xc3\""},
      {"\u00a0\u200b", "\"\\u00a0\\u200b\""},
      {"\U000E0001", "\"\\U000e0001\""},
      {"'", "\"'\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Quote(c.in), c.want);
  }
  EXPECT_EQ(QuoteRune(U'a'), "'a'");
  EXPECT_EQ(QuoteRune(U'\''), "'\\''");
  EXPECT_EQ(QuoteRune(U'\n'), "'\\n'");
  EXPECT_EQ(QuoteRune(U'ä'), "'ä'");
}

TEST(Format, FillsEachVerb) {
  EXPECT_EQ(Format("%s:%d:%d", "a.brm", 3, 17), "a.brm:3:17");
  EXPECT_EQ(Format("[%-12s]", "IDENT"), "[IDENT       ]");
  EXPECT_EQ(Format("[%-12s]", "COALESCE_ASSIGN"), "[COALESCE_ASSIGN]");
  EXPECT_EQ(Format("[%-6s]", "äöü"), "[äöü   ]");
  EXPECT_EQ(Format("%X", int64_t{255}), "FF");
  EXPECT_EQ(Format("%c", U'ß'), "ß");
  EXPECT_EQ(Format("%q", "a\tb"), "\"a\\tb\"");
  EXPECT_EQ(Format("%q", U'x'), "'x'");
  EXPECT_EQ(Format("100%% %v", 5), "100% 5");
  EXPECT_EQ(Format("%s und %s", "a"), "a und %!s(MISSING)");
}

TEST(Json, EscapesHtmlSafe) {
  EXPECT_EQ(JsonQuote("<a & b>"), "\"\\u003ca \\u0026 b\\u003e\"");
  EXPECT_EQ(JsonQuote("\u2028\u2029"), "\"\\u2028\\u2029\"");
  EXPECT_EQ(JsonQuote("\"\\\n\t\x01"), "\"\\\"\\\\\\n\\t\\u0001\"");
  EXPECT_EQ(JsonQuote("ä\xff"), "\"ä\\ufffd\"");
  // Plain runs between escapes and wide characters, at both ends.
  EXPECT_EQ(JsonQuote("ab\"cdäef\x7f<g"), "\"ab\\\"cdäef\x7f\\u003cg\"");
  EXPECT_EQ(JsonQuote(""), "\"\"");
}

TEST(Json, IndentedAndCompactLayouts) {
  auto build = [](bool indent) {
    JsonWriter w(indent);
    w.BeginObject();
    w.Key("ok");
    w.Bool(true);
    w.Key("list");
    w.BeginArray();
    w.BeginObject();
    w.Key("n");
    w.Int(-1);
    w.EndObject();
    w.Null();
    w.EndArray();
    w.Key("empty");
    w.BeginArray();
    w.EndArray();
    w.EndObject();
    return w.Take();
  };
  EXPECT_EQ(build(true),
            "{\n  \"ok\": true,\n  \"list\": [\n    {\n      \"n\": -1\n    },\n    null\n  ],\n"
            "  \"empty\": []\n}");
  EXPECT_EQ(build(false), "{\"ok\":true,\"list\":[{\"n\":-1},null],\"empty\":[]}");
}

TEST(Utf8, OneReplacementPerInvalidByte) {
  struct Case {
    std::string_view in;
    std::u32string want;
  };
  const Case cases[] = {
      {"abc", U"abc"},
      {"ä€😀", U"ä€😀"},
      {"\xff\xfe", U"\uFFFD\uFFFD"},
      {"\xe2\x82", U"\uFFFD\uFFFD"},            // cut-off sequence
      {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xef\xbf\xbd", U"\uFFFD"},              // a real U+FFFD stays one
      {"\xef\xbb\xbfx", U"\uFEFFx"},            // the byte-order mark is kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUTF8(c.in), c.want);
    std::string out = "<";
    AppendReplacingInvalid(out, c.in);
    EXPECT_EQ(out, "<" + EncodeUTF8(c.want)) << c.in;
  }
  EXPECT_EQ(EncodeUTF8(U"aß😀"), "aß😀");
}

TEST(AppendWithin, NeverHoldsMoreThanTheBoundAndRefusesWhole) {
  // The bound is not a power of two: plain doubling would overshoot it.
  const uint64_t max = 100'000;
  const std::string chunk(999, 'x');
  std::string s;
  uint64_t appended = 0;
  while (AppendWithin(s, chunk, max)) {
    appended += chunk.size();
    EXPECT_LE(s.capacity(), max);
  }
  EXPECT_EQ(s.size(), appended);
  EXPECT_EQ(appended, max / 999 * 999);
  // A refused append leaves the buffer as it was; what still fits goes in.
  EXPECT_FALSE(AppendWithin(s, std::string(max, 'y'), max));
  EXPECT_EQ(s.size(), appended);
  EXPECT_TRUE(AppendWithin(s, std::string(max - appended, 'z'), max));
  EXPECT_EQ(s.size(), max);
  EXPECT_EQ(s.back(), 'z');
  // Without a bound it is a plain append.
  std::string t = "a";
  EXPECT_TRUE(AppendWithin(t, "bc", UINT64_MAX));
  EXPECT_EQ(t, "abc");
}

}  // namespace
}  // namespace brumo::base
