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

// The operators that two small ganz operands take without a call, as one
// code per node in its OpSite (0 = not decoded yet).
enum SmallOp : uint16_t {
  SmallNone = 0x100,
  SmallEq,
  SmallNe,
  SmallAdd,
  SmallSub,
  SmallMul,
  SmallMod,
  SmallDiv,
  SmallLess,
  SmallGreater,
  SmallLessEq,
  SmallGreaterEq
};

static SmallOp smallOpOf(DecodedOp op) {
  if (op.kind == BinOp::Eq) return SmallEq;
  if (op.kind == BinOp::Ne) return SmallNe;
  if (op.kind != BinOp::Number) return SmallNone;
  switch (op.num) {
    case NumOp::Add:
      return SmallAdd;
    case NumOp::Sub:
      return SmallSub;
    case NumOp::Mul:
      return SmallMul;
    case NumOp::Mod:
      return SmallMod;
    case NumOp::DivGanz:
      return SmallDiv;
    case NumOp::Less:
      return SmallLess;
    case NumOp::Greater:
      return SmallGreater;
    case NumOp::LessEq:
      return SmallLessEq;
    case NumOp::GreaterEq:
      return SmallGreaterEq;
    default:
      return SmallNone;
  }
}

// A komma with a komma or a small ganz, both as doubles: the number
// operators ApplyBinaryInline takes without a call, with its results (NaN
// makes <= and >= true, as the three-way comparison gives 0); false for
// the others.
[[gnu::always_inline]] static inline bool doubleBinary(DecodedOp op, double a, double b,
                                                       Value& out) {
  // Equality keeps to binaryGeneral: a ganz equals a komma by other rules.
  if (op.kind != BinOp::Number) return false;
  switch (op.num) {
    case NumOp::Add:
      out = Value::Komma(a + b);
      return true;
    case NumOp::Sub:
      out = Value::Komma(a - b);
      return true;
    case NumOp::Mul:
      out = Value::Komma(a * b);
      return true;
    case NumOp::Div:
      if (b == 0) return false;
      out = Value::Komma(a / b);
      return true;
    case NumOp::Less:
      out = BoolValue(a < b);
      return true;
    case NumOp::Greater:
      out = BoolValue(a > b);
      return true;
    case NumOp::LessEq:
      out = BoolValue(!(a > b));
      return true;
    case NumOp::GreaterEq:
      out = BoolValue(!(a < b));
      return true;
    default:
      return false;
  }
}

static DecodedOp cachedOp(const parser::BinaryOp& e, OpSite& site) {
  if (site.Small == 0) {
    site.Op = decodeOp(e.Op);
    site.Small = smallOpOf(site.Op);
  }
  return site.Op;
}

// Two small ganz: the result without a call, or false when the general
// operators must decide (overflow, zero divisors, other operators).
[[gnu::always_inline]] static inline bool smallGanzBinary(uint16_t code, int64_t a, int64_t b,
                                                         Value& out) {
  int64_t n;
  switch (code) {
    case SmallEq:
      out = BoolValue(a == b);
      return true;
    case SmallNe:
      out = BoolValue(a != b);
      return true;
    case SmallAdd:
      if (__builtin_add_overflow(a, b, &n)) return false;
      out = Value::SmallGanz(n);
      return true;
    case SmallSub:
      if (__builtin_sub_overflow(a, b, &n)) return false;
      out = Value::SmallGanz(n);
      return true;
    case SmallMul:
      if (__builtin_mul_overflow(a, b, &n)) return false;
      out = Value::SmallGanz(n);
      return true;
    case SmallMod:
      // Zero is an error and -1 can trap on INT64_MIN: the general path decides.
      if (b == 0 || b == -1) return false;
      n = a % b;
      if (n < 0) n += b < 0 ? -b : b;
      out = Value::SmallGanz(n);
      return true;
    case SmallDiv:
      if (b == 0 || (a == INT64_MIN && b == -1)) return false;
      out = Value::SmallGanz(a / b);
      return true;
    case SmallLess:
      out = BoolValue(a < b);
      return true;
    case SmallGreater:
      out = BoolValue(a > b);
      return true;
    case SmallLessEq:
      out = BoolValue(a <= b);
      return true;
    case SmallGreaterEq:
      out = BoolValue(a >= b);
      return true;
    default:
      return false;
  }
}

// The value of the binding at `place` of `bs` when it still holds the name
// with the bytes `name` and a small ganz.
[[gnu::always_inline]] static inline bool smallGanzAt(std::span<const Binding> bs, uint32_t place,
                                                      const char* name, int64_t& out) {
  if (place >= bs.size() || bs[place].Name.data() != name) return false;
  const Value v = bs[place].Val;
  if (!v.IsSmallGanz()) return false;
  out = v.AsSmallGanz();
  return true;
}

Flow TreeWalker::evalBinary(const parser::BinaryOp& e, Environment* env) {
  // `n - 1`, `i < n`: operands in the places where the site found them
  // last time, computed without a native frame of their own.
  const OpSite& site = sites.Operators[e.Number];
  if (site.Shape >= OperandShape::NameLiteral) {
    const std::span<const Binding> bs = env->Bindings();
    int64_t a, b;
    if (smallGanzAt(bs, site.LeftPlace, site.LeftName, a)) {
      bool right = true;
      if (site.Shape == OperandShape::NameLiteral) {
        b = site.Literal;
      } else {
        right = smallGanzAt(bs, site.RightPlace, site.RightName, b);
      }
      Value out;
      if (right && smallGanzBinary(site.Small, a, b, out)) return out;
    }
  }
  return evalOperands(e, env);
}

// The place and the name bytes of an operand that its name site found in
// the innermost scope; false when it was found elsewhere.
static bool innermostPlace(const NameSite& c, const Environment* env, uint32_t& place,
                           const char*& name) {
  if (innermostCached(c, env) == nullptr) return false;
  place = c.Place;
  name = c.Name;
  return true;
}

void TreeWalker::learnShape(const parser::BinaryOp& e, Environment* env, OpSite& site,
                            int64_t right) {
  if (e.Left->Kind != parser::NodeKind::Identifier ||
      !innermostPlace(siteOf(static_cast<const parser::Identifier&>(*e.Left)), env,
                      site.LeftPlace, site.LeftName)) {
    site.Shape = OperandShape::Other;
    return;
  }
  if (e.Right->Kind == parser::NodeKind::NumberLiteral) {
    site.Literal = right;
    site.Shape = OperandShape::NameLiteral;
    return;
  }
  if (e.Right->Kind == parser::NodeKind::Identifier &&
      innermostPlace(siteOf(static_cast<const parser::Identifier&>(*e.Right)), env,
                     site.RightPlace, site.RightName)) {
    site.Shape = OperandShape::NameName;
    return;
  }
  site.Shape = OperandShape::Other;
}

Flow TreeWalker::evalOperands(const parser::BinaryOp& e, Environment* env) {
  // Names of this scope and literal numbers are read in place.
  Flow left = operand(*e.Left, env);
  if (!left) return left;
  Flow right = operand(*e.Right, env);
  if (!right) return right;
  const Value l = *left;
  const Value r = *right;
  // A site not decoded yet has code 0, which no inline path takes.
  OpSite& site = sites.Operators[e.Number];
  if (l.IsSmallGanz() && r.IsSmallGanz()) {
    Value out;
    if (smallGanzBinary(site.Small, l.AsSmallGanz(), r.AsSmallGanz(), out)) {
      // A node whose operands have no shape is not asked again.
      if (site.Shape != OperandShape::Other) learnShape(e, env, site, r.AsSmallGanz());
      return out;
    }
  } else if (site.Small != 0 && IsInlineDouble(l) && IsInlineDouble(r)) {
    // A komma meets a komma or a small ganz (the other case of the branch above).
    Value out;
    if (doubleBinary(site.Op, l.IsKomma() ? l.AsKomma() : static_cast<double>(l.AsSmallGanz()),
                     r.IsKomma() ? r.AsKomma() : static_cast<double>(r.AsSmallGanz()), out))
      return out;
  }
  return binaryGeneral(e, cachedOp(e, site), l, r);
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
