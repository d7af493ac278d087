// compiler_stmt.cpp — statements and control flow: bindings, blocks,
// versuche and gib.
#include "internal/llvm/compiler_internal.h"

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

StmtResult Compiler::compileStatement(const parser::Statement& s) {
  switch (s.Kind) {
    case NodeKind::VarDecl: {
      auto* d = As<parser::VarDecl>(s);
      return compileBinding(s, d->Name, d->Value.get());
    }
    case NodeKind::ConstDecl: {
      auto* d = As<parser::ConstDecl>(s);
      return compileBinding(s, d->Name, d->Value.get());
    }
    case NodeKind::ExpressionStatement: {
      auto r = compileExpression(*As<parser::ExpressionStatement>(s)->Expression);
      if (!r) return r.error();
      return {};
    }
    case NodeKind::ImportStatement:
      return {};
    case NodeKind::Block:
      for (const parser::StatementPtr& x : As<parser::Block>(s)->Statements) {
        if (auto r = compileStatement(*x); !r) return r;
      }
      return {};
    case NodeKind::TryStatement:
      return compileTry(*As<parser::TryStatement>(s));
    case NodeKind::ReturnStatement:
      return compileReturn(*As<parser::ReturnStatement>(s));
    default:
      return unsupported(s, base::Format(msg::StatementForm, s.TypeName()));
  }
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
  ::llvm::BasicBlock* body = newBlock("try.body");
  ::llvm::BasicBlock* handler = newBlock("try.catch");
  ::llvm::BasicBlock* end = newBlock("try.end");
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
  b.CreateStore(caught, slotFor(t.CatchVarName, infer::TypClassInstance), true);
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

StmtResult Compiler::compileBinding(const parser::Statement& s, const std::string& name,
                                    const parser::Expression* value) {
  const infer::VarInfo* v = currentInfo->Vars.find(name);
  if (v == nullptr) return CompileError{s.Pos(), base::Format(msg::UnknownVariable, name)};
  if (!supported(v->Type)) return notGenerated(s, "Variable vom Typ " + infer::userName(v->Type));
  auto r = compileExpression(*value);
  if (!r) return r.error();
  ::llvm::Value* val = convertTo(v->Type, *r);
  b.CreateStore(val, slotFor(name, v->Type), true);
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
      b.CreateRet(convertTo(currentInfo->ReturnTyp, *v));
    }
  }
  // Statements after a gib are never reached; they still need a block.
  b.SetInsertPoint(newBlock("nach.gib"));
  return {};
}

}  // namespace brumo::llvm
