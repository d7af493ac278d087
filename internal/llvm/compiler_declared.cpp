// compiler_declared.cpp — reads of a variable whose declaration may not have
// run. A function keeps one slot per name for its whole body, so a name
// declared only in a branch or loop body that did not run would read the
// slot's zero. Such reads test a flag that the name's declarations set, and
// stop the program as the interpreters do when it is still clear. A global
// read by a function, method or closure is tested the same way when that
// code may run before the global's declaration did. Which reads test a
// flag, and where the flag lives, the inference decides (infer/identity.cpp).
#include "internal/llvm/compiler_internal.h"

#include <algorithm>

namespace brumo::llvm {

void Compiler::readDeclaredRecords() {
  declaredFlags.clear();
  boundFlags.clear();
  uncertainReads.clear();
  flaggedCells.clear();
  if (currentInfo == nullptr) return;
  uncertainReads = currentInfo->UncertainReads;
  flaggedCells = currentInfo->FlaggedCells;
  for (const std::string& name : currentInfo->DeclaredFlags) {
    ::llvm::IRBuilder<> head(entry, entry->begin());
    ::llvm::Value* flag = head.CreateAlloca(b.getInt1Ty(), nullptr, name + ".declared");
    head.CreateStore(b.getFalse(), flag);
    declaredFlags[name] = flag;
  }
}

::llvm::Value* Compiler::cellDeclaredFlag(const std::string& name) {
  ::llvm::Value* cell = cellOf(name);
  return cell != nullptr ? cellFlag(cell) : nullptr;
}

bool Compiler::capturedUnsure(const std::string& name) const {
  return currentInfo != nullptr && currentInfo->UnsureCaptures.count(name) != 0;
}

void Compiler::markDeclared(const std::string& name) {
  if (auto f = declaredFlags.find(name); f != declaredFlags.end()) store(b.getTrue(), f->second);
  if (flaggedCells.count(name) != 0) {
    if (::llvm::Value* flag = cellDeclaredFlag(name)) store(b.getTrue(), flag);
  }
  if (currentInfo != &pi.Top) return;
  if (auto g = globalDeclaredFlags.find(name); g != globalDeclaredFlags.end()) {
    store(b.getTrue(), g->second);
  }
}

void Compiler::checkDeclared(const parser::Identifier& id, bool assigned) {
  ::llvm::Value* flag = nullptr;
  if (uncertainReads.count(&id) != 0) {
    if (auto f = declaredFlags.find(id.Name); f != declaredFlags.end()) {
      flag = f->second;
    } else if (capturedUnsure(id.Name)) {
      flag = cellDeclaredFlag(id.Name);
    }
  } else if (currentInfo != &pi.Top) {
    // Outside the top level a global is read whenever the code runs, which
    // may be before its declaration did.
    auto g = globalDeclaredFlags.find(id.Name);
    if (g != globalDeclaredFlags.end() && storageOf(id.Name).place == globals.at(id.Name)) {
      flag = g->second;
    }
  }
  if (flag == nullptr) return;
  ::llvm::Value* declared = load(b.getInt1Ty(), flag);
  BlockFamily fam = blocks("declared");
  ::llvm::BasicBlock* bad = fam("no");
  ::llvm::BasicBlock* ok = fam("yes");
  b.CreateCondBr(declared, ok, bad);
  b.SetInsertPoint(bad);
  b.CreateCall(declare(RuntimeFn::brumo_throw_unknown_variable),
               {cString(std::string(writtenName(id.Name))), b.getInt8(assigned ? 1 : 0),
                line(id.Pos()), column(id.Pos())});
  b.CreateCall(br.defaultUnwind);
  b.CreateUnreachable();
  b.SetInsertPoint(ok);
}

void Compiler::defineGlobalDeclaredFlags() {
  // The globals surely declared before the program's own code first runs
  // need no flag (the inference finds them).
  const infer::NameSet& early = pi.EarlyGlobals;
  std::vector<std::string> names;
  for (const auto& [name, g] : globals) {
    if (early.count(name) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    globalDeclaredFlags[name] =
        new ::llvm::GlobalVariable(*mod, b.getInt1Ty(), false, ::llvm::GlobalValue::InternalLinkage,
                                   b.getFalse(), "brumo.global." + name + ".declared");
  }
}

}  // namespace brumo::llvm
