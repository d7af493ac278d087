// Points in time as plain values and the proleptic Gregorian calendar:
// civil dates from day counts and back, month lengths, ISO weekdays, the
// RFC 3339 text form and its reader. No interpreter values, so that the
// native runtime library links the same code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "internal/base/result.h"

namespace brumo::stdlib::zeit {

// One instant (seconds and nanoseconds since 1970-01-01 00:00:00 UTC, with
// no limit but the 64-bit second count) and the offset east of UTC of the
// zone it is read in.
struct Instant {
  int64_t Seconds = 0;
  int32_t Nanos = 0;  // 0 to 999,999,999
  int32_t OffsetSeconds = 0;
};

// The calendar fields of an instant in its zone.
struct Fields {
  int64_t Year = 1970;
  int Month = 1;    // 1 to 12
  int Day = 1;      // 1 to 31
  int Hour = 0;     // 0 to 23
  int Minute = 0;   // 0 to 59
  int Second = 0;   // 0 to 59
  int Weekday = 4;  // ISO: 1 Montag … 7 Sonntag
};

bool IsLeapYear(int64_t year);
// 28 to 31; `month` must be 1 to 12.
int DaysInMonth(int64_t year, int month);

// Days from 1970-01-01 to the date (negative before it); nullopt when the
// count does not fit 64 bits. `month` must be 1 to 12.
std::optional<int64_t> DaysFromCivil(int64_t year, int month, int day);

// The UTC seconds of a date and time of day, or nullopt beyond 64 bits.
std::optional<int64_t> SecondsFromCivil(int64_t year, int month, int day, int hour, int minute,
                                        int second);

// The fields of `t` in its own zone.
Fields FieldsOf(const Instant& t);

// Whole seconds and milliseconds since the epoch, rounded toward negative
// infinity. Milliseconds can exceed 64 bits for instants far from 1970.
__int128 UnixMillis(const Instant& t);

// The RFC 3339 text: the year with at least four digits (a minus sign in
// front of a negative one), "-MM-DDThh:mm:ss", no fraction, then "Z" for a
// zero offset or "+hh:mm" / "-hh:mm".
std::string FormatRfc3339(const Instant& t);

// Reads an RFC 3339 date-time: a four-digit year, an upper-case "T", the
// time with seconds (the hour may have one digit), an optional fraction
// after "." or "," kept to nanoseconds, then "Z" or a numeric offset, which
// becomes the instant's zone. On failure a German description of the fault.
base::Result<Instant, std::string> ParseRfc3339(std::string_view text);

}  // namespace brumo::stdlib::zeit
