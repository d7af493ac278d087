// The packed parts of an interpolated text.
#include "internal/parser/ast.h"

#include <cassert>

namespace brumo::parser {

// One byte per part is only the starting room; `codes` grows when a part's code needs more.
void InterpolationParts::Reserve(size_t parts, size_t textBytes) {
  codes.reserve(parts);
  texts.reserve(textBytes);
}

// A text of 5 bytes gets the code 11, the expression at index 3 the code 6; the low bit tells them
// apart. An empty text gets 1 and still counts as a part.
void InterpolationParts::AddText(std::string_view text) {
  PutVarint(codes, (static_cast<uint64_t>(text.size()) << 1) | 1);
  texts.append(text);
  ++count;
}

uint32_t InterpolationParts::AddExpression(ExpressionPtr e) {
  assert(e != nullptr && "an expression part has an expression");
  const auto index = static_cast<uint32_t>(exprs.size());
  exprs.push_back(std::move(e));
  AddRepeat(index);
  return index;
}

void InterpolationParts::AddRepeat(uint32_t index) {
  assert(index < exprs.size() && "a repeat names an earlier expression");
  PutVarint(codes, static_cast<uint64_t>(index) << 1);
  ++count;
}

void InterpolationParts::Finish() {
  codes.shrink_to_fit();
  texts.shrink_to_fit();
  exprs.shrink_to_fit();
}

}  // namespace brumo::parser
