// Expressions: dispatch, literals, interpolated texts, list and map
// literals, operators, und/oder, ?? and function literals.
#include "internal/bytecode/compiler_internal.h"
#include "internal/bytecode/messages.h"
#include "internal/platform/memory.h"
#include "internal/runtime/arith.h"

namespace brumo::bytecode {

using parser::NodeKind;

// Dispatches on Kind, and the methods it calls come back here for their operands, so evaluation
// order follows the order of these calls. The code emitted for an expression leaves its result on
// the stack for the surrounding construct. As in compileStatement, the casts trust Kind.
Status compiler::compileExpression(const parser::Expression& e) {
  // A long chain of operators nests as deep as it is long.
  platform::EnsureStack();
  // Instructions store the line in 16 bits, so it goes through clampLine first.
  const uint16_t line = clampLine(e.Pos().Line);
  switch (e.Kind) {
    case NodeKind::NumberLiteral:
      return compileNumberLiteral(static_cast<const parser::NumberLiteral&>(e));
    case NodeKind::StringLiteral: {
      // The index belongs to the pool of the current function, so the load must be emitted into
      // the same frame.
      auto k = cur().pool.addString(static_cast<const parser::StringLiteral&>(e).Value);
      if (!k) return wrapError(e.Pos(), k.error());
      cur().emit.emitU16(line, OpLoadConst, *k);
      return {};
    }
    case NodeKind::InterpolatedString:
      return compileInterpolatedString(static_cast<const parser::InterpolatedString&>(e));
    case NodeKind::BooleanLiteral:
      cur().emit.emit0(
          line, static_cast<const parser::BooleanLiteral&>(e).Value ? OpLoadTrue : OpLoadFalse);
      return {};
    case NodeKind::NilLiteral:
      cur().emit.emit0(line, OpLoadNil);
      return {};
    case NodeKind::ThisExpression:
      cur().emit.emit0(line, OpLoadThis);
      return {};
    case NodeKind::Identifier:
      return resolveLoad(static_cast<const parser::Identifier&>(e).Name, line, e.Pos());
    case NodeKind::ListLiteral:
      return compileListLiteral(static_cast<const parser::ListLiteral&>(e));
    case NodeKind::ConstListLiteral: {
      // Refused before the elements become nodes: a huge list would cost
      // their memory only to fail.
      const auto& l = static_cast<const parser::ConstListLiteral&>(e);
      // The same limit as in compileListLiteral: the element count has to fit the 16-bit operand
      // of OpBuildList.
      if (l.Count() > 65535) return compileError(e.Pos(), msg::ListTooBig);
      return compileListLiteral(l.Expanded());
    }
    case NodeKind::MapLiteral:
      return compileMapLiteral(static_cast<const parser::MapLiteral&>(e));
    case NodeKind::BinaryOp:
      return compileBinaryOp(static_cast<const parser::BinaryOp&>(e));
    case NodeKind::LogicalOp:
      return compileLogicalOp(static_cast<const parser::LogicalOp&>(e));
    case NodeKind::CoalesceOp:
      return compileCoalesceOp(static_cast<const parser::CoalesceOp&>(e));
    case NodeKind::UnaryOp:
      return compileUnaryOp(static_cast<const parser::UnaryOp&>(e));
    case NodeKind::FunctionLiteral:
      return compileFunctionLiteral(static_cast<const parser::FunctionLiteral&>(e));
    case NodeKind::Assignment:
      return compileAssignment(static_cast<const parser::Assignment&>(e));
    case NodeKind::IndexExpression:
      return compileIndexExpression(static_cast<const parser::IndexExpression&>(e));
    case NodeKind::MemberExpression:
      return compileMemberExpression(static_cast<const parser::MemberExpression&>(e));
    case NodeKind::CallExpression:
      return compileCallExpression(static_cast<const parser::CallExpression&>(e));
    case NodeKind::MembershipExpression:
      return compileMembershipExpression(static_cast<const parser::MembershipExpression&>(e));
    case NodeKind::NewExpression:
      return compileNewExpression(static_cast<const parser::NewExpression&>(e));
    case NodeKind::SuperCallExpression:
      return compileSuperCall(static_cast<const parser::SuperCallExpression&>(e));
    case NodeKind::RangeExpression:
      return compileRangeExpression(static_cast<const parser::RangeExpression&>(e));
    case NodeKind::SliceExpression:
      return compileSliceExpression(static_cast<const parser::SliceExpression&>(e));
    case NodeKind::SpreadExpression:
      return compileSpread(static_cast<const parser::SpreadExpression&>(e));
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
      break;
  }
  // Reached by statements and patterns, which cannot stand where a value is needed.
  return compileError(e.Pos(), msg::UnknownExpression, e.TypeName());
}

// Turns the literal's text into a value at compile time, so the emitted code only loads a
// constant. The kind of the resulting value decides which pool method takes it.
Status compiler::compileNumberLiteral(const parser::NumberLiteral& e) {
  auto v = runtime::MaterializeNumber(e.Kind, e.Raw);
  // The literal's own error passes unchanged, in the runtime error's form.
  if (!v) return CompileError{e.Pos(), v.error().Message};
  // The 0 is only there to initialise the result; each case that leaves the switch normally
  // overwrites it.
  base::Result<uint16_t> k = uint16_t(0);
  switch (v->Kind()) {
    case runtime::ValueKind::Ganz:
      k = cur().pool.addGanz(*v);
      break;
    case runtime::ValueKind::Komma:
      k = cur().pool.addKomma(*v);
      break;
    case runtime::ValueKind::Dezimal:
      k = cur().pool.addDezimal(*v);
      break;
    case runtime::ValueKind::Nil:
    case runtime::ValueKind::Boolean:
    case runtime::ValueKind::Geld:
    case runtime::ValueKind::String:
    case runtime::ValueKind::List:
    case runtime::ValueKind::Map:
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
      // A number literal can only be one of the three kinds above. The others are listed instead
      // of using a default, so a new value kind has to be sorted in deliberately.
      return compileError(e.Pos(), msg::NumberLiteralKind, runtime::TypeName(*v));
  }
  if (!k) return wrapError(e.Pos(), k.error());
  cur().emit.emitU16(clampLine(e.Pos().Line), OpLoadConst, *k);
  return {};
}

// Pushes one text per part and joins them at the end. A text, an expression and another text give:
// constant, expression, als_text call, constant, then OpBuildInterpolation with 3.
Status compiler::compileInterpolatedString(const parser::InterpolatedString& e) {
  const uint16_t line = clampLine(e.Pos().Line);
  // The count is cast to 16 bits below; 65536 parts would turn into 0.
  if (e.Parts.size() > 65535) return compileError(e.Pos(), msg::TooManyParts);
  for (const parser::InterpolationPart& p : e.Parts) {
    if (p.IsText) {
      auto k = cur().pool.addString(p.Text);
      if (!k) return wrapError(e.Pos(), k.error());
      cur().emit.emitU16(line, OpLoadConst, *k);
      continue;
    }
    Status r = compileExpression(*p.Expr);
    if (!r) return r;
    // Looked up directly among the builtins, so a variable of the same name in the program has no
    // influence on interpolation.
    auto b = LookupBuiltin("als_text");
    if (!b) return compileError(e.Pos(), msg::AlsTextMissing);
    // Notes the offset of the conversion call that follows, so nothing may be emitted in between.
    cur().fn->InterpolationSites.push_back(static_cast<uint32_t>(cur().emit.pos()));
    cur().emit.emitU16U8(line, OpCallBuiltin, *b, 1);
  }
  // Counts text parts and expressions alike, since each has left exactly one value.
  cur().emit.emitU16(line, OpBuildInterpolation, static_cast<uint16_t>(e.Parts.size()));
  return {};
}

// Elements are pushed from left to right and collected by one instruction. The size is checked
// before anything is emitted, and the check also keeps the cast below from wrapping.
Status compiler::compileListLiteral(const parser::ListLiteral& e) {
  if (e.Elements.size() > 65535) return compileError(e.Pos(), msg::ListTooBig);
  for (const parser::ExpressionPtr& el : e.Elements) {
    Status r = compileExpression(*el);
    if (!r) return r;
  }
  cur().emit.emitU16(clampLine(e.Pos().Line), OpBuildList,
                     static_cast<uint16_t>(e.Elements.size()));
  return {};
}

// Pushes key and value alternately. The operand counts pairs, not values: two pairs put four
// values on the stack, and the operand is 2. Duplicate keys are not checked here.
Status compiler::compileMapLiteral(const parser::MapLiteral& e) {
  if (e.Pairs.size() > 65535) return compileError(e.Pos(), msg::MapTooBig);
  for (const parser::MapPair& p : e.Pairs) {
    Status r = compileExpression(*p.Key);
    if (!r) return r;
    r = compileExpression(*p.Value);
    if (!r) return r;
  }
  cur().emit.emitU16(clampLine(e.Pos().Line), OpBuildMap, static_cast<uint16_t>(e.Pairs.size()));
  return {};
}

// The instruction of an arithmetic or comparison operator.
static std::optional<Op> binaryOpFor(parser::Operator op) {
  using parser::Operator;
  // And and Or have no instruction here, because they may skip their right side; compileLogicalOp
  // builds them from jumps. The assigning operators belong to compileAssignment.
  switch (op) {
    case Operator::Add:
      return OpAdd;
    case Operator::Sub:
      return OpSub;
    case Operator::Mul:
      return OpMul;
    case Operator::Div:
      return OpDiv;
    case Operator::DivGanz:
      return OpDivGanz;
    case Operator::Mod:
      return OpMod;
    case Operator::Pow:
      return OpPow;
    case Operator::Eq:
      return OpEq;
    case Operator::NotEq:
      return OpNeq;
    case Operator::Less:
      return OpLt;
    case Operator::LessEq:
      return OpLte;
    case Operator::Greater:
      return OpGt;
    case Operator::GreaterEq:
      return OpGte;
    case Operator::Neg:
    case Operator::Not:
    case Operator::And:
    case Operator::Or:
    case Operator::Assign:
    case Operator::AddAssign:
    case Operator::SubAssign:
    case Operator::MulAssign:
    case Operator::DivAssign:
    case Operator::CoalesceAssign:
      break;
  }
  // The caller turns this into an error that names the operator.
  return std::nullopt;
}

// The left operand is evaluated first and lies below the right one: 7 - 2 reaches OpSub as [7, 2].
// Swapping the two calls would reverse subtraction, division and the ordered comparisons.
Status compiler::compileBinaryOp(const parser::BinaryOp& e) {
  Status r = compileExpression(*e.Left);
  if (!r) return r;
  r = compileExpression(*e.Right);
  if (!r) return r;
  auto op = binaryOpFor(e.Code);
  if (!op) return compileError(e.Pos(), msg::UnknownOperator, e.Op);
  cur().emit.emit0(clampLine(e.Pos().Line), *op);
  return {};
}

// Evaluates the right side only if the left one does not settle the result. What remains is the
// deciding operand itself, not a boolean made from it.
Status compiler::compileLogicalOp(const parser::LogicalOp& e) {
  const uint16_t line = clampLine(e.Pos().Line);
  Status r = compileExpression(*e.Left);
  if (!r) return r;
  Op jump;
  if (e.Code == parser::Operator::And) {
    // A false left side settles "and", a true one settles "or"; the jump then skips the right
    // side.
    jump = OpJumpIfFalse;
  } else if (e.Code == parser::Operator::Or) {
    jump = OpJumpIfTrue;
  } else {
    return compileError(e.Pos(), msg::UnknownLogical, e.Op);
  }
  emitter& em = cur().emit;
  // The conditional jump consumes what it tests, so it gets a copy. If it jumps, the original is
  // the result.
  em.emit0(line, OpDup);
  const size_t j = em.emitJump(line, jump);
  // Without a jump the left value is no longer needed. Popping it makes room for the right one, so
  // both paths end with one value.
  em.emit0(line, OpPop);
  r = compileExpression(*e.Right);
  if (!r) return r;
  return patch(j, e.Pos());
}

// Yields the left value unless it is nil, and only then evaluates the right side. The layout is:
// left, JUMP_IF_NIL a, JUMP end, a: POP, right, end:.
Status compiler::compileCoalesceOp(const parser::CoalesceOp& e) {
  const uint16_t line = clampLine(e.Pos().Line);
  Status r = compileExpression(*e.Left);
  if (!r) return r;
  emitter& em = cur().emit;
  // No DUP is needed, unlike in compileLogicalOp, since this jump leaves the tested value in
  // place.
  const size_t ifNil = em.emitJump(line, OpJumpIfNil);
  const size_t end = em.emitJump(line, OpJump);
  // Patched after the jump to the end is emitted, so the nil path lands on the POP and not on that
  // jump.
  r = patch(ifNil, e.Pos());
  if (!r) return r;
  em.emit0(line, OpPop);
  r = compileExpression(*e.Right);
  if (!r) return r;
  return patch(end, e.Pos());
}

// The operand is compiled first and the operator works on its result. A negated literal is not
// folded here: it becomes a constant load followed by OpNeg.
Status compiler::compileUnaryOp(const parser::UnaryOp& e) {
  Status r = compileExpression(*e.Operand);
  if (!r) return r;
  Op op;
  if (e.Code == parser::Operator::Neg) {
    op = OpNeg;
  } else if (e.Code == parser::Operator::Not) {
    op = OpNot;
  } else {
    return compileError(e.Pos(), msg::UnknownUnary, e.Op);
  }
  cur().emit.emit0(clampLine(e.Pos().Line), op);
  return {};
}

// Compiles the body as a function of its own, stores it with the enclosing one, and emits the code
// that creates the closure at run time.
Status compiler::compileFunctionLiteral(const parser::FunctionLiteral& e) {
  auto fn = compileFunction("<lambda>", e.Params, *e.Body, "");
  if (!fn) return std::move(fn).error();
  // Taken before the move below empties `fn`. Moving a unique_ptr does not move the object, so the
  // pointer stays good as long as the new owner keeps the function.
  const Function* raw = fn->get();
  auto idx = appendNested(std::move(*fn), e.Pos());
  if (!idx) return std::move(idx).error();
  // Comes after the body is complete, and emits into the enclosing function, where the index from
  // appendNested is valid.
  return emitMakeClosureFor(*raw, *idx, clampLine(e.Pos().Line), e.Pos());
}

}  // namespace brumo::bytecode
