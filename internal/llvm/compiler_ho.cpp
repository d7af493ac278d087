// compiler_ho.cpp — function arguments of module calls: the closure handle
// the runtime receives and calls back through its trampolines. A closure is
// passed as its own block; a top-level function gets a block without cells
// whose code ignores the block; a predicate is wrapped so that its truth
// value comes back as an 8-bit 0 or 1.
#include "internal/llvm/compiler_internal.h"

#include <llvm/Support/raw_ostream.h>

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;

// Bytes of a block of one word, and of the two-word block of a predicate.
static constexpr uint64_t OneWordBlock = 8;
// Word 0 holds the address of the code and word 1 the wrapped predicate's handle: 2 * 8 bytes.
static constexpr uint64_t TwoWordBlock = 16;

// Gives the parameter types behind the block pointer, one or two of them. An unknown first type
// still yields a parameter, passed as a 64-bit word; an unknown second type means there is none.
std::vector<::llvm::Type*> Compiler::hoArgParamTypes(const infer::StdlibSig& sig) {
  std::vector<::llvm::Type*> out;
  out.push_back(sig.HOArgType == infer::TypUnbekannt ? b.getInt64Ty() : slotType(sig.HOArgType));
  if (sig.HOArg2Type != infer::TypUnbekannt) out.push_back(slotType(sig.HOArg2Type));
  return out;
}

// The IR text of each type joined by "_": "i64", "double", "i64_i64".
static std::string hoShimKey(const std::vector<::llvm::Type*>& params) {
  // The key sees IR types only, so signatures whose types share a representation get the same key
  // and hence the same shim.
  std::string key;
  for (::llvm::Type* t : params) {
    if (!key.empty()) key += '_';
    std::string text;
    ::llvm::raw_string_ostream os(text);
    t->print(os);
    key += os.str();
  }
  return key;
}

::llvm::Function* Compiler::topLevelEnvAdapter(::llvm::Function* fn,
                                               const std::vector<::llvm::Type*>& params) {
  // One adapter per function is enough; passing the function again reuses it.
  if (auto it = hoTopAdapters.find(fn); it != hoTopAdapters.end()) return it->second;
  std::vector<::llvm::Type*> types{::llvm::PointerType::get(ctx, 0)};
  types.insert(types.end(), params.begin(), params.end());
  auto* type = ::llvm::FunctionType::get(fn->getReturnType(), types, false);
  auto* adapter = ::llvm::Function::Create(type, ::llvm::GlobalValue::InternalLinkage,
                                           fn->getName() + "_env_adapter", *mod);
  adapter->getArg(0)->setName("env");
  ::llvm::IRBuilder<> at(::llvm::BasicBlock::Create(ctx, "entry", adapter));
  // Starting at 1 drops the block, for which fn has no parameter. The remaining types must agree
  // with fn's own parameters, or the call would be invalid IR.
  std::vector<::llvm::Value*> args;
  for (unsigned i = 1; i < adapter->arg_size(); i++) {
    adapter->getArg(i)->setName(base::Format("p%d", i - 1));
    args.push_back(adapter->getArg(i));
  }
  ::llvm::Value* v = at.CreateCall(fn, args);
  // A void call yields no value that could be returned, so it needs a return of its own.
  if (fn->getReturnType()->isVoidTy()) {
    at.CreateRetVoid();
  } else {
    at.CreateRet(v);
  }
  hoTopAdapters[fn] = adapter;
  return adapter;
}

::llvm::Value* Compiler::buildZeroCellClosure(::llvm::Function* code) {
  ::llvm::Value* block = b.CreateCall(gcMalloc(), {b.getInt64(OneWordBlock)}, "closure");
  // The single word is the code's address, at the place where boolEnvShim looks for it. There are
  // no cells behind it, so the code must not read any; the adapter ignores its block.
  closureWord(b.CreateStore(b.CreatePtrToInt(code, b.getInt64Ty()), block));
  return b.CreatePtrToInt(block, b.getInt64Ty());
}

::llvm::Function* Compiler::boolEnvShim(const std::vector<::llvm::Type*>& params) {
  // The predicate is found through the block at run time and is not built into the shim, so one
  // shim serves all predicates with the same parameter types.
  std::string key = hoShimKey(params);
  if (auto it = hoBoolShims.find(key); it != hoBoolShims.end()) return it->second;
  ::llvm::Type* ptr = ::llvm::PointerType::get(ctx, 0);
  std::vector<::llvm::Type*> types{ptr};
  types.insert(types.end(), params.begin(), params.end());
  auto* shim = ::llvm::Function::Create(::llvm::FunctionType::get(b.getInt8Ty(), types, false),
                                        ::llvm::GlobalValue::InternalLinkage,
                                        "brumo.ho.boolshim." + key, *mod);
  shim->getArg(0)->setName("env");
  ::llvm::IRBuilder<> at(::llvm::BasicBlock::Create(ctx, "entry", shim));
  // Word 1 of the wrapper is the predicate's own handle.
  ::llvm::Value* word1 = at.CreateGEP(at.getInt64Ty(), shim->getArg(0), at.getInt64(1));
  ::llvm::Value* inner = at.CreateIntToPtr(at.CreateLoad(at.getInt64Ty(), word1), ptr, "inner");
  ::llvm::Value* code = at.CreateLoad(ptr, inner, "code");
  // The predicate gets its own block as first argument, not the wrapper. With the wrapper it would
  // look for its cells in the wrong block.
  std::vector<::llvm::Value*> args{inner};
  for (unsigned i = 1; i < shim->arg_size(); i++) {
    shim->getArg(i)->setName(base::Format("p%d", i - 1));
    args.push_back(shim->getArg(i));
  }
  auto* innerType = ::llvm::FunctionType::get(at.getInt1Ty(), types, false);
  ::llvm::Value* truth = at.CreateCall(innerType, code, args);
  // Zero extension turns a true i1 into 1; sign extension would give 255.
  at.CreateRet(at.CreateZExt(truth, at.getInt8Ty()));
  hoBoolShims[key] = shim;
  return shim;
}

::llvm::Value* Compiler::wrapBoolHandle(::llvm::Value* inner,
                                        const std::vector<::llvm::Type*>& params) {
  ::llvm::Function* shim = boolEnvShim(params);
  ::llvm::Value* block = b.CreateCall(gcMalloc(), {b.getInt64(TwoWordBlock)}, "predicate");
  // The layout must match what boolEnvShim reads: its own code in word 0, where a caller expects
  // code, and the inner handle in word 1.
  b.CreateStore(b.CreatePtrToInt(shim, b.getInt64Ty()), block);
  b.CreateStore(inner, b.CreateGEP(b.getInt64Ty(), block, b.getInt64(1)));
  return b.CreatePtrToInt(block, b.getInt64Ty());
}

// Accepts a function literal, a call that returns a function, or a name, and gives back a block
// that can be called. A name is tried as a variable holding a closure before it is looked up among
// the top-level functions.
ExprResult Compiler::buildHOArgBaseHandle(const parser::Expression& arg,
                                          const infer::StdlibSig& sig) {
  if (auto* lit = As<parser::FunctionLiteral>(&arg)) {
    auto it = pi.ClosureLit.find(lit);
    if (it == pi.ClosureLit.end()) {
      return CompileError{arg.Pos(), std::string(msg::HOLiteralNotRegistered)};
    }
    return compileClosureValue(it->second, *lit);
  }
  if (auto* call = As<parser::CallExpression>(&arg)) {
    // A call that returns a closure passes the block it returns.
    auto v = compileExpression(*call);
    if (!v) return v;
    // The type is known only after the call is compiled, so a call that returns something else is
    // refused here.
    if (v->T != infer::TypFunktion)
      return CompileError{arg.Pos(), std::string(msg::HOUnexpectedArg)};
    return v;
  }
  auto* id = As<parser::Identifier>(&arg);
  if (id == nullptr) return CompileError{arg.Pos(), std::string(msg::HOUnexpectedArg)};
  const infer::VarInfo* v = varInfo(id->Name);
  if (v != nullptr && v->Type == infer::TypFunktion && !v->FuncName.empty()) {
    Storage st = storageOf(id->Name);
    if (st.place == nullptr) {
      return CompileError{arg.Pos(), base::Format(msg::UnknownVariable, id->Name)};
    }
    // The flag is tested before the load, as for an ordinary read, so an undeclared closure stops
    // the program before its empty slot is used.
    checkDeclared(*id, false);
    // The closure's own block: its cells stay shared with the program.
    ::llvm::Value* handle = callableHandle(load(b.getInt64Ty(), st.place, id->Name), arg.Pos());
    return Typed{handle, infer::TypFunktion};
  }
  auto fn = userFns.find(id->Name);
  const infer::FuncInfo* info = pi.Funcs.find(id->Name);
  // A closure is refused here because the block built below has no cells for it.
  if (fn == userFns.end() || info == nullptr || info->IsClosure) {
    return CompileError{arg.Pos(), base::Format(msg::HONotInUserFuncs, id->Name)};
  }
  ::llvm::Function* adapter = topLevelEnvAdapter(fn->second, hoArgParamTypes(sig));
  return Typed{buildZeroCellClosure(adapter), infer::TypFunktion};
}

// A signature that expects a truth value gets the wrapper whatever form the argument had. For a
// top-level predicate the call then runs from the shim through the adapter to the function.
ExprResult Compiler::buildHOArgHandle(const parser::Expression& arg, const infer::StdlibSig& sig) {
  auto base = buildHOArgBaseHandle(arg, sig);
  if (!base || sig.HOReturnType != infer::TypBoolI1) return base;
  return Typed{wrapBoolHandle(base->V, hoArgParamTypes(sig)), infer::TypFunktion};
}

}  // namespace brumo::llvm
