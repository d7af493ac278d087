// The text builder against plain string assembly: digits, the move from
// the stack to the heap, and the flags it works out without a scan.
#include "internal/runtime/text_builder.h"

#include "internal/runtime/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace brumo::runtime {
namespace {

TEST(TextBuilder, GanzDigitsMatchTheDisplay) {
  const int64_t cases[] = {
      0,
      1,
      9,
      10,
      11,
      99,
      100,
      101,
      999,
      1000,
      -1,
      -9,
      -10,
      -99,
      -100,
      123456789,
      1000000000000000000,
      999999999999999999,
      std::numeric_limits<int64_t>::max(),
      std::numeric_limits<int64_t>::min(),
      std::numeric_limits<int64_t>::min() + 1,
  };
  for (int64_t v : cases) {
    SCOPED_TRACE(v);
    TextBuilder b;
    b.AppendGanz(v);
    EXPECT_EQ(b.View(), std::to_string(v));
  }
}

TEST(TextBuilder, PiecesPastTheStackAndTheirFlags) {
  struct Case {
    const char* name;
    int repeat;              // how often the pieces below are appended
    std::string_view text;   // a whole text, appended as a String record
    std::string_view plain;  // appended as plain ASCII
    std::string_view any;    // appended as bytes of unknown kind, "" for none
  };
  const Case cases[] = {
      {"kurz", 1, "ab", "k", ""},
      {"lang", 40, "abcdefgh", "-", ""},
      {"zeilenende über die Fuge", 3, "x\r", "\nab", ""},
      {"nicht ascii", 30, "grüße", ":", ""},
      {"kombinierend", 2, "e\u0301", "|", ""},
      {"unbekannt", 50, "t", "p", "ä\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextBuilder b;
    std::string want;
    const String* text = NewStringRecord(c.text);
    for (int i = 0; i < c.repeat; ++i) {
      b.Append(*text);
      b.AppendPlainAscii(c.plain);
      b.AppendGanz(i);
      if (!c.any.empty()) b.Append(c.any);
      want += std::string(c.text) + std::string(c.plain) + std::to_string(i) + std::string(c.any);
    }
    auto finished = b.Finish();
    ASSERT_TRUE(finished.has_value());
    Value got = *finished;
    const String* fresh = NewStringRecord(want);
    ASSERT_EQ(got.Text(), want);
    EXPECT_EQ(got.AsString()->Ascii, fresh->Ascii);
    EXPECT_EQ(got.AsString()->Latin, fresh->Latin);
    EXPECT_EQ(got.AsString()->OneByteClusters, fresh->OneByteClusters);
    EXPECT_EQ(GraphemeCount(*got.AsString()), GraphemeCount(*fresh));
  }
}

}  // namespace
}  // namespace brumo::runtime
