// The csv module's members: options, the conversion of records into lists
// and karten, and of script values into cells.
#include "internal/stdlib/csv/csv.h"

#include "internal/base/utf8.h"
#include "internal/stdlib/csv/csv_core.h"
#include "internal/stdlib/csv/messages.h"

#include <optional>
#include <vector>

namespace brumo::stdlib::csv {

using runtime::Fail;
using runtime::Value;

namespace {

using Args = std::span<const Value>;

// Turns CSV text into lists of rows or karten, and script lists back into CSV text, on top of the
// reader and writer in csv_core. Each member first checks its arguments and options through
// requireTextAndOpts or requireListAndOpts. The reading members hand a collector to Read, which
// calls it once per record, and return what it gathered only if the read succeeded. The writing
// members make texts with cellText and pass whole records to a RecordSink; they must end with
// Finish, because a writer fault kept by the sink surfaces only there.
struct Options {
  char32_t Trenner = ',';
  char32_t Kommentar = 0;
  bool BehalteLeereZeilen = false;
  bool CrlfZeilenumbrueche = false;
};

// A text of exactly one grapheme cluster that is one code point.
base::Result<char32_t> optionAsRune(const Value& v, std::string_view member, std::string_view key) {
  if (!v.IsString()) return Fail(msg::CharNotText, member, key, runtime::TypeName(v));
  std::string_view s = v.Text();
  if (s.empty()) return Fail(msg::CharEmpty, member, key);
  if (runtime::GraphemeCount(*v.AsString()) != 1) return Fail(msg::CharGraphemes, member, key, s);
  size_t len;
  char32_t c = base::DecodeRune(s, 0, len);
  // One grapheme can still hold several code points: "\r\n" is a single cluster, but decoding
  // stops after the '\r' with len 1 of 2 bytes, so it is refused here. The reader and writer take
  // one char32_t and could not represent the rest.
  if (len != s.size()) return Fail(msg::CharCodePoints, member, key, s);
  return c;
}

// Starts from the defaults in Options and overwrites them entry by entry, so a key that is left
// out keeps its default and the first bad entry ends the walk. The `allowed` list decides the
// direction: "kommentar" passes for reading and is an unknown option for writing.
base::Result<Options> parseOptions(runtime::MemberCall& call, Args args,
                                   std::span<const std::string_view> allowed) {
  Options o;
  if (args.size() < 2) return o;
  std::string_view member = call.Member();
  if (!args[1].IsMap()) return Fail(msg::OptionsNotMap, member, runtime::TypeName(args[1]));
  for (const runtime::Map::Entry& e : args[1].AsMap()->Entries()) {
    std::string_view key = e.Key->View();
    bool known = false;
    for (std::string_view a : allowed) known = known || a == key;
    if (!known) return Fail(msg::UnknownOption, member, key, BracketList(allowed));
    if (key == KeyTrenner) {
      auto r = optionAsRune(e.Val, member, key);
      if (!r) return r.error();
      // Writer::Record does not refuse a double quote as separator, so for the writing members
      // this is the check that keeps it out.
      if (*r == '"') return Fail(msg::SeparatorQuote, member);
      o.Trenner = *r;
    } else if (key == KeyKommentar) {
      // Nil switches comment lines off, which is also the default.
      if (e.Val.IsNil()) {
        o.Kommentar = 0;
        continue;
      }
      auto r = optionAsRune(e.Val, member, key);
      if (!r) return r.error();
      o.Kommentar = *r;
    } else if (key == KeyBehalte) {
      if (!e.Val.IsBool()) return Fail(msg::KeepNotBool, member, runtime::TypeName(e.Val));
      o.BehalteLeereZeilen = e.Val.AsBool();
    } else {
      // Only the CRLF key can arrive here, since the check against `allowed` has turned away every
      // other name. A key added to either list needs its own branch above, or it would be handled
      // as this one.
      if (!e.Val.IsBool()) return Fail(msg::CrlfNotBool, member, runtime::TypeName(e.Val));
      o.CrlfZeilenumbrueche = e.Val.AsBool();
    }
  }
  return o;
}

// Text is a view and not a copy, so the argument it came from must stay alive until the read is
// done.
struct TextAndOptions {
  std::string_view Text;
  Options Opts;
};

// The number of arguments is checked before args[0] is touched. The text comes before the options,
// so a call with both wrong reports the text.
base::Result<TextAndOptions> requireTextAndOpts(runtime::MemberCall& call, Args args) {
  if (args.size() != 1 && args.size() != 2) return Fail(msg::ArityRead, call.Member(), args.size());
  auto t = runtime::TextArg(args[0], msg::TextNotText, call.Member());
  if (!t) return t.error();
  auto o = parseOptions(call, args, ReadAllowed);
  if (!o) return o.error();
  return TextAndOptions{*t, *o};
}

struct ListAndOptions {
  runtime::List* List;
  Options Opts;
};

base::Result<ListAndOptions> requireListAndOpts(runtime::MemberCall& call, Args args) {
  if (args.size() != 1 && args.size() != 2)
    return Fail(msg::ArityWrite, call.Member(), args.size());
  auto l = runtime::ListArg(args[0], msg::FirstNotList, call.Member());
  if (!l) return l.error();
  auto o = parseOptions(call, args, WriteAllowed);
  if (!o) return o.error();
  return ListAndOptions{*l, *o};
}

// The CRLF flag is left behind because the reader accepts both line ends without being told.
ReadOptions readOptions(const Options& o) {
  return ReadOptions{o.Trenner, o.Kommentar, o.BehalteLeereZeilen};
}

// Collects every record as a list of texts.
class RowCollector final : public RecordHandler {
 public:
  // The text values are made during the call because the views end with it. Returning true each
  // time means that only a reader fault can cut the read short.
  bool Record(std::span<const std::string_view> fields) override {
    runtime::ValueVector row;
    row.reserve(fields.size());
    for (std::string_view f : fields) row.push_back(runtime::NewString(f));
    rows.push_back(runtime::NewList(std::move(row)));
    return true;
  }
  runtime::ValueVector rows;
};

// The first record names the keys; every later one becomes a karte.
class MapCollector final : public RecordHandler {
 public:
  // Relies on the reader's rule that every record has as many fields as the first. That rule is
  // what lets header[i] be indexed by the field number of a later record.
  bool Record(std::span<const std::string_view> fields) override {
    if (!haveHeader) {
      haveHeader = true;
      // The loop stops at the first repeated name. For the fields a,b,b,c it ends after the second
      // b, with three entries in `header` for four fields, so no karte may be built from it
      // afterwards.
      for (size_t i = 0; i < fields.size() && !duplicate; i++) {
        for (size_t j = 0; j < i; j++) {
          if (fields[j] == fields[i]) duplicate = fields[i];
        }
        header.push_back(runtime::NewStringRecord(fields[i]));
      }
      return true;
    }
    // The whole text is still read: a fault of the reader comes first.
    if (duplicate) return true;
    // Keys are the shared header strings; only the cell texts are made anew for each karte.
    Value m = runtime::NewMap();
    runtime::Map* map = m.AsMap();
    map->Reserve(fields.size());
    for (size_t i = 0; i < fields.size(); i++) map->Set(header[i], runtime::NewString(fields[i]));
    rows.push_back(m);
    return true;
  }
  bool haveHeader = false;
  // Header names, shared as keys by every karte; held in traced memory.
  std::vector<const runtime::String*> header;
  runtime::ValueVector rows;
  // The first header name that occurs twice, if any.
  std::optional<std::string> duplicate;
};

base::Result<Value> zeilen(runtime::MemberCall& call, Args args) {
  auto a = requireTextAndOpts(call, args);
  if (!a) return a.error();
  RowCollector rows;
  ReadResult r = Read(a->Text, readOptions(a->Opts), rows);
  if (!r.Ok) return Fail(msg::Facility, call.Member(), r.Message);
  return runtime::NewList(std::move(rows.rows));
}

// The faults have a fixed order: first those of the reader, then a missing header, then a
// duplicate column name. A text with a header and nothing else gives an empty list.
base::Result<Value> karten(runtime::MemberCall& call, Args args) {
  auto a = requireTextAndOpts(call, args);
  if (!a) return a.error();
  MapCollector maps;
  ReadResult r = Read(a->Text, readOptions(a->Opts), maps);
  if (!r.Ok) return Fail(msg::Facility, call.Member(), r.Message);
  // No record was delivered, so the text was empty or held only skipped lines.
  if (!maps.haveHeader) return Fail(msg::NoHeader);
  if (maps.duplicate) return Fail(msg::DuplicateHeader, *maps.duplicate);
  return runtime::NewList(std::move(maps.rows));
}

// The cell text of a value, or the cell error's text.
base::Result<std::string> cellText(const Value& v) {
  switch (v.Kind()) {
    case runtime::ValueKind::String:
      return std::string(v.Text());
    case runtime::ValueKind::Ganz:
      return v.IsSmallGanz() ? runtime::GanzText(v.AsSmallGanz())
                             : runtime::GanzText(*v.AsBigGanz());
    case runtime::ValueKind::Komma:
      return runtime::KommaText(v.AsKomma());
    case runtime::ValueKind::Dezimal:
      return runtime::DezimalText(*v.AsDezimal());
    case runtime::ValueKind::Boolean:
      return std::string(v.AsBool() ? "wahr" : "falsch");
    // Nil becomes an empty cell, the same output as for an empty text, so the two cannot be told
    // apart after reading the CSV back.
    case runtime::ValueKind::Nil:
      return std::string();
    case runtime::ValueKind::Geld:
      return Fail(msg::CellGeld);
    case runtime::ValueKind::List:
      return Fail(msg::CellList);
    case runtime::ValueKind::Map:
      return Fail(msg::CellMap);
    // The remaining kinds are listed instead of caught by a default label, so that a compiler can
    // warn when a new kind is not handled.
    case runtime::ValueKind::Range:
    case runtime::ValueKind::Bytes:
    case runtime::ValueKind::Zeit:
    case runtime::ValueKind::Antwort:
    case runtime::ValueKind::Fehler:
    case runtime::ValueKind::Type:
    case runtime::ValueKind::Function:
    case runtime::ValueKind::Builtin:
    case runtime::ValueKind::Class:
    case runtime::ValueKind::Instance:
    case runtime::ValueKind::BoundMethod:
    case runtime::ValueKind::Module:
      break;
  }
  return Fail(msg::CellOther, runtime::TypeName(v));
}

// Writes records as their cells are made. A writer fault (a separator it
// refuses) is kept until every cell was converted, so that a cell error
// still comes first; the text is checked against memory as it grows.
class RecordSink {
 public:
  RecordSink(runtime::MemberCall& call, const Options& o)
      : call(call), w(WriteOptions{o.Trenner, o.CrlfZeilenumbrueche}) {}

  // Once a fault is kept, further records are accepted and dropped. The caller goes on converting
  // cells, and a bad cell in a later row is still the error that gets reported.
  base::Result<void> Add(std::span<const std::string> cells) {
    if (fault) return {};
    // The views point into the caller's strings and are used only within this call; the vector is
    // a member so that its storage is reused.
    views.assign(cells.begin(), cells.end());
    std::string why;
    if (!w.Record(views, why)) {
      fault = std::move(why);
      return {};
    }
    if (w.Text().size() >= nextCheck) {
      // Asks for twice the current mark, as the output may grow that far before the next check. At
      // 16 MiB it asks about 32 MiB, then moves the mark to 32 MiB. The 64-bit product cannot wrap
      // where size_t has 32 bits.
      if (!runtime::FitsInMemory(uint64_t{nextCheck} * 2))
        return Fail(msg::TooLarge, call.Member());
      nextCheck *= 2;
    }
    return {};
  }
  // A kept writer fault is raised here, after all cells have been converted without error.
  base::Result<Value> Finish() {
    if (fault) return Fail(msg::Facility, call.Member(), *fault);
    return runtime::NewString(w.Text());
  }

 private:
  // Output size at which memory is checked first, doubled at each check.
  static constexpr size_t FirstCheck = size_t{1} << 24;

  // Held by reference for the member name in messages, so the sink must not outlive the call.
  runtime::MemberCall& call;
  Writer w;
  std::vector<std::string_view> views;
  std::optional<std::string> fault;
  size_t nextCheck = FirstCheck;
};

// Rows may differ in length, as nothing here compares them. An empty list never reaches the writer
// and gives an empty text.
base::Result<Value> erzeugt(runtime::MemberCall& call, Args args) {
  auto a = requireListAndOpts(call, args);
  if (!a) return a.error();
  const runtime::ValueVector& rows = a->List->Values();
  RecordSink sink(call, a->Opts);
  std::vector<std::string> record;
  for (size_t r = 0; r < rows.size(); r++) {
    if (!rows[r].IsList()) return Fail(msg::RowNotList, r, runtime::TypeName(rows[r]));
    const runtime::ValueVector& cells = rows[r].AsList()->Values();
    record.clear();
    for (size_t c = 0; c < cells.size(); c++) {
      auto t = cellText(cells[c]);
      // Row and column are counted from 0, so a bad first cell in the second row is reported as
      // row 1, column 0.
      if (!t) return Fail(msg::RowCell, r, c, t.error().Text());
      record.push_back(std::move(*t));
    }
    if (auto ok = sink.Add(record); !ok) return ok.error();
  }
  return sink.Finish();
}

bool hasKey(std::span<const std::string_view> keys, std::string_view k) {
  for (std::string_view x : keys) {
    if (x == k) return true;
  }
  return false;
}

// The message for a karte whose keys differ from the header in number.
base::Error keyMismatch(size_t entry, std::span<const std::string_view> header,
                        const runtime::Map& m) {
  // Two passes compare the names in both directions. For the header a,b,c and a karte with a,x
  // this gives b and c as missing and x as extra.
  std::vector<std::string_view> keys;
  for (const runtime::Map::Entry& e : m.Entries()) keys.push_back(e.Key->View());
  std::vector<std::string_view> missing, extra;
  for (std::string_view h : header) {
    if (!hasKey(keys, h)) missing.push_back(h);
  }
  for (std::string_view k : keys) {
    if (!hasKey(header, k)) extra.push_back(k);
  }
  if (!missing.empty() && !extra.empty()) {
    return Fail(msg::KeysMissingAndExtra, entry, BracketList(missing), BracketList(extra));
  }
  // With a difference in one direction only, just the first name is reported, even if there are
  // more.
  if (!missing.empty()) return Fail(msg::KeyMissing, entry, missing[0]);
  if (!extra.empty()) return Fail(msg::KeyExtra, entry, extra[0], BracketList(header));
  return Fail(msg::KeysOdd, entry);
}

// The keys of the first karte, in their order, become the header record and fix the column order
// for all entries. Later karten may hold the same keys in another order, since cells are looked up
// by name.
base::Result<Value> erzeugtAusKarten(runtime::MemberCall& call, Args args) {
  auto a = requireListAndOpts(call, args);
  if (!a) return a.error();
  const runtime::ValueVector& items = a->List->Values();
  if (items.empty()) return runtime::NewString("");
  if (!items[0].IsMap()) return Fail(msg::FirstNotMap, runtime::TypeName(items[0]));
  std::vector<std::string_view> header;
  // These are views into the first karte's keys, which has to stay unchanged while they are in
  // use.
  for (const runtime::Map::Entry& e : items[0].AsMap()->Entries()) header.push_back(e.Key->View());
  RecordSink sink(call, a->Opts);
  std::vector<std::string> rec(header.begin(), header.end());
  if (auto ok = sink.Add(rec); !ok) return ok.error();
  // Starts at 0 again because the first karte supplied only its keys so far; its values are
  // written here.
  for (size_t i = 0; i < items.size(); i++) {
    if (!items[i].IsMap()) return Fail(msg::EntryNotMap, i, runtime::TypeName(items[i]));
    const runtime::Map& m = *items[i].AsMap();
    if (m.Len() != header.size()) return keyMismatch(i, header, m);
    // With equal counts a key can still be wrong: for the header a,b and a karte with a,c this
    // reports c as extra, before the missing b is looked up.
    for (const runtime::Map::Entry& e : m.Entries()) {
      if (!hasKey(header, e.Key->View())) {
        return Fail(msg::KeyExtra, i, e.Key->View(), BracketList(header));
      }
    }
    rec.clear();
    for (std::string_view h : header) {
      const Value* v = m.Find(h);
      if (v == nullptr) return Fail(msg::KeyMissing, i, h);
      auto t = cellText(*v);
      if (!t) return Fail(msg::EntryCell, i, h, t.error().Text());
      rec.push_back(std::move(*t));
    }
    if (auto ok = sink.Add(rec); !ok) return ok.error();
  }
  return sink.Finish();
}

}  // namespace

runtime::Module* Build(runtime::Interpreter& interp) {
  using runtime::DefineFunction;
  using runtime::PlainMember;
  // Several messages spell out a member's full name, such as csv.erzeugt_aus_karten, so a renamed
  // member needs its texts changed too.
  runtime::Module* m = runtime::NewStdlibModule("csv", msg::Doc);
  DefineFunction(m, "zeilen", PlainMember<zeilen>);
  DefineFunction(m, "karten", PlainMember<karten>);
  DefineFunction(m, "erzeugt", PlainMember<erzeugt>);
  DefineFunction(m, "erzeugt_aus_karten", PlainMember<erzeugtAusKarten>);
  return m;
}

}  // namespace brumo::stdlib::csv
