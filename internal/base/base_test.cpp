// Tests of the shared text helpers: quoting, placeholders, JSON, UTF-8.
#include "internal/base/bounded.h"
#include "internal/base/format.h"
#include "internal/base/graphemes.h"
#include "internal/base/json_writer.h"
#include "internal/base/nfc.h"
#include "internal/base/quote.h"
#include "internal/base/utf8.h"

#include <gtest/gtest.h>

#include <utf8proc.h>

#include <cstdlib>
#include <iterator>
#include <vector>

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

// The cluster ends of utf8proc's stateful test run pair by pair over the
// whole text, with no shortcut for ASCII.
static std::vector<size_t> referenceClusterEnds(std::string_view s) {
  std::vector<size_t> ends;
  int32_t state = 0;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t len = 0;
    char32_t c = DecodeRune(s, pos, len);
    pos += len;
    while (pos < s.size()) {
      size_t next = 0;
      char32_t d = DecodeRune(s, pos, next);
      if (utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(c),
                                           static_cast<utf8proc_int32_t>(d), &state)) {
        break;
      }
      pos += next;
      c = d;
    }
    ends.push_back(pos);
  }
  return ends;
}

TEST(GraphemeCursor, AgreesWithThePairwiseWalk) {
  // ASCII next to what joins to it: marks, CR LF, flags, emoji sequences,
  // Hangul, Indic conjuncts and invalid bytes.
  const std::string pieces[] = {"a",      "Z",          " ",          "\r",         "\n",
                                "\u0301", "\U0001F1E9", "\U0001F1EA", "\U0001F44D", "\U0001F3FD",
                                "\u200d", "\u2764",     "\uFE0F",     "\u1100",     "\u1161",
                                "\u0915", "\u094D",     "\u0937",     "\xff",       "\t"};
  std::vector<std::string> cases = {"",
                                    "abc",
                                    "a\r\nb",
                                    "\r\r\n\n",
                                    "e\u0301x",
                                    "ab\U0001F1E9\U0001F1EA\U0001F1E9z",
                                    "x\U0001F44D\U0001F3FDy"};
  // Every text of up to four pieces would be 160,000; a fixed-seed walk over
  // them keeps the table small and still mixes every neighbour pair.
  uint32_t seed = 12345;
  for (int n = 0; n < 4000; n++) {
    std::string s;
    for (int k = 0; k < 1 + n % 7; k++) {
      seed = seed * 1103515245 + 12345;
      s += pieces[(seed >> 16) % std::size(pieces)];
    }
    cases.push_back(s);
  }
  for (const std::string& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    std::vector<size_t> got;
    GraphemeCursor cur(c);
    size_t end = 0;
    while (cur.Next(end)) got.push_back(end);
    EXPECT_EQ(got, referenceClusterEnds(c));
    EXPECT_EQ(ClusterCount(c), static_cast<int64_t>(got.size()));
    // Every slice of up to three clusters, and the ones past either end.
    for (int64_t first = -1; first <= static_cast<int64_t>(got.size()); first++) {
      for (int64_t last = first - 1; last <= first + 2; last++) {
        std::optional<std::string_view> want;
        if (first >= 0 && last >= first && last < static_cast<int64_t>(got.size())) {
          size_t from = first == 0 ? 0 : got[first - 1];
          want = std::string_view(c).substr(from, got[last] - from);
        }
        EXPECT_EQ(ClusterSlice(c, first, last), want) << first << ".." << last;
      }
    }
  }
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
