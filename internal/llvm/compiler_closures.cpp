// compiler_closures.cpp — closures: one IR function per closure, the block
// in collector memory that is a function value at run time (word 0 the
// code, then one cell pointer per captured name), the heap cells that
// captured variables live in, and calls through a function value.
#include "internal/llvm/compiler_internal.h"

#include <algorithm>

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

// Bytes of one word of a closure block, and of a cell holding a plain slot
// or a nullable pair.
static constexpr uint64_t WordBytes = 8;
static constexpr uint64_t PairCellBytes = 16;

// "<closure#7>" gives "brumo.closure.7".
static std::string closureIRName(const std::string& key) {
  std::string out = "brumo.";
  for (char ch : key) {
    if (ch == '<' || ch == '>') continue;
    out += ch == '#' ? '.' : ch;
  }
  return out;
}

::llvm::Function* Compiler::gcMalloc() {
  return declareSymbol("GC_malloc", ::llvm::PointerType::get(ctx, 0), {b.getInt64Ty()});
}

::llvm::Value* Compiler::newCell(BrumoType t, ::llvm::IRBuilder<>& at, bool flagged) {
  // A flagged cell keeps its flag behind a pair's room; the collector's
  // blocks start cleared, so the flag starts clear.
  uint64_t bytes = flagged ? PairCellBytes + 1 : infer::isNullable(t) ? PairCellBytes : WordBytes;
  return at.CreateCall(gcMalloc(), {at.getInt64(bytes)}, "zelle");
}

::llvm::Value* Compiler::cellFlag(::llvm::Value* cell) {
  return b.CreateConstGEP1_64(b.getInt8Ty(), cell, PairCellBytes, "declared");
}

::llvm::Value* Compiler::ensureCell(const std::string& name) {
  if (auto l = locals.find(name); l != locals.end()) {
    return cellVars.count(name) != 0 ? l->second : nullptr;
  }
  if (currentInfo == nullptr || currentInfo->CapturedLocals.count(name) == 0) return nullptr;
  const infer::VarInfo* v = currentInfo->Vars.find(name);
  if (v == nullptr) return nullptr;
  // The cell pointer lives in an entry-block slot that gets its first cell
  // right there: every later use is dominated, and a closure made before
  // the variable's binding (itself, or one that refers to it ahead) already
  // shares the cell that the binding fills.
  ::llvm::IRBuilder<> head(entry, entry->begin());
  ::llvm::AllocaInst* slot =
      head.CreateAlloca(::llvm::PointerType::get(ctx, 0), nullptr, name + ".zelle");
  ::llvm::IRBuilder<> init(entry, std::next(slot->getIterator()));
  init.CreateStore(newCell(v->Type, init, flaggedCells.count(name) != 0), slot);
  locals[name] = slot;
  cellVars.insert(name);
  return slot;
}

::llvm::Value* Compiler::cellOf(const std::string& name) {
  ::llvm::Value* slot = ensureCell(name);
  if (slot == nullptr) return nullptr;
  return load(::llvm::PointerType::get(ctx, 0), slot, name + ".z");
}

void Compiler::renewCell(const std::string& name, ::llvm::Value* init) {
  ::llvm::Value* slot = ensureCell(name);
  if (slot == nullptr) return;
  const infer::VarInfo* v = currentInfo->Vars.find(name);
  ::llvm::Type* t = slotType(v->Type);
  bool flagged = flaggedCells.count(name) != 0;
  ::llvm::Value* old =
      init == nullptr || flagged ? load(::llvm::PointerType::get(ctx, 0), slot) : nullptr;
  if (init == nullptr) init = load(t, old);
  ::llvm::Value* cell = newCell(v->Type, b, flagged);
  store(init, cell);
  // Declared in an earlier round or not: the new cell says the same.
  if (flagged) store(load(b.getInt1Ty(), cellFlag(old)), cellFlag(cell));
  store(cell, slot);
}

void Compiler::openBinding(const parser::Node& at, const std::string& name) {
  if (currentInfo == nullptr ||
      infer::bindingAt(*currentInfo, &at, name) != infer::Binding::NewCellAfterFirstRun) {
    return;
  }
  if (ensureCell(name) == nullptr) return;
  ::llvm::Value*& ran = boundFlags[name];
  if (ran == nullptr) {
    ::llvm::IRBuilder<> head(entry, entry->begin());
    ran = head.CreateAlloca(b.getInt1Ty(), nullptr, name + ".gebunden");
    head.CreateStore(b.getFalse(), ran);
  }
  // The first run fills the cell made at entry, which a closure made in an
  // earlier round may hold already; a later run makes a new cell holding
  // what the variable held, so a closure in the value sees the binding.
  BlockFamily fam = blocks("cell");
  ::llvm::BasicBlock* renew = fam("new");
  ::llvm::BasicBlock* done = fam("done");
  b.CreateCondBr(load(b.getInt1Ty(), ran), renew, done);
  b.SetInsertPoint(renew);
  renewCell(name, nullptr);
  b.CreateBr(done);
  b.SetInsertPoint(done);
}

void Compiler::closeBinding(const std::string& name) {
  if (auto f = boundFlags.find(name); f != boundFlags.end()) store(b.getTrue(), f->second);
}

::llvm::FunctionType* Compiler::closureFnType(const infer::FuncInfo& info) {
  std::vector<::llvm::Type*> params{::llvm::PointerType::get(ctx, 0)};
  for (BrumoType t : info.Params) params.push_back(slotType(t));
  ::llvm::Type* ret =
      info.ReturnTyp == infer::TypNichts ? b.getInt64Ty() : slotType(info.ReturnTyp);
  return ::llvm::FunctionType::get(ret, params, false);
}

std::vector<std::string> Compiler::closureNames() {
  std::vector<std::string> keys;
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.IsClosure) keys.push_back(name);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

StmtResult Compiler::declareClosures() {
  for (const std::string& key : closureNames()) {
    const infer::FuncInfo& info = *pi.Funcs.find(key);
    for (BrumoType t : info.Params) {
      if (!supported(t))
        return notGenerated(*info.Decl, base::Format(msg::FormParameter, infer::userName(t)));
    }
    if (info.ReturnTyp != infer::TypNichts && !supported(info.ReturnTyp)) {
      return notGenerated(*info.Decl,
                          base::Format(msg::FormReturnValue, infer::userName(info.ReturnTyp)));
    }
    ::llvm::Function* fn = ::llvm::Function::Create(
        closureFnType(info), ::llvm::GlobalValue::InternalLinkage, closureIRName(key), *mod);
    fn->getArg(0)->setName("env");
    for (size_t i = 0; i < info.ParamNames.size(); i++) {
      fn->getArg(static_cast<unsigned>(i + 1))->setName(info.ParamNames[i]);
    }
    userFns[key] = fn;
  }
  return {};
}

StmtResult Compiler::compileClosureBodies() {
  for (const std::string& key : closureNames()) {
    infer::FuncInfo& info = *pi.Funcs.find(key);
    current = userFns.at(key);
    currentInfo = &info;
    startRetypedLoopVars();
    // A closure made in a method reaches the object through its captured
    // "dies".
    ownerClass = info.OwnerClass;
    locals.clear();
    byteLists.clear();
    cellVars.clear();
    const parser::Block* body = info.Decl->Body.get();
    volatileSlots = body != nullptr && containsTry(body->Statements);
    entry = ::llvm::BasicBlock::Create(ctx, "entry", current);
    b.SetInsertPoint(entry);
    readDeclaredRecords();
    // The captured cells: word i + 1 of the block holds the cell of the
    // i-th captured name.
    ::llvm::Value* env = current->getArg(0);
    for (size_t i = 0; i < info.CaptureNames.size(); i++) {
      const std::string& name = info.CaptureNames[i];
      if (info.Vars.find(name) == nullptr) {
        return CompileError{info.Decl->Pos(), base::Format(msg::CaptureWithoutType, name)};
      }
      ::llvm::Value* word = b.CreateGEP(b.getInt64Ty(), env, b.getInt64(i + 1));
      ::llvm::Value* cell = b.CreateIntToPtr(closureWord(b.CreateLoad(b.getInt64Ty(), word)),
                                             ::llvm::PointerType::get(ctx, 0), name + ".z");
      ::llvm::IRBuilder<> head(entry, entry->begin());
      ::llvm::AllocaInst* slot =
          head.CreateAlloca(::llvm::PointerType::get(ctx, 0), nullptr, name + ".zelle");
      b.CreateStore(cell, slot);
      locals[name] = slot;
      cellVars.insert(name);
    }
    for (size_t i = 0; i < info.ParamNames.size(); i++) {
      bindParam(info.ParamNames[i], info.Params[i], current->getArg(static_cast<unsigned>(i + 1)));
    }
    if (body != nullptr) {
      if (auto r = compileStatements(body->Statements); !r) return r;
    }
    b.CreateRet(::llvm::Constant::getNullValue(current->getReturnType()));
    addStackCheck(current, info.Decl->Pos());
  }
  ownerClass = nullptr;
  return {};
}

// The words of a closure block (its code and its cells) are written once,
// when the block is made, and never again: marked so, a load of one is
// answered by that store even across calls, and a closure called where it
// was made in sight is called directly and can be inlined.
::llvm::Instruction* Compiler::closureWord(::llvm::Instruction* access) {
  access->setMetadata(::llvm::LLVMContext::MD_invariant_group, ::llvm::MDNode::get(ctx, {}));
  return access;
}

ExprResult Compiler::compileClosureValue(const std::string& key, const parser::Node& at) {
  const infer::FuncInfo* info = pi.Funcs.find(key);
  auto fn = userFns.find(key);
  if (info == nullptr || fn == userFns.end()) {
    return CompileError{at.Pos(), base::Format(msg::ClosureNotDeclared, key)};
  }
  size_t n = info->CaptureNames.size();
  ::llvm::Value* block = b.CreateCall(gcMalloc(), {b.getInt64((n + 1) * WordBytes)}, "closure");
  closureWord(b.CreateStore(b.CreatePtrToInt(fn->second, b.getInt64Ty()), block));
  for (size_t i = 0; i < n; i++) {
    const std::string& name = info->CaptureNames[i];
    ::llvm::Value* cell = cellOf(name);
    if (cell == nullptr) {
      return CompileError{info->Decl->Pos(), base::Format(msg::CaptureCellMissing, name)};
    }
    ::llvm::Value* word = b.CreateGEP(b.getInt64Ty(), block, b.getInt64(i + 1));
    closureWord(b.CreateStore(b.CreatePtrToInt(cell, b.getInt64Ty()), word));
  }
  return Typed{b.CreatePtrToInt(block, b.getInt64Ty()), infer::TypFunktion};
}

::llvm::Value* Compiler::topLevelFunctionValue(const std::string& name) {
  const infer::FuncInfo* info = infer::topLevelFunction(pi, name);
  auto fn = userFns.find(name);
  if (info == nullptr || fn == userFns.end()) return nullptr;
  ::llvm::Function*& adapter = valueAdapters[fn->second];
  if (adapter == nullptr) {
    adapter = ::llvm::Function::Create(closureFnType(*info), ::llvm::GlobalValue::InternalLinkage,
                                       fn->second->getName() + "_value_adapter", *mod);
    adapter->getArg(0)->setName("env");
    ::llvm::IRBuilder<> at(::llvm::BasicBlock::Create(ctx, "entry", adapter));
    std::vector<::llvm::Value*> args;
    for (unsigned i = 1; i < adapter->arg_size(); i++) args.push_back(adapter->getArg(i));
    ::llvm::Value* v = at.CreateCall(fn->second, args);
    // A function without result answers 0, as a closure without result does.
    at.CreateRet(fn->second->getReturnType()->isVoidTy() ? at.getInt64(0) : v);
  }
  return buildZeroCellClosure(adapter);
}

ExprResult Compiler::compileFunctionLiteral(const parser::FunctionLiteral& f) {
  auto it = pi.ClosureLit.find(&f);
  if (it == pi.ClosureLit.end())
    return CompileError{f.Pos(), std::string(msg::LiteralNotRegistered)};
  return compileClosureValue(it->second, f);
}

StmtResult Compiler::compileNestedFunctionDecl(const parser::FunctionDecl& d) {
  auto it = pi.ClosureNested.find(&d);
  if (it == pi.ClosureNested.end())
    return CompileError{d.Pos(), std::string(msg::NestedNotRegistered)};
  // The storage exists before the value is made, so that the function can
  // call itself through its own cell.
  ::llvm::Value* place = slotFor(d.Name, infer::TypFunktion);
  auto v = compileClosureValue(it->second, d);
  if (!v) return v.error();
  store(v->V, place);
  return {};
}

::llvm::Value* Compiler::callableHandle(::llvm::Value* handle, const lexer::Position& pos) {
  raiseIf(b.CreateICmpEQ(handle, b.getInt64(0)), "call.nichts", br.throwNotCallable,
          {line(pos), column(pos)});
  return handle;
}

ExprResult Compiler::compileIndirectCall(const parser::CallExpression& c,
                                         const parser::Identifier& id, const infer::VarInfo& var) {
  const infer::FuncInfo* info = pi.Funcs.find(var.FuncName);
  if (info == nullptr)
    return CompileError{c.Pos(), base::Format(msg::ClosureSignatureMissing, id.Name)};
  if (c.Args.size() != info->Params.size()) {
    return CompileError{c.Pos(), base::Format(msg::ClosureArgCount, id.Name)};
  }
  Storage st = storageOf(id.Name);
  if (st.place == nullptr)
    return CompileError{c.Pos(), base::Format(msg::UnknownVariable, id.Name)};
  checkDeclared(id, false);
  ::llvm::Value* handle = callableHandle(load(b.getInt64Ty(), st.place, id.Name), c.Pos());
  ::llvm::Value* env = b.CreateIntToPtr(handle, ::llvm::PointerType::get(ctx, 0));
  ::llvm::Value* code = closureWord(b.CreateLoad(::llvm::PointerType::get(ctx, 0), env, "code"));
  std::vector<::llvm::Value*> args{env};
  for (size_t i = 0; i < c.Args.size(); i++) {
    auto a = compileExpression(*c.Args[i]);
    if (!a) return a;
    BrumoType p = info->Params[i];
    if (a->T == infer::TypBoxedValue && infer::isImplicitUnboxTarget(p)) {
      a = unboxValueForTypedParam(p, a->V, c.Args[i]->Pos());
      if (!a) return a;
    }
    args.push_back(a->V);
  }
  ::llvm::Value* v = b.CreateCall(closureFnType(*info), code, args);
  if (info->ReturnTyp == infer::TypNichts) v = b.getInt64(0);
  return Typed{v, inferExprType(c)};
}

}  // namespace brumo::llvm
