// Formatting and parsing by pattern. The token table is constant and
// already in the order tokens are tried: longest first, so "Monatsname"
// wins over "Mo" and "Wochentag" over "Wo".
#include "internal/stdlib/zeit/pattern.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/stdlib/zeit/messages.h"

#include <array>
#include <cstdio>

namespace brumo::stdlib::zeit {

namespace {
// A new kind needs an entry in the token table, a case in render and a case in parseToken. The two
// Kurz kinds are the tokens "Wo" and "Mo", which stand for short names such as "Di" and "Mär".
enum class Token {
  Monatsname,
  Wochentag,
  Jahr,
  WoKurz,
  MoKurz,
  Monat,
  Tag,
  Stunde,
  Minute,
  Sekunde
};

// Runes is UTF-32, so its size is the number of code points by which FormatZeit and ParseZeit
// advance in the pattern.
struct TokenDef {
  std::u32string_view Runes;
  Token Kind;
};
}  // namespace

// Matching respects case, which is all that separates MM (month) from mm (minute). Tokens are also
// found inside ordinary words: "Monat" is read as "Mo" followed by the literal "nat", unless the M
// is escaped.
static constexpr std::array<TokenDef, 10> tokens = {{
    {U"Monatsname", Token::Monatsname},
    {U"Wochentag", Token::Wochentag},
    {U"JJJJ", Token::Jahr},
    {U"Wo", Token::WoKurz},
    {U"Mo", Token::MoKurz},
    {U"MM", Token::Monat},
    {U"TT", Token::Tag},
    {U"hh", Token::Stunde},
    {U"mm", Token::Minute},
    {U"ss", Token::Sekunde},
}};

// Entry 0 is unused: entry m is month m, entry d ISO weekday d.
static constexpr std::array<std::u32string_view, 13> monatVoll = {
    U"",     U"Januar", U"Februar",   U"März",    U"April",    U"Mai",     U"Juni",
    U"Juli", U"August", U"September", U"Oktober", U"November", U"Dezember"};
// Must keep the same numbering as the full names, because render and parseToken use one month
// number for both lists. "Mai" is the same in each.
static constexpr std::array<std::u32string_view, 13> monatKurz = {
    U"",    U"Jan", U"Feb", U"Mär", U"Apr", U"Mai", U"Jun",
    U"Jul", U"Aug", U"Sep", U"Okt", U"Nov", U"Dez"};
// Monday is 1 and Sunday 7. render uses Fields::Weekday directly as the index.
static constexpr std::array<std::u32string_view, 8> wochentagVoll = {
    U"", U"Montag", U"Dienstag", U"Mittwoch", U"Donnerstag", U"Freitag", U"Samstag", U"Sonntag"};
static constexpr std::array<std::u32string_view, 8> wochentagKurz = {U"",   U"Mo", U"Di", U"Mi",
                                                                     U"Do", U"Fr", U"Sa", U"So"};

// The first token whose runes stand in `pattern` at `i`, or null.
static const TokenDef* tokenAt(std::u32string_view pattern, size_t i) {
  // substr cuts the piece short at the end of the pattern, so half a token there compares unequal.
  // It throws if `i` lies beyond the end; both callers ask only while i < p.size().
  for (const TokenDef& t : tokens) {
    if (pattern.substr(i, t.Runes.size()) == t.Runes) return &t;
  }
  return nullptr;
}

// The width is a minimum and includes the sign: -5 at width 4 becomes "-005", and 12345 stays
// whole. A 64-bit number needs at most 20 characters, so the buffer always holds it at the widths
// used here.
static void appendPadded(std::string& out, int64_t v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
  out += buf;
}

static void appendRunes(std::string& out, std::u32string_view runes) {
  for (char32_t c : runes) base::AppendUTF8(out, c);
}

// Month and Weekday index the name tables unchecked, so the caller must supply a month from 1 to
// 12 and a weekday from 1 to 7.
static void render(std::string& out, Token kind, const Fields& f) {
  switch (kind) {
    case Token::Monatsname:
      appendRunes(out, monatVoll[f.Month]);
      return;
    case Token::Wochentag:
      appendRunes(out, wochentagVoll[f.Weekday]);
      return;
    case Token::Jahr:
      appendPadded(out, f.Year, 4);
      return;
    case Token::WoKurz:
      appendRunes(out, wochentagKurz[f.Weekday]);
      return;
    case Token::MoKurz:
      appendRunes(out, monatKurz[f.Month]);
      return;
    case Token::Monat:
      appendPadded(out, f.Month, 2);
      return;
    case Token::Tag:
      appendPadded(out, f.Day, 2);
      return;
    case Token::Stunde:
      appendPadded(out, f.Hour, 2);
      return;
    case Token::Minute:
      appendPadded(out, f.Minute, 2);
      return;
    case Token::Sekunde:
      appendPadded(out, f.Second, 2);
      return;
  }
}

// Walks the pattern in code points rather than bytes, so that an escaped "ä" is copied whole. At
// each position an escape is tried first, then a token, then a literal character.
std::string FormatZeit(const Fields& fields, std::string_view pattern) {
  std::u32string p = base::DecodeUTF8(pattern);
  std::string out;
  size_t i = 0;
  while (i < p.size()) {
    // Has to come before the token test, or the escaped character could start a token. In "\JJJJ"
    // the first J is copied here, and the remaining "JJJ" is too short for the year token, so the
    // text "JJJJ" comes out.
    if (p[i] == U'\\') {
      if (i + 1 < p.size()) {
        base::AppendUTF8(out, p[i + 1]);
        i += 2;
      } else {
        // Nothing follows the backslash, so it stands for itself. ParseZeit refuses the same
        // pattern with LoneBackslash.
        out += '\\';
        i++;
      }
      continue;
    }
    if (const TokenDef* t = tokenAt(p, i)) {
      render(out, t->Kind, fields);
      i += t->Runes.size();
      continue;
    }
    base::AppendUTF8(out, p[i]);
    i++;
  }
  return out;
}

namespace {
// What the pattern has read so far; unset fields keep 1970-01-01 00:00:00.
struct ParseState {
  int64_t Year = 1970;
  int64_t Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
  // MonthSet and DaySet decide whether ParseZeit checks the day against the length of the month.
  bool YearSet = false, MonthSet = false, DaySet = false;
  bool HourSet = false, MinuteSet = false, SecondSet = false;
};

// One digit token: its length, its name in messages and its field.
struct DigitDef {
  // Exactly this many digits are read. In "12345" a four-digit field takes "1234" and leaves the
  // "5" to the rest of the pattern.
  int Count;
  std::string_view Name;
  // Both bounds are inclusive, and they are looked at only when Complaint holds a text. That text
  // is a format with one %d for the refused value.
  int64_t Lo, Hi;
  std::string_view Complaint;  // empty: every value is accepted
};
}  // namespace

using ParseResult = base::Result<size_t, std::string>;

// Returns the number of code points used, which ParseZeit adds to its input position. `field` and
// `set` are written only after every check has passed, so a failed read leaves the state as it
// was.
static ParseResult parseDigits(std::u32string_view rest, const DigitDef& d, int64_t& field,
                               bool& set) {
  if (rest.size() < static_cast<size_t>(d.Count))
    return base::Format(msg::TooShort, d.Name, d.Count);
  int64_t v = 0;
  for (int k = 0; k < d.Count; k++) {
    char32_t c = rest[k];
    // Only the ASCII digits count; digits of other scripts are refused like any other character.
    if (c < U'0' || c > U'9') {
      std::string one;
      base::AppendUTF8(one, c);
      return base::Format(msg::NotDigit, d.Name, k, one);
    }
    v = v * 10 + (c - U'0');
  }
  if (!d.Complaint.empty() && (v < d.Lo || v > d.Hi)) return base::Format(d.Complaint, v);
  field = v;
  set = true;
  return static_cast<size_t>(d.Count);
}

// The longest name of `names` (entries 1 on) that starts `rest`; of equally
// long names the earlier. Its entry number goes to `index`.
template <size_t N>
static ParseResult matchOneOf(std::u32string_view rest,
                              const std::array<std::u32string_view, N>& names,
                              std::string_view label, size_t& index) {
  // 0 can mean "nothing found yet" because entry 0 of each table is a placeholder and the search
  // starts at 1.
  size_t best = 0;
  for (size_t k = 1; k < N; k++) {
    // Only the start of `rest` is compared. "Januarx" matches "Januar", and the x is left for the
    // next part of the pattern.
    if (rest.substr(0, names[k].size()) != names[k]) continue;
    if (best == 0 || names[k].size() > names[best].size()) best = k;
  }
  if (best == 0) return base::Format(msg::NoName, label);
  index = best;
  return names[best].size();
}

// Reads one token from the start of `rest` into `st` and returns how much it used. Tokens for the
// same field overwrite each other, so with both "MM" and "Mo" in a pattern the later one decides
// the month.
static ParseResult parseToken(Token kind, std::u32string_view rest, ParseState& st) {
  static constexpr DigitDef jahr{4, msg::FieldJahr, 0, 9999, ""};
  static constexpr DigitDef monat{2, msg::FieldMonat, 1, 12, msg::MonatRange};
  static constexpr DigitDef tag{2, msg::FieldTag, 1, 31, msg::TagRange};
  static constexpr DigitDef stunde{2, msg::FieldStunde, 0, 23, msg::StundeRange};
  static constexpr DigitDef minute{2, msg::FieldMinute, 0, 59, msg::MinuteRange};
  static constexpr DigitDef sekunde{2, msg::FieldSekunde, 0, 59, msg::SekundeRange};
  size_t index = 0;
  switch (kind) {
    case Token::Monatsname: {
      ParseResult r = matchOneOf(rest, monatVoll, msg::NameMonat, index);
      if (r) {
        st.Month = static_cast<int64_t>(index);
        st.MonthSet = true;
      }
      return r;
    }
    case Token::MoKurz: {
      ParseResult r = matchOneOf(rest, monatKurz, msg::NameMonatKurz, index);
      if (r) {
        st.Month = static_cast<int64_t>(index);
        st.MonthSet = true;
      }
      return r;
    }
    // Weekday names are read over and never checked against the date.
    case Token::Wochentag:
      return matchOneOf(rest, wochentagVoll, msg::NameWochentag, index);
    case Token::WoKurz:
      return matchOneOf(rest, wochentagKurz, msg::NameWochentagKurz, index);
    case Token::Jahr:
      return parseDigits(rest, jahr, st.Year, st.YearSet);
    case Token::Monat:
      return parseDigits(rest, monat, st.Month, st.MonthSet);
    case Token::Tag:
      return parseDigits(rest, tag, st.Day, st.DaySet);
    case Token::Stunde:
      return parseDigits(rest, stunde, st.Hour, st.HourSet);
    case Token::Minute:
      return parseDigits(rest, minute, st.Minute, st.MinuteSet);
    case Token::Sekunde:
      return parseDigits(rest, sekunde, st.Second, st.SecondSet);
  }
  // Every enumerator returns inside the switch, so this serves only a value outside the enum.
  return size_t{0};
}

// Two positions move separately, `i` in the pattern and `j` in the input, since a token and its
// text may differ in length. For "Mai 2024" and "Monatsname JJJJ" the first token moves i by 10
// and j by 3; the blank then moves both by 1.
base::Result<int64_t, std::string> ParseZeit(std::string_view input, std::string_view pattern) {
  std::u32string p = base::DecodeUTF8(pattern);
  std::u32string in = base::DecodeUTF8(input);
  ParseState st;
  size_t i = 0, j = 0;
  while (i < p.size()) {
    if (p[i] == U'\\') {
      // Tested first, so that the comparison below always has an escaped character to look at.
      if (i + 1 == p.size()) return std::string(msg::LoneBackslash);
      if (j >= in.size() || in[j] != p[i + 1]) return base::Format(msg::Mismatch, j);
      i += 2;
      j++;
      continue;
    }
    if (const TokenDef* t = tokenAt(p, i)) {
      // substr needs j <= in.size(). That holds because both readers report no more than `rest`
      // contains, and literals advance only after the bounds test.
      ParseResult used = parseToken(t->Kind, std::u32string_view(in).substr(j), st);
      if (!used) return used.error();
      j += *used;
      i += t->Runes.size();
      continue;
    }
    if (j >= in.size() || in[j] != p[i]) return base::Format(msg::Mismatch, j);
    i++;
    j++;
  }
  if (j < in.size()) {
    return base::Format(msg::Leftover, base::EncodeUTF8(std::u32string_view(in).substr(j)));
  }
  // Waits for the end of the pattern because the month and year may follow the day, as in
  // "TT.MM.JJJJ". With only one of the two set there is nothing to check: the default month
  // January has 31 days, and the default day 1 exists in every month.
  if (st.DaySet && st.MonthSet && st.Day > DaysInMonth(st.Year, static_cast<int>(st.Month))) {
    return base::Format(msg::NoSuchDay, st.Day, st.Month, st.Year);
  }
  // The optional is read without a test. The fields have passed their ranges and four digits limit
  // the year to 0 to 9999, which keeps the seconds far inside 64 bits.
  return *SecondsFromCivil(st.Year, static_cast<int>(st.Month), static_cast<int>(st.Day),
                           static_cast<int>(st.Hour), static_cast<int>(st.Minute),
                           static_cast<int>(st.Second));
}

}  // namespace brumo::stdlib::zeit
