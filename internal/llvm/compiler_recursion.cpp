// compiler_recursion.cpp — recursion unrolled by copies of the body. The
// optimiser never inlines a function into itself, so a small recursive
// function such as fib pays a whole call for every leaf. Two copies of its
// body, f calling f.r1 calling f.r2 calling f, are ordinary callees that it
// inlines: f then calls itself a quarter as often, and the leaves of the
// recursion run inline. Every copy is the same code from the same source,
// so results, errors and their positions stay the same.
#include "internal/llvm/compiler_internal.h"

#include <llvm/IR/Instructions.h>

namespace brumo::llvm {

namespace {

// A copy's size in instructions, and how large all copies together may
// grow: f, its k self-calls' copies and their k² self-calls' copies.
constexpr size_t MaxBodyInstructions = 120;
constexpr size_t MaxUnrolledInstructions = 800;

struct Shape {
  size_t instructions = 0;
  std::vector<::llvm::CallInst*> selfCalls;
  bool setsJump = false;
};

Shape shapeOf(::llvm::Function* f, ::llvm::Function* setjmp) {
  Shape s;
  for (::llvm::BasicBlock& block : *f) {
    for (::llvm::Instruction& inst : block) {
      s.instructions++;
      auto* call = ::llvm::dyn_cast<::llvm::CallInst>(&inst);
      if (call == nullptr) continue;
      if (call->getCalledFunction() == f) s.selfCalls.push_back(call);
      if (call->getCalledFunction() == setjmp) s.setsJump = true;
    }
  }
  return s;
}

}  // namespace

StmtResult Compiler::unrollRecursion(const parser::FunctionDecl& fd) {
  ::llvm::Function* f = userFns.at(fd.Name);
  Shape s = shapeOf(f, br.setjmp);
  size_t k = s.selfCalls.size();
  // A versuche's setjmp keeps the optimiser from inlining the copies.
  if (k == 0 || s.setsJump || s.instructions > MaxBodyInstructions) return {};
  if (s.instructions * (1 + k + k * k) > MaxUnrolledInstructions) return {};
  auto copy = [&](std::string_view suffix) {
    return ::llvm::Function::Create(f->getFunctionType(), ::llvm::GlobalValue::InternalLinkage,
                                    f->getName() + suffix, *mod);
  };
  ::llvm::Function* first = copy(".r1");
  ::llvm::Function* second = copy(".r2");
  userFns[fd.Name] = second;
  StmtResult r = compileFunctionBody(fd, first);
  userFns[fd.Name] = f;
  if (!r) return r;
  if (r = compileFunctionBody(fd, second); !r) return r;
  for (::llvm::CallInst* call : s.selfCalls) call->setCalledFunction(first);
  return {};
}

}  // namespace brumo::llvm
