// The CSV reader's records and faults and the writer's quoting.
#include "internal/stdlib/csv/csv_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brumo::stdlib::csv {
namespace {

// Records as "a|b" lines joined by "/".
class Collect final : public RecordHandler {
 public:
  // The slash is added only when something was written before. An empty record in the middle shows
  // as two slashes in a row, as in "a//b".
  bool Record(std::span<const std::string_view> fields) override {
    if (!out.empty()) out += "/";
    for (size_t i = 0; i < fields.size(); i++) {
      if (i > 0) out += "|";
      out += fields[i];
    }
    return true;
  }
  std::string out;
};

// Each case gives an input, its options and the expected rendering. Together they cover both line
// ends, skipped and kept empty lines, quoting, a text without a final line end and a '\r' that is
// plain data in the middle of a field.
TEST(CsvReader, Records) {
  struct Case {
    std::string_view in;
    ReadOptions o;
    std::string_view want;
  };
  const ReadOptions def;
  const ReadOptions semi{';', 0, false};
  const ReadOptions comment{',', '#', false};
  const ReadOptions keep{',', 0, true};
  // Both characters take several bytes in UTF-8, which exercises the search for a longer separator
  // and the bytewise comment match.
  const ReadOptions euro{U'€', U'§', false};
  const Case cases[] = {
      {"", def, ""},
      {"a,b\nc,d", def, "a|b/c|d"},
      {"a,b\r\nc,d\r\n", def, "a|b/c|d"},
      {"a\n\n\r\nb\n", def, "a/b"},
      {"a\n\nb\n", keep, "a//b"},
      {" a , b ,\n", def, " a | b |"},
      {"\"x,y\",\"q\"\"q\",\"l1\r\nl2\"\n", def, "x,y|q\"q|l1\nl2"},
      {"\"\",\"\"\n", def, "|"},
      {"a;b,c\n", semi, "a|b,c"},
      {"#x,y\na,b#c\n", comment, "a|b#c"},
      {"a€b\n§ skip\nc€d", euro, "a|b/c|d"},
      {"a,b\r", def, "a|b"},
      {"a\rb,c\n", def, "a\rb|c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Collect h;
    ReadResult r = Read(c.in, c.o, h);
    EXPECT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(h.out, c.want);
  }
}

TEST(CsvReader, Faults) {
  struct Case {
    std::string_view in;
    ReadOptions o;
    std::string_view want;
  };
  const ReadOptions def;
  const Case cases[] = {
      {"a,b\nc\n", def, "Datensatz in Zeile 2: falsche Anzahl an Feldern"},
      {"a\n\nb,c\n", def, "Datensatz in Zeile 3: falsche Anzahl an Feldern"},
      {"a,b\"c\n", def, "Fehler in Zeile 1, Spalte 4: \" in einem Feld ohne Anführungszeichen"},
      {"\"ab\"c,d\n", def,
       "Fehler in Zeile 1, Spalte 5: überzähliges oder fehlendes \" in einem Feld mit "
       "Anführungszeichen"},
      {"x\n\"a\nb", def,
       "Datensatz ab Zeile 2; Fehler in Zeile 3, Spalte 2: überzähliges oder fehlendes \" in "
       "einem Feld mit Anführungszeichen"},
      {"", ReadOptions{'\n', 0, false}, "ungültiges Trenn- oder Kommentarzeichen"},
      {"", ReadOptions{',', ',', false}, "ungültiges Trenn- oder Kommentarzeichen"},
      {"", ReadOptions{',', '"', false}, "ungültiges Trenn- oder Kommentarzeichen"},
      {"", ReadOptions{U'\uFFFD', 0, false}, "ungültiges Trenn- oder Kommentarzeichen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Required by Read, but what it collected before the fault is not checked.
    Collect h;
    ReadResult r = Read(c.in, c.o, h);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, c.want);
  }
}

// Covers which fields get quotes and how line ends inside them are written.
TEST(CsvWriter, Quoting) {
  struct Case {
    std::vector<std::string_view> fields;
    WriteOptions o;
    std::string_view want;
  };
  const WriteOptions def;
  // With this setting the field "l1\r\nl2" comes out unchanged: its '\r' is dropped and its '\n'
  // is written as "\r\n".
  const WriteOptions crlf{',', true};
  const Case cases[] = {
      {{"a", "b"}, def, "a,b\n"},
      {{""}, def, "\n"},
      {{"x,y", "q\"q", " lead", "\\.", "\u00a0nbsp", "tail "},
       def,
       "\"x,y\",\"q\"\"q\",\" lead\",\"\\.\",\"\u00a0nbsp\",tail \n"},
      {{"l1\nl2", "r\rx"}, def, "\"l1\nl2\",\"r\rx\"\n"},
      {{"l1\r\nl2", "a"}, crlf, "\"l1\r\nl2\",a\r\n"},
      {{"a;b", "c,d"}, WriteOptions{';', false}, "\"a;b\";c,d\n"},
  };
  for (const Case& c : cases) {
    Writer w(c.o);
    std::string fault;
    // A failed write ends the test at once, as comparing the output would then say nothing.
    ASSERT_TRUE(w.Record(c.fields, fault));
    EXPECT_EQ(w.Text(), c.want);
  }
  // The constructor accepts any separator; the refusal comes with the first Record.
  Writer bad(WriteOptions{'\r', false});
  std::string fault;
  EXPECT_FALSE(bad.Record(std::vector<std::string_view>{"a"}, fault));
  EXPECT_EQ(fault, "ungültiges Trennzeichen");
}

}  // namespace
}  // namespace brumo::stdlib::csv
