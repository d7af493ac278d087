// Indexing, slicing, lengths and spreads.
#include "internal/runtime/index.h"

#include "internal/base/format.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/messages.h"
#include "internal/runtime/text.h"

#include <algorithm>
#include <array>

namespace brumo::runtime {

// Reads and writes single elements, measures, slices and spreads values, choosing the work by the
// kind of the target. A wrong kind ends in Errorf, which programs cannot catch, while a position
// or size that does not fit ends in CatchableErrorf; both carry the position the caller passes.
// PositionValue turns an index into a plain int64 for the list and text branches before any bounds
// test. A slice takes three steps in order: LengthOf gives n, CheckSliceBounds tests the bounds
// against it, and SliceOf then relies on them. AppendSpread does the work for both spread
// functions.
EvalResult<int64_t> PositionValue(const Value& v, std::string_view word,
                                  const lexer::Position& pos) {
  if (v.IsSmallGanz()) return v.AsSmallGanz();
  auto r = RequireGanzInt64(v, word);
  if (r) return *r;
  return Errorf(pos, r.error().Message);
}

// One-byte texts are shared: indexing an ASCII text then allocates nothing.
// The table is static data, which the collector scans.
Value OneByteText(char c) {
  static std::array<const String*, 128> table{};
  auto b = static_cast<unsigned char>(c);
  assert(b < 128 && "only ASCII bytes are shared");
  // A record is made on the first use of its byte; later calls return the same pointer, so equal
  // one-byte texts from here share one record.
  if (table[b] == nullptr) table[b] = NewStringRecord(std::string_view(&c, 1));
  return Value::Object(ValueKind::String, table[b]);
}

// The size test comes first, so an empty cluster never has its first byte read. A single byte of
// 128 or more would lie outside the table of OneByteText and takes the NewString path.
static Value textOf(std::string_view cluster) {
  if (cluster.size() == 1 && static_cast<unsigned char>(cluster[0]) < 128) {
    return OneByteText(cluster[0]);
  }
  return NewString(cluster);
}

// Reached when the inline ReadFromIndex does not settle the read. A negative small index becomes a
// huge unsigned number there, fails the inline test and is reported here with its real sign.
EvalResult<Value> ReadFromIndexSlow(const Value& target, const Value& index,
                                    const lexer::Position& pos) {
  switch (target.Kind()) {
    case ValueKind::List: {
      auto i = PositionValue(index, msg::ListIndexWord, pos);
      if (!i) return i.error();
      const List& l = *target.AsList();
      int64_t n = static_cast<int64_t>(l.Len());
      // The test is made on signed values, before the cast to size_t. With length 3, index 2
      // passes, while 3 and -1 give the catchable error.
      if (*i < 0 || *i >= n) {
        return CatchableErrorf(pos, base::Format(msg::ListIndexOutOfRange, *i, n));
      }
      return l.At(static_cast<size_t>(*i));
    }
    case ValueKind::String: {
      auto i = PositionValue(index, msg::TextIndexWord, pos);
      if (!i) return i.error();
      const String& s = *target.AsString();
      // The clusters are counted only for the message, so a successful read does not pay for
      // GraphemeCount.
      if (auto cluster = GraphemeAt(s, *i)) return textOf(*cluster);
      return CatchableErrorf(pos, base::Format(msg::TextIndexOutOfRange, *i, GraphemeCount(s)));
    }
    case ValueKind::Map: {
      if (!index.IsString()) {
        return Errorf(pos, base::Format(msg::MapIndexNotText, TypeName(index)));
      }
      const Value* v = target.AsMap()->Find(index.Text());
      // An absent key is no error. A key that holds nichts and a key that is missing therefore
      // read the same.
      return v == nullptr ? Nichts : *v;
    }
    // The remaining kinds are listed instead of using a default, so a compiler with switch
    // warnings points here when a kind is added.
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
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
  return Errorf(pos, base::Format(msg::IndexReadImpossible, TypeName(target)));
}

// The target is a const reference, yet the write goes through its pointer into the shared list or
// map, so other values that refer to the same object see the change. The new value is returned as
// the result of the assignment.
EvalResult<Value> AssignToIndex(const Value& target, const Value& index, Value v,
                                const lexer::Position& pos) {
  if (target.IsMap()) {
    if (!index.IsString()) {
      return Errorf(pos, base::Format(msg::MapIndexNotText, TypeName(index)));
    }
    target.AsMap()->Set(index.AsString(), v);
    return v;
  }
  if (target.IsList()) {
    auto i = PositionValue(index, msg::ListIndexWord, pos);
    if (!i) return i.error();
    List& l = *target.AsList();
    // The sign is tested before the cast, which would turn -1 into a huge position. TryPut refuses
    // a position at or past the end, so index 3 of a three-item list is an error and not an
    // append.
    if (*i >= 0 && l.TryPut(static_cast<uint64_t>(*i), v)) return v;
    return CatchableErrorf(
        pos, base::Format(msg::ListIndexOutOfRange, *i, static_cast<int64_t>(l.Len())));
  }
  return Errorf(pos, base::Format(msg::IndexWriteImpossible, TypeName(target)));
}

EvalResult<int64_t> LengthOf(const Value& v, const lexer::Position& pos) {
  switch (v.Kind()) {
    case ValueKind::List:
      return static_cast<int64_t>(v.AsList()->Len());
    case ValueKind::String:
      return GraphemeCount(*v.AsString());
    case ValueKind::Map:
      return static_cast<int64_t>(v.AsMap()->Len());
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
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
  return Errorf(pos, base::Format(msg::LengthUndefined, TypeName(v)));
}

EvalResult<void> CheckSliceBounds(int64_t n, int64_t start, int64_t end,
                                  const lexer::Position& pos) {
  // An empty slice passes even at the very end: 3..2 on length 3 arrives as start 3, end 3. 2..0
  // arrives as end 1 and fails because start is larger. An end wrapped to INT64_MIN fails the same
  // test.
  if (start >= 0 && start <= n && start <= end && end <= n) return {};
  // end is the written end + 1; the message shows the inclusive end. A
  // written end of INT64_MAX wrapped when 1 was added: undo it the same way.
  int64_t shownEnd = static_cast<int64_t>(static_cast<uint64_t>(end) - 1);
  return CatchableErrorf(pos, base::Format(msg::SliceOutOfRange, n, start, shownEnd));
}

EvalResult<Value> SliceOf(const Value& target, int64_t start, int64_t end,
                          const lexer::Position& pos) {
  if (target.IsList()) {
    const List& l = *target.AsList();
    ValueVector items;
    // With unchecked bounds a negative difference would turn into an enormous size here.
    items.reserve(static_cast<size_t>(end - start));
    for (int64_t i = start; i < end; i++) items.push_back(l.At(static_cast<size_t>(i)));
    return NewList(std::move(items));
  }
  if (target.IsString()) {
    // GraphemeSlice takes an inclusive end, so an empty slice cannot be expressed to it: end - 1
    // would lie before start.
    if (start == end) return NewString("");
    auto piece = GraphemeSlice(*target.AsString(), start, end - 1);
    assert(piece && "slice bounds were checked");
    return textOf(*piece);
  }
  return Errorf(pos, base::Format(msg::SliceOnlyListText, TypeName(target)));
}

// Makes room in `out` for `more` items: false when the grown vector, with
// the old storage it is copied from, would not fit in memory. It grows by
// at least half, so that many spreads in one list stay linear.
static bool roomFor(ValueVector& out, uint64_t more) {
  const uint64_t need = out.size() + more;
  if (need <= out.capacity()) return true;
  // A full vector with capacity 10 that needs one more place grows to 15, not 11.
  const uint64_t grown = std::max<uint64_t>(need, out.capacity() + out.capacity() / 2);
  // The division test runs first and keeps the product on the next line from overflowing: capacity
  // is below grown here, so the sum is less than twice grown.
  if (grown >= UINT64_MAX / (2 * sizeof(Value)) ||
      !FitsInMemory((out.capacity() + grown) * sizeof(Value))) {
    return false;
  }
  out.reserve(grown);
  return true;
}

EvalResult<void> AppendSpread(ValueVector& out, const Value& v, const lexer::Position& pos) {
  if (v.IsList()) {
    const List& l = *v.AsList();
    if (!roomFor(out, l.Len())) return CatchableErrorf(pos, msg::ListTooBig);
    // A list spread into itself reads its items before they move.
    const size_t n = l.Len();
    for (size_t i = 0; i < n; i++) out.push_back(l.At(i));
    return {};
  }
  if (v.Kind() != ValueKind::Range) {
    return Errorf(pos, base::Format(msg::SpreadWrongKind, TypeName(v)));
  }
  const Range& r = *v.AsRange();
  if (!r.HasStart || !r.HasEnd) return Errorf(pos, msg::SpreadOpenRange);
  // The distance in unsigned arithmetic: it can exceed int64.
  uint64_t span = r.Start <= r.End ? static_cast<uint64_t>(r.End) - static_cast<uint64_t>(r.Start)
                                   : static_cast<uint64_t>(r.Start) - static_cast<uint64_t>(r.End);
  // span counts steps, so there are span + 1 items. From INT64_MAX down to INT64_MIN span is
  // UINT64_MAX and adding 1 would give 0, hence the separate test before the sum.
  if (span == UINT64_MAX || !roomFor(out, span + 1)) {
    return CatchableErrorf(pos, base::Format(msg::SpreadTooLarge, r.Start, r.End));
  }
  int64_t step = r.Start <= r.End ? 1 : -1;
  int64_t x = r.Start;
  for (uint64_t k = 0; k <= span; k++) {
    out.push_back(Value::SmallGanz(x));
    // No step follows the last item, because x may already be INT64_MAX or INT64_MIN and a further
    // step would overflow. For 3..1 span is 2, step is -1, and x takes 3, 2, 1.
    if (k < span) x += step;
  }
  return {};
}

EvalResult<ValueVector> SpreadToItems(const Value& v, const lexer::Position& pos) {
  ValueVector items;
  auto r = AppendSpread(items, v, pos);
  if (!r) return std::move(r).error();
  return items;
}

}  // namespace brumo::runtime
