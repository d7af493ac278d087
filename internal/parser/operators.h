// operators.h — the operator codes the parser stores in BinaryOp, UnaryOp,
// LogicalOp and Assignment nodes, from one table (operators.def), so that
// engines switch on a code instead of comparing the operator's text.
#pragma once

#include "internal/lexer/token.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brumo::parser {

enum class Operator : uint8_t {
#define BRUMO_OPERATOR(code, text, token, family) code,
#include "internal/parser/operators.def"
#undef BRUMO_OPERATOR
};

enum class OperatorFamily : uint8_t { Binary, Unary, Logical, Assign };

inline constexpr size_t OperatorCount = 0
#define BRUMO_OPERATOR(code, text, token, family) +1
#include "internal/parser/operators.def"
#undef BRUMO_OPERATOR
    ;

// The operator as the source writes it: "+", "div", "nicht", "+=".
constexpr std::string_view OperatorText(Operator op) {
  constexpr std::string_view texts[] = {
#define BRUMO_OPERATOR(code, text, token, family) text,
#include "internal/parser/operators.def"
#undef BRUMO_OPERATOR
  };
  return texts[static_cast<size_t>(op)];
}

constexpr OperatorFamily FamilyOf(Operator op) {
  constexpr OperatorFamily families[] = {
#define BRUMO_OPERATOR(code, text, token, family) OperatorFamily::family,
#include "internal/parser/operators.def"
#undef BRUMO_OPERATOR
  };
  return families[static_cast<size_t>(op)];
}

// The operator of `family` that `token` writes; nullopt when there is none
// (a minus is Sub among the binary operators and Neg among the unary ones).
constexpr std::optional<Operator> OperatorOf(lexer::TokenType token, OperatorFamily family) {
#define BRUMO_OPERATOR(code, text, tok, fam) \
  if (token == lexer::tok && family == OperatorFamily::fam) return Operator::code;
#include "internal/parser/operators.def"
#undef BRUMO_OPERATOR
  return std::nullopt;
}

// The six comparisons: == != < <= > >=.
constexpr bool IsComparison(Operator op) {
  return op == Operator::Eq || op == Operator::NotEq || op == Operator::Less ||
         op == Operator::LessEq || op == Operator::Greater || op == Operator::GreaterEq;
}

// The four orderings: < <= > >=.
constexpr bool IsOrdering(Operator op) {
  return op == Operator::Less || op == Operator::LessEq || op == Operator::Greater ||
         op == Operator::GreaterEq;
}

// The binary operator a compound assignment applies (Add for +=); nullopt
// for = and ??=, and for operators that are no assignment.
constexpr std::optional<Operator> CompoundBase(Operator op) {
  switch (op) {
    case Operator::AddAssign:
      return Operator::Add;
    case Operator::SubAssign:
      return Operator::Sub;
    case Operator::MulAssign:
      return Operator::Mul;
    case Operator::DivAssign:
      return Operator::Div;
    default:  // every other operator applies no binary operator
      return std::nullopt;
  }
}

}  // namespace brumo::parser
