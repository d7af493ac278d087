/*
 * Checks formatting and parsing by pattern through tables of cases, each run in a loop that calls
 * FormatZeit or ParseZeit and compares the result exactly. Formatting starts from one fixed sample
 * date, while parsing starts from texts and expects either epoch seconds or the full German
 * message. Because the messages are compared word for word, a change to the pattern reader's texts
 * has to be made here too.
 */
#include "internal/stdlib/zeit/pattern.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace brumo::stdlib::zeit {
namespace {

// 2024-03-05 14:07:09, a Tuesday.
constexpr Fields sample{2024, 3, 5, 14, 7, 9, 2};

TEST(Pattern, Format) {
  struct Case {
    const char* pattern;
    const char* want;
  };
  // Several rows pin how tokens are found inside words. "Sommer" keeps "So", turns "mm" into the
  // minute 07 and keeps "er"; "MMM" is one month token and a literal M.
  const Case cases[] = {
      {"TT.MM.JJJJ hh:mm:ss", "05.03.2024 14:07:09"},
      {"Wochentag, TT. Monatsname JJJJ", "Dienstag, 05. März 2024"},
      {"Wo TT. Mo", "Di 05. Mär"},
      {"", ""},
      {"xyz 123", "xyz 123"},
      {"Monat", "Märnat"},
      {"Woche", "Diche"},
      {"Sommer", "So07er"},
      {"MMM", "03M"},
      {"\\M\\M", "MM"},
      {"\\JJJJ", "JJJJ"},
      {"a\\\\b", "a\\b"},
      {"Ende\\", "Ende\\"},
      {"\\ä", "ä"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatZeit(sample, c.pattern), c.want);
  }
}

// The year is padded to at least four characters, sign included, and is never cut.
TEST(Pattern, FormatYears) {
  struct Case {
    int64_t year;
    const char* want;
  };
  const Case cases[] = {{5, "0005"}, {-5, "-005"}, {12345, "12345"}, {0, "0000"}};
  for (const Case& c : cases) {
    Fields f = sample;
    f.Year = c.year;
    EXPECT_EQ(FormatZeit(f, "JJJJ"), c.want);
  }
}

TEST(Pattern, Parse) {
  struct Case {
    const char* input;
    const char* pattern;
    int64_t seconds;
  };
  // A pattern without a day gives the first of the month, so "März 2024" is 1709251200, 60 days
  // after 1 January 2024. The rows with "Freitag" and "Fr" name the wrong weekday for that Monday
  // and still parse. A time alone falls on 1 January 1970: 14 * 3600 + 7 * 60 + 9 = 50829.
  const Case cases[] = {
      {"05.03.2024", "TT.MM.JJJJ", 1709596800},
      {"2024", "JJJJ", 1704067200},
      {"", "", 0},
      {"29.02.2024", "TT.MM.JJJJ", 1709164800},
      {"März 2024", "Monatsname JJJJ", 1709251200},
      {"Mär 2024", "Mo JJJJ", 1709251200},
      {"Mai 2024", "Monatsname JJJJ", 1714521600},
      {"Mai 2024", "Mo JJJJ", 1714521600},
      {"Freitag, 01.01.2024", "Wochentag, TT.MM.JJJJ", 1704067200},
      {"Fr 01.01.2024", "Wo TT.MM.JJJJ", 1704067200},
      {"14:07:09", "hh:mm:ss", 50829},
      {"MM2024", "\\M\\MJJJJ", 1704067200},
      {"0000", "JJJJ", -62167219200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    auto s = ParseZeit(c.input, c.pattern);
    // Stops the test on a failed parse and prints its message, before *s is read.
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(*s, c.seconds);
  }
}

TEST(Pattern, ParseErrors) {
  struct Case {
    const char* input;
    const char* pattern;
    const char* want;
  };
  // Positions for literals count code points: "ääx" fails at 2, although the x is at byte 4. The
  // row with \xcc\x88 writes ä as a plain a and a combining mark, which does not equal the single
  // code point in the name table.
  const Case cases[] = {
      {"5.3.2024", "TT.MM.JJJJ", "erwartete Ziffer für Tag an Position 1, bekam \".\""},
      {"31.02.2024", "TT.MM.JJJJ", "Tag 31 existiert nicht im Monat 2/2024"},
      {"29.02", "TT.MM", "Tag 29 existiert nicht im Monat 2/1970"},
      {"24:00", "hh:mm", "Stunde muss zwischen 0 und 23 sein, bekam 24"},
      {"00:60", "hh:mm", "Minute muss zwischen 0 und 59 sein, bekam 60"},
      {"61", "ss", "Sekunde muss zwischen 0 und 59 sein, bekam 61"},
      {"13", "MM", "Monat muss zwischen 1 und 12 sein, bekam 13"},
      {"00", "TT", "Tag muss zwischen 1 und 31 sein, bekam 0"},
      {"2024-01-01 extra", "JJJJ-MM-TT", "Eingabe hat überflüssige Zeichen am Ende: \" extra\""},
      {"2024-01-01", "JJJJ-MM-TT hh", "Eingabe passt nicht zum Muster bei Position 10"},
      {"12345", "JJJJ", "Eingabe hat überflüssige Zeichen am Ende: \"5\""},
      {"202", "JJJJ", "Eingabe zu kurz für Jahr (erwartete 4 Ziffern)"},
      {"20ä4", "JJJJ", "erwartete Ziffer für Jahr an Position 2, bekam \"ä\""},
      {"märz 2024", "Monatsname JJJJ", "Eingabe passt nicht zu Monatsname"},
      {"Mrz", "Mo", "Eingabe passt nicht zu Monatsname-Kurzform"},
      {"Mon", "Wochentag", "Eingabe passt nicht zu Wochentag"},
      {"Mx", "Wo", "Eingabe passt nicht zu Wochentag-Kurzform"},
      {"Ma\xcc\x88rz", "Monatsname", "Eingabe passt nicht zu Monatsname"},
      {"2024", "JJJJ\\", "Muster endet auf einem einzelnen Backslash"},
      {"x", "\\y", "Eingabe passt nicht zum Muster bei Position 0"},
      {"", "x", "Eingabe passt nicht zum Muster bei Position 0"},
      {"ääx", "ääy", "Eingabe passt nicht zum Muster bei Position 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    auto s = ParseZeit(c.input, c.pattern);
    // Stops here if the parse succeeded, because there would be no error to read below.
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), c.want);
  }
}

}  // namespace
}  // namespace brumo::stdlib::zeit
