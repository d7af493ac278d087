// Points in time in the text of date columns: the accepted input forms and
// the one display form.
#include "internal/stdlib/db/sqlite_time.h"

#include <cstdint>
#include <cstdio>

namespace brumo::stdlib::db {

namespace {

struct TimeFields {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  std::string Fraction;  // digits after the point, trailing zeros removed
  int OffsetMinutes = 0;
  std::string Zone;  // abbreviation read from the text, if any
};

// Reads the text from left to right; every reader fails without moving on
// a mismatch, and the whole parse fails then.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s(s) {}
  bool Done() const { return i == s.size(); }
  std::string_view Rest() const { return s.substr(i); }
  bool Lit(char c) {
    if (i < s.size() && s[i] == c) {
      i++;
      return true;
    }
    return false;
  }
  bool Digits(int n, int& out) {
    if (s.size() - i < static_cast<size_t>(n)) return false;
    int v = 0;
    for (int k = 0; k < n; k++) {
      const char c = s[i + static_cast<size_t>(k)];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    i += static_cast<size_t>(n);
    out = v;
    return true;
  }
  // An optional "." and up to nine digits.
  bool Fraction(std::string& out) {
    if (i >= s.size() || s[i] != '.') return true;
    size_t j = i + 1;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') j++;
    const size_t n = j - i - 1;
    if (n == 0 || n > 9) return false;
    out = std::string(s.substr(i + 1, n));
    while (!out.empty() && out.back() == '0') out.pop_back();
    i = j;
    return true;
  }
  // A sign and hours and minutes, with or without a colon between.
  bool Offset(bool colon, int& minutes) {
    if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return false;
    const bool negative = s[i] == '-';
    i++;
    int h = 0, m = 0;
    if (!Digits(2, h) || (colon && !Lit(':')) || !Digits(2, m)) return false;
    if (h > 23 || m > 59) return false;
    minutes = (negative ? -1 : 1) * (h * 60 + m);
    return true;
  }

 private:
  std::string_view s;
  size_t i = 0;
};

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool validDate(const TimeFields& t) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.Month < 1 || t.Month > 12 || t.Day < 1) return false;
  const int max = days[t.Month - 1] + (t.Month == 2 && leapYear(t.Year) ? 1 : 0);
  return t.Day <= max && t.Hour < 24 && t.Minute < 60 && t.Second < 60;
}

bool readDate(Cursor& c, TimeFields& t) {
  return c.Digits(4, t.Year) && c.Lit('-') && c.Digits(2, t.Month) && c.Lit('-') &&
         c.Digits(2, t.Day);
}

bool readClock(Cursor& c, TimeFields& t, bool seconds) {
  if (!c.Digits(2, t.Hour) || !c.Lit(':') || !c.Digits(2, t.Minute)) return false;
  if (!seconds) return true;
  return c.Lit(':') && c.Digits(2, t.Second) && c.Fraction(t.Fraction);
}

// The display form itself: "2006-01-02 15:04:05.999999999 -0700 MST", with
// an optional monotonic-clock note " m=…" after it.
bool readDisplayForm(std::string_view s, TimeFields& t) {
  Cursor c(s);
  if (!readDate(c, t) || !c.Lit(' ') || !readClock(c, t, true) || !c.Lit(' ') ||
      !c.Offset(false, t.OffsetMinutes) || !c.Lit(' ')) {
    return false;
  }
  std::string_view rest = c.Rest();
  const size_t note = rest.find(" m=");
  if (note != std::string_view::npos) rest = rest.substr(0, note);
  if (rest.empty()) return false;
  for (char ch : rest) {
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                    (ch >= '0' && ch <= '9') || ch == '+' || ch == '-';
    if (!ok) return false;
  }
  t.Zone = std::string(rest);
  return validDate(t);
}

// One of the seven stored forms: date, then (blank or "T") a clock with or
// without seconds and offset, or the date alone.
bool readStoredForm(std::string_view s, int form, TimeFields& t) {
  Cursor c(s);
  if (!readDate(c, t)) return false;
  if (form == 7) return c.Done() && validDate(t);
  const bool tee = form % 2 == 0;
  if (!c.Lit(tee ? 'T' : ' ')) return false;
  const bool seconds = form <= 4;
  if (!readClock(c, t, seconds)) return false;
  if (form <= 2 && !c.Offset(true, t.OffsetMinutes)) return false;
  return c.Done() && validDate(t);
}

std::string render(const TimeFields& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute, t.Second);
  std::string out = buf;
  if (!t.Fraction.empty()) out += "." + t.Fraction;
  const int off = t.OffsetMinutes < 0 ? -t.OffsetMinutes : t.OffsetMinutes;
  std::snprintf(buf, sizeof buf, " %c%02d%02d", t.OffsetMinutes < 0 ? '-' : '+', off / 60,
                off % 60);
  out += buf;
  out += ' ';
  if (t.OffsetMinutes == 0) {
    out += "UTC";
  } else if (!t.Zone.empty()) {
    out += t.Zone;
  } else {
    out += buf + 1;  // a zone without a name shows its offset
  }
  return out;
}

}  // namespace

bool IsTimeColumnType(std::string_view declaredType) {
  std::string upper(declaredType);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return upper == "DATE" || upper == "DATETIME" || upper == "TIMESTAMP";
}

std::optional<std::string> NormalizeTimeText(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  TimeFields t;
  if (readDisplayForm(text, t)) return render(t);
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
  for (int form = 1; form <= 7; form++) {
    t = TimeFields{};
    if (readStoredForm(text, form, t)) return render(t);
  }
  return std::nullopt;
}

}  // namespace brumo::stdlib::db
