// Expressions that read or write places, call, construct, test membership,
// and build ranges, slices and spreads.
#include "internal/bytecode/compiler_internal.h"
#include "internal/bytecode/messages.h"

namespace brumo::bytecode {

using parser::NodeKind;

// Arguments of one call travel with their count in one byte.
static constexpr size_t MaxArgs = 255;

// Maps an assigning operator to the arithmetic it performs, such as AddAssign to OpAdd. The other
// operators give nullopt, which compileAssignment reports as an error.
static std::optional<Op> augmentedOp(parser::Operator op) {
  using parser::Operator;
  switch (op) {
    case Operator::AddAssign:
      return OpAdd;
    case Operator::SubAssign:
      return OpSub;
    case Operator::MulAssign:
      return OpMul;
    case Operator::DivAssign:
      return OpDiv;
    case Operator::Add:
    case Operator::Sub:
    case Operator::Mul:
    case Operator::Div:
    case Operator::Mod:
    case Operator::Pow:
    case Operator::DivGanz:
    case Operator::Eq:
    case Operator::NotEq:
    case Operator::Less:
    case Operator::LessEq:
    case Operator::Greater:
    case Operator::GreaterEq:
    case Operator::Neg:
    case Operator::Not:
    case Operator::And:
    case Operator::Or:
    case Operator::Assign:
    case Operator::CoalesceAssign:
      break;
  }
  return std::nullopt;
}

// Handles names, members and indexed elements. An assignment is itself an expression, so each path
// stores the value and also leaves one copy on the stack. The parts of the target are evaluated
// once, before the value, also in the augmented forms.
Status compiler::compileAssignment(const parser::Assignment& e) {
  const uint16_t line = clampLine(e.Pos().Line);
  const lexer::Position& pos = e.Pos();
  // Split off because the right side may not run at all there, while the code below evaluates it
  // unconditionally.
  if (e.Code == parser::Operator::CoalesceAssign) return compileCoalesceAssign(e, line);
  const bool plain = e.Code == parser::Operator::Assign;
  std::optional<Op> op;
  const parser::Expression& target = *e.Target;
  // The index branch at the end casts without a test and relies on this check having let only
  // three kinds through.
  if (target.Kind != NodeKind::Identifier && target.Kind != NodeKind::MemberExpression &&
      target.Kind != NodeKind::IndexExpression) {
    return compileError(pos, msg::BadAssignTarget, target.TypeName());
  }
  if (!plain) {
    op = augmentedOp(e.Code);
    if (!op) return compileError(pos, msg::UnknownAugment, e.Op);
  }
  // Both references stay valid while the value compiles, even if it contains a function literal
  // that pushes its own frame.
  emitter& em = cur().emit;
  funcResolver& res = cur().resolver;
  if (const auto* id = parser::As<parser::Identifier>(target)) {
    Status r;
    if (!plain) {
      // The old value is loaded before the right side runs. In x += f(), a change that f makes to
      // x does not enter the sum.
      r = resolveLoad(id->Name, line, pos);
      if (!r) return r;
    }
    r = compileExpression(*e.Value);
    if (!r) return r;
    if (!plain) em.emit0(line, *op);
    em.emit0(line, OpDup);
    return resolveStore(id->Name, line, pos);
  }
  if (const auto* m = parser::As<parser::MemberExpression>(target)) {
    auto k = name(m->Name, pos);
    if (!k) return std::move(k).error();
    Status r = compileExpression(*m->Target);
    if (!r) return r;
    if (!plain) {
      // One copy of the object serves the load, the other stays below for the store.
      em.emit0(line, OpDup);
      em.emitU16(line, OpLoadMember, *k);
    }
    r = compileExpression(*e.Value);
    if (!r) return r;
    if (!plain) em.emit0(line, *op);
    em.emit0(line, OpDup);
    // The result waits in a hidden local, because the store uses up both object and value. For o.x
    // += 2 with o.x at 3 the stack goes [o, o], [o, 3], [o, 3, 2], [o, 5], [o, 5, 5]; the slot
    // takes one 5, the store the rest, and the reload leaves [5].
    auto result = res.declareAnonymousSlot("assign-result");
    if (!result) return wrapError(pos, result.error());
    em.emitU16(line, OpStoreLocal, *result);
    em.emitU16(line, OpStoreMember, *k);
    em.emitU16(line, OpLoadLocal, *result);
    return {};
  }
  const auto& ix = static_cast<const parser::IndexExpression&>(target);
  Status r = compileExpression(*ix.Target);
  if (!r) return r;
  // Target and index go into hidden locals, since an augmented assignment needs them twice, for
  // the load and for the store. Compiling the expressions again would repeat their side effects.
  auto t = res.declareAnonymousSlot("idx-target");
  if (!t) return wrapError(pos, t.error());
  em.emitU16(line, OpStoreLocal, *t);
  r = compileExpression(*ix.Index);
  if (!r) return r;
  auto s = res.declareAnonymousSlot("idx-index");
  if (!s) return wrapError(pos, s.error());
  em.emitU16(line, OpStoreLocal, *s);
  // For l[i] *= 4 with 5 in the element, this pushes 5; then 4 follows and OpMul makes 20.
  if (!plain) {
    em.emitU16(line, OpLoadLocal, *t);
    em.emitU16(line, OpLoadLocal, *s);
    em.emit0(line, OpLoadIndex);
  }
  r = compileExpression(*e.Value);
  if (!r) return r;
  if (!plain) em.emit0(line, *op);
  auto result = res.declareAnonymousSlot("assign-result");
  if (!result) return wrapError(pos, result.error());
  em.emitU16(line, OpStoreLocal, *result);
  // The store expects target, index and value in this order and consumes all three, so the result
  // is loaded once more afterwards.
  em.emitU16(line, OpLoadLocal, *t);
  em.emitU16(line, OpLoadLocal, *s);
  em.emitU16(line, OpLoadLocal, *result);
  em.emit0(line, OpStoreIndex);
  em.emitU16(line, OpLoadLocal, *result);
  return {};
}

// Assigns only if the variable is nil, and accepts plain names only. A value other than nil skips
// the right side and the store, and stays as the result.
Status compiler::compileCoalesceAssign(const parser::Assignment& e, uint16_t line) {
  const auto* id = parser::As<parser::Identifier>(*e.Target);
  if (id == nullptr) return compileError(e.Pos(), msg::CoalesceAssignTarget);
  Status r = resolveLoad(id->Name, line, e.Pos());
  if (!r) return r;
  emitter& em = cur().emit;
  // This jump leaves the tested value on the stack. The path that is not nil thus already has its
  // result, and the nil path has to pop it first.
  const size_t ifNil = em.emitJump(line, OpJumpIfNil);
  const size_t end = em.emitJump(line, OpJump);
  r = patch(ifNil, e.Pos());
  if (!r) return r;
  em.emit0(line, OpPop);
  r = compileExpression(*e.Value);
  if (!r) return r;
  // One copy is stored, the other is the result, so both paths reach the end with exactly one
  // value more.
  em.emit0(line, OpDup);
  r = resolveStore(id->Name, line, e.Pos());
  if (!r) return r;
  return patch(end, e.Pos());
}

// Serves reads only; writes to an element go through compileAssignment.
Status compiler::compileIndexExpression(const parser::IndexExpression& e) {
  Status r = compileExpression(*e.Target);
  if (!r) return r;
  r = compileExpression(*e.Index);
  if (!r) return r;
  cur().emit.emit0(clampLine(e.Pos().Line), OpLoadIndex);
  return {};
}

Status compiler::compileMemberExpression(const parser::MemberExpression& e) {
  Status r = compileExpression(*e.Target);
  if (!r) return r;
  auto k = name(e.Name, e.Pos());
  if (!k) return std::move(k).error();
  cur().emit.emitU16(clampLine(e.Pos().Line), e.Safe ? OpLoadMemberSafe : OpLoadMember, *k);
  return {};
}

// Leaves the arguments on the stack from left to right. The count is not emitted here; the caller
// puts it into its call instruction.
static Status compileArgs(compiler& c, const std::vector<parser::ExpressionPtr>& args) {
  for (const parser::ExpressionPtr& a : args) {
    Status r = c.compileExpression(*a);
    if (!r) return r;
  }
  return {};
}

// Picks one of three forms: a method call with the receiver below the arguments, a direct builtin
// call with nothing below them, or a general call with the callee below them.
Status compiler::compileCallExpression(const parser::CallExpression& e) {
  const uint16_t line = clampLine(e.Pos().Line);
  // Must precede the cast: 256 arguments would become 0 in one byte.
  if (e.Args.size() > MaxArgs) return compileError(e.Pos(), msg::TooManyArgs);
  const auto n = static_cast<uint8_t>(e.Args.size());
  // A safe member access does not take this path; it is loaded as a value and called by the
  // general form.
  if (const auto* m = parser::As<parser::MemberExpression>(*e.Target); m != nullptr && !m->Safe) {
    Status r = compileExpression(*m->Target);
    if (!r) return r;
    r = compileArgs(*this, e.Args);
    if (!r) return r;
    auto k = name(m->Name, e.Pos());
    if (!k) return std::move(k).error();
    cur().emit.emitU16U8(line, OpCallMethod, *k, n);
    return {};
  }
  if (const auto* id = parser::As<parser::Identifier>(*e.Target)) {
    // A local or captured variable with the name of a builtin hides it, so both are looked up
    // before the builtin is used.
    if (cur().resolver.resolveLocal(id->Name) == nullptr) {
      auto up = cur().resolver.resolveUpvalue(id->Name);
      if (!up) return wrapError(e.Pos(), up.error());
      auto b = LookupBuiltin(id->Name);
      if (!*up && b) {
        Status r = compileArgs(*this, e.Args);
        if (!r) return r;
        cur().emit.emitU16U8(line, OpCallBuiltin, *b, n);
        return {};
      }
    }
  }
  Status r = compileExpression(*e.Target);
  if (!r) return r;
  r = compileArgs(*this, e.Args);
  if (!r) return r;
  cur().emit.emitU8(line, OpCall, n);
  return {};
}

// The value is pushed first and the collection lies on top; OpIn depends on this order.
Status compiler::compileMembershipExpression(const parser::MembershipExpression& e) {
  Status r = compileExpression(*e.Value);
  if (!r) return r;
  r = compileExpression(*e.Collection);
  if (!r) return r;
  cur().emit.emit0(clampLine(e.Pos().Line), OpIn);
  return {};
}

// A class without a module is named in the instruction itself. With a module, the class is loaded
// as a member of the module's variable and lies below the arguments, as the callee does in OpCall.
Status compiler::compileNewExpression(const parser::NewExpression& e) {
  const uint16_t line = clampLine(e.Pos().Line);
  if (e.Args.size() > MaxArgs) return compileError(e.Pos(), msg::NewTooManyArgs, e.ClassName);
  const auto n = static_cast<uint8_t>(e.Args.size());
  if (e.Module.empty()) {
    Status r = compileArgs(*this, e.Args);
    if (!r) return r;
    auto k = name(e.ClassName, e.Pos());
    if (!k) return std::move(k).error();
    cur().emit.emitU16U8(line, OpNew, *k, n);
    return {};
  }
  Status r = resolveLoad(e.Module, line, e.Pos());
  if (!r) return r;
  auto k = name(e.ClassName, e.Pos());
  if (!k) return std::move(k).error();
  cur().emit.emitU16(line, OpLoadMember, *k);
  r = compileArgs(*this, e.Args);
  if (!r) return r;
  cur().emit.emitU8(line, OpNewFromValue, n);
  return {};
}

// Valid only in a method of a class with a parent; the innermost open class decides. No receiver
// is pushed, so just the arguments lie on the stack, and the instruction carries method name and
// count.
Status compiler::compileSuperCall(const parser::SuperCallExpression& e) {
  if (classes.empty()) return compileError(e.Pos(), msg::SuperOutsideMethod);
  const classCtx& c = classes.back();
  if (c.parentName.empty()) return compileError(e.Pos(), msg::SuperNoParent, c.name);
  if (!c.inMethod) return compileError(e.Pos(), msg::SuperOutsideMethod);
  if (e.Args.size() > MaxArgs) return compileError(e.Pos(), msg::SuperTooManyArgs, e.Method);
  Status r = compileArgs(*this, e.Args);
  if (!r) return r;
  auto k = name(e.Method, e.Pos());
  if (!k) return std::move(k).error();
  cur().emit.emitU16U8(clampLine(e.Pos().Line), OpCallSuper, *k,
                       static_cast<uint8_t>(e.Args.size()));
  return {};
}

// Pushes the bounds that exist, start before end, and reports them in `flags`. With only an end,
// one value is pushed and only RangeFlagHasEnd is set; without the flags the instruction could not
// tell which bound it has.
Status compiler::compileBounds(const parser::RangeExpression& r, uint8_t& flags) {
  flags = 0;
  if (r.Start) {
    Status s = compileExpression(*r.Start);
    if (!s) return s;
    flags |= RangeFlagHasStart;
  }
  if (r.End) {
    Status s = compileExpression(*r.End);
    if (!s) return s;
    flags |= RangeFlagHasEnd;
  }
  return {};
}

Status compiler::compileRangeExpression(const parser::RangeExpression& e) {
  uint8_t flags;
  Status r = compileBounds(e, flags);
  if (!r) return r;
  cur().emit.emitU8(clampLine(e.Pos().Line), OpBuildRange, flags);
  return {};
}

// The target lies below the bounds. The flags come from compileBounds as RangeFlag values, while
// unpackList passes SliceFlagHasStart to the same instruction, so the two sets must agree.
Status compiler::compileSliceExpression(const parser::SliceExpression& e) {
  Status r = compileExpression(*e.Target);
  if (!r) return r;
  uint8_t flags;
  r = compileBounds(*e.Range, flags);
  if (!r) return r;
  cur().emit.emitU8(clampLine(e.Pos().Line), OpBuildSlice, flags);
  return {};
}

// A spread counts as one element or argument in the counts that compileListLiteral and
// compileCallExpression emit.
Status compiler::compileSpread(const parser::SpreadExpression& e) {
  Status r = compileExpression(*e.Value);
  if (!r) return r;
  cur().emit.emit0(clampLine(e.Pos().Line), OpSpread);
  return {};
}

}  // namespace brumo::bytecode
