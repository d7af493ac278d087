// Functions with their parameters, defaults and closures; gib, wirf, nutze,
// versuche and klasse.
#include "internal/bytecode/compiler_internal.h"
#include "internal/bytecode/messages.h"

namespace brumo::bytecode {

// Compiles functions, default values, classes, imports, returns, throws and try statements to
// bytecode. A function body or default gets a frame of its own, pushed on top of the enclosing one
// and popped into a finished Function; a declaration then appends that to the encloser's nested
// list and emits a closure instruction naming it by index. The order matters, because cur() means
// the encloser again only after the pop. The loop list and try depth are shared between frames, so
// they are set aside while an inner function compiles. Declared functions and classes end up in a
// global at top level and in a local slot elsewhere.
base::Result<std::unique_ptr<Function>, CompileError> compiler::compileFunction(
    std::string name, const std::vector<parser::FunctionParam>& params, const parser::Block& body,
    std::string_view doc) {
  frame& f = pushFrame(std::move(name), &cur().resolver);
  f.fn->Doc = doc;
  // Loops and open versuche bodies belong to the enclosing function.
  std::vector<loopCtx> outerLoops = std::move(loops);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly. A loop jump in
  // the new body then finds no loop and is rejected, instead of being patched into the enclosing
  // function's code.
  loops.clear();
  const int outerTry = tryDepth;
  tryDepth = 0;
  auto restore = [&] {
    loops = std::move(outerLoops);
    tryDepth = outerTry;
  };
  Function* fn = f.fn.get();
  // One slot is declared per parameter, in order, so slot i belongs to parameter i. A pattern gets
  // an unnamed slot here and its names are bound in a second pass; binding them at once could take
  // slots meant for later parameters.
  for (size_t i = 0; i < params.size(); ++i) {
    const parser::FunctionParam& p = params[i];
    if (p.Pattern) {
      auto slot = f.resolver.declareAnonymousSlot("param" + std::to_string(i));
      if (!slot) {
        restore();
        return wrapError(p.Position, slot.error());
      }
      continue;
    }
    auto slot = f.resolver.declareLocal(p.Name, false, p.Position);
    if (!slot) {
      restore();
      return wrapError(p.Position, slot.error());
    }
    if (p.Default) {
      // Both vectors grow only as far as the last parameter with a default: for (a, b = 1, c) they
      // end with length 2, the flags being false and true. A reader must check an index against
      // their size.
      fn->ParamHasDefault.resize(i + 1, false);
      fn->DefaultValues.resize(i + 1);
      auto d = compileDefault(p);
      if (!d) {
        restore();
        return std::move(d).error();
      }
      fn->ParamHasDefault[i] = true;
      fn->DefaultValues[i] = std::move(*d);
    }
  }
  for (size_t i = 0; i < params.size(); ++i) {
    const parser::FunctionParam& p = params[i];
    if (!p.Pattern) continue;
    f.emit.emitU16(clampLine(p.Position.Line), OpLoadLocal, static_cast<uint16_t>(i));
    Status r = compileDestructurePattern(*p.Pattern, false, p.Position);
    if (!r) {
      restore();
      return std::move(r).error();
    }
  }
  fn->Arity = static_cast<int>(params.size());
  // The rest parameter keeps its slot but is not counted: two plain parameters and a rest give
  // Arity 2 with HasRest set.
  if (!params.empty() && params.back().IsRest) {
    fn->HasRest = true;
    fn->Arity--;
  }
  // Raw pointers into the syntax tree, which must outlive any use of them through the Function.
  fn->Params = &params;
  fn->Body = &body;
  Status r = compileBlockBody(body);
  restore();
  if (!r) return std::move(r).error();
  // Reached when the body runs off its end; after a final return statement it is dead code.
  f.emit.emit0(clampLine(body.Pos().Line), OpReturnNil);
  return popFrame();
}

// A parameter's default value as a function of its own: the expression,
// RETURN, RETURN_NIL. It resolves names with the parameters declared so far
// visible, so an earlier parameter is one of its upvalues.
base::Result<std::unique_ptr<Function>, CompileError> compiler::compileDefault(
    const parser::FunctionParam& param) {
  frame& f = pushFrame("<default>", &cur().resolver);
  std::vector<loopCtx> outerLoops = std::move(loops);
  loops.clear();
  const int outerTry = tryDepth;
  tryDepth = 0;
  Status r = compileExpression(*param.Default);
  loops = std::move(outerLoops);
  tryDepth = outerTry;
  if (!r) return std::move(r).error();
  const uint16_t line = clampLine(param.Position.Line);
  f.emit.emit0(line, OpReturn);
  f.emit.emit0(line, OpReturnNil);
  return popFrame();
}

// Takes ownership of fn and returns its index within the current function. Indices 0 to 65535 are
// handed out; with 65536 functions present the next one is refused.
base::Result<size_t, CompileError> compiler::appendNested(std::unique_ptr<Function> fn,
                                                          const lexer::Position& pos) {
  auto& nested = cur().fn->NestedFunctions;
  // The index travels in 16 bits.
  if (nested.size() > 65535) return compileError(pos, msg::TooManyFunctions, cur().fn->Name);
  nested.push_back(std::move(fn));
  return nested.size() - 1;
}

// Writes the opcode, a 16-bit index, a count byte and two bytes per upvalue, so three upvalues
// make 10 bytes. The limits are checked before the first byte is written, which keeps a failure
// from leaving half an instruction behind.
Status compiler::emitMakeClosureFor(const Function& nested, size_t nestedIdx, uint16_t line,
                                    const lexer::Position& pos) {
  if (nested.Upvalues.size() >= 256) {
    return CompileError{pos, base::Format(msg::ClosureTooManyUpvalues, nested.Name)};
  }
  for (const UpvalueInfo& u : nested.Upvalues) {
    if (u.SourceIdx >= 256) {
      return CompileError{pos, base::Format(msg::UpvalueSourceTooBig, nested.Name, u.SourceIdx)};
    }
  }
  emitter& em = cur().emit;
  em.emitMakeClosure(line, static_cast<uint16_t>(nestedIdx),
                     static_cast<uint8_t>(nested.Upvalues.size()));
  for (const UpvalueInfo& u : nested.Upvalues) {
    em.writeUpvalueTrailer(line, u.IsLocal, static_cast<uint8_t>(u.SourceIdx));
  }
  return {};
}

Status compiler::compileFunctionDecl(const parser::FunctionDecl& decl) {
  const uint16_t line = clampLine(decl.Pos().Line);
  auto fn = compileFunction(decl.Name, decl.Params, *decl.Body, decl.Doc);
  if (!fn) return std::move(fn).error();
  // Moving the unique_ptr does not move the Function, so raw stays valid once appendNested owns
  // it.
  const Function* raw = fn->get();
  auto idx = appendNested(std::move(*fn), decl.Pos());
  if (!idx) return std::move(idx).error();
  Status r = emitMakeClosureFor(*raw, *idx, line, decl.Pos());
  if (!r) return r;
  // Top level means the outermost frame with no block open, so a function declared inside a block
  // of the main program takes the local path below.
  if (atTopLevel()) {
    auto k = name(decl.Name, decl.Pos());
    if (!k) return std::move(k).error();
    cur().emit.emitU16(line, OpStoreGlobal, *k);
    return {};
  }
  auto slot = cur().resolver.declareLocal(decl.Name, false, decl.Pos());
  if (!slot) return wrapError(decl.Pos(), slot.error());
  cur().emit.emitU16(line, OpStoreLocal, *slot);
  return {};
}

Status compiler::compileReturn(const parser::ReturnStatement& s) {
  const uint16_t line = clampLine(s.Pos().Line);
  if (!s.Value) {
    cur().emit.emit0(line, OpReturnNil);
    return {};
  }
  Status r = compileExpression(*s.Value);
  if (!r) return r;
  cur().emit.emit0(line, OpReturn);
  return {};
}

Status compiler::compileThrow(const parser::ThrowStatement& s) {
  Status r = compileExpression(*s.Value);
  if (!r) return r;
  cur().emit.emit0(clampLine(s.Pos().Line), OpThrow);
  return {};
}

Status compiler::compileImport(const parser::ImportStatement& s) {
  const uint16_t line = clampLine(s.Pos().Line);
  auto k = name(s.Module, s.Pos());
  if (!k) return std::move(k).error();
  const bool top = atTopLevel();
  // A module name that a top-level declaration takes over lives in the
  // global alone; its slot is anonymous.
  const bool globalOnly = top && topLevelGlobals.count(s.Module) != 0;
  auto slot = globalOnly ? cur().resolver.declareAnonymousSlot("import")
                         : cur().resolver.declareLocal(s.Module, true, s.Pos());
  if (!slot) return wrapError(s.Pos(), slot.error());
  cur().emit.emitU16U16(line, OpImport, *k, *slot);
  // The import fills the slot; at top level the module is then copied to a global of the same
  // name, which is what name lookups reach when the slot is anonymous.
  if (top) {
    cur().emit.emitU16(line, OpLoadLocal, *slot);
    cur().emit.emitU16(line, OpStoreGlobal, *k);
  }
  return {};
}

// Lays out TRY_PUSH, the body, TRY_POP, a jump over the handler and then the catch block. The
// catch variable is declared first because its slot is an operand of TRY_PUSH.
Status compiler::compileTry(const parser::TryStatement& s) {
  const uint16_t line = clampLine(s.Pos().Line);
  funcResolver& res = cur().resolver;
  emitter& em = cur().emit;
  res.beginScope();
  auto catchSlot = res.declareLocal(s.CatchVarName, false, s.Pos());
  if (!catchSlot) return wrapError(s.Pos(), catchSlot.error());
  em.writeByte(line, OpTryPush);
  const size_t offsetAt = em.pos();
  em.writeU16(line, 0);
  em.writeU16(line, *catchSlot);
  // Only the body counts as open: a loop jump out of it has to pop this handler, while one out of
  // the catch block emits no pop for it.
  tryDepth++;
  Status r = compileBlockBody(*s.Body);
  tryDepth--;
  if (!r) return r;
  em.emit0(line, OpTryPop);
  const size_t over = em.emitJump(line, OpJump);
  // Counted from the end of TRY_PUSH, past two offset and two slot bytes. With TRY_PUSH at 10 and
  // a 20-byte body from 15, TRY_POP is at 35, the jump at 36 and the handler at 39, giving 24.
  const int64_t handler = static_cast<int64_t>(em.pos()) - static_cast<int64_t>(offsetAt + 4);
  if (handler > 32767) return compileError(s.Pos(), msg::TryBodyTooLong);
  auto w = em.writeOffset(offsetAt, handler);
  if (!w) return wrapError(s.Pos(), w.error());
  r = compileBlockBody(*s.CatchBlock);
  if (!r) return r;
  r = patch(over, s.Pos());
  if (!r) return r;
  // Placed where both paths meet, so whatever closing code the scope needs runs with or without a
  // throw.
  res.endScope(em, line);
  return {};
}

Status compiler::compileClassDecl(const parser::ClassDecl& s) {
  const uint16_t line = clampLine(s.Pos().Line);
  classes.push_back(classCtx{s.Name, s.Parent, false});
  struct methodInfo {
    std::string_view name;
    size_t nestedIx;
    const Function* fn;
  };
  std::vector<methodInfo> methods;
  for (const auto& m : s.Methods) {
    // Looked up through back() each time, since a class declared inside a method body can make the
    // vector reallocate and would leave a held reference dangling.
    classes.back().inMethod = true;
    auto fn = compileFunction(s.Name + "." + m->Name, m->Params, *m->Body, m->Doc);
    classes.back().inMethod = false;
    if (!fn) {
      classes.pop_back();
      return std::move(fn).error();
    }
    const Function* raw = fn->get();
    auto idx = appendNested(std::move(*fn), m->Pos());
    if (!idx) {
      classes.pop_back();
      return std::move(idx).error();
    }
    methods.push_back(methodInfo{m->Name, *idx, raw});
  }
  classes.pop_back();
  // Pushes a name and a closure per method, so two methods leave four values for BUILD_CLASS,
  // whose last operand is the method count.
  for (const methodInfo& m : methods) {
    auto k = name(m.name, s.Pos());
    if (!k) return std::move(k).error();
    cur().emit.emitU16(line, OpLoadConst, *k);
    Status r = emitMakeClosureFor(*m.fn, m.nestedIx, line, s.Pos());
    if (!r) return r;
  }
  auto classIdx = name(s.Name, s.Pos());
  if (!classIdx) return std::move(classIdx).error();
  uint16_t parentIdx = NoParentSentinel;
  if (!s.Parent.empty()) {
    auto p = name(s.Parent, s.Pos());
    if (!p) return std::move(p).error();
    parentIdx = *p;
  }
  // appendNested would still accept 65536 methods, but that count would wrap to 0 in the 16-bit
  // operand.
  if (methods.size() > 65535) return compileError(s.Pos(), msg::TooManyMethods, s.Name);
  // The parent's sentinel also marks a class without a doc text.
  uint16_t docIdx = NoParentSentinel;
  if (!s.Doc.empty()) {
    auto d = cur().pool.addString(s.Doc);
    if (!d) return wrapError(s.Pos(), d.error());
    docIdx = *d;
  }
  emitter& em = cur().emit;
  em.emitU16(line, OpBuildClass, *classIdx);
  em.writeU16(line, parentIdx);
  em.writeU16(line, docIdx);
  em.writeU16(line, static_cast<uint16_t>(methods.size()));
  if (atTopLevel()) {
    em.emitU16(line, OpClassDefine, *classIdx);
    return {};
  }
  auto slot = cur().resolver.declareLocal(s.Name, true, s.Pos());
  if (!slot) return wrapError(s.Pos(), slot.error());
  em.emitU16(line, OpStoreLocal, *slot);
  return {};
}

}  // namespace brumo::bytecode
