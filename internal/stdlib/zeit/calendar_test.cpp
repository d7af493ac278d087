/*
 * Checks the calendar arithmetic and the RFC 3339 text form against fixed expected values. Dates
 * are turned into day counts and back, instants are written as text, and texts are read into
 * instants or into exact German error messages. The tests share no state, and most walk a table of
 * cases, with SCOPED_TRACE naming the failing row where several checks depend on it. Changing a
 * message or the order of checks in the reader can therefore break tests here.
 */
#include "internal/stdlib/zeit/calendar.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace brumo::stdlib::zeit {
namespace {

// Days from the epoch and back, across leap rules and far from 1970.
TEST(Calendar, DaysAndFieldsRoundTrip) {
  struct Case {
    int64_t year;
    int month, day;
    int64_t days;
    int weekday;
  };
  // The rows cover both sides of the epoch, century leap rules, and years 0 and -1. The last one
  // is the final whole day whose seconds fit 64 bits.
  const Case cases[] = {
      {1970, 1, 1, 0, 4},        {1969, 12, 31, -1, 3},
      {2000, 2, 29, 11016, 2},   {2024, 1, 1, 19723, 1},
      {2024, 1, 7, 19729, 7},    {1900, 3, 1, -25508, 4},
      {0, 1, 1, -719528, 6},     {-1, 12, 31, -719529, 5},
      {1600, 2, 29, -135081, 2}, {292277026596, 12, 4, 106751991167300, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    ASSERT_EQ(DaysFromCivil(c.year, c.month, c.day), c.days);
    // 3723 seconds is 01:02:03, so the time fields are checked along with the date.
    Fields f = FieldsOf(Instant{c.days * 86400 + 3723, 0, 0});
    EXPECT_EQ(f.Year, c.year);
    EXPECT_EQ(f.Month, c.month);
    EXPECT_EQ(f.Day, c.day);
    EXPECT_EQ(f.Weekday, c.weekday);
    EXPECT_EQ(f.Hour, 1);
    EXPECT_EQ(f.Minute, 2);
    EXPECT_EQ(f.Second, 3);
  }
}

TEST(Calendar, MonthLengthsAndRanges) {
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(-4, 2), 29);
  EXPECT_EQ(DaysInMonth(2024, 4), 30);
  // The first year overflows the day count, the second only the second count; the negative one
  // still fits.
  EXPECT_FALSE(SecondsFromCivil(INT64_MAX, 1, 1, 0, 0, 0));
  EXPECT_FALSE(SecondsFromCivil(300000000000, 1, 1, 0, 0, 0));
  EXPECT_TRUE(SecondsFromCivil(-290000000000, 1, 1, 0, 0, 0));
  // The outermost instants must give a year without wrapping.
  Fields f = FieldsOf(Instant{INT64_MAX, 999999999, 0});
  EXPECT_EQ(f.Year, 292277026596);
  f = FieldsOf(Instant{INT64_MIN, 0, 0});
  EXPECT_EQ(f.Year, -292277022657);
}

TEST(Calendar, Rfc3339Text) {
  struct Case {
    Instant t;
    const char* want;
  };
  // The rows cover a dropped fraction, an offset that moves the date back to 29 February, and
  // years that are negative or have five digits.
  const Case cases[] = {
      {{0, 0, 0}, "1970-01-01T00:00:00Z"},
      {{-1, 999000000, 0}, "1969-12-31T23:59:59Z"},
      {{1709274600, 0, 3600}, "2024-03-01T07:30:00+01:00"},
      {{1709274600, 0, -34200}, "2024-02-29T21:00:00-09:30"},
      {{-62167219200 - 86400 * 365, 0, 0}, "-0001-01-01T00:00:00Z"},
      {{253402300800, 0, 0}, "10000-01-01T00:00:00Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatRfc3339(c.t), c.want);
}

TEST(Calendar, Rfc3339Reader) {
  struct Case {
    const char* in;
    int64_t seconds;
    int32_t nanos, offset;
  };
  // Four rows name the same second with different fractions. The ten-digit fraction shows that
  // extra digits are cut off and not rounded: 1234567899 gives 123456789.
  const Case good[] = {
      {"2024-03-01T08:30:00.250+02:00", 1709274600, 250000000, 7200},
      {"2024-03-01T06:30:00Z", 1709274600, 0, 0},
      {"2024-03-01T6:30:00Z", 1709274600, 0, 0},
      {"2024-03-01T06:30:00,5Z", 1709274600, 500000000, 0},
      {"2024-03-01T06:30:00.1234567899Z", 1709274600, 123456789, 0},
      {"2024-03-01T06:30:00-00:00", 1709274600, 0, 0},
      {"0000-01-01T00:00:00Z", -62167219200, 0, 0},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(c.in);
    auto t = ParseRfc3339(c.in);
    ASSERT_TRUE(t) << t.error();
    EXPECT_EQ(t->Seconds, c.seconds);
    EXPECT_EQ(t->Nanos, c.nanos);
    EXPECT_EQ(t->OffsetSeconds, c.offset);
  }
  struct Bad {
    const char* in;
    const char* want;
  };
  // Positions in the messages count from 0. Lower-case "z", hour 24 and second 60 are refused, as
  // is an offset without a colon.
  const Bad bad[] = {
      {"2024-02-30T00:00:00Z", "Tag 30 existiert nicht im Monat 2/2024"},
      {"2024-03-01 08:30:00Z", "erwartete \"T\" an Position 10"},
      {"2024-03-01T08:30:00", "erwartete \"Z\" oder einen Versatz wie +01:00 an Position 19"},
      {"2024-03-01T08:30:00z", "erwartete \"Z\" oder einen Versatz wie +01:00 an Position 19"},
      {"24-03-01T08:30:00Z", "erwartete Ziffern an Position 2"},
      {"2024-13-01T08:30:00Z", "Monat muss zwischen 1 und 12 sein, bekam 13"},
      {"2024-03-01T24:00:00Z", "Stunde muss zwischen 0 und 23 sein, bekam 24"},
      {"2024-03-01T08:60:00Z", "Minute muss zwischen 0 und 59 sein, bekam 60"},
      {"2024-03-01T08:30:60Z", "Sekunde muss zwischen 0 und 59 sein, bekam 60"},
      {"2024-03-01T08:30:00.Z", "erwartete Ziffern an Position 20"},
      {"2024-03-01T08:30:00+24:00", "Versatz +24:00 liegt außerhalb von 00:00 bis 23:59"},
      {"2024-03-01T08:30:00+0100", "erwartete \":\" an Position 22"},
      {"2024-03-01T08:30:00Z ", "Eingabe hat überflüssige Zeichen am Ende: \" \""},
      {"", "erwartete Ziffern an Position 0"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.in);
    auto t = ParseRfc3339(b.in);
    // Stops the test on an unexpected success, because the next line reads the error.
    ASSERT_FALSE(t);
    EXPECT_EQ(t.error(), b.want);
  }
}

}  // namespace
}  // namespace brumo::stdlib::zeit
