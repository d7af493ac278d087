// The zeit module of built programs on the interpreter's value-free zeit
// core: the calendar, the RFC 3339 reader and writer, the German pattern
// language and the machine's zone are the same code on both engines.
#include "internal/llvm/bridge/zeit.h"

#include "internal/llvm/bridge/bridge_internal.h"

#include "internal/base/format.h"
#include "internal/stdlib/zeit/calendar.h"
#include "internal/stdlib/zeit/messages.h"
#include "internal/stdlib/zeit/pattern.h"
#include "internal/stdlib/zeit/zone.h"

namespace zeitmsg = brumo::stdlib::zeit::msg;
namespace core = brumo::stdlib::zeit;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

namespace {

// Copies only seconds, nanos and offset out of the record. The zone tag stays behind, so code that
// builds a new value from the result has to name a zone again.
core::Instant instantOf(uintptr_t h) {
  brumo_zeit_data z = LookupZeit(h);
  return core::Instant{z.seconds, z.nanos, z.offsetSeconds};
}

// The zone is a separate argument because the offset cannot stand in for it: a local time whose
// offset happens to be 0 is still tagged BRUMO_ZONE_LOCAL.
uintptr_t newZeit(const core::Instant& t, int32_t zone) {
  brumo_zeit_data z{};
  z.seconds = t.Seconds;
  z.nanos = t.Nanos;
  z.offsetSeconds = t.OffsetSeconds;
  z.zone = zone;
  return RegisterZeit(z);
}

// The instant in the machine's zone, its offset fixed at that instant.
uintptr_t newLocalZeit(core::Instant t) {
  // Looked up for the instant's own seconds, not for the current moment: where summer time
  // applies, a January instant made in July gets January's offset.
  t.OffsetSeconds = core::LocalOffset(t.Seconds);
  return newZeit(t, BRUMO_ZONE_LOCAL);
}

core::Fields fieldsOf(uintptr_t h) { return core::FieldsOf(instantOf(h)); }

// Three-way order by seconds, then nanos. Offset and zone play no part, so 12:00+02:00 and 10:00Z
// compare equal. The seconds are compared, not subtracted, because the difference of two distant
// instants could overflow.
int compareInstants(uintptr_t a, uintptr_t b) {
  core::Instant x = instantOf(a), y = instantOf(b);
  if (x.Seconds != y.Seconds) return x.Seconds < y.Seconds ? -1 : 1;
  if (x.Nanos != y.Nanos) return x.Nanos < y.Nanos ? -1 : 1;
  return 0;
}

}  // namespace

uintptr_t brumo_zeit_jetzt(void) { return newZeit(core::Now(), BRUMO_ZONE_UTC); }

uintptr_t brumo_zeit_jetzt_lokal(void) { return newLocalZeit(core::Now()); }

// Midnight of the current day: the clock's instant is split into fields, and only year, month and
// day go into the new one.
uintptr_t brumo_zeit_heute(void) {
  core::Fields f = core::FieldsOf(core::Now());
  return newZeit(core::Instant{*core::SecondsFromCivil(f.Year, f.Month, f.Day, 0, 0, 0), 0, 0},
                 BRUMO_ZONE_UTC);
}

// Takes the seconds as they are, negative ones included, and tags the value UTC, whereas the
// millisecond variant returns local time.
uintptr_t brumo_zeit_von_unix(int64_t sec) {
  return newZeit(core::Instant{sec, 0, 0}, BRUMO_ZONE_UTC);
}

uintptr_t brumo_zeit_von_unix_ms(int64_t ms) {
  // Seconds toward negative infinity, so -1 ms is 23:59:59.999 the day before.
  int64_t s = ms / 1000;
  int64_t rest = ms % 1000;
  // C++ division truncates toward zero, so a negative input can leave a negative rest. For -1500,
  // s is -1 and rest -500; the correction makes them -2 and 500, which is the same moment.
  if (rest < 0) {
    rest += 1000;
    s--;
  }
  // rest is now 0 to 999, so the nanos reach at most 999000000 and fit 32 bits. The offset 0 is
  // only a placeholder that newLocalZeit overwrites.
  return newLocalZeit(core::Instant{s, static_cast<int32_t>(rest * 1000000), 0});
}

uintptr_t brumo_zeit_von_komponenten(int64_t jahr, int64_t monat, int64_t tag, int64_t stunde,
                                     int64_t minute, int64_t sekunde, int8_t argCount, int64_t line,
                                     int64_t col) {
  // Omitted components arrive as 0, which is what they default to.
  (void)argCount;
  // Tested in 64 bits before the casts below, which could otherwise turn a huge number into a
  // valid month. It also has to come first, as the day check needs a real month.
  if (monat < 1 || monat > 12) {
    Raise(Format(zeitmsg::KomponentenMonat, monat), line, col);
    return 0;
  }
  int length = core::DaysInMonth(jahr, static_cast<int>(monat));
  // The upper bound depends on month and year: 29 February passes for 2024 but is refused for
  // 2023, where length is 28.
  if (tag < 1 || tag > length) {
    Raise(Format(zeitmsg::KomponentenTag, length, monat, jahr, tag), line, col);
    return 0;
  }
  if (stunde < 0 || stunde > 23) {
    Raise(Format(zeitmsg::KomponentenStunde, stunde), line, col);
    return 0;
  }
  if (minute < 0 || minute > 59) {
    Raise(Format(zeitmsg::KomponentenMinute, minute), line, col);
    return 0;
  }
  // 60 is refused too, so a leap second cannot be built from components.
  if (sekunde < 0 || sekunde > 59) {
    Raise(Format(zeitmsg::KomponentenSekunde, sekunde), line, col);
    return 0;
  }
  // The range checks above make every narrowing cast lossless. The year has no range check of its
  // own and stays 64 bits wide, which is why the result can be empty.
  std::optional<int64_t> s = core::SecondsFromCivil(
      jahr, static_cast<int>(monat), static_cast<int>(tag), static_cast<int>(stunde),
      static_cast<int>(minute), static_cast<int>(sekunde));
  if (!s) {
    // A year whose seconds leave 64 bits: refused rather than wrapped.
    Raise(Format(zeitmsg::KomponentenJahr, jahr), line, col);
    return 0;
  }
  return newZeit(core::Instant{*s, 0, 0}, BRUMO_ZONE_UTC);
}

uintptr_t brumo_zeit_geparst_iso(uintptr_t textH, int64_t line, int64_t col) {
  auto t = core::ParseRfc3339(LookupString(textH));
  if (!t) {
    Raise(Format(zeitmsg::IsoInvalid, t.error()), line, col);
    return 0;
  }
  // A text with offset +00:00 is tagged UTC just like one ending in Z. Any other offset is kept
  // with the value: +02:00 gives 7200 seconds and BRUMO_ZONE_FIXED.
  return newZeit(*t, t->OffsetSeconds == 0 ? BRUMO_ZONE_UTC : BRUMO_ZONE_FIXED);
}

uintptr_t brumo_zeit_geparst(uintptr_t inputH, uintptr_t patternH, int64_t line, int64_t col) {
  auto s = core::ParseZeit(LookupString(inputH), LookupString(patternH));
  if (!s) {
    Raise(Format(zeitmsg::GeparstFailed, s.error()), line, col);
    return 0;
  }
  // The pattern reader yields whole seconds only, so nanos and offset are 0 and the value counts
  // as UTC.
  return newZeit(core::Instant{*s, 0, 0}, BRUMO_ZONE_UTC);
}

int64_t brumo_zeit_jahr(uintptr_t h) { return fieldsOf(h).Year; }
int64_t brumo_zeit_monat(uintptr_t h) { return fieldsOf(h).Month; }
int64_t brumo_zeit_tag(uintptr_t h) { return fieldsOf(h).Day; }
int64_t brumo_zeit_stunde(uintptr_t h) { return fieldsOf(h).Hour; }
int64_t brumo_zeit_minute(uintptr_t h) { return fieldsOf(h).Minute; }
int64_t brumo_zeit_sekunde(uintptr_t h) { return fieldsOf(h).Second; }
int64_t brumo_zeit_wochentag(uintptr_t h) { return fieldsOf(h).Weekday; }
// Independent of the offset, unlike the getters above, which go through the calendar fields. The
// nanos are dropped, so an instant 1 ms before the epoch gives -1, not 0.
int64_t brumo_zeit_unix(uintptr_t h) { return instantOf(h).Seconds; }

int64_t brumo_zeit_unix_ms(uintptr_t h) {
  // Milliseconds of instants beyond ±2.9e8 years leave 64 bits; they wrap
  // like every ganz of a built program.
  return static_cast<int64_t>(core::UnixMillis(instantOf(h)));
}

uintptr_t brumo_zeit_formatiert_iso(uintptr_t h) {
  return RegisterString(core::FormatRfc3339(instantOf(h)));
}

uintptr_t brumo_zeit_formatiert(uintptr_t h, uintptr_t patternH) {
  return RegisterString(core::FormatZeit(fieldsOf(h), LookupString(patternH)));
}

// All three tests share compareInstants, so exactly one of them holds for any pair of values.
int8_t brumo_zeit_ist_vor(uintptr_t aH, uintptr_t bH) { return compareInstants(aH, bH) < 0; }
int8_t brumo_zeit_ist_nach(uintptr_t aH, uintptr_t bH) { return compareInstants(aH, bH) > 0; }
int8_t brumo_zeit_ist_gleich(uintptr_t aH, uintptr_t bH) { return compareInstants(aH, bH) == 0; }

uintptr_t brumo_zeit_system_zone(void) { return RegisterString(core::LocalZoneName()); }

int64_t brumo_zeit_schlafe_ms(int64_t ms, int64_t line, int64_t col) {
  if (ms < 0) {
    Raise(Format(zeitmsg::SchlafNegativ, ms), line, col);
    return 0;
  }
  // Zero returns at once without entering the sleep call.
  if (ms > 0) core::SleepMillis(ms);
  return 0;
}
