// The accepted forms of points in time in date columns and their display.
#include "internal/stdlib/db/sqlite_time.h"

#include <gtest/gtest.h>

namespace brumo::stdlib::db {
namespace {

// Runs each row through NormalizeTimeText and compares the whole output, so a missing clock part
// must come out as zeros and an offset without a zone name must be repeated as the name. Rows with
// an empty want must fit none of the forms.
TEST(SqliteTime, NormalizesEveryAcceptedForm) {
  struct Case {
    std::string_view in, want;  // want empty: stays as stored
  };
  // The "T…05.500Z" row loses its Z first, then matches form 4, and its fraction 500 shrinks to 5.
  // Ten fraction digits fail because at most nine are read.
  const Case cases[] = {
      {"2024-01-02", "2024-01-02 00:00:00 +0000 UTC"},
      {"  2024-01-02 ", "2024-01-02 00:00:00 +0000 UTC"},
      {"2024-01-02 03:04", "2024-01-02 03:04:00 +0000 UTC"},
      {"2024-01-02T03:04", "2024-01-02 03:04:00 +0000 UTC"},
      {"2024-01-02 03:04:05", "2024-01-02 03:04:05 +0000 UTC"},
      {"2024-01-02T03:04:05.500Z", "2024-01-02 03:04:05.5 +0000 UTC"},
      {"2024-01-02 03:04:05.000", "2024-01-02 03:04:05 +0000 UTC"},
      {"2024-01-02 03:04:05+02:00", "2024-01-02 03:04:05 +0200 +0200"},
      {"2024-01-02T03:04:05-05:30", "2024-01-02 03:04:05 -0530 -0530"},
      {"2024-01-02 03:04:05 +0000 UTC", "2024-01-02 03:04:05 +0000 UTC"},
      {"2024-01-02 03:04:05.25 +0100 CET m=+0.001", "2024-01-02 03:04:05.25 +0100 CET"},
      {"2024-02-29", "2024-02-29 00:00:00 +0000 UTC"},
      {"2023-02-29", ""},
      {"2024-13-01", ""},
      {"2024-01-02 24:00", ""},
      {"gestern", ""},
      {"2024-1-2", ""},
      {"2024-01-02 03:04:05.1234567890", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    auto got = NormalizeTimeText(c.in);
    if (c.want.empty()) {
      EXPECT_FALSE(got.has_value());
    } else {
      // Ends the test here when there is no value, as the next line reads through the optional.
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.want);
    }
  }
}

TEST(SqliteTime, TimeColumnTypes) {
  EXPECT_TRUE(IsTimeColumnType("date"));
  EXPECT_TRUE(IsTimeColumnType("DateTime"));
  EXPECT_TRUE(IsTimeColumnType("TIMESTAMP"));
  EXPECT_FALSE(IsTimeColumnType("TEXT"));
  // The whole declared type is compared, so anything after DATE makes it an ordinary column.
  EXPECT_FALSE(IsTimeColumnType("DATE NOT NULL"));
}

}  // namespace
}  // namespace brumo::stdlib::db
