// Grapheme clusters and NFC-aware equality of texts.
#include "internal/runtime/text.h"

#include "internal/base/utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace brumo::runtime {
namespace {

// A few texts whose clusters are easy to get wrong.
constexpr std::string_view flagDE = "\U0001F1E9\U0001F1EA";     // 🇩🇪
constexpr std::string_view family = "👨\u200D👩\u200D👧";          // one ZWJ sequence
constexpr std::string_view eAcute = "e\u0301";                  // e + combining acute
constexpr std::string_view thumbTone = "\U0001F44D\U0001F3FD";  // 👍🏽
constexpr std::string_view hangul = "\u1100\u1161\u11A8";       // jamo L V T

// Each case goes through the three string_view functions, which must agree on one expected cluster
// list: the count gives its size, the list its contents, and indexing its single entries. The same
// text is then counted once more as a String record.
TEST(Graphemes, SplitsIntoClusters) {
  struct Case {
    std::string text;
    std::vector<std::string> clusters;
  };
  // Order matters for line ends: "\r\n" is one cluster, while "\n\r" stays two. Two flags in a row
  // are four regional indicators, which must pair from the left into two clusters.
  const Case cases[] = {
      {"", {}},
      {"abc", {"a", "b", "c"}},
      {"a\r\nb", {"a", "\r\n", "b"}},
      {"\n\r", {"\n", "\r"}},
      {std::string(flagDE) + std::string(flagDE), {std::string(flagDE), std::string(flagDE)}},
      {"x" + std::string(family) + "y", {"x", std::string(family), "y"}},
      {"caf" + std::string(eAcute), {"c", "a", "f", std::string(eAcute)}},
      {std::string(thumbTone) + "!", {std::string(thumbTone), "!"}},
      {std::string(hangul), {std::string(hangul)}},
      {"grüße", {"g", "r", "ü", "ß", "e"}},
      // Three regional indicators: a pair and a lone one.
      {"\U0001F1E9\U0001F1EA\U0001F1EB", {std::string(flagDE), "\U0001F1EB"}},
      // An invalid byte is a cluster of its own.
      {"a\xFF"
       "b",
       {"a", "\xFF", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GraphemeCount(c.text), static_cast<int64_t>(c.clusters.size()));
    Value list = Graphemes(c.text);
    // Fatal on a mismatch, because the loop below indexes the list up to the expected size.
    ASSERT_EQ(list.AsList()->Values().size(), c.clusters.size());
    for (size_t i = 0; i < c.clusters.size(); i++) {
      EXPECT_EQ(list.AsList()->Values()[i].Text(), c.clusters[i]);
      EXPECT_EQ(GraphemeAt(c.text, static_cast<int64_t>(i)), c.clusters[i]);
    }
    // One step outside either end: -1 and the count itself, which for "abc" is 3. For the empty
    // text, index 0 is already past the end.
    EXPECT_EQ(GraphemeAt(c.text, -1), std::nullopt);
    EXPECT_EQ(GraphemeAt(c.text, static_cast<int64_t>(c.clusters.size())), std::nullopt);
    // The record form takes the one-byte shortcut where it may.
    Value v = NewString(c.text);
    EXPECT_EQ(GraphemeCount(*v.AsString()), static_cast<int64_t>(c.clusters.size()));
  }
}

TEST(Graphemes, SliceTakesWholeClusters) {
  // Five clusters, indices 0 to 4: "a", the flag, e with its accent, "\r\n" and "z". All but the
  // first and last take several bytes, so a slice that counted bytes or code points would give a
  // different text.
  const std::string s = "a" + std::string(flagDE) + std::string(eAcute) + "\r\nz";
  struct Case {
    int64_t first, last;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {0, 0, "a"},
      {1, 2, std::string(flagDE) + std::string(eAcute)},
      {0, 4, s},
      {3, 4, "\r\nz"},
      {2, 1, std::nullopt},   // last before first
      {-1, 0, std::nullopt},  // negative
      {4, 5, std::nullopt},   // past the end
      {5, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    auto got = GraphemeSlice(s, c.first, c.last);
    // The wanted nullopt is handled first, so that the code below may dereference both optionals.
    if (!c.want) {
      EXPECT_EQ(got, std::nullopt);
      continue;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, *c.want);
    Value v = NewString(s);
    // The optionals compare by the bytes viewed, not by address, so both forms may be compared
    // although `v` is a value made from `s`.
    EXPECT_EQ(GraphemeSlice(*v.AsString(), c.first, c.last), got);
  }
  // Five ASCII letters, each a cluster of one byte: 1 to 3 gives "all". Index 5 equals the count,
  // so 3 to 5 is refused rather than cut short at the end.
  Value ascii = NewString("hallo");
  EXPECT_EQ(GraphemeSlice(*ascii.AsString(), 1, 3), "all");
  EXPECT_EQ(GraphemeSlice(*ascii.AsString(), 3, 5), std::nullopt);
}

TEST(NfcEqual, ComparesNormalForms) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  // In the case about mark order, both sides decompose to d, U+0323, U+0307: the dot below has the
  // lower combining class and sorts first, whichever dot was part of the precomposed letter.
  const Case cases[] = {
      {"abc", "abc", true},
      {"abc", "abd", false},
      {"", "", true},
      {"\u00E9", std::string(eAcute), true},  // é precomposed vs decomposed
      {"\u00E4rger", "a\u0308rger", true},    // ä
      {"\u212A", "K", true},                  // Kelvin sign normalises to K
      {"\u00C5", "\u212B", true},             // Å and the Ångström sign
      {"e", std::string(eAcute), false},
      {"\u1E0B\u0323", "\u1E0D\u0307", true},  // mark order is canonical
      {"grün", "rot", false},                  // Latin text: bytes decide
      {"\u00FC", "u\u0308", true},             // ü against u and a mark
      {"\u02FF", "\u02FF ", false},
      {"\u00C5", "A\u030A", true},  // Å
      {"a\xFF", "a\xFF", true},     // invalid bytes: only bytes decide
      {"a\xFF", "a\xFE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " | " + c.b);
    EXPECT_EQ(NfcEqual(c.a, c.b), c.equal);
    EXPECT_EQ(NfcEqual(*NewString(c.a).AsString(), *NewString(c.b).AsString()), c.equal);
    // Equality of values must give the same answer as the two text forms.
    EXPECT_EQ(ValuesEqual(NewString(c.a), NewString(c.b)), c.equal);
  }
}

TEST(TruncateGraphemes, KeepsWholeClusters) {
  struct Case {
    std::string text;
    int64_t max;
    std::string want;
  };
  // The limit counts the "…" too: "abcd" with max 3 keeps two letters and adds the mark. Two
  // accented letters are four code points but only two clusters, so max 2 leaves them whole.
  const Case cases[] = {
      {"abc", 3, "abc"},
      {"abcd", 3, "ab…"},
      {"", 1, ""},
      {std::string(flagDE) + std::string(flagDE) + std::string(flagDE), 2,
       std::string(flagDE) + "…"},
      {std::string(eAcute) + std::string(eAcute), 2, std::string(eAcute) + std::string(eAcute)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TruncateGraphemes(c.text, c.max), c.want);
  }
}

// The break tests of the unicode-data package serve as a fixture.
static constexpr const char* GraphemeBreakTestFile =
    "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";

// UTF-8 bytes of one code point written in hex, so "0308" becomes the two bytes CC 88. std::stoul
// throws if the word does not start with a hex number.
static std::string fromHex(const std::string& hex) {
  std::string out;
  base::AppendUTF8(out, static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
  return out;
}

TEST(Graphemes, AgreesWithUnicodeBreakTests) {
  std::ifstream in(GraphemeBreakTestFile);
  // A machine without the data file skips the test instead of failing it.
  if (!in) GTEST_SKIP() << "no " << GraphemeBreakTestFile;
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    // Without a '#', find returns npos and substr keeps the whole line. A line that starts with
    // '#' becomes empty and is passed over.
    line = line.substr(0, line.find('#'));
    if (line.empty()) continue;
    // "÷ 0020 × 0308 ÷": ÷ marks a break, × none.
    std::istringstream words(line);
    std::string word;
    std::string text;
    std::vector<std::string> clusters;
    std::string current;
    while (words >> word) {
      if (word == "÷") {
        // The ÷ that opens a line finds nothing collected and must not add an empty cluster; the
        // one that closes it stores the last cluster. "÷ 0020 × 0308 ÷ 0020 ÷" thus gives two
        // clusters: a space with its mark, then a space.
        if (!current.empty()) clusters.push_back(current);
        current.clear();
      } else if (word != "×") {
        std::string cp = fromHex(word);
        current += cp;
        text += cp;
      }
    }
    SCOPED_TRACE(line);
    Value got = Graphemes(text);
    ASSERT_EQ(got.AsList()->Values().size(), clusters.size());
    for (size_t i = 0; i < clusters.size(); i++)
      EXPECT_EQ(got.AsList()->Values()[i].Text(), clusters[i]);
    checked++;
  }
  // A file that opens but yields hardly any cases would otherwise pass without testing much.
  EXPECT_GT(checked, 500);
}

}  // namespace
}  // namespace brumo::runtime
