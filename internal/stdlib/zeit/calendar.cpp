// Civil-date arithmetic on 128-bit intermediates (so no year wraps) and
// the RFC 3339 writer and reader.
#include "internal/stdlib/zeit/calendar.h"

#include "internal/base/format.h"
#include "internal/stdlib/zeit/messages.h"

namespace brumo::stdlib::zeit {

static constexpr int64_t SecondsPerDay = 86400;
// Days from 0000-03-01 to 1970-01-01 in the proleptic calendar.
static constexpr int64_t EpochShift = 719468;
// 400 * 365 days plus 97 leap days; the calendar repeats exactly after this span.
static constexpr int64_t DaysPer400Years = 146097;

// 2024 and 2000 are leap years, 1900 is not. Negative years work as well, since the remainder of
// an exact multiple is 0 whatever the sign.
bool IsLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int64_t year, int month) {
  static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  // A month outside 1 to 12 would index past the array, so callers check it first.
  return lengths[month - 1];
}

static bool fits64(__int128 v) { return v >= INT64_MIN && v <= INT64_MAX; }

// Floor division and its remainder for a positive divisor.
static __int128 floorDiv(__int128 a, int64_t b) {
  // C++ division cuts toward zero, so a negative remainder means the quotient is one too high: -1
  // / 86400 gives 0 with remainder -1 and becomes -1.
  __int128 q = a / b;
  return (a % b < 0) ? q - 1 : q;
}

std::optional<int64_t> DaysFromCivil(int64_t year, int month, int day) {
  // Years start in March, so the leap day ends a year.
  __int128 y = static_cast<__int128>(year) - (month <= 2 ? 1 : 0);
  // Splits the year into a 400-year block and a position from 0 to 399 in it. Flooring keeps that
  // position non-negative for years before 0.
  __int128 era = floorDiv(y, 400);
  __int128 yoe = y - era * 400;
  // March becomes 0 and February 11.
  int mp = month > 2 ? month - 3 : month + 9;
  // (153 * mp + 2) / 5 is the number of days before the month, counted from March: 0, 31, 61, 92
  // and so on. For 1970-01-01, mp is 10 and doy is 306.
  __int128 doy = (153 * mp + 2) / 5 + day - 1;
  // No term for every 400th year is needed, because that leap day is already in the block length.
  // For 1970-01-01, era 4 and yoe 369 give doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
  __int128 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  __int128 days = era * DaysPer400Years + doe - EpochShift;
  if (!fits64(days)) return std::nullopt;
  return static_cast<int64_t>(days);
}

// Checks for overflow twice, as a day count that fits can still give too many seconds: year
// 300000000000 passes the first check and fails the second. The time of day is added without a
// range check.
std::optional<int64_t> SecondsFromCivil(int64_t year, int month, int day, int hour, int minute,
                                        int second) {
  std::optional<int64_t> days = DaysFromCivil(year, month, day);
  if (!days) return std::nullopt;
  __int128 s = static_cast<__int128>(*days) * SecondsPerDay + hour * 3600 + minute * 60 + second;
  if (!fits64(s)) return std::nullopt;
  return static_cast<int64_t>(s);
}

Fields FieldsOf(const Instant& t) {
  // Widened before adding, because a second count near the 64-bit limit plus an offset would
  // overflow.
  __int128 local = static_cast<__int128>(t.Seconds) + t.OffsetSeconds;
  // Flooring leaves 0 to 86399 seconds of the day even before 1970: second -1 is day -1 with 86399
  // left, which reads 23:59:59.
  __int128 days = floorDiv(local, SecondsPerDay);
  int64_t secs = static_cast<int64_t>(local - days * SecondsPerDay);
  Fields f;
  f.Hour = static_cast<int>(secs / 3600);
  f.Minute = static_cast<int>(secs / 60 % 60);
  f.Second = static_cast<int>(secs % 60);
  // 1970-01-01 was a Thursday, ISO weekday 4.
  f.Weekday = static_cast<int>((days % 7 + 7 + 3) % 7) + 1;
  // From here on the steps of DaysFromCivil run backwards, starting with a count from 0000-03-01.
  __int128 z = days + EpochShift;
  __int128 era = floorDiv(z, DaysPer400Years);
  __int128 doe = z - era * DaysPer400Years;
  // Takes the leap days out so that dividing by 365 yields the year. The last term matters on the
  // final day of a block: for doe 146096 the sum is 145999, giving year 399, where without it
  // 146000 would give 400.
  __int128 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  __int128 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula: day 306 gives 10, which is January.
  __int128 mp = (5 * doy + 2) / 153;
  f.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  f.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the year that began the March before, so they move one
  // year on.
  f.Year = static_cast<int64_t>(yoe + era * 400 + (f.Month <= 2 ? 1 : 0));
  return f;
}

// Nanos counts forward from the whole second, also before 1970: second -1 with 999000000 ns is
// -1000 + 999 = -1.
__int128 UnixMillis(const Instant& t) {
  return static_cast<__int128>(t.Seconds) * 1000 + t.Nanos / 1000000;
}

// Expects 0 to 99; a larger value would produce a character that isn't a digit.
static void twoDigits(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
}

std::string FormatRfc3339(const Instant& t) {
  Fields f = FieldsOf(t);
  std::string out;
  // The sign is removed in unsigned arithmetic, where negating the smallest 64-bit value is well
  // defined.
  uint64_t year = f.Year < 0 ? 0 - static_cast<uint64_t>(f.Year) : static_cast<uint64_t>(f.Year);
  if (f.Year < 0) out += '-';
  std::string digits = std::to_string(year);
  if (digits.size() < 4) out.append(4 - digits.size(), '0');
  out += digits;
  out += '-';
  twoDigits(out, f.Month);
  out += '-';
  twoDigits(out, f.Day);
  out += 'T';
  twoDigits(out, f.Hour);
  out += ':';
  twoDigits(out, f.Minute);
  out += ':';
  twoDigits(out, f.Second);
  if (t.OffsetSeconds == 0) {
    out += 'Z';
    return out;
  }
  // The sign is written before the offset is made positive, so that both parts divide cleanly:
  // -34200 becomes "-09:30".
  int32_t off = t.OffsetSeconds;
  out += off < 0 ? '-' : '+';
  if (off < 0) off = -off;
  twoDigits(out, off / 3600);
  out += ':';
  twoDigits(out, off / 60 % 60);
  return out;
}

namespace {
// A cursor over the RFC 3339 text; every failure names what it expected
// and where.
class IsoReader {
 public:
  explicit IsoReader(std::string_view s) : s(s) {}

  bool AtEnd() const { return i == s.size(); }
  size_t Pos() const { return i; }
  bool Peek(char c) const { return i < s.size() && s[i] == c; }

  // Moves on only after a match, so on failure the position still points at the offending
  // character.
  base::Result<void, std::string> Expect(char c, std::string_view what) {
    if (!Peek(c)) return expected(what);
    i++;
    return {};
  }
  // Exactly `n` ASCII digits.
  base::Result<int, std::string> Digits(int n) {
    int v = 0;
    for (int k = 0; k < n; k++) {
      // Reports the place of the first character that isn't a digit, not the start of the field:
      // "24-03" read as four digits fails at position 2.
      if (i >= s.size() || s[i] < '0' || s[i] > '9') return expected(msg::IsoDigits);
      v = v * 10 + (s[i++] - '0');
    }
    return v;
  }
  bool DigitHere() const { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
  // Neither this nor Take tests for the end; callers look first with DigitHere or Peek.
  int TakeDigit() { return s[i++] - '0'; }
  char Take() { return s[i++]; }
  std::string_view Rest() const { return s.substr(i); }

  std::string expected(std::string_view what) const {
    return base::Format(msg::IsoExpected, what, i);
  }

 private:
  std::string_view s;
  size_t i = 0;
};
}  // namespace

// A field's range check with the pattern reader's message.
static base::Result<void, std::string> inRange(int v, int lo, int hi, std::string_view complaint) {
  if (v < lo || v > hi) return base::Format(complaint, v);
  return {};
}

// Reads the entire form before it checks the field ranges, so a text with both a bad month and a
// missing zone reports the zone. The offset is the exception and is checked as soon as it is read.
base::Result<Instant, std::string> ParseRfc3339(std::string_view text) {
  IsoReader r(text);
  auto year = r.Digits(4);
  if (!year) return year.error();
  if (auto e = r.Expect('-', msg::IsoDash); !e) return e.error();
  auto month = r.Digits(2);
  if (!month) return month.error();
  if (auto e = r.Expect('-', msg::IsoDash); !e) return e.error();
  auto day = r.Digits(2);
  if (!day) return day.error();
  if (auto e = r.Expect('T', msg::IsoT); !e) return e.error();
  // The hour may be written with one digit.
  auto hour = r.Digits(1);
  if (!hour) return hour.error();
  // A second digit is taken if present, so "6:30" and "06:30" both give hour 6.
  if (r.DigitHere()) *hour = *hour * 10 + r.TakeDigit();
  if (auto e = r.Expect(':', msg::IsoColon); !e) return e.error();
  auto minute = r.Digits(2);
  if (!minute) return minute.error();
  if (auto e = r.Expect(':', msg::IsoColon); !e) return e.error();
  auto second = r.Digits(2);
  if (!second) return second.error();
  int32_t nanos = 0;
  if (r.Peek('.') || r.Peek(',')) {
    r.Take();
    if (!r.DigitHere()) return r.expected(msg::IsoDigits);
    // The first digit is worth a tenth of a second: ".25" adds 2 * 100000000 and 5 * 10000000,
    // giving 250000000.
    int32_t scale = 100000000;
    while (r.DigitHere()) {
      int d = r.TakeDigit();
      nanos += d * scale;  // digits past nanoseconds have scale 0
      scale /= 10;
    }
  }
  int32_t offset = 0;
  if (r.Peek('Z')) {
    r.Take();
  } else if (r.Peek('+') || r.Peek('-')) {
    // Remembered so that the range message can quote the offset as written, sign included.
    size_t start = r.Pos();
    bool negative = r.Take() == '-';
    auto oh = r.Digits(2);
    if (!oh) return oh.error();
    if (auto e = r.Expect(':', msg::IsoColon); !e) return e.error();
    auto om = r.Digits(2);
    if (!om) return om.error();
    if (*oh > 23 || *om > 59) {
      return base::Format(msg::IsoOffsetRange, text.substr(start, r.Pos() - start));
    }
    offset = (*oh * 3600 + *om * 60) * (negative ? -1 : 1);
  } else {
    // A time without a zone is refused, since it would not fix an instant.
    return r.expected(msg::IsoZone);
  }
  if (!r.AtEnd()) return base::Format(msg::Leftover, r.Rest());
  if (auto e = inRange(*month, 1, 12, msg::MonatRange); !e) return e.error();
  // Has to follow the month check, because DaysInMonth uses the month as an index.
  if (*day < 1 || *day > DaysInMonth(*year, *month)) {
    return base::Format(msg::NoSuchDay, *day, *month, *year);
  }
  if (auto e = inRange(*hour, 0, 23, msg::StundeRange); !e) return e.error();
  if (auto e = inRange(*minute, 0, 59, msg::MinuteRange); !e) return e.error();
  if (auto e = inRange(*second, 0, 59, msg::SekundeRange); !e) return e.error();
  // A four-digit year keeps every value far inside 64 bits.
  int64_t utc = *SecondsFromCivil(*year, *month, *day, *hour, *minute, *second) - offset;
  // The second count is in UTC and the offset is kept beside it: 08:30 at +02:00 is stored as
  // 06:30 UTC with 7200, and FieldsOf shows 08:30 again.
  return Instant{utc, nanos, offset};
}

}  // namespace brumo::stdlib::zeit
