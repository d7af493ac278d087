// The csv module of built programs on the interpreter's value-free CSV
// reader and writer: records become boxed lists and maps of boxed texts,
// and boxed rows and maps become RFC 4180 text. The option checks and the
// cell rules are those of built programs, with their own messages.
#include "internal/llvm/bridge/csv.h"

#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/stdlib/csv/csv_core.h"
#include "internal/stdlib/csv/messages.h"

#include <gc/gc_allocator.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

namespace csvmsg = brumo::stdlib::csv::msg;
namespace core = brumo::stdlib::csv;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

namespace {

using HandleStack = std::vector<uintptr_t, traceable_allocator<uintptr_t>>;
using core::BracketList;
using core::KeyBehalte;
using core::KeyKommentar;
using core::KeyTrenner;
using core::ReadAllowed;
using core::WriteAllowed;

// One struct serves both directions. Reading takes Trenner, Kommentar and BehalteLeereZeilen,
// writing takes Trenner and Crlf. A Kommentar of 0 stands for no comment character, and fields
// whose option is absent from the map keep the defaults set here.
struct Options {
  char32_t Trenner = ',';
  char32_t Kommentar = 0;
  bool BehalteLeereZeilen = false;
  bool Crlf = false;
};

// A text option of exactly one code point, or its message.
std::optional<std::string> optionRune(const brumo_boxed* b, std::string_view fn,
                                      std::string_view key, char32_t& out) {
  // The kind is tested before textHandle is read, because that field holds the value only when the
  // box is a text.
  if (b == nullptr || b->inner != BRUMO_IV_TEXT) {
    return Format(csvmsg::CharNotText, fn, key, BoxedKindWord(b));
  }
  std::string_view s = LookupString(b->textHandle);
  // Emptiness has its own message and must be ruled out before a code point is decoded at position
  // 0.
  if (s.empty()) return Format(csvmsg::CharEmpty, fn, key);
  size_t len = 0;
  out = brumo::base::DecodeRune(s, 0, len);
  // len is the number of bytes the first code point took, so equality with the size means there is
  // exactly one. ";" gives 1 of 1 and "ä" gives 2 of 2, while ";;" gives 1 of 2 and is refused. By
  // then out is already set, so callers must drop it when a message comes back.
  if (len != s.size()) return Format(msg::CsvOneChar, fn, key, s);
  return std::nullopt;
}

// The options of a call, or the message of the first fault.
std::optional<std::string> readOptions(uintptr_t optsH, int8_t argCount, std::string_view fn,
                                       std::span<const std::string_view> allowed, Options& o) {
  // A call without the second argument, or with handle 0 for it, keeps the defaults and is no
  // fault.
  if (argCount < 2 || optsH == 0) return std::nullopt;
  uint32_t tag = 0;
  // The tag must be confirmed before the handle is cast to a map and its fields are read.
  if (!TagOfHandle(optsH, tag) || tag != BRUMO_TAG_MAP) return Format(msg::CsvOptionsHandle, fn);
  auto* m = reinterpret_cast<const brumo_map*>(optsH);
  // Options are applied in the order of the map and the first fault ends the walk. The entries
  // before it are already in o by then, so a caller must not go on with o after a message.
  for (int64_t i = 0; i < m->len; i++) {
    std::string_view key = LookupString(m->keysPtr[i]);
    bool known = false;
    for (std::string_view a : allowed) known = known || a == key;
    if (!known) return Format(csvmsg::UnknownOption, fn, key, BracketList(allowed));
    // Slots of a map with another element kind hold plain values. They are not looked up as
    // handles but end in the message for an invalid option.
    const brumo_boxed* b = m->elemKind == BRUMO_ELEM_HANDLE ? LookupBoxed(m->valsPtr[i]) : nullptr;
    if (b == nullptr) return Format(msg::CsvOptionInvalid, fn, key);
    if (key == KeyTrenner) {
      if (auto fault = optionRune(b, fn, key, o.Trenner)) return fault;
      // The quote character encloses fields in CSV, so as a separator it would make the text
      // ambiguous.
      if (o.Trenner == '"') return Format(csvmsg::SeparatorQuote, fn);
    } else if (key == KeyKommentar) {
      o.Kommentar = 0;
      // nichts is a permitted value here and switches comments off, which is why it is tested
      // before the text check that would refuse it.
      if (b->inner == BRUMO_IV_NICHTS) continue;
      if (auto fault = optionRune(b, fn, key, o.Kommentar)) return fault;
    } else if (key == KeyBehalte) {
      if (b->inner != BRUMO_IV_BOOL) return Format(csvmsg::KeepNotBool, fn, BoxedKindWord(b));
      o.BehalteLeereZeilen = b->boolVal != 0;
    } else {
      // This last branch takes every permitted key that the branches above did not claim. A key
      // added to one of the allowed lists needs its own branch, or its value would end up in Crlf.
      if (b->inner != BRUMO_IV_BOOL) return Format(csvmsg::CrlfNotBool, fn, BoxedKindWord(b));
      o.Crlf = b->boolVal != 0;
    }
  }
  return std::nullopt;
}

// Puts the handles into a new list and boxes it. The loop stores straight into dataPtr and does
// not touch len, so it relies on the allocation having the size of the span.
uintptr_t boxedList(std::span<const uintptr_t> items) {
  uintptr_t list = items.empty()
                       ? brumo_list_create()
                       : AllocTypedList(BRUMO_ELEM_HANDLE, static_cast<int64_t>(items.size()));
  auto* l = reinterpret_cast<brumo_list*>(list);
  for (size_t i = 0; i < items.size(); i++) l->dataPtr[i] = items[i];
  return NewBoxed(BRUMO_IV_LISTE, list);
}

// Every record as a boxed list of boxed texts.
class RowCollector final : public core::RecordHandler {
 public:
  // cells works as a stack: the boxed texts of a record are pushed above start, copied into the
  // row's list and dropped again. A record of three fields takes cells from 0 to 3 and back to 0,
  // and the next record reuses the storage.
  bool Record(std::span<const std::string_view> fields) override {
    size_t start = cells.size();
    for (std::string_view f : fields) cells.push_back(NewBoxed(BRUMO_IV_TEXT, RegisterString(f)));
    // The span is formed after the last push, since a push may move the storage it points into.
    rows.push_back(boxedList(std::span<const uintptr_t>(cells.data() + start, fields.size())));
    cells.resize(start);
    return true;
  }
  // The traceable allocator lets the garbage collector scan these vectors. In ordinary heap memory
  // the handles would be invisible to it, and a later allocation could free rows still in use.
  HandleStack rows, cells;
};

// The first record names the keys; every later one becomes a boxed map.
class MapCollector final : public core::RecordHandler {
 public:
  bool Record(std::span<const std::string_view> fields) override {
    if (!haveHeader) {
      haveHeader = true;
      // Compares each name with those before it and stops at the first repeat. For a,b,a the match
      // comes at i = 2 against j = 0, and duplicate becomes "a". It is kept as a string of its own
      // because it is read after the reader has finished.
      for (size_t i = 0; i < fields.size() && !duplicate; i++) {
        for (size_t j = 0; j < i; j++) {
          if (fields[j] == fields[i]) duplicate = std::string(fields[i]);
        }
        header.push_back(RegisterString(fields[i]));
      }
      return true;
    }
    // The whole text is still read: a fault of the reader comes first.
    if (duplicate) return true;
    uintptr_t map = brumo_map_create();
    // The map goes into the traced rows before it is filled, so it stays reachable while the loop
    // below allocates texts and boxes.
    rows.push_back(NewBoxed(BRUMO_IV_KARTE, map));
    for (size_t i = 0; i < fields.size(); i++) {
      // The key handle is the one registered for the header, not a new text per row. With the
      // header name,alter the record Eva,30 becomes name to "Eva" and alter to "30". The 30 stays
      // a text, since nothing is converted to numbers.
      MapSet(map, header[i], BRUMO_ELEM_HANDLE, NewBoxed(BRUMO_IV_TEXT, RegisterString(fields[i])));
    }
    return true;
  }
  bool haveHeader = false;
  HandleStack header, rows;  // header names are the key handles of every map
  std::optional<std::string> duplicate;
};

uintptr_t readCsv(uintptr_t tH, uintptr_t optsH, int8_t argCount, std::string_view fn,
                  core::RecordHandler& h, int64_t line, int64_t col) {
  Options o;
  // Options are checked before any text is read, so their faults win over faults in the CSV. The
  // result of this function is a status, not a handle: 0 means a message was raised, 1 means the
  // records are in h.
  if (auto fault = readOptions(optsH, argCount, fn, ReadAllowed, o)) {
    Raise(*fault, line, col);
    return 0;
  }
  core::ReadResult r = core::Read(
      LookupString(tH), core::ReadOptions{o.Trenner, o.Kommentar, o.BehalteLeereZeilen}, h);
  // h may already hold records from before the fault, so callers leave it unread when 0 comes
  // back.
  if (!r.Ok) {
    Raise(Format(csvmsg::Facility, fn, r.Message), line, col);
    return 0;
  }
  return 1;
}

// The fault of a cell that has no text, in the interpreters' words.
std::string otherCell(uint32_t kind, uint64_t raw) {
  std::string_view word = SlotKindWord(kind, raw);
  if (word == "liste") return std::string(csvmsg::CellList);
  if (word == "karte") return std::string(csvmsg::CellMap);
  return Format(csvmsg::CellOther, word);
}

// The text of one cell, or its fault (without the row prefix). Cells of
// typed lists (raw numbers, truth values, texts) are written as their
// boxed forms would be.
std::optional<std::string> cellText(uint32_t kind, uint64_t raw, std::string& out) {
  // The slot kind decides first, because these three kinds keep the value itself in raw. A number
  // 0 must come out as "0" and a false as "falsch", and must not reach the test below that takes 0
  // for an empty cell.
  switch (kind) {
    case BRUMO_ELEM_GANZ:
      out = std::to_string(static_cast<int64_t>(raw));
      return std::nullopt;
    case BRUMO_ELEM_BOOL:
      out = raw != 0 ? "wahr" : "falsch";
      return std::nullopt;
    case BRUMO_ELEM_KOMMA:
      // The slot carries the bits of the double, so they are reinterpreted. A numeric cast would
      // turn the bit pattern into a huge number.
      out = KommaForm(std::bit_cast<double>(raw));
      return std::nullopt;
    default:
      break;
  }
  uint32_t tag = 0;
  if (TagOfHandle(raw, tag) && tag == BRUMO_TAG_TEXT) {
    out = LookupString(raw);
    return std::nullopt;
  }
  // An absent value is an empty cell, as nichts is. out has to be cleared, since the caller may
  // pass a string that still holds the text of the previous record.
  if (raw == 0) {
    out.clear();
    return std::nullopt;
  }
  const brumo_boxed* b = LookupBoxed(raw);
  if (b == nullptr) return otherCell(kind, raw);
  switch (b->inner) {
    case BRUMO_IV_GANZ:
      out = std::to_string(b->ganzVal);
      return std::nullopt;
    case BRUMO_IV_KOMMA:
      out = KommaForm(b->kommaVal);
      return std::nullopt;
    case BRUMO_IV_DEZIMAL:
      // A decimal is carried as text, so its digits are copied without a detour through double.
      out = LookupString(b->dezimalHandle);
      return std::nullopt;
    case BRUMO_IV_BOOL:
      out = b->boolVal != 0 ? "wahr" : "falsch";
      return std::nullopt;
    case BRUMO_IV_TEXT:
      out = LookupString(b->textHandle);
      return std::nullopt;
    case BRUMO_IV_NICHTS:
      out.clear();
      return std::nullopt;
    default:
      return otherCell(kind, raw);
  }
}

// The list object behind a boxed list or a raw list handle; null otherwise.
const brumo_list* listOf(uint32_t kind, uint64_t raw) {
  // In the other element kinds raw is a plain value, and a number must not be taken for the
  // address of a list.
  if (kind != BRUMO_ELEM_HANDLE) return nullptr;
  uint32_t tag = 0;
  if (TagOfHandle(raw, tag) && tag == BRUMO_TAG_LIST)
    return reinterpret_cast<const brumo_list*>(raw);
  const brumo_boxed* b = LookupBoxed(raw);
  // A boxed list with handle 0 counts as no list, so callers need just one null test before they
  // read len.
  if (b == nullptr || b->inner != BRUMO_IV_LISTE || b->listHandle == 0) return nullptr;
  return reinterpret_cast<const brumo_list*>(b->listHandle);
}

// Accepts the same two forms as listOf, a raw map handle or a boxed map, and gives null for a
// boxed map without a handle.
const brumo_map* mapOf(uint64_t raw) {
  uint32_t tag = 0;
  if (TagOfHandle(raw, tag) && tag == BRUMO_TAG_MAP) return reinterpret_cast<const brumo_map*>(raw);
  const brumo_boxed* b = LookupBoxed(raw);
  if (b == nullptr || b->inner != BRUMO_IV_KARTE || b->mapHandle == 0) return nullptr;
  return reinterpret_cast<const brumo_map*>(b->mapHandle);
}

// Writes the records; false with the message (without "csv.%s: ") set.
class Sink {
 public:
  explicit Sink(const Options& o) : w(core::WriteOptions{o.Trenner, o.Crlf}) {}
  bool Add(const std::vector<std::string>& cells, std::string& fault) {
    // The views point into cells and are renewed for each record. They hold only until the caller
    // changes cells, so the record is written before this returns.
    views.assign(cells.begin(), cells.end());
    return w.Record(views, fault);
  }
  std::string& Text() { return w.Text(); }

 private:
  core::Writer w;
  std::vector<std::string_view> views;
};

// Puts the function name before the detail and returns 0, so a caller can raise and leave in one
// statement.
uintptr_t failWrite(std::string_view fn, const std::string& detail, int64_t line, int64_t col) {
  Raise(Format(csvmsg::Facility, fn, detail), line, col);
  return 0;
}

}  // namespace

uintptr_t brumo_csv_zeilen(uintptr_t tH, uintptr_t optsH, int8_t argCount, int64_t line,
                           int64_t col) {
  RowCollector rows;
  if (readCsv(tH, optsH, argCount, "zeilen", rows, line, col) == 0) return 0;
  return boxedList(rows.rows);
}

uintptr_t brumo_csv_karten(uintptr_t tH, uintptr_t optsH, int8_t argCount, int64_t line,
                           int64_t col) {
  MapCollector maps;
  if (readCsv(tH, optsH, argCount, "karten", maps, line, col) == 0) return 0;
  // These checks follow the reader's own faults: first no record at all, then a repeated name. A
  // text with a header alone passes both and gives an empty list.
  if (!maps.haveHeader) {
    Raise(csvmsg::NoHeader, line, col);
    return 0;
  }
  if (maps.duplicate) {
    Raise(Format(csvmsg::DuplicateHeader, *maps.duplicate), line, col);
    return 0;
  }
  return boxedList(maps.rows);
}

uintptr_t brumo_csv_erzeugt(uintptr_t vH, uintptr_t optsH, int8_t argCount, int64_t line,
                            int64_t col) {
  constexpr std::string_view fn = "erzeugt";
  Options o;
  if (auto fault = readOptions(optsH, argCount, fn, WriteAllowed, o)) {
    Raise(*fault, line, col);
    return 0;
  }
  // The argument is itself a handle, not a slot of a list, hence the fixed element kind.
  const brumo_list* rows = listOf(BRUMO_ELEM_HANDLE, vH);
  if (rows == nullptr) {
    return failWrite(fn, Format(msg::CsvArgNotList, SlotKindWord(BRUMO_ELEM_HANDLE, vH)), line,
                     col);
  }
  Sink sink(o);
  std::vector<std::string> record;
  std::string fault;
  for (int64_t r = 0; r < rows->len; r++) {
    uint64_t raw = rows->dataPtr[r];
    // The element kind belongs to the outer list. In a list of plain numbers the first element
    // already gives null and is reported as row 0.
    const brumo_list* cells = listOf(rows->elemKind, raw);
    if (cells == nullptr) {
      return failWrite(fn, Format(msg::CsvRowNotList, r, SlotKindWord(rows->elemKind, raw)), line,
                       col);
    }
    // Rows may differ in length, so the record is resized for each one. After a row of three cells
    // a row of one leaves a single string, with nothing left over from before.
    record.assign(static_cast<size_t>(cells->len), std::string());
    for (int64_t c = 0; c < cells->len; c++) {
      if (auto why = cellText(cells->elemKind, cells->dataPtr[c], record[static_cast<size_t>(c)])) {
        return failWrite(fn, Format(msg::CsvRowCell, r, c, *why), line, col);
      }
    }
    // The writer can refuse a record too. Its message then takes the same way out, and the text
    // written so far is dropped.
    if (!sink.Add(record, fault)) return failWrite(fn, fault, line, col);
  }
  return RegisterString(sink.Text());
}

uintptr_t brumo_csv_erzeugt_aus_karten(uintptr_t vH, uintptr_t optsH, int8_t argCount, int64_t line,
                                       int64_t col) {
  constexpr std::string_view fn = "erzeugt_aus_karten";
  Options o;
  if (auto fault = readOptions(optsH, argCount, fn, WriteAllowed, o)) {
    Raise(*fault, line, col);
    return 0;
  }
  const brumo_list* items = listOf(BRUMO_ELEM_HANDLE, vH);
  if (items == nullptr) {
    return failWrite(fn, Format(msg::CsvArgNotList, SlotKindWord(BRUMO_ELEM_HANDLE, vH)), line,
                     col);
  }
  // The column names come from the first map, so an empty list has none and no header line is
  // written.
  if (items->len == 0) return RegisterString("");
  const brumo_map* first = mapOf(items->dataPtr[0]);
  if (items->elemKind != BRUMO_ELEM_HANDLE || first == nullptr) {
    return failWrite(fn,
                     Format(msg::CsvFirstNotMap, SlotKindWord(items->elemKind, items->dataPtr[0])),
                     line, col);
  }
  std::vector<std::string_view> header;
  // The key order of the first map fixes the column order for the whole text.
  for (int64_t i = 0; i < first->len; i++) header.push_back(LookupString(first->keysPtr[i]));
  Sink sink(o);
  // The record begins as a copy of the header, which makes it the first line and gives it the
  // right size for the rows that follow.
  std::vector<std::string> record(header.begin(), header.end());
  std::string fault;
  if (!sink.Add(record, fault)) return failWrite(fn, fault, line, col);
  // Starts at 0 again, because the first map supplies a data row as well as the header.
  for (int64_t i = 0; i < items->len; i++) {
    const brumo_map* m = mapOf(items->dataPtr[i]);
    if (m == nullptr) {
      return failWrite(
          fn, Format(msg::CsvEntryNotMap, i, SlotKindWord(items->elemKind, items->dataPtr[i])),
          line, col);
    }
    // The count is compared before the names. With the header name,alter an entry holding just
    // name fails here with 1 against 2, while name,ort passes here and fails below because ort is
    // unknown.
    if (m->len != static_cast<int64_t>(header.size())) {
      return failWrite(fn,
                       Format(msg::CsvEntryKeyCount, i, m->len, static_cast<int64_t>(header.size()),
                              BracketList(header)),
                       line, col);
    }
    for (int64_t k = 0; k < m->len; k++) {
      std::string_view key = LookupString(m->keysPtr[k]);
      bool known = false;
      for (std::string_view h : header) known = known || h == key;
      if (!known) {
        return failWrite(fn, Format(msg::CsvEntryExtraKey, i, key, BracketList(header)), line, col);
      }
    }
    for (size_t c = 0; c < header.size(); c++) {
      // Entries may hold the same keys in another order, so each column is looked up by key. If an
      // entry holds alter before name, column 0 finds slot 1. A negative result means the key is
      // missing.
      int64_t at = MapFindSlot(reinterpret_cast<uintptr_t>(m), first->keysPtr[c]);
      if (at < 0) return failWrite(fn, Format(msg::CsvEntryMissingKey, i, header[c]), line, col);
      if (auto why = cellText(m->elemKind, m->valsPtr[at], record[c])) {
        return failWrite(fn, Format(msg::CsvEntryCell, i, header[c], *why), line, col);
      }
    }
    if (!sink.Add(record, fault)) return failWrite(fn, fault, line, col);
  }
  return RegisterString(sink.Text());
}
