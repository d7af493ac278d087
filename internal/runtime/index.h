// Reading and writing one element, slices, lengths and spreads: the value
// side of `x[i]`, `x[a..b]`, `länge` and `...x`. The caller evaluates the
// expressions (a target of nichts is its business) and passes the position
// of the index, slice or spread expression for the errors.
#pragma once

#include <cstdint>
#include <string_view>

#include "internal/lexer/token.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/value.h"

namespace brumo::runtime {

// A ganz that fits 64 bits; `word` ("Listen-Index", "Slice-Start", …) opens
// the message for anything else. Not catchable.
EvalResult<int64_t> PositionValue(const Value& v, std::string_view word,
                                  const lexer::Position& pos);

// The shared text of one ASCII byte: indexing ASCII text allocates nothing.
Value OneByteText(char c);

// The element of a list or text at a position, or a map's value under
// exactly that key (nichts when absent). Positions outside the target are
// catchable errors. Reading a list or map allocates nothing.
EvalResult<Value> ReadFromIndexSlow(const Value& target, const Value& index,
                                    const lexer::Position& pos);
inline EvalResult<Value> ReadFromIndex(const Value& target, const Value& index,
                                       const lexer::Position& pos) {
  // The common case, a list and a small position inside it, stays inline.
  if (target.IsList() && index.IsSmallGanz()) {
    Value v;
    if (target.AsList()->TryGet(static_cast<uint64_t>(index.AsSmallGanz()), v)) return v;
  } else if (target.IsString() && index.IsSmallGanz()) {
    const String& text = *target.AsString();
    auto i = static_cast<uint64_t>(index.AsSmallGanz());
    if (text.OneByteClusters && i < text.Size) return OneByteText(text.Data()[i]);
  }
  return ReadFromIndexSlow(target, index, pos);
}

// Replaces a list element or sets a map key (a new key goes last); returns
// the new value. A list never grows; a failed write changes nothing.
EvalResult<Value> AssignToIndex(const Value& target, const Value& index, Value v,
                                const lexer::Position& pos);

// Items of a list, grapheme clusters of a text, keys of a map.
EvalResult<int64_t> LengthOf(const Value& v, const lexer::Position& pos);

// Checks slice bounds against the length n: start inclusive, end exclusive
// (the written end + 1, or n without one). Catchable when outside. Add the 1
// with wrap-around (uint64_t), so that a written end of INT64_MAX arrives as
// INT64_MIN and the message still shows the end as written.
EvalResult<void> CheckSliceBounds(int64_t n, int64_t start, int64_t end,
                                  const lexer::Position& pos);

// The new list or text from start up to but excluding end; the bounds must
// have passed CheckSliceBounds. A map gives the slice-kind error.
EvalResult<Value> SliceOf(const Value& target, int64_t start, int64_t end,
                          const lexer::Position& pos);

// The items of a list, or the ganz values of a closed range counting up or
// down. A range too long for memory is a catchable error.
EvalResult<ValueVector> SpreadToItems(const Value& v, const lexer::Position& pos);
// The same items appended to `out` (a list literal's items, a call's
// arguments). When `out` with them would not fit in memory, a catchable
// error and `out` keeps what it had.
EvalResult<void> AppendSpread(ValueVector& out, const Value& v, const lexer::Position& pos);

}  // namespace brumo::runtime
