// The JSON reader's events and faults, and the writer's layout and number
// and string forms.
#include "internal/stdlib/json/json_reader.h"
#include "internal/stdlib/json/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace brumo::stdlib::json {
namespace {

// Records events as a compact trace: N, T/F, #num, "str", [ ], { }, k:key.
class Trace final : public ReadHandler {
 public:
  bool Null() override { return add("N"); }
  // T and F keep a boolean's value visible in the trace, so a reader that mixed up true and false
  // would fail the comparison.
  bool Bool(bool b) override { return add(b ? "T" : "F"); }
  // The number goes in unconverted, so the Events cases also prove that sign, fraction and
  // exponent reach the handler as written.
  bool Number(std::string_view t) override { return add("#" + std::string(t)); }
  // The view lasts only for this call, so its bytes are copied into the trace at once.
  bool String(std::string_view s) override { return add("\"" + std::string(s) + "\""); }
  bool BeginArray() override { return add("["); }
  bool EndArray() override { return add("]"); }
  bool BeginObject() override { return add("{"); }
  bool Key(std::string_view k) override { return add("k:" + std::string(k)); }
  bool EndObject() override { return add("}"); }
  std::string out;

 private:
  // Returns true for each event, so the reader is never told to stop and the statuses in these
  // tests come from the input alone.
  bool add(const std::string& s) {
    if (!out.empty()) out += ' ';
    out += s;
    return true;
  }
};

TEST(JsonReader, Events) {
  struct Case {
    std::string_view in, want;
  };
  // The rows cover outer white space, empty containers, member order, each short escape, surrogate
  // pairs and broken text. Members come out in source order: b before a.
  const Case cases[] = {
      {"42", "#42"},
      {" -0.5e+3 ", "#-0.5e+3"},
      {"[1, [], {}, \"a\"]", "[ #1 [ ] { } \"a\" ]"},
      {"{\"b\": null, \"a\": [true, false]}", "{ k:b N k:a [ T F ] }"},
      {R"("\"\\\/\b\f\n\r\t")", "\"\"\\/\b\f\n\r\t\""},
      {R"("\u00e9\u20AC")", "\"é€\""},
      {R"("\ud83d\ude00")", "\"😀\""},
      {R"("\ud83d x")", "\"\xEF\xBF\xBD x\""},  // lone high surrogate
      {R"("\ude00")", "\"\xEF\xBF\xBD\""},      // lone low surrogate
      {"\"a\xFF"
       "b\"",
       "\"a\xEF\xBF\xBD"
       "b\""},  // invalid UTF-8 byte
      {"\"grüße\"", "\"grüße\""},
      {"[1,2] \r\n", "[ #1 #2 ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // A new trace for each case, as events are appended and would otherwise run on into the next
    // one.
    Trace t;
    ReadResult r = Read(c.in, t);
    EXPECT_EQ(r.Status, ReadStatus::Ok) << r.Message;
    EXPECT_EQ(t.out, c.want);
  }
}

TEST(JsonReader, Faults) {
  struct Case {
    // An owning string, because the last row builds its 10001 brackets in a temporary that a view
    // would outlive.
    std::string in;
    ReadStatus status;
    std::string_view message;
  };
  // Columns count from 1 and point at the offending character, or one past the last when the input
  // ends early: "[1," has three characters and fails in column 4. A bad escape is reported at its
  // backslash.
  const Case cases[] = {
      {"", ReadStatus::Empty, ""},
      {" \n\t\u00a0\u3000", ReadStatus::Empty, ""},
      {"[1,2] x", ReadStatus::Trailing, ""},
      {"[1,2]]", ReadStatus::Trailing, ""},
      {"{} }", ReadStatus::Trailing, ""},
      {"[1,", ReadStatus::Syntax, "unerwartetes Ende der Eingabe in Zeile 1, Spalte 4"},
      {"[1,]", ReadStatus::Syntax, "unerwartetes Zeichen ']' in Zeile 1, Spalte 4"},
      {"{\"a\" 1}", ReadStatus::Syntax, "unerwartetes Zeichen '1' in Zeile 1, Spalte 6"},
      {"{1:2}", ReadStatus::Syntax, "unerwartetes Zeichen '1' in Zeile 1, Spalte 2"},
      {"[\n tru]", ReadStatus::Syntax, "unerwartetes Zeichen ']' in Zeile 2, Spalte 5"},
      {"01", ReadStatus::Trailing, ""},
      {"[01]", ReadStatus::Syntax, "unerwartetes Zeichen '1' in Zeile 1, Spalte 3"},
      {"1.", ReadStatus::Syntax, "unerwartetes Ende der Eingabe in Zeile 1, Spalte 3"},
      {"-", ReadStatus::Syntax, "unerwartetes Ende der Eingabe in Zeile 1, Spalte 2"},
      {"+1", ReadStatus::Syntax, "unerwartetes Zeichen '+' in Zeile 1, Spalte 1"},
      {"\"a\tb\"", ReadStatus::Syntax, "Steuerzeichen '\\t' in Zeichenkette in Zeile 1, Spalte 3"},
      {R"("\x")", ReadStatus::Syntax, "ungültige Escape-Sequenz in Zeile 1, Spalte 2"},
      {R"("\u12")", ReadStatus::Syntax, "ungültige Escape-Sequenz in Zeile 1, Spalte 2"},
      {"\"abc", ReadStatus::Syntax, "unerwartetes Ende der Eingabe in Zeile 1, Spalte 5"},
      {std::string(10001, '['), ReadStatus::Syntax,
       "Verschachtelung tiefer als 10000 Ebenen in Zeile 1, Spalte 10001"},
  };
  for (const Case& c : cases) {
    // Cut to 20 bytes, so that a failing bracket row doesn't print its whole input.
    SCOPED_TRACE(c.in.substr(0, 20));
    Trace t;
    ReadResult r = Read(c.in, t);
    EXPECT_EQ(r.Status, c.status);
    // Compared for each status: Empty and Trailing must leave the message empty.
    EXPECT_EQ(r.Message, c.message);
  }
  // 10,000 levels are still read.
  Trace t;
  // One level fewer than the last faulty row, so the two together pin the limit from both sides.
  std::string deep = std::string(10000, '[') + std::string(10000, ']');
  EXPECT_EQ(Read(deep, t).Status, ReadStatus::Ok);
}

TEST(JsonWriter, ShortestDouble) {
  struct Case {
    double in;
    std::string_view want;
  };
  // The rows sit on both sides of each switch of form: 999999 is plain and 1000000 is not, 0.0001
  // is plain and 0.00001 is not. 5e-324 is the smallest positive double.
  const Case cases[] = {
      {1.0, "1"},
      {0.5, "0.5"},
      {123456.7, "123456.7"},
      {0.0001, "0.0001"},
      {-0.0, "-0"},
      {0.0, "0"},
      {1000000.0, "1e+06"},
      {1234567.0, "1.234567e+06"},
      {0.00001, "1e-05"},
      {1.5e300, "1.5e+300"},
      {0.1, "0.1"},
      {100.0, "100"},
      {-2.5e-7, "-2.5e-07"},
      {999999.0, "999999"},
      {5e-324, "5e-324"},
  };
  for (const Case& c : cases) {
    std::string out;
    Writer::AppendShortestDouble(out, c.in);
    EXPECT_EQ(out, c.want) << c.in;
  }
}

TEST(JsonWriter, Quoting) {
  struct Case {
    std::string_view in, want;
  };
  // 0x7f and U+2028 stay as they are. In "x\xC3(y" the lead byte lacks its continuation, so that
  // one byte is replaced and the bracket after it survives.
  const Case cases[] = {
      {"", "\"\""},
      {"a\"b\\c\nd\x01"
       "é<>&/",
       "\"a\\\"b\\\\c\\nd\\u0001é<>&/\""},
      {"\b\f\r\t\x1b\x7f", "\"\\b\\f\\r\\t\\u001b\x7f\""},
      {"x\xC3(y", "\"x\xEF\xBF\xBD(y\""},
      {"\u2028\u2029", "\"\u2028\u2029\""},
  };
  for (const Case& c : cases) {
    std::string out;
    Writer::AppendQuoted(out, c.in);
    EXPECT_EQ(out, c.want);
  }
}

TEST(JsonWriter, Layout) {
  // One call sequence for the three writers, so that differences in the text come from the layout
  // settings alone.
  auto build = [](Writer& w) {
    w.BeginArray();
    w.Number("1");
    w.BeginObject();
    w.Key("a");
    w.Bool(true);
    w.Key("b");
    w.BeginArray();
    w.EndArray();
    w.EndObject();
    w.EndArray();
  };
  Writer compact(false, "");
  build(compact);
  EXPECT_EQ(compact.Text(), "[1,{\"a\":true,\"b\":[]}]");
  Writer pretty(true, "  ");
  build(pretty);
  EXPECT_EQ(pretty.Text(), "[\n  1,\n  {\n    \"a\": true,\n    \"b\": []\n  }\n]");
  // Pretty with an empty indent still breaks lines and keeps the blank after the colon.
  Writer bare(true, "");
  build(bare);
  EXPECT_EQ(bare.Text(), "[\n1,\n{\n\"a\": true,\n\"b\": []\n}\n]");
}

}  // namespace
}  // namespace brumo::stdlib::json
