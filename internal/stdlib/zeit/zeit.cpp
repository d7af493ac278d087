// The zeit module's members: clock readings, constructors, calendar
// components, RFC 3339 and pattern texts, comparison, the zone name and
// sleep. The calendar and pattern work lives in the value-free files beside
// this one.
#include "internal/stdlib/zeit/zeit.h"

#include "internal/runtime/module_api.h"
#include "internal/stdlib/zeit/calendar.h"
#include "internal/stdlib/zeit/messages.h"
#include "internal/stdlib/zeit/pattern.h"
#include "internal/stdlib/zeit/zone.h"

#include <string>

namespace brumo::stdlib::zeit {

using Result = base::Result<runtime::Value>;
using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;

// Each member with a fixed argument count calls this before it touches args[0] or args[1]. The
// name in the message comes from the call, so functions registered under several names report the
// one that was used.
static base::Result<void> arity(MemberCall& call, std::span<const Value> args, size_t want) {
  return runtime::CheckArgCount(args, want, msg::Arity, call.Member());
}

// Carries over seconds, nanoseconds and offset but not the zone name, so the members that read a
// Zeit work from the offset alone.
static base::Result<Instant> requireZeit(MemberCall& call, const Value& v) {
  if (v.Kind() != runtime::ValueKind::Zeit) {
    return Fail(msg::NotZeit, call.Member(), runtime::TypeName(v));
  }
  const runtime::Zeit* z = v.AsZeit();
  return Instant{z->Seconds, z->Nanos, z->OffsetSeconds};
}

static base::Result<std::string_view> requireText(MemberCall& call, const Value& v) {
  return runtime::TextArg(v, msg::NotText, call.Member());
}

// A ganz may be larger than 64 bits, so there are two ways to fail: the wrong type, and a number
// out of range.
static base::Result<int64_t> requireInt64(MemberCall& call, const Value& v) {
  return runtime::Int64Arg(v, msg::NotGanz, msg::GanzTooBig, call.Member());
}

// A Zeit value; `local` marks the machine's zone (its offset at that
// instant is fixed once the value is made).
static Value newZeit(const Instant& t, bool local = false) {
  runtime::Zeit z;
  z.Seconds = t.Seconds;
  z.Nanos = t.Nanos;
  z.OffsetSeconds = t.OffsetSeconds;
  // Only jetzt_lokal asks for this. The other constructors leave Zone as the record's default,
  // including those whose offset is 0.
  if (local) z.Zone = runtime::NewStringRecord("Local");
  return runtime::NewZeit(z);
}

// Turns a component into a ganz. Only unix_ms can exceed 64 bits, since it scales 64-bit seconds
// by 1000.
static Value ganz128(__int128 v) {
  // Also takes care of 0, for which the digit loop below would produce an empty text.
  if (v >= INT64_MIN && v <= INT64_MAX) return Value::SmallGanz(static_cast<int64_t>(v));
  // Beyond 64 bits (milliseconds of instants far from 1970): via digits.
  bool negative = v < 0;
  // The negation is done on the unsigned type because the smallest __int128 has no positive
  // counterpart, and negating it as signed would overflow.
  unsigned __int128 m = negative ? -static_cast<unsigned __int128>(v) : v;
  std::string digits;
  while (m > 0) {
    // Digits come out lowest first, so each goes to the front: 123 grows as "3", "23", "123".
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  }
  if (negative) digits.insert(digits.begin(), '-');
  // Read without a test, because the text is always an optional minus sign followed by at least
  // one digit.
  return *runtime::ParseGanzText(digits);
}

static Result jetzt(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  return newZeit(Now());
}

// Only the offset is filled in; the seconds stay UTC. The offset is looked up for this very
// second, as it can change over the year with summer time.
static Result jetztLokal(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  Instant t = Now();
  t.OffsetSeconds = LocalOffset(t.Seconds);
  return newZeit(t, true);
}

// Midnight at the start of the current UTC day, not the local one. At 00:30 in a zone one hour
// ahead of UTC, this still gives the previous date.
static Result heute(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  Fields f = FieldsOf(Now());
  return newZeit(Instant{*SecondsFromCivil(f.Year, f.Month, f.Day, 0, 0, 0), 0, 0});
}

static Result vonUnix(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto s = requireInt64(call, args[0]);
  if (!s) return s.error();
  return newZeit(Instant{*s, 0, 0});
}

static Result vonUnixMs(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto ms = requireInt64(call, args[0]);
  if (!ms) return ms.error();
  // Seconds toward negative infinity, so -1 ms is 23:59:59.999 the day before.
  int64_t s = *ms / 1000;
  // In C++ the remainder takes the sign of the dividend. For -1500 the division gives -1 and -500,
  // which the correction turns into -2 seconds plus 500 ms. That keeps Nanos from 0 to 999999999,
  // as compareInstants needs.
  int64_t rest = *ms % 1000;
  if (rest < 0) {
    rest += 1000;
    s--;
  }
  return newZeit(Instant{s, static_cast<int32_t>(rest * 1000000), 0});
}

static Result vonKomponenten(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 3 && args.size() != 6) return Fail(msg::KomponentenArity, args.size());
  // With three arguments the last three entries stay 0, which makes the time midnight.
  int64_t v[6] = {0, 0, 0, 0, 0, 0};
  // All arguments are converted before any range is checked, so a text given as the day is
  // reported ahead of a month of 13.
  for (size_t i = 0; i < args.size(); i++) {
    auto n = requireInt64(call, args[i]);
    if (!n) return n.error();
    v[i] = *n;
  }
  int64_t year = v[0], month = v[1], day = v[2], hour = v[3], minute = v[4], second = v[5];
  // The ranges are checked on the 64-bit values, before the casts to int. Cast first, a month of
  // 4294967297 would become 1 and pass. The month comes before the day because DaysInMonth needs a
  // valid one.
  if (month < 1 || month > 12) return Fail(msg::KomponentenMonat, month);
  int length = DaysInMonth(year, static_cast<int>(month));
  if (day < 1 || day > length) return Fail(msg::KomponentenTag, length, month, year, day);
  if (hour < 0 || hour > 23) return Fail(msg::KomponentenStunde, hour);
  if (minute < 0 || minute > 59) return Fail(msg::KomponentenMinute, minute);
  if (second < 0 || second > 59) return Fail(msg::KomponentenSekunde, second);
  std::optional<int64_t> s =
      SecondsFromCivil(year, static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                       static_cast<int>(minute), static_cast<int>(second));
  // The year has no range check of its own, so this is where one too far from 1970 is caught.
  if (!s) return Fail(msg::KomponentenJahr, year);
  return newZeit(Instant{*s, 0, 0});
}

static Result geparstIso(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto text = requireText(call, args[0]);
  if (!text) return text.error();
  auto t = ParseRfc3339(*text);
  if (!t) return Fail(msg::IsoInvalid, t.error());
  // Passes on the whole Instant with the offset it holds, whereas geparst builds its value with
  // offset 0.
  return newZeit(*t);
}

// The pattern language has no token for a zone or for fractions of a second, so the result is in
// UTC with 0 nanoseconds.
static Result geparst(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto input = requireText(call, args[0]);
  if (!input) return input.error();
  auto pattern = requireText(call, args[1]);
  if (!pattern) return pattern.error();
  auto s = ParseZeit(*input, *pattern);
  if (!s) return Fail(msg::GeparstFailed, s.error());
  return newZeit(Instant{*s, 0, 0});
}

namespace {
// One member of the component family: what it reads from an instant.
struct Component {
  // Read returns __int128 for the sake of unix_ms; the other readers fit easily. It is a plain
  // function pointer, so the lambdas in the table cannot capture anything.
  std::string_view Name;
  __int128 (*Read)(const Instant& t);
};
}  // namespace

// Build registers the address of each entry as the state of its member, so the table must live as
// long as the module; static storage sees to that. A new component needs only a new row.
static const Component components[] = {
    {"jahr", [](const Instant& t) -> __int128 { return FieldsOf(t).Year; }},
    {"monat", [](const Instant& t) -> __int128 { return FieldsOf(t).Month; }},
    {"tag", [](const Instant& t) -> __int128 { return FieldsOf(t).Day; }},
    {"stunde", [](const Instant& t) -> __int128 { return FieldsOf(t).Hour; }},
    {"minute", [](const Instant& t) -> __int128 { return FieldsOf(t).Minute; }},
    {"sekunde", [](const Instant& t) -> __int128 { return FieldsOf(t).Second; }},
    {"wochentag", [](const Instant& t) -> __int128 { return FieldsOf(t).Weekday; }},
    {"unix", [](const Instant& t) -> __int128 { return t.Seconds; }},
    {"unix_ms", [](const Instant& t) -> __int128 { return UnixMillis(t); }},
};

// makeComponentFn: one Zeit argument, one integer out.
static Result component(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto t = requireZeit(call, args[0]);
  if (!t) return t.error();
  // State must be read as the same type that Build registered, here Component. The entry it points
  // to decides which number is read.
  return ganz128(call.State<const Component>()->Read(*t));
}

static Result formatiertIso(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto t = requireZeit(call, args[0]);
  if (!t) return t.error();
  return runtime::NewString(FormatRfc3339(*t));
}

static Result formatiert(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto t = requireZeit(call, args[0]);
  if (!t) return t.error();
  auto pattern = requireText(call, args[1]);
  if (!pattern) return pattern.error();
  // The pattern cannot cause an error here: a trailing backslash, which geparst refuses, is
  // written out as it is.
  return runtime::NewString(FormatZeit(FieldsOf(*t), *pattern));
}

// -1, 0 or 1 for the two instants; zones play no part.
static int compareInstants(const Instant& a, const Instant& b) {
  // Nanos count forward from Seconds, also before 1970, which is why comparing them second is
  // enough. One millisecond before 1970 is -1 seconds and 999000000 ns, and so sorts before 0 and
  // 0.
  if (a.Seconds != b.Seconds) return a.Seconds < b.Seconds ? -1 : 1;
  if (a.Nanos != b.Nanos) return a.Nanos < b.Nanos ? -1 : 1;
  return 0;
}

namespace {
// ist_vor, ist_nach, ist_gleich: the comparison result that answers wahr.
struct Comparison {
  // One of the three results of compareInstants.
  int Want;
};
}  // namespace

static const Comparison vor{-1}, nach{1}, gleich{0};

// Serves all three comparison members; the registered state tells them apart. For ist_vor with an
// earlier first argument, compareInstants gives -1, which equals Want, and the answer is wahr.
static Result compare(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto a = requireZeit(call, args[0]);
  if (!a) return a.error();
  auto b = requireZeit(call, args[1]);
  if (!b) return b.error();
  return runtime::BoolValue(compareInstants(*a, *b) == call.State<const Comparison>()->Want);
}

// Yields "Local" or "UTC", depending on whether LocalZoneLoaded finds a usable zone, and not a
// place name such as "Europe/Berlin".
static Result systemZone(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  return runtime::NewString(LocalZoneName());
}

static Result schlafeMs(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto ms = requireInt64(call, args[0]);
  if (!ms) return ms.error();
  // A negative duration has to be refused here, because nanosleep rejects one with an error and
  // SleepMillis would then return at once without a word.
  if (*ms < 0) return Fail(msg::SchlafNegativ, *ms);
  if (*ms > 0) SleepMillis(*ms);
  return runtime::Nichts;
}

// Drops const only to fit the untyped state pointer; component and compare read it back as const.
// The pointer is kept for later calls, so pass only objects with static storage.
template <class T>
static void* state(const T& s) {
  return const_cast<T*>(&s);
}

// Creates the module and registers its members under the names scripts use. component and compare
// are registered several times, each with its own state, and would have nothing to work from
// without one.
runtime::Module* Build(runtime::Interpreter&) {
  runtime::Module* m = runtime::NewStdlibModule("zeit", msg::Doc);
  runtime::DefineFunction(m, "jetzt", runtime::PlainMember<jetzt>);
  runtime::DefineFunction(m, "jetzt_lokal", runtime::PlainMember<jetztLokal>);
  runtime::DefineFunction(m, "heute", runtime::PlainMember<heute>);
  runtime::DefineFunction(m, "von_unix", runtime::PlainMember<vonUnix>);
  runtime::DefineFunction(m, "von_unix_ms", runtime::PlainMember<vonUnixMs>);
  runtime::DefineFunction(m, "von_komponenten", runtime::PlainMember<vonKomponenten>);
  runtime::DefineFunction(m, "geparst_iso", runtime::PlainMember<geparstIso>);
  runtime::DefineFunction(m, "geparst", runtime::PlainMember<geparst>);
  for (const Component& c : components) {
    runtime::DefineFunction(m, c.Name, runtime::PlainMember<component>, state(c));
  }
  runtime::DefineFunction(m, "formatiert_iso", runtime::PlainMember<formatiertIso>);
  runtime::DefineFunction(m, "formatiert", runtime::PlainMember<formatiert>);
  runtime::DefineFunction(m, "ist_vor", runtime::PlainMember<compare>, state(vor));
  runtime::DefineFunction(m, "ist_nach", runtime::PlainMember<compare>, state(nach));
  runtime::DefineFunction(m, "ist_gleich", runtime::PlainMember<compare>, state(gleich));
  runtime::DefineFunction(m, "system_zone", runtime::PlainMember<systemZone>);
  runtime::DefineFunction(m, "schlafe_ms", runtime::PlainMember<schlafeMs>);
  return m;
}

}  // namespace brumo::stdlib::zeit
