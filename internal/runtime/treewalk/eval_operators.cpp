// Binary operators: the arithmetic and comparison of the number layer with
// inline fast paths for small numbers, and equality and ordering through the
// magic methods gleicht and vergleicht_mit of classes.
#include "internal/numbers/dezimal.h"
#include "internal/parser/ast.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/eval_support.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/treewalk/node_values.h"
#include "internal/runtime/treewalk/treewalk.h"

namespace brumo::runtime::treewalk {

using namespace numbers;

namespace imsg = msg::interp;

// The code of an operator text.
static DecodedOp decodeOp(const std::string& op) {
  constexpr DecodedOp unknown{BinOp::Unknown, NumOp::Add};
  auto number = [](NumOp n) { return DecodedOp{BinOp::Number, n}; };
  switch (op.size()) {
    case 1:
      switch (op[0]) {
        case '+':
          return number(NumOp::Add);
        case '-':
          return number(NumOp::Sub);
        case '*':
          return number(NumOp::Mul);
        case '/':
          return number(NumOp::Div);
        case '%':
          return number(NumOp::Mod);
        case '^':
          return number(NumOp::Pow);
        case '<':
          return number(NumOp::Less);
        case '>':
          return number(NumOp::Greater);
        default:
          return unknown;
      }
    case 2:
      if (op[1] != '=') return unknown;
      switch (op[0]) {
        case '=':
          return {BinOp::Eq, NumOp::Add};
        case '!':
          return {BinOp::Ne, NumOp::Add};
        case '<':
          return number(NumOp::LessEq);
        case '>':
          return number(NumOp::GreaterEq);
        default:
          return unknown;
      }
    case 3:
      return op == "div" ? number(NumOp::DivGanz) : unknown;
    default:
      return unknown;
  }
}

// Equality of two small numbers of one kind, decided without a call.
static bool fastEqual(const Value& l, const Value& r, bool& equal) {
  if (l.IsSmallGanz() && r.IsSmallGanz()) {
    equal = l.AsSmallGanz() == r.AsSmallGanz();
    return true;
  }
  if (l.IsKomma() && r.IsKomma()) {
    equal = l.AsKomma() == r.AsKomma();  // NaN equals nothing
    return true;
  }
  return false;
}

// Small ganz operands of the frequent operators: the result without a call,
// or false when the general operators must decide (overflow, other kinds).
static bool smallGanzBinary(DecodedOp op, int64_t a, int64_t b, Value& out) {
  int64_t n;
  switch (op.kind) {
    case BinOp::Eq:
      out = BoolValue(a == b);
      return true;
    case BinOp::Ne:
      out = BoolValue(a != b);
      return true;
    case BinOp::Number:
      break;
    default:
      return false;
  }
  switch (op.num) {
    case NumOp::Add:
      if (__builtin_add_overflow(a, b, &n)) return false;
      out = Value::SmallGanz(n);
      return true;
    case NumOp::Sub:
      if (__builtin_sub_overflow(a, b, &n)) return false;
      out = Value::SmallGanz(n);
      return true;
    case NumOp::Mul:
      if (__builtin_mul_overflow(a, b, &n)) return false;
      out = Value::SmallGanz(n);
      return true;
    case NumOp::Mod:
      // Zero is an error and -1 can trap on INT64_MIN: the general path decides.
      if (b == 0 || b == -1) return false;
      n = a % b;
      if (n < 0) n += b < 0 ? -b : b;
      out = Value::SmallGanz(n);
      return true;
    case NumOp::DivGanz:
      if (b == 0 || (a == INT64_MIN && b == -1)) return false;
      out = Value::SmallGanz(a / b);
      return true;
    case NumOp::Less:
      out = BoolValue(a < b);
      return true;
    case NumOp::Greater:
      out = BoolValue(a > b);
      return true;
    case NumOp::LessEq:
      out = BoolValue(a <= b);
      return true;
    case NumOp::GreaterEq:
      out = BoolValue(a >= b);
      return true;
    default:
      return false;
  }
}

Flow TreeWalker::evalBinary(const parser::BinaryOp& e, Environment* env) {
  // Names of this scope and literal numbers are read in place.
  Flow left = operand(*e.Left, env);
  if (!left) return left;
  Flow right = operand(*e.Right, env);
  if (!right) return right;
  const Value l = *left;
  const Value r = *right;
  // The operator's code is worked out once per node.
  DecodedOp op;
  if (e.Cache.A != 0) {
    op = DecodedOp{static_cast<BinOp>((e.Cache.A >> 8) & 0xff), static_cast<NumOp>(e.Cache.A & 0xff)};
  } else {
    op = decodeOp(e.Op);
    e.Cache.A = (static_cast<uint32_t>(op.kind) << 8 | static_cast<uint32_t>(op.num)) | 0x10000;
  }
  if (l.IsSmallGanz() && r.IsSmallGanz()) {
    Value out;
    if (smallGanzBinary(op, l.AsSmallGanz(), r.AsSmallGanz(), out)) return out;
  }
  return binaryGeneral(e, op, l, r);
}

Flow TreeWalker::binaryGeneral(const parser::BinaryOp& e, DecodedOp op, Value l, Value r) {
  switch (op.kind) {
    case BinOp::Number:
      if (IsOrdering(op.num) && l.Kind() == ValueKind::Instance) {
        return applyComparisonWithMagic(op.num, l, r, e.Pos());
      }
      return from(AtPos(ApplyBinaryInline(op.num, l, r), e.Pos()));
    case BinOp::Eq:
    case BinOp::Ne: {
      bool equal;
      if (!fastEqual(l, r, equal)) {
        auto eq = valuesEqualWithMagic(l, r, e.Pos());
        if (!eq) return raise(std::move(eq).error());
        equal = *eq;
      }
      return BoolValue(op.kind == BinOp::Eq ? equal : !equal);
    }
    case BinOp::Unknown:
      break;
  }
  return raise(Fail(e.Pos(), imsg::UnknownOperator, e.Op));
}

// Equality and ordering with the magic methods live with the run state,
// which the bytecode machine shares.
EvalResult<bool> TreeWalker::valuesEqualWithMagic(const Value& l, const Value& r,
                                                  const lexer::Position& pos) {
  return interp.EqualValues(l, r, pos);
}

Flow TreeWalker::applyComparisonWithMagic(NumOp op, const Value& l, const Value& r,
                                                       const lexer::Position& pos) {
  return from(interp.BinaryNumOp(op, l, r, pos));
}

}  // namespace brumo::runtime::treewalk
