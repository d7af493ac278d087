// Text forms of values (Display, the element form inside containers).
#include "internal/base/format.h"
#include "internal/base/quote.h"
#include "internal/runtime/messages.h"
#include "internal/runtime/messages_numbers.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/value.h"

#include <unordered_set>

namespace brumo::runtime {

// Bytes shown in full; longer byte strings show this many and their count.
static constexpr uint64_t BytesShown = 16;

static void appendHex(std::string& out, std::span<const uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
}

static void appendTwoDigits(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
}

// RFC 3339 with whole seconds and the zone offset ("Z" for UTC).
static void appendZeit(std::string& out, const Zeit& t) {
  int64_t local = t.Seconds + t.OffsetSeconds;
  int64_t days = local / 86400;
  int64_t secs = local % 86400;
  if (secs < 0) {
    secs += 86400;
    days--;
  }
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) y++;
  std::string year = std::to_string(y < 0 ? -y : y);
  if (y < 0) out += '-';
  out.append(year.size() < 4 ? 4 - year.size() : 0, '0');
  out += year;
  out += '-';
  appendTwoDigits(out, static_cast<int>(m));
  out += '-';
  appendTwoDigits(out, static_cast<int>(d));
  out += 'T';
  appendTwoDigits(out, static_cast<int>(secs / 3600));
  out += ':';
  appendTwoDigits(out, static_cast<int>(secs / 60 % 60));
  out += ':';
  appendTwoDigits(out, static_cast<int>(secs % 60));
  if (t.OffsetSeconds == 0) {
    out += 'Z';
    return;
  }
  int32_t off = t.OffsetSeconds;
  out += off < 0 ? '-' : '+';
  if (off < 0) off = -off;
  appendTwoDigits(out, off / 3600);
  out += ':';
  appendTwoDigits(out, off / 60 % 60);
}

// The text form of every kind except lists and maps.
static void appendScalar(std::string& out, const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Nil:
      out += "nichts";
      return;
    case ValueKind::Boolean:
      out += v.AsBool() ? "wahr" : "falsch";
      return;
    case ValueKind::Ganz:
      out += v.IsSmallGanz() ? GanzText(v.AsSmallGanz()) : GanzText(*v.AsBigGanz());
      return;
    case ValueKind::Komma:
      out += KommaText(v.AsKomma());
      return;
    case ValueKind::Dezimal:
      out += DezimalText(*v.AsDezimal());
      return;
    case ValueKind::Geld:
      out += GeldText(*v.AsGeld());
      return;
    case ValueKind::String:
      out += v.Text();
      return;
    case ValueKind::Range: {
      const Range& r = *v.AsRange();
      if (r.HasStart) out += GanzText(r.Start);
      out += "..";
      if (r.HasEnd) out += GanzText(r.End);
      return;
    }
    case ValueKind::Bytes: {
      const Bytes& b = *v.AsBytes();
      out += "bytes(";
      if (b.Size <= BytesShown) {
        appendHex(out, b.View());
        out += ')';
        return;
      }
      appendHex(out, b.View().first(BytesShown));
      out += base::Format("… %d bytes)", b.Size);
      return;
    }
    case ValueKind::Zeit:
      appendZeit(out, *v.AsZeit());
      return;
    case ValueKind::Antwort: {
      const Antwort& a = *v.AsAntwort();
      out += base::Format("antwort(%d, %d bytes, %dms)", a.Status, a.Bytes->Size, a.DauerMs);
      return;
    }
    case ValueKind::Fehler:
      out += v.AsFehler()->Nachricht->View();
      return;
    case ValueKind::Type:
      out += v.AsType()->Name;
      return;
    case ValueKind::Function: {
      const Function& f = *v.AsFunction();
      if (f.Name.empty()) {
        out += "<funktion>";
        return;
      }
      out += "<funktion ";
      out += f.Name;
      out += '>';
      return;
    }
    case ValueKind::Builtin:
      out += "<eingebaut ";
      out += v.AsBuiltin()->Name;
      out += '>';
      return;
    case ValueKind::BoundMethod: {
      const BoundMethod& m = *v.AsBoundMethod();
      if (m.Receiver == nullptr || m.Receiver->Class == nullptr) {
        out += "<methode>";
        return;
      }
      out += "<methode ";
      out += m.Receiver->Class->Name;
      out += '.';
      out += m.Name;
      out += '>';
      return;
    }
    case ValueKind::Class:
      out += "<klasse ";
      out += v.AsClass()->Name;
      out += '>';
      return;
    case ValueKind::Instance: {
      const Instance& inst = *v.AsInstance();
      if (inst.Class == nullptr) {
        out += "<instanz>";
        return;
      }
      out += '<';
      out += inst.Class->Name;
      out += '>';
      return;
    }
    case ValueKind::Module:
      out += "<modul ";
      out += v.AsModule()->Name;
      out += '>';
      return;
    case ValueKind::List:
    case ValueKind::Map:
      assert(false && "containers are written by the walker");
      return;
  }
}

// Whether the text of a number can be built: a ganz of billions of digits,
// or a dezimal whose exponent asks for billions of zeros, would not fit.
static bool numberTextFits(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Ganz:
      return v.IsSmallGanz() || numbers::TextFits(numbers::TextBound(*v.AsBigGanz()));
    case ValueKind::Dezimal:
      return numbers::TextFits(numbers::TextBound(*v.AsDezimal()));
    case ValueKind::Geld:
      return numbers::TextFits(numbers::TextBound(*v.AsGeld()->Betrag));
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Komma:
    case ValueKind::String:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return true;
}

namespace {
// Writes lists and maps recursively, keeping the containers on the current
// path so that one met again (a container holding itself) is noticed. With
// a byte limit it stops as soon as the limit is reached, so a huge or
// self-containing value costs no more than the limit.
class DisplayWriter {
 public:
  DisplayWriter(std::string& out, bool strict, size_t limit = 0)
      : out(out), strict(strict), limit(limit) {}

  // False when the strict writer met a cycle or the depth limit (the error
  // text is then in `failure`) or when the byte limit was reached (`cut`).
  bool Write(const Value& v, int depth) {
    if (v.IsString()) return put(v.Text());
    if (!v.IsList() && !v.IsMap()) {
      if (strict && !numberTextFits(v)) {
        failure = msg::TextTooBig;
        tooBig = true;
        return false;
      }
      if (limit == 0) {
        appendScalar(out, v);
        return true;
      }
      std::string text;
      appendScalar(text, v);
      return put(text);
    }
    const void* rec = v.RecordPointer();
    if (onPath(rec)) {
      if (strict) {
        failure = base::Format(msg::DisplaySelfContaining, TypeName(v));
        return false;
      }
      return put(v.IsList() ? "[...]" : "{...}");
    }
    if (depth >= MaxNesting) {
      if (strict) {
        failure = base::Format(msg::DisplayTooDeep, MaxNesting);
        return false;
      }
      return put(v.IsList() ? "[...]" : "{...}");
    }
    path.push_back(rec);
    if (!pathSet.empty()) pathSet.insert(rec);
    bool ok = v.IsList() ? writeList(*v.AsList(), depth) : writeMap(*v.AsMap(), depth);
    path.pop_back();
    if (!pathSet.empty()) pathSet.erase(rec);
    return ok;
  }

  std::string failure;
  bool cut = false;
  bool tooBig = false;

 private:
  // Appends `s`, or as much of it as the limit allows, ending on a whole
  // code point; false once the limit is reached.
  bool put(std::string_view s) {
    if (limit == 0) {
      out += s;
      return true;
    }
    size_t room = limit > out.size() ? limit - out.size() : 0;
    if (s.size() <= room) {
      out += s;
      return true;
    }
    size_t n = room;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) n--;
    out.append(s.substr(0, n));
    cut = true;
    return false;
  }

  // Only a prefix of a long text is quoted when a limit is set: the
  // escapes at most quadruple it, and the rest is cut anyway.
  bool putQuoted(std::string_view s) {
    if (limit != 0 && s.size() > limit) {
      size_t n = limit;
      while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) n--;
      s = s.substr(0, n);
      cut = true;
      std::string q = base::Quote(s);
      q.pop_back();  // no closing quote: the text goes on
      put(q);
      return false;
    }
    return put(base::Quote(s));
  }

  bool writeElement(const Value& v, int depth) {
    if (v.IsString()) return putQuoted(v.Text());
    return Write(v, depth + 1);
  }

  bool writeList(const List& l, int depth) {
    if (!put("[")) return false;
    for (size_t i = 0; i < l.Len(); i++) {
      if (i > 0 && !put(", ")) return false;
      if (!writeElement(l.At(i), depth)) return false;
    }
    return put("]");
  }

  bool writeMap(const Map& m, int depth) {
    if (!put("{")) return false;
    bool first = true;
    for (const Map::Entry& e : m.Entries()) {
      if (!first && !put(", ")) return false;
      first = false;
      if (!putQuoted(e.Key->View()) || !put(": ")) return false;
      if (!writeElement(e.Val, depth)) return false;
    }
    return put("}");
  }

  // Short paths are searched directly; long ones get a hash set so deep
  // nesting stays linear.
  static constexpr size_t PathScanLimit = 32;

  bool onPath(const void* rec) {
    if (path.size() <= PathScanLimit) {
      for (const void* p : path) {
        if (p == rec) return true;
      }
      return false;
    }
    if (pathSet.empty()) pathSet.insert(path.begin(), path.end());
    return pathSet.count(rec) > 0;
  }

  std::string& out;
  bool strict;
  size_t limit;  // 0: none
  // The containers being written; they stay reachable through the value
  // being displayed, which the caller holds.
  std::vector<const void*> path;
  std::unordered_set<const void*> pathSet;
};
}  // namespace

base::Result<std::string> DisplayText(const Value& v, bool* tooBig) {
  std::string out;
  DisplayWriter w(out, true);
  if (!w.Write(v, 0)) {
    if (tooBig != nullptr) *tooBig = w.tooBig;
    return base::Error(std::move(w.failure));
  }
  return out;
}

void AppendDisplay(std::string& out, const Value& v) {
  DisplayWriter w(out, false);
  w.Write(v, 0);
}

std::string Display(const Value& v) {
  std::string out;
  AppendDisplay(out, v);
  return out;
}

std::string DisplayPrefix(const Value& v, size_t maxBytes, bool& cut) {
  assert(maxBytes > 0 && "a prefix needs room");
  std::string out;
  DisplayWriter w(out, false, maxBytes);
  w.Write(v, 0);
  cut = w.cut;
  return out;
}

}  // namespace brumo::runtime
