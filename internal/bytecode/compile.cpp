// The compiler driver: frames, statement dispatch, blocks, declarations with
// their destructuring patterns, and wenn.
#include "internal/bytecode/compiler_internal.h"
#include "internal/bytecode/messages.h"
#include "internal/runtime/numbers.h"

namespace brumo::bytecode {

using parser::NodeKind;

// Builds a fresh compiler for this one program, so no frames, class contexts or collected globals
// carry over between calls.
base::Result<std::unique_ptr<Function>, CompileError> Compile(const parser::Program& prog,
                                                              std::string_view sourceFile) {
  compiler c(sourceFile);
  return c.run(prog);
}

// The names that the top-level statement `s` declares as globals.
static void collectTopLevelGlobals(const parser::Statement& s,
                                   std::unordered_set<std::string_view>& names) {
  // Adds each name that a pattern binds. The set holds views into the strings of the syntax tree,
  // so the tree must outlive the set.
  auto pattern = [&names](const parser::Pattern* p) {
    if (auto* l = parser::As<parser::ListPattern>(*p)) {
      for (const std::string& n : l->Names) names.insert(n);
      // An empty Rest means that the pattern has no rest name.
      if (!l->Rest.empty()) names.insert(l->Rest);
    } else if (auto* m = parser::As<parser::MapPattern>(*p)) {
      // A map pattern binds each value under its own key, so the keys are the declared names.
      for (const std::string& k : m->Keys) names.insert(k);
    }
  };
  if (auto* v = parser::As<parser::VarDecl>(s)) {
    // With a pattern present, the names come from it alone and Name is not read.
    if (v->Pattern)
      pattern(v->Pattern.get());
    else
      names.insert(v->Name);
  } else if (auto* c = parser::As<parser::ConstDecl>(s)) {
    if (c->Pattern)
      pattern(c->Pattern.get());
    else
      names.insert(c->Name);
  } else if (auto* f = parser::As<parser::FunctionDecl>(s)) {
    names.insert(f->Name);
  } else if (auto* k = parser::As<parser::ClassDecl>(s)) {
    names.insert(k->Name);
  } else if (auto* e = parser::As<parser::ExportStatement>(s)) {
    // The wrapped declaration can be any of the kinds above, so it goes through the same function.
    collectTopLevelGlobals(*e->Inner, names);
  }
}

// Works in two passes. The first collects the global names of the whole program, so the set is
// complete before the first function body compiles, even for names declared further down. The
// second emits code into a single top-level frame and stops at the first error. Declarations
// nested in blocks or branches are not collected.
base::Result<std::unique_ptr<Function>, CompileError> compiler::run(const parser::Program& prog) {
  for (const parser::StatementPtr& s : prog.Statements) collectTopLevelGlobals(*s, topLevelGlobals);
  pushFrame("<top-level>", nullptr);
  cur().fn->Doc = prog.Doc;
  for (const parser::StatementPtr& s : prog.Statements) {
    Status r = compileStatement(*s);
    if (!r) return std::move(r).error();
  }
  cur().emit.emit0(0, OpReturnNil);
  return popFrame();
}

// Starts a new function, which cur() then refers to. Each frame sits behind its own unique_ptr, so
// references to a frame's emitter or resolver stay valid while nested functions push and pop
// theirs; compileAssignment relies on this.
frame& compiler::pushFrame(std::string name, funcResolver* parentResolver) {
  frames.push_back(
      std::make_unique<frame>(NewFunction(std::move(name), sourceFile), parentResolver));
  return *frames.back();
}

// Ends the current function and hands its ownership to the caller. There must be a frame to pop.
std::unique_ptr<Function> compiler::popFrame() {
  std::unique_ptr<frame> f = std::move(frames.back());
  frames.pop_back();
  // The pool grows until the last instruction is emitted, so the constants are taken over only
  // here.
  f->fn->Constants = f->pool.snapshot();
  return std::move(f->fn);
}

// Points the jump emitted at `placeholder` to the current end of the code. Call it right before
// emitting the instruction that the jump should reach.
Status compiler::patch(size_t placeholder, const lexer::Position& pos) {
  auto r = cur().emit.patchJump(placeholder);
  if (!r) return wrapError(pos, r.error());
  return {};
}

// Like patch, but for a target that is not the current end of the code.
Status compiler::patchTo(size_t placeholder, size_t target, const lexer::Position& pos) {
  auto r = cur().emit.patchJumpTo(placeholder, target);
  if (!r) return wrapError(pos, r.error());
  return {};
}

// Puts a name into the constant pool of the current function. The index is valid only in that
// function's code, so it must not be kept across pushFrame or popFrame.
base::Result<uint16_t, CompileError> compiler::name(std::string_view n,
                                                    const lexer::Position& pos) {
  auto r = cur().pool.addName(n);
  if (!r) return wrapError(pos, r.error());
  return *r;
}

// The error carries no source position; callers add it with wrapError, as unpackList does.
base::Result<uint16_t> compiler::indexConst(int64_t n) {
  return cur().pool.addGanz(runtime::Value::SmallGanz(n));
}

// Dispatches on Kind and casts without a further check, so Kind must match the node's real type.
// There is no default case: a new node kind has to be placed here by hand.
Status compiler::compileStatement(const parser::Statement& s) {
  switch (s.Kind) {
    case NodeKind::ExpressionStatement: {
      const auto& e = static_cast<const parser::ExpressionStatement&>(s);
      Status r = compileExpression(*e.Expression);
      if (!r) return r;
      // An expression leaves its value on the stack. As a statement nobody uses it, so it is
      // dropped and the stack is level again.
      cur().emit.emit0(clampLine(s.Pos().Line), OpPop);
      return {};
    }
    case NodeKind::Block: {
      // On an error the scope stays open. That does no harm, since run gives up at the first
      // error.
      cur().resolver.beginScope();
      Status r = compileBlockBody(static_cast<const parser::Block&>(s));
      if (!r) return r;
      cur().resolver.endScope(cur().emit, clampLine(s.Pos().Line));
      return {};
    }
    case NodeKind::VarDecl: {
      const auto& d = static_cast<const parser::VarDecl&>(s);
      return compileBinding(d.Name, d.Pattern.get(), *d.Value, false, s.Pos());
    }
    case NodeKind::ConstDecl: {
      const auto& d = static_cast<const parser::ConstDecl&>(s);
      return compileBinding(d.Name, d.Pattern.get(), *d.Value, true, s.Pos());
    }
    case NodeKind::IfStatement:
      return compileIf(static_cast<const parser::IfStatement&>(s));
    case NodeKind::WhileStatement:
      return compileWhile(static_cast<const parser::WhileStatement&>(s));
    case NodeKind::ForStatement:
      return compileFor(static_cast<const parser::ForStatement&>(s));
    case NodeKind::ForEachStatement:
      return compileForEach(static_cast<const parser::ForEachStatement&>(s));
    case NodeKind::BreakStatement:
      return compileBreak(static_cast<const parser::BreakStatement&>(s));
    case NodeKind::ContinueStatement:
      return compileContinue(static_cast<const parser::ContinueStatement&>(s));
    case NodeKind::SwitchStatement:
      return compileSwitch(static_cast<const parser::SwitchStatement&>(s));
    case NodeKind::FunctionDecl:
      return compileFunctionDecl(static_cast<const parser::FunctionDecl&>(s));
    case NodeKind::ReturnStatement:
      return compileReturn(static_cast<const parser::ReturnStatement&>(s));
    case NodeKind::ImportStatement:
      return compileImport(static_cast<const parser::ImportStatement&>(s));
    case NodeKind::ExportStatement:
      // Exports leave no trace in bytecode: only the declaration is compiled.
      return compileStatement(*static_cast<const parser::ExportStatement&>(s).Inner);
    case NodeKind::TryStatement:
      return compileTry(static_cast<const parser::TryStatement&>(s));
    case NodeKind::ThrowStatement:
      return compileThrow(static_cast<const parser::ThrowStatement&>(s));
    case NodeKind::ClassDecl:
      return compileClassDecl(static_cast<const parser::ClassDecl&>(s));
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
      break;
  }
  return compileError(s.Pos(), msg::UnknownStatement, s.TypeName());
}

// Opens no scope itself; the Block case above puts beginScope and endScope around it.
Status compiler::compileBlockBody(const parser::Block& b) {
  for (const parser::StatementPtr& s : b.Statements) {
    Status r = compileStatement(*s);
    if (!r) return r;
  }
  return {};
}

// The value compiles before the name is declared. A local x whose value reads x therefore gets the
// earlier x, not itself.
Status compiler::compileBinding(const std::string& name, const parser::Pattern* pattern,
                                const parser::Expression& value, bool isConst,
                                const lexer::Position& pos) {
  if (pattern != nullptr) return compileDestructure(*pattern, value, isConst, pos);
  Status r = compileExpression(value);
  if (!r) return r;
  return bindDestructured(name, isConst, clampLine(pos.Line), pos);
}

// Takes the value on top of the stack and binds it to `name`, as a global by name or as a new
// local slot. Plain declarations come here too, through compileBinding.
Status compiler::bindDestructured(const std::string& name, bool isConst, uint16_t line,
                                  const lexer::Position& pos) {
  if (atTopLevel()) {
    // The parameter hides the method of the same name, hence `this->`.
    auto k = this->name(name, pos);
    if (!k) return std::move(k).error();
    cur().emit.emitU16(line, isConst ? OpStoreGlobalConst : OpStoreGlobal, *k);
    return {};
  }
  auto slot = cur().resolver.declareLocal(name, isConst, pos);
  if (!slot) return wrapError(pos, slot.error());
  cur().emit.emitU16(line, OpStoreLocal, *slot);
  return {};
}

// The element loads of a list pattern, shared by declarations and
// parameters: per name DUP, the index, LOAD_INDEX_SAFE and the binding;
// the rest as a slice from the first unnamed index.
static Status unpackList(compiler& c, const parser::ListPattern& p, bool isConst, uint16_t line,
                         const lexer::Position& pos) {
  emitter& em = c.cur().emit;
  // The list stays at the bottom during the loop: [list], DUP [list, list], index [list, list, 0],
  // load [list, element], and the binding takes the element away.
  for (size_t i = 0; i < p.Names.size(); ++i) {
    auto k = c.indexConst(static_cast<int64_t>(i));
    if (!k) return wrapError(pos, k.error());
    em.emit0(line, OpDup);
    em.emitU16(line, OpLoadConst, *k);
    em.emit0(line, OpLoadIndexSafe);
    Status r = c.bindDestructured(p.Names[i], isConst, line, pos);
    if (!r) return r;
  }
  if (!p.Rest.empty()) {
    // With two names, indices 0 and 1 are taken, so the rest starts at 2.
    auto k = c.indexConst(static_cast<int64_t>(p.Names.size()));
    if (!k) return wrapError(pos, k.error());
    em.emit0(line, OpDup);
    em.emitU16(line, OpLoadConst, *k);
    // Records the offset of the slice instruction, so this must stay directly before its emission.
    c.cur().fn->PatternSites.push_back(static_cast<uint32_t>(em.pos()));
    em.emitU8(line, OpBuildSlice, SliceFlagHasStart);
    Status r = c.bindDestructured(p.Rest, isConst, line, pos);
    if (!r) return r;
  }
  // Drops the list that the DUPs kept. With an empty pattern the value is still evaluated, then
  // dropped here.
  em.emit0(line, OpPop);
  return {};
}

// Evaluates the value once and takes all names from that one result. The pattern kind is tested
// first, so an unknown pattern emits nothing.
Status compiler::compileDestructure(const parser::Pattern& pattern, const parser::Expression& value,
                                    bool isConst, const lexer::Position& pos) {
  const uint16_t line = clampLine(pos.Line);
  if (const auto* lp = parser::As<parser::ListPattern>(pattern)) {
    Status r = compileExpression(value);
    if (!r) return r;
    return unpackList(*this, *lp, isConst, line, pos);
  }
  if (const auto* mp = parser::As<parser::MapPattern>(pattern)) {
    Status r = compileExpression(value);
    if (!r) return r;
    for (const std::string& key : mp->Keys) {
      auto k = name(key, pos);
      if (!k) return std::move(k).error();
      cur().emit.emit0(line, OpDup);
      // Must hold the offset of the member load, so nothing may be emitted between this line and
      // the next.
      cur().fn->PatternSites.push_back(static_cast<uint32_t>(cur().emit.pos()));
      cur().emit.emitU16(line, OpLoadMember, *k);
      Status b = bindDestructured(key, isConst, line, pos);
      if (!b) return b;
    }
    cur().emit.emit0(line, OpPop);
    return {};
  }
  return compileError(pos, msg::UnknownPattern, pattern.TypeName());
}

// Expects the value to be on the stack already and consumes it; otherwise it emits the same code
// as compileDestructure. A change to the map loop belongs in both.
Status compiler::compileDestructurePattern(const parser::Pattern& pattern, bool isConst,
                                           const lexer::Position& pos) {
  // Parameters are never at the top level, so every name becomes a local.
  const uint16_t line = clampLine(pos.Line);
  if (const auto* mp = parser::As<parser::MapPattern>(pattern)) {
    for (const std::string& key : mp->Keys) {
      auto k = name(key, pos);
      if (!k) return std::move(k).error();
      cur().emit.emit0(line, OpDup);
      cur().fn->PatternSites.push_back(static_cast<uint32_t>(cur().emit.pos()));
      cur().emit.emitU16(line, OpLoadMember, *k);
      Status b = bindDestructured(key, isConst, line, pos);
      if (!b) return b;
    }
    cur().emit.emit0(line, OpPop);
    return {};
  }
  if (const auto* lp = parser::As<parser::ListPattern>(pattern)) {
    return unpackList(*this, *lp, isConst, line, pos);
  }
  return compileError(pos, msg::UnknownPattern, pattern.TypeName());
}

// The layout with an else branch is: condition, JUMP_IF_FALSE a, then, JUMP b, a: else, b:. The
// conditional jump consumes the condition, so both branches start with a level stack.
Status compiler::compileIf(const parser::IfStatement& n) {
  const uint16_t line = clampLine(n.Pos().Line);
  Status r = compileExpression(*n.Condition);
  if (!r) return r;
  const size_t a = cur().emit.emitJump(line, OpJumpIfFalse);
  r = compileStatement(*n.Then);
  if (!r) return r;
  if (!n.Else) return patch(a, n.Pos());
  // Emitted before `a` is patched, so that a false condition lands behind this jump, on the first
  // instruction of the else branch.
  const size_t b = cur().emit.emitJump(line, OpJump);
  r = patch(a, n.Pos());
  if (!r) return r;
  r = compileStatement(*n.Else);
  if (!r) return r;
  return patch(b, n.Pos());
}

}  // namespace brumo::bytecode
