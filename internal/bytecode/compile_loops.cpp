// Loops (solange, für, wiederhole), springe, weiter and prüfe.
#include "internal/bytecode/compiler_internal.h"
#include "internal/bytecode/messages.h"

namespace brumo::bytecode {

// A ganz literal written without sign that is not 0: the loop then needs
// only the upward exit test.
static bool isPositiveIntLiteral(const parser::Expression* e) {
  const auto* n = parser::As<parser::NumberLiteral>(e);
  if (n == nullptr || n->Kind != parser::NumberKindGanz) return false;
  // A negative or computed step answers false, which costs only speed: the loop then tests the
  // step's direction at run time.
  return !n->Raw.empty() && n->Raw[0] != '-' && n->Raw != "0";
}

// Condition, exit jump, body, jump back to the condition. The false condition and the breaks leave
// to the same spot behind the back jump.
Status compiler::compileWhile(const parser::WhileStatement& n) {
  const uint16_t line = clampLine(n.Pos().Line);
  emitter& em = cur().emit;
  const size_t loopStart = em.pos();
  Status r = compileExpression(*n.Condition);
  if (!r) return r;
  const size_t exit = em.emitJump(line, OpJumpIfFalse);
  // The continue target is the condition, already emitted, so a continue is patched at once and
  // continuePlaceholders stays empty here.
  loops.push_back(
      loopCtx{static_cast<int64_t>(loopStart), {}, {}, cur().resolver.depth(), 0, tryDepth});
  r = compileStatement(*n.Body);
  loopCtx ctx = std::move(loops.back());
  loops.pop_back();
  if (!r) return r;
  const size_t back = em.emitJump(line, OpJump);
  r = patchTo(back, loopStart, n.Pos());
  if (!r) return r;
  r = patch(exit, n.Pos());
  if (!r) return r;
  for (size_t b : ctx.breakPlaceholders) {
    r = patch(b, n.Pos());
    if (!r) return r;
  }
  return {};
}

// Counts from start to end inclusively: 1 to 3 with step 1 runs for 1, 2 and 3 and leaves at 4.
// End and step are evaluated once into hidden slots, so later changes to the variables they were
// computed from do not affect the loop.
Status compiler::compileFor(const parser::ForStatement& n) {
  const uint16_t line = clampLine(n.Pos().Line);
  const lexer::Position& pos = n.Pos();
  const bool stepKnownPositive = n.Step == nullptr || isPositiveIntLiteral(n.Step.get());
  funcResolver& res = cur().resolver;
  emitter& em = cur().emit;
  res.beginScope();
  Status r = compileExpression(*n.Start);
  if (!r) return r;
  // Declared after the start expression is compiled, so an outer variable of the same name can
  // still be read there.
  auto varSlot = res.declareLocal(n.Var, false, pos);
  if (!varSlot) return wrapError(pos, varSlot.error());
  em.emitU16(line, OpStoreLocal, *varSlot);
  r = compileExpression(*n.End);
  if (!r) return r;
  auto endSlot = res.declareAnonymousSlot("end");
  if (!endSlot) return wrapError(pos, endSlot.error());
  em.emitU16(line, OpStoreLocal, *endSlot);
  if (n.Step) {
    r = compileExpression(*n.Step);
    if (!r) return r;
  } else {
    auto one = indexConst(1);
    if (!one) return wrapError(pos, one.error());
    em.emitU16(line, OpLoadConst, *one);
  }
  auto stepSlot = res.declareAnonymousSlot("step");
  if (!stepSlot) return wrapError(pos, stepSlot.error());
  em.emitU16(line, OpStoreLocal, *stepSlot);
  if (!stepKnownPositive) cur().fn->StepSlots.push_back(*stepSlot);

  const size_t loopStart = em.pos();
  size_t jumpExitPos = 0;
  std::optional<size_t> jumpExitNeg;
  if (stepKnownPositive) {
    em.emitU16(line, OpLoadLocal, *varSlot);
    em.emitU16(line, OpLoadLocal, *endSlot);
    em.emit0(line, OpGt);
    jumpExitPos = em.emitJump(line, OpJumpIfTrue);
  } else {
    // The sign of the step is known only at run time. A step of 0 or more leaves when the variable
    // is greater than the end, a negative one when it is less: 3 to 1 with step -1 leaves at 0.
    // The test is repeated on each round.
    auto zero = indexConst(0);
    if (!zero) return wrapError(pos, zero.error());
    em.emitU16(line, OpLoadLocal, *stepSlot);
    em.emitU16(line, OpLoadConst, *zero);
    em.emit0(line, OpGte);
    const size_t down = em.emitJump(line, OpJumpIfFalse);
    em.emitU16(line, OpLoadLocal, *varSlot);
    em.emitU16(line, OpLoadLocal, *endSlot);
    em.emit0(line, OpGt);
    jumpExitPos = em.emitJump(line, OpJumpIfTrue);
    const size_t over = em.emitJump(line, OpJump);
    r = patch(down, pos);
    if (!r) return r;
    em.emitU16(line, OpLoadLocal, *varSlot);
    em.emitU16(line, OpLoadLocal, *endSlot);
    em.emit0(line, OpLt);
    jumpExitNeg = em.emitJump(line, OpJumpIfTrue);
    r = patch(over, pos);
    if (!r) return r;
  }
  // The increment does not exist yet, so -1 makes each continue record its jump for patching after
  // the body. The depth is taken inside the loop's own scope, so a break leaves the loop variable
  // to endScope.
  loops.push_back(loopCtx{-1, {}, {}, res.depth(), 0, tryDepth});
  r = compileStatement(*n.Body);
  if (!r) {
    loops.pop_back();
    return r;
  }
  loops.back().continueTarget = static_cast<int64_t>(em.pos());
  // A continue must land on the increment; going straight to the exit test would repeat the round
  // with an unchanged variable.
  for (size_t c : loops.back().continuePlaceholders) {
    r = patchTo(c, em.pos(), pos);
    if (!r) return r;
  }
  em.emitU16(line, OpLoadLocal, *varSlot);
  em.emitU16(line, OpLoadLocal, *stepSlot);
  em.emit0(line, OpAdd);
  em.emitU16(line, OpStoreLocal, *varSlot);
  const size_t back = em.emitJump(line, OpJump);
  r = patchTo(back, loopStart, pos);
  if (!r) return r;
  r = patch(jumpExitPos, pos);
  if (!r) return r;
  if (jumpExitNeg) {
    r = patch(*jumpExitNeg, pos);
    if (!r) return r;
  }
  loopCtx ctx = std::move(loops.back());
  loops.pop_back();
  for (size_t b : ctx.breakPlaceholders) {
    r = patch(b, pos);
    if (!r) return r;
  }
  // Comes after the exits and breaks are patched, so every normal way out of the loop runs the
  // scope's closing code.
  res.endScope(em, line);
  return {};
}

// Keeps the iterator on the operand stack for the whole loop. ITER_NEXT delivers the next results
// or jumps to the end through an offset that is filled in once the body's length is known.
Status compiler::compileForEach(const parser::ForEachStatement& n) {
  const uint16_t line = clampLine(n.Pos().Line);
  const lexer::Position& pos = n.Pos();
  funcResolver& res = cur().resolver;
  emitter& em = cur().emit;
  res.beginScope();
  Status r = compileExpression(*n.Collection);
  if (!r) return r;
  em.emit0(line, OpIterInit);
  const size_t loopStart = em.pos();
  const uint8_t resultCount = n.Value.empty() ? 1 : 2;
  em.emitU16U8(line, OpIterNext, 0, resultCount);
  // The value is stored first and the key second, the reverse of the order in which they lie on
  // the stack. Without a value name the single result goes to the key variable.
  if (resultCount == 2) {
    auto valSlot = res.declareLocal(n.Value, false, pos);
    if (!valSlot) return wrapError(pos, valSlot.error());
    em.emitU16(line, OpStoreLocal, *valSlot);
  }
  auto keySlot = res.declareLocal(n.Key, false, pos);
  if (!keySlot) return wrapError(pos, keySlot.error());
  em.emitU16(line, OpStoreLocal, *keySlot);
  // The 1 stands for the iterator: a break has to pop it, while a continue goes back to ITER_NEXT
  // and needs it still in place.
  loops.push_back(loopCtx{static_cast<int64_t>(loopStart), {}, {}, res.depth(), 1, tryDepth});
  r = compileStatement(*n.Body);
  loopCtx ctx = std::move(loops.back());
  loops.pop_back();
  if (!r) return r;
  const size_t back = em.emitJump(line, OpJump);
  r = patchTo(back, loopStart, pos);
  if (!r) return r;
  // ITER_NEXT's offset counts from the byte after its count byte.
  auto w = em.writeOffset(loopStart + 1,
                          static_cast<int64_t>(em.pos()) - static_cast<int64_t>(loopStart) - 4);
  if (!w) return wrapError(pos, w.error());
  for (size_t b : ctx.breakPlaceholders) {
    r = patch(b, pos);
    if (!r) return r;
  }
  res.endScope(em, line);
  return {};
}

// The closes of the scopes a jump leaves, and a TRY_POP for every versuche
// body it leaves: a handler must not stay active once its body is left.
Status compiler::emitLeaveLoop(const loopCtx& ctx, uint16_t line, const lexer::Position& pos) {
  emitter& em = cur().emit;
  const auto& locals = cur().resolver.visibleLocals();
  // Goes from the innermost local outwards and stops at the first one that was in scope when the
  // loop began. The locals stay declared, because the code after the jump is still compiled within
  // their scopes.
  for (size_t i = locals.size(); i-- > 0;) {
    const localInfo& l = locals[i];
    if (l.ScopeDepth <= ctx.scopeDepthOnEntry) break;
    if (l.IsCaptured) em.emitU16(line, OpCloseUpvalue, l.Slot);
  }
  // With one body open when the loop began and three open at the jump, two TRY_POPs are emitted.
  for (int i = ctx.tryDepthOnEntry; i < tryDepth; ++i) em.emit0(line, OpTryPop);
  return {};
}

// Applies to the innermost loop only. The jump's target is not known yet, so its operand is
// recorded and the loop patches it when it ends.
Status compiler::compileBreak(const parser::BreakStatement& n) {
  if (loops.empty()) return compileError(n.Pos(), msg::BreakOutsideLoop);
  const uint16_t line = clampLine(n.Pos().Line);
  loopCtx& ctx = loops.back();
  Status r = emitLeaveLoop(ctx, line, n.Pos());
  if (!r) return r;
  for (int i = 0; i < ctx.extraStackOnBreak; ++i) cur().emit.emit0(line, OpPop);
  ctx.breakPlaceholders.push_back(cur().emit.emitJump(line, OpJump));
  return {};
}

Status compiler::compileContinue(const parser::ContinueStatement& n) {
  if (loops.empty()) return compileError(n.Pos(), msg::ContinueOutsideLoop);
  const uint16_t line = clampLine(n.Pos().Line);
  loopCtx& ctx = loops.back();
  Status r = emitLeaveLoop(ctx, line, n.Pos());
  if (!r) return r;
  const size_t j = cur().emit.emitJump(line, OpJump);
  // Negative only in a counting loop, whose increment follows the body; the other loops know their
  // target already and are patched backwards below.
  if (ctx.continueTarget < 0) {
    ctx.continuePlaceholders.push_back(j);
    return {};
  }
  return patchTo(j, static_cast<size_t>(ctx.continueTarget), n.Pos());
}

// Tests the cases in source order and runs the first match, without falling through to the next.
// No loop context is pushed, so a break inside a case leaves the enclosing loop.
Status compiler::compileSwitch(const parser::SwitchStatement& n) {
  const uint16_t line = clampLine(n.Pos().Line);
  funcResolver& res = cur().resolver;
  emitter& em = cur().emit;
  res.beginScope();
  Status r = compileExpression(*n.Subject);
  if (!r) return r;
  // The subject is held in a slot, not on the stack, so a break or continue out of a case has
  // nothing extra to pop.
  auto subjectSlot = res.declareAnonymousSlot("switch");
  if (!subjectSlot) return wrapError(n.Pos(), subjectSlot.error());
  em.emitU16(line, OpStoreLocal, *subjectSlot);
  std::vector<size_t> ends;
  for (const parser::SwitchCase& c : n.Cases) {
    const uint16_t caseLine = clampLine(c.Position.Line);
    std::vector<size_t> matches;
    // Any one matching value enters the body, and the values after it are not evaluated. For two
    // values the code is test, test, jump to the next case, body, jump to the end.
    for (const parser::ExpressionPtr& v : c.Values) {
      em.emitU16(caseLine, OpLoadLocal, *subjectSlot);
      r = compileExpression(*v);
      if (!r) return r;
      em.emit0(caseLine, OpEq);
      matches.push_back(em.emitJump(caseLine, OpJumpIfTrue));
    }
    const size_t next = em.emitJump(caseLine, OpJump);
    for (size_t m : matches) {
      r = patch(m, c.Position);
      if (!r) return r;
    }
    r = compileStatement(*c.Body);
    if (!r) return r;
    ends.push_back(em.emitJump(caseLine, OpJump));
    r = patch(next, c.Position);
    if (!r) return r;
  }
  // Compiled after the cases wherever it stood in the source, as it is reached only when each of
  // them has failed.
  if (n.Default) {
    r = compileStatement(*n.Default);
    if (!r) return r;
  }
  for (size_t e : ends) {
    r = patch(e, n.Pos());
    if (!r) return r;
  }
  res.endScope(em, line);
  return {};
}

}  // namespace brumo::bytecode
