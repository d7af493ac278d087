// The packed list literal: how its elements are written and read back.
#include "internal/parser/ast.h"

#include <cassert>

namespace brumo::parser {

// The element tag of a text; number elements are tagged with their kind.
static constexpr uint8_t textTag = 3;
// The tag alone tells a text from a number on reading, so a number kind equal to textTag would
// come back as a text. The kinds take 0 to 2, which leaves 3 free.
static_assert(NumberKindGanz < textTag && NumberKindDezimal < textTag && NumberKindKomma < textTag);

// `e` is an Expression here, so `Kind` is the node tag and not the number kind that NumberLiteral
// hides it with.
bool ConstListLiteral::Packable(const Expression& e) {
  return e.Kind == NodeKind::NumberLiteral || e.Kind == NodeKind::StringLiteral;
}

void ConstListLiteral::Append(const Expression& e) {
  assert(Packable(e) && "only number and text literals are packed");
  // The first element is measured from the list's own position, the same point from which ForEach
  // starts its cursor.
  const int32_t prevLine = count == 0 ? Position.Line : lastLine;
  const int32_t prevColumn = count == 0 ? Position.Column : lastColumn;
  const lexer::Position& pos = e.Pos();
  // The file is not packed: elements read back take it from the list, so it has to be the same
  // one.
  assert((pos.Line > prevLine || (pos.Line == prevLine && pos.Column > prevColumn)) &&
         pos.File == Position.File && "elements come in source order");
  std::string_view text;
  if (auto* num = As<NumberLiteral>(e)) {
    packed.push_back(static_cast<char>(num->Kind));
    text = num->Raw;
  } else {
    packed.push_back(static_cast<char>(textTag));
    text = As<StringLiteral>(e)->Value;
  }
  PutVarint(packed, static_cast<uint32_t>(pos.Line - prevLine));
  PutVarint(packed,
            static_cast<uint32_t>(pos.Line == prevLine ? pos.Column - prevColumn : pos.Column));
  PutVarint(packed, text.size());
  packed.append(text);
  lastLine = pos.Line;
  lastColumn = pos.Column;
  ++count;
}

// Takes the fields in the order Append wrote them and moves `c` past the element. The result is
// `num` or `str` itself, so the next read may overwrite it.
const Expression& ConstListLiteral::read(Cursor& c, NumberLiteral& num, StringLiteral& str) const {
  const auto tag = static_cast<uint8_t>(packed[c.at++]);
  const auto lineStep = static_cast<int32_t>(GetVarint(packed, c.at));
  const auto column = static_cast<int32_t>(GetVarint(packed, c.at));
  c.line += lineStep;
  c.column = lineStep == 0 ? c.column + column : column;
  const size_t size = GetVarint(packed, c.at);
  std::string_view text(packed.data() + c.at, size);
  c.at += size;
  Expression& out = tag == textTag ? static_cast<Expression&>(str) : num;
  out.Position.Line = c.line;
  out.Position.Column = c.column;
  if (tag == textTag) {
    str.Value.assign(text);
  } else {
    num.Kind = static_cast<NumberKind>(tag);
    num.Raw.assign(text);
  }
  return out;
}

// Built once, so an element appended after the first call would be missing from it.
const ListLiteral& ConstListLiteral::Expanded() const {
  if (!expanded) expanded = Unpacked();
  return *expanded;
}

std::unique_ptr<ListLiteral> ConstListLiteral::Unpacked() const {
  auto list = std::make_unique<ListLiteral>(Position);
  list->Elements.reserve(count);
  // The nodes ForEach hands out are reused from element to element, so each is copied into a node
  // of its own.
  ForEach([&](const Expression& e) {
    if (auto* num = As<NumberLiteral>(e)) {
      auto copy = std::make_unique<NumberLiteral>(e.Pos());
      copy->Kind = num->Kind;
      copy->Raw = num->Raw;
      list->Elements.push_back(std::move(copy));
    } else {
      auto copy = std::make_unique<StringLiteral>(e.Pos());
      copy->Value = As<StringLiteral>(e)->Value;
      list->Elements.push_back(std::move(copy));
    }
    return true;
  });
  return list;
}

// A packed list keeps ownership of the expanded one, so the result lives no longer than `n`. Null
// gives null.
const ListLiteral* AsListLiteral(const Node* n) {
  if (auto* packed = As<ConstListLiteral>(n)) return &packed->Expanded();
  return As<ListLiteral>(n);
}

}  // namespace brumo::parser
