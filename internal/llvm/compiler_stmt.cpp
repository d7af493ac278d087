// compiler_stmt.cpp — statements and control flow: bindings, blocks,
// wenn, solange, für, prüfe, versuche and gib.
#include "internal/llvm/compiler_internal.h"

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

StmtResult Compiler::compileStatement(const parser::Statement& s) {
  switch (s.Kind) {
    case NodeKind::VarDecl: {
      auto* d = As<parser::VarDecl>(s);
      openBinding(s, d->Name);
      auto r = compileBinding(s, d->Name, d->Value.get());
      if (r) markDeclared(d->Name);
      if (r) closeBinding(d->Name);
      return r;
    }
    case NodeKind::ConstDecl: {
      auto* d = As<parser::ConstDecl>(s);
      openBinding(s, d->Name);
      auto r = compileBinding(s, d->Name, d->Value.get());
      if (r) markDeclared(d->Name);
      if (r) closeBinding(d->Name);
      return r;
    }
    case NodeKind::ExpressionStatement: {
      auto r = compileExpression(*As<parser::ExpressionStatement>(s)->Expression);
      if (!r) return r.error();
      return {};
    }
    case NodeKind::ImportStatement:
      return {};
    case NodeKind::Block:
      return compileStatements(As<parser::Block>(s)->Statements);
    case NodeKind::IfStatement:
      return compileIf(*As<parser::IfStatement>(s));
    case NodeKind::WhileStatement:
      return compileWhile(*As<parser::WhileStatement>(s));
    case NodeKind::ForStatement:
      return compileFor(*As<parser::ForStatement>(s));
    case NodeKind::ForEachStatement:
      return compileForEach(*As<parser::ForEachStatement>(s));
    case NodeKind::SwitchStatement:
      // The very nodes the inference typed, temporary included.
      return compileStatements(
          infer::desugaredSwitch(pi, *As<parser::SwitchStatement>(s)).Statements);
    case NodeKind::TryStatement:
      return compileTry(*As<parser::TryStatement>(s));
    case NodeKind::ReturnStatement:
      return compileReturn(*As<parser::ReturnStatement>(s));
    case NodeKind::ThrowStatement:
      return compileThrow(*As<parser::ThrowStatement>(s));
    case NodeKind::ClassDecl:
      return {};  // lowered before any body
    case NodeKind::FunctionDecl: {
      const std::string& name = As<parser::FunctionDecl>(s)->Name;
      openBinding(s, name);
      auto r = compileNestedFunctionDecl(*As<parser::FunctionDecl>(s));
      if (r) markDeclared(name);
      if (r) closeBinding(name);
      return r;
    }
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::ExportStatement:
      break;
  }
  return unsupported(s, base::Format(msg::StatementForm, s.TypeName()));
}

StmtResult Compiler::compileStatements(const std::vector<parser::StatementPtr>& list) {
  for (const parser::StatementPtr& x : list) {
    if (auto r = compileStatement(*x); !r) return r;
  }
  return {};
}

// wenn Bedingung Block {sonstwenn Bedingung Block} [sonst Block]: a
// sonstwenn is an wenn inside the else block. Every branch ends open (a gib
// leaves a fresh unreachable block), so each gets its jump to the exit.
StmtResult Compiler::compileIf(const parser::IfStatement& s) {
  auto cond = compileCondition(*s.Condition);
  if (!cond) return cond.error();
  BlockFamily fam = blocks("if");
  ::llvm::BasicBlock* then = fam("then");
  ::llvm::BasicBlock* otherwise = s.Else != nullptr ? fam("else") : nullptr;
  ::llvm::BasicBlock* exit = fam("exit");
  b.CreateCondBr(cond->V, then, otherwise != nullptr ? otherwise : exit);
  b.SetInsertPoint(then);
  if (auto r = compileStatements(s.Then->Statements); !r) return r;
  b.CreateBr(exit);
  if (otherwise != nullptr) {
    b.SetInsertPoint(otherwise);
    if (auto r = compileStatement(*s.Else); !r) return r;
    b.CreateBr(exit);
  }
  b.SetInsertPoint(exit);
  return {};
}

// solange Bedingung Block: the condition is tested before every round.
StmtResult Compiler::compileWhile(const parser::WhileStatement& s) {
  BlockFamily fam = blocks("while");
  ::llvm::BasicBlock* head = fam("head");
  ::llvm::BasicBlock* body = fam("body");
  ::llvm::BasicBlock* exit = fam("exit");
  b.CreateBr(head);
  b.SetInsertPoint(head);
  auto cond = compileCondition(*s.Condition);
  if (!cond) return cond.error();
  b.CreateCondBr(cond->V, body, exit);
  b.SetInsertPoint(body);
  if (auto r = compileStatements(s.Body->Statements); !r) return r;
  b.CreateBr(head);
  b.SetInsertPoint(exit);
  return {};
}

// für Name = Start bis Ende [schritt Schritt] Block: start, end and step
// are evaluated once, in this order. The variable itself is the counter, so
// the body may move it; after the loop it holds the first value past the
// end. A negative step counts down to the end; a step of 0 ends the program
// with the interpreter's message, as the interpreter does.
StmtResult Compiler::compileFor(const parser::ForStatement& s) {
  auto start = compileExpression(*s.Start);
  if (!start) return start.error();
  auto end = compileExpression(*s.End);
  if (!end) return end.error();
  Typed step{b.getInt64(1), infer::TypGanzI64};
  if (s.Step != nullptr) {
    auto r = compileExpression(*s.Step);
    if (!r) return r.error();
    step = *r;
  }
  if (start->T != infer::TypGanzI64 || end->T != infer::TypGanzI64 || step.T != infer::TypGanzI64) {
    return CompileError{s.Pos(), base::Format(msg::ForVarNotGanz, s.Var)};
  }
  enterRetypedLoopVars(s);
  ::llvm::Value* slot = loopSlotFor(s.Var, infer::TypGanzI64);
  if (slot == nullptr) return CompileError{s.Pos(), base::Format(msg::LoopVarOtherType, s.Var)};
  const lexer::Position& pos = s.Pos();
  // The direction is known when the step is a constant, as it nearly always
  // is; otherwise the head asks the step's sign on every round.
  auto* constant = ::llvm::dyn_cast<::llvm::ConstantInt>(step.V);
  if (constant == nullptr || constant->isZero()) {
    BlockFamily check = blocks("for.step");
    ::llvm::BasicBlock* bad = check("zero");
    ::llvm::BasicBlock* ok = check("ok");
    b.CreateCondBr(b.CreateICmpEQ(step.V, b.getInt64(0)), bad, ok);
    b.SetInsertPoint(bad);
    b.CreateCall(br.throwStepZero, {line(pos), column(pos)});
    b.CreateCall(br.defaultUnwind);
    b.CreateUnreachable();
    b.SetInsertPoint(ok);
  }
  store(start->V, loopPlace(s.Var, slot));
  markDeclared(s.Var);
  BlockFamily fam = blocks("for");
  ::llvm::BasicBlock* head = fam("head");
  ::llvm::BasicBlock* body = fam("body");
  ::llvm::BasicBlock* exit = fam("exit");
  b.CreateBr(head);
  b.SetInsertPoint(head);
  ::llvm::Value* i = load(b.getInt64Ty(), loopPlace(s.Var, slot), s.Var);
  ::llvm::Value* more = nullptr;
  if (constant != nullptr && !constant->isZero()) {
    more = constant->isNegative() ? b.CreateICmpSGE(i, end->V) : b.CreateICmpSLE(i, end->V);
  } else {
    more = b.CreateSelect(b.CreateICmpSGT(step.V, b.getInt64(0)), b.CreateICmpSLE(i, end->V),
                          b.CreateICmpSGE(i, end->V));
  }
  b.CreateCondBr(more, body, exit);
  b.SetInsertPoint(body);
  if (auto r = compileStatements(s.Body->Statements); !r) return r;
  ::llvm::Value* now = load(b.getInt64Ty(), loopPlace(s.Var, slot), s.Var);
  store(ganzWithOverflow(::llvm::Intrinsic::sadd_with_overflow, now, step.V, br.opPlus, pos),
        loopPlace(s.Var, slot));
  b.CreateBr(head);
  b.SetInsertPoint(exit);
  return {};
}

// versuche: the body runs under a try frame whose registers _setjmp saves in
// this function's own frame; an error raised inside jumps back to it with a
// non-zero result, and the handler runs with the frame already popped, so
// that its own errors reach the next outer frame. Variables are read and
// written as volatile, so values stored before the jump are what the
// handler sees.
StmtResult Compiler::compileTry(const parser::TryStatement& t) {
  ::llvm::Value* env = b.CreateCall(br.tryPush);
  ::llvm::CallInst* saved = b.CreateCall(
      br.setjmp, {env, ::llvm::ConstantPointerNull::get(::llvm::PointerType::get(ctx, 0))});
  saved->addFnAttr(::llvm::Attribute::ReturnsTwice);
  BlockFamily fam = blocks("try");
  ::llvm::BasicBlock* body = fam("body");
  ::llvm::BasicBlock* handler = fam("catch");
  ::llvm::BasicBlock* end = fam("end");
  b.CreateCondBr(b.CreateICmpEQ(saved, b.getInt32(0)), body, handler);
  b.SetInsertPoint(body);
  for (const parser::StatementPtr& x : t.Body->Statements) {
    if (auto r = compileStatement(*x); !r) return r;
  }
  b.CreateCall(br.tryPop);
  b.CreateBr(end);
  b.SetInsertPoint(handler);
  b.CreateCall(br.tryPop);
  ::llvm::Value* caught = b.CreateCall(br.thrownHandleLoad);
  // Each catch of a captured name makes a new cell (the inference records
  // it): a closure made by an earlier catch keeps the error it saw.
  if (currentInfo != nullptr &&
      infer::bindingAt(*currentInfo, &t, t.CatchVarName) == infer::Binding::NewCell &&
      ensureCell(t.CatchVarName) != nullptr) {
    renewCell(t.CatchVarName, caught);
  } else {
    store(caught, slotFor(t.CatchVarName, infer::TypClassInstance));
  }
  b.CreateCall(br.thrownClear);
  if (t.CatchBlock != nullptr) {
    for (const parser::StatementPtr& x : t.CatchBlock->Statements) {
      if (auto r = compileStatement(*x); !r) return r;
    }
  }
  b.CreateBr(end);
  b.SetInsertPoint(end);
  return {};
}

::llvm::Value* Compiler::slotFor(const std::string& name, BrumoType type) {
  if (::llvm::Value* cell = cellOf(name)) return cell;
  if (currentInfo == &pi.Top) {
    if (auto g = globals.find(name); g != globals.end()) return g->second;
  }
  ::llvm::Value*& slot = locals[name];
  if (slot == nullptr) {
    // Slots live at the head of the entry block, zero until assigned.
    ::llvm::IRBuilder<> head(entry, entry->begin());
    slot = head.CreateAlloca(slotType(type), nullptr, name);
    head.CreateStore(::llvm::Constant::getNullValue(slotType(type)), slot);
  }
  return slot;
}

void Compiler::bindParam(const std::string& name, BrumoType type, ::llvm::Value* arg) {
  ::llvm::Value* place = cellOf(name);
  if (place == nullptr) {
    // No zero store ahead of the argument: the address sanitizer moves a
    // function's argument stores into its plain slots to the top of the
    // entry block, past such a store, which would then wipe the argument.
    ::llvm::Value*& slot = locals[name];
    if (slot == nullptr) {
      ::llvm::IRBuilder<> head(entry, entry->begin());
      slot = head.CreateAlloca(slotType(type), nullptr, name);
    }
    place = slot;
  }
  store(arg, place);
}

void Compiler::startRetypedLoopVars() {
  if (currentInfo == nullptr) return;
  for (const auto& [name, v] : currentInfo->RetypedVarStart) currentInfo->Vars.set(name, v);
}

void Compiler::enterRetypedLoopVars(const parser::Statement& loop) {
  auto it = currentInfo->RetypedLoopVars.find(&loop);
  if (it == currentInfo->RetypedLoopVars.end()) return;
  for (const infer::VarInfo& v : it->second) {
    currentInfo->Vars.set(v.Name, v);
    ::llvm::IRBuilder<> head(entry, entry->begin());
    ::llvm::Value* slot = head.CreateAlloca(slotType(v.Type), nullptr, v.Name);
    head.CreateStore(::llvm::Constant::getNullValue(slotType(v.Type)), slot);
    locals[v.Name] = slot;
  }
}

::llvm::Value* Compiler::loopSlotFor(const std::string& name, BrumoType type) {
  // A captured loop variable lives in its cell, one for every round: the
  // closures made in the body share it, and after the loop it holds what
  // the variable held last.
  if (::llvm::Value* cellSlot = ensureCell(name)) {
    const infer::VarInfo* v = currentInfo->Vars.find(name);
    return slotType(v->Type) == slotType(type) ? cellSlot : nullptr;
  }
  // In a function the loop variable is the function's own, as the
  // inference declares it; at the top level it may be a global.
  ::llvm::Value* place = nullptr;
  if (auto l = locals.find(name); l != locals.end()) {
    place = l->second;
  } else if (currentInfo == &pi.Top) {
    if (auto g = globals.find(name); g != globals.end()) place = g->second;
  }
  if (place == nullptr) return slotFor(name, type);
  ::llvm::Type* held = nullptr;
  if (auto* a = ::llvm::dyn_cast<::llvm::AllocaInst>(place)) held = a->getAllocatedType();
  if (auto* g = ::llvm::dyn_cast<::llvm::GlobalVariable>(place)) held = g->getValueType();
  return held == slotType(type) ? place : nullptr;
}

::llvm::Value* Compiler::loopPlace(const std::string& name, ::llvm::Value* slot) {
  if (::llvm::Value* cell = cellOf(name)) return cell;
  return slot;
}

StmtResult Compiler::compileBinding(const parser::Statement& s, const std::string& name,
                                    const parser::Expression* value) {
  const infer::VarInfo* v = currentInfo->Vars.find(name);
  if (v == nullptr) return CompileError{s.Pos(), base::Format(msg::UnknownVariable, name)};
  if (!supported(v->Type))
    return notGenerated(s, base::Format(msg::FormVariable, infer::userName(v->Type)));
  if (auto l = byteLists.find(name); l != byteLists.end()) {
    auto r = storeByteListFill(l->second, *value);
    if (!r) return r.error();
    return {};
  }
  // nimm xs = [] gives a liste<beliebig>, or a list that only ever gets
  // values of one kind, a new empty list.
  if (auto* empty = parser::AsListLiteral(value);
      empty != nullptr && empty->Elements.empty() &&
      (v->Type == infer::TypBoxedListAny || infer::isHomogeneousBoxedList(v->Type))) {
    ::llvm::Value* list = b.CreateCall(cb.listCreate);
    if (auto elem = infer::elementTypeOfList(v->Type); elem && v->Type != infer::TypBoxedListAny) {
      ::llvm::Function* art = declare(RuntimeFn::brumo_liste_art);
      b.CreateCall(art, {list, b.getInt64(static_cast<uint64_t>(slotKindOf(*elem)))});
    }
    store(list, slotFor(name, v->Type));
    return {};
  }
  auto r = compileExpression(*value);
  if (!r) return r.error();
  if (auto shared = copiesSharedList(v->Type, r->T, *value))
    return CompileError{value->Pos(),
                        base::Format(msg::SharedListCopy, name, infer::userName(*shared))};
  auto val = coerce(v->Type, *r, value->Pos());
  if (!val) return val.error();
  store(val->V, slotFor(name, v->Type));
  return {};
}

StmtResult Compiler::compileReturn(const parser::ReturnStatement& r) {
  ::llvm::Type* result = current->getReturnType();
  if (r.Value == nullptr || r.Value->Kind == NodeKind::NilLiteral) {
    if (result->isVoidTy()) {
      b.CreateRetVoid();
    } else {
      b.CreateRet(::llvm::Constant::getNullValue(result));
    }
  } else {
    auto v = compileExpression(*r.Value);
    if (!v) return v.error();
    if (result->isVoidTy()) {
      b.CreateRetVoid();
    } else {
      auto out = coerce(currentInfo->ReturnTyp, *v, r.Pos());
      if (!out) return out.error();
      b.CreateRet(out->V);
    }
  }
  // Statements after a gib are never reached; they still need a block.
  b.SetInsertPoint(blocks("gib")("nach"));
  return {};
}

}  // namespace brumo::llvm
