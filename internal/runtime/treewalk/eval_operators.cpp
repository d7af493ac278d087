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

// What a binary operator's code asks of the engine. Out of line: it runs
// once per operator site, and inlined it crowded the registers of
// evalOperands.
[[gnu::noinline]] static DecodedOp decodeOp(parser::Operator op) {
  if (op == parser::Operator::Eq) return {BinOp::Eq, NumOp::Add};
  if (op == parser::Operator::NotEq) return {BinOp::Ne, NumOp::Add};
  if (std::optional<NumOp> num = NumOpOf(op);
      num && parser::FamilyOf(op) == parser::OperatorFamily::Binary)
    return {BinOp::Number, *num};
  return {BinOp::Unknown, NumOp::Add};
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
    site.Op = decodeOp(e.Code);
    site.Small = smallOpOf(site.Op);
  }
  return site.Op;
}

Flow TreeWalker::evalBinary(const parser::BinaryOp& e, Environment* env) {
  Value out;
  if (quickBinary(e, env, out)) return out;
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
      !innermostPlace(siteOf(static_cast<const parser::Identifier&>(*e.Left)), env, site.LeftPlace,
                      site.LeftName)) {
    site.Shape = OperandShape::Other;
    return;
  }
  if (e.Right->Kind == parser::NodeKind::NumberLiteral) {
    site.Literal = right;
    site.Shape = OperandShape::NameLiteral;
    return;
  }
  if (e.Right->Kind == parser::NodeKind::Identifier &&
      innermostPlace(siteOf(static_cast<const parser::Identifier&>(*e.Right)), env, site.RightPlace,
                     site.RightName)) {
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
