// compiler_call.cpp — calls of user functions and of the built-ins sag,
// länge, frage, als_text and the number conversions.
#include "internal/llvm/compiler_internal.h"
#include "internal/llvm/target.h"

#include <llvm/IR/Instructions.h>
#include <llvm/IR/MDBuilder.h>
#include <llvm/IR/Metadata.h>

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

// Turns a call expression into IR. A member target such as x.f() goes to safe access, a library
// call or a method call, and a plain name follows the target recorded in pi.CallTargets, so that
// only a built-in passes the switch and meets the name tests below it. The helpers append to the
// shared builder b and leave it where execution continues, which makes the order of compilation
// the order of evaluation. An error is returned at once, and a call made only for its effect gives
// the constant 0 as its value.
ExprResult Compiler::compileCall(const parser::CallExpression& c) {
  if (auto* m = As<parser::MemberExpression>(c.Target.get())) {
    // The call node goes along so that the arguments are compiled inside the branch where the
    // receiver holds an object; without it the access would be taken for a field read.
    if (m->Safe) return compileSafeAccess(*m, &c);
    if (auto module = stdlibTarget(*m)) return compileStdlibCall(c, *m, *module);
    return compileMethodCall(c, *m);
  }
  auto* id = As<parser::Identifier>(c.Target.get());
  if (id == nullptr) return unsupported(c, base::Format(msg::ExpressionForm, c.TypeName()));
  const std::string& name = id->Name;
  // The walker chose what the name calls.
  infer::CallTarget target = pi.CallTargets.find(c);
  switch (target.What) {
    case infer::CallTarget::Callee::FunctionValue:
      if (const infer::VarInfo* v = varInfo(name)) return compileIndirectCall(c, *id, *v);
      return notGenerated(c, base::Format(msg::FormCall, name));
    case infer::CallTarget::Callee::Function: {
      auto fn = userFns.find(name);
      if (fn == userFns.end()) return notGenerated(c, base::Format(msg::FormCall, name));
      return compileUserCall(c, fn->second, *target.Function);
    }
    case infer::CallTarget::Callee::Builtin:
      break;
    case infer::CallTarget::Callee::None:
    case infer::CallTarget::Callee::Module:
      return notGenerated(c, base::Format(msg::FormCall, name));
  }
  if (name == "frage") {
    ::llvm::Value* prompt = b.getInt64(0);
    // Without an argument the prompt stays handle 0.
    if (!c.Args.empty()) {
      auto p = compileExpression(*c.Args[0]);
      if (!p) return p;
      prompt = p->V;
    }
    ::llvm::Value* h = b.CreateCall(br.frage, {prompt, line(c.Pos()), column(c.Pos())});
    // The test follows the runtime call directly, so that no later code works with h while an
    // error is pending.
    checkPending();
    return Typed{h, inferExprType(c)};
  }
  if (name == "als_ganz" || name == "als_komma" || name == "als_dezimal")
    return compileNumConversion(c, inferExprType(c));
  if (name == "typ") return compileTyp(c);
  // This has to come before the test for exactly one argument, which would refuse sag with two or
  // more; sag without arguments still ends there.
  if (name == "sag" && c.Args.size() > 1) return compileSagParts(c);
  if (name != "sag" && name != "länge" && name != "als_text")
    return notGenerated(c, base::Format(msg::FormCall, name));
  if (c.Args.size() != 1) return notGenerated(c, base::Format(msg::FormManyArguments, name));
  if (name == "als_text") return compileTextOf(*c.Args[0]);
  BrumoType result = inferExprType(c);
  // A byte list gives its length without its argument being compiled as an expression, so this
  // stands ahead of compileExpression.
  if (const ByteList* l = byteListOf(*c.Args[0]); l != nullptr && name == "länge") {
    return Typed{byteListLength(*l), result};
  }
  auto a = compileExpression(*c.Args[0]);
  if (!a) return a;
  if (name == "länge") {
    // Objects leave first, for their own länge method; whatever emitLength then declines must be a
    // text, or the call is refused.
    if (a->T == infer::TypClassInstance) return compileLaengeInstance(*c.Args[0], *a, c.Pos());
    if (::llvm::Value* n = emitLength(*a)) return Typed{n, result};
    if (a->T != infer::TypBoxedString)
      return notGenerated(c, base::Format(msg::FormBuiltinOn, "länge", infer::userName(a->T)));
    return Typed{b.CreateCall(br.stringLaenge, {a->V}), result};
  }
  // sag's value is a ganz nobody reads.
  if (::llvm::Function* f = sagFunctionFor(a->T)) {
    b.CreateCall(f, {a->V});
    return Typed{b.getInt64(0), result};
  }
  Typed done{b.getInt64(0), result};
  switch (a->T) {
    case infer::TypGanzI64:
      return Typed{b.CreateCall(br.sagInt, {a->V}), result};
    case infer::TypKommaF64:
      b.CreateCall(br.sagKomma, {a->V});
      return done;
    case infer::TypBoolI1:
      // Zero extension passes true as 1; sign extension would make the single set bit 255.
      b.CreateCall(br.sagBool, {b.CreateZExt(a->V, b.getInt8Ty())});
      return done;
    case infer::TypBoxedString:
      b.CreateCall(br.sagText, {a->V});
      return done;
    case infer::TypNullableGanz:
    case infer::TypNullableBool:
    case infer::TypNullableKomma:
    case infer::TypNullableText:
      return compileSagNullable(*a);
    case infer::TypBoxedDezimal:
      b.CreateCall(br.sagDezimal, {a->V});
      return done;
    case infer::TypBoxedGeld:
      b.CreateCall(declare(RuntimeFn::brumo_sag_geld), {a->V});
      return done;
    case infer::TypBoxedAntwort:
      b.CreateCall(declare(RuntimeFn::brumo_sag_antwort), {a->V});
      return done;
    case infer::TypClassInstance:
      return compileSagInstance(*c.Args[0], *a, c.Pos());
    case infer::TypBoxedListClass:
      return compileSagObjects(*a);
    default:
      return notGenerated(c, base::Format(msg::FormBuiltinOf, name, infer::userName(a->T)));
  }
}

// sag of a nullable value: the payload's printer, or "nichts".
ExprResult Compiler::compileSagNullable(Typed v) {
  ::llvm::Value* has = b.CreateTrunc(b.CreateExtractValue(v.V, 0), b.getInt1Ty());
  ::llvm::Value* payload = b.CreateExtractValue(v.V, 1);
  BlockFamily fam = blocks("sag.nullable");
  ::llvm::BasicBlock* yes = fam("has");
  ::llvm::BasicBlock* no = fam("nichts");
  ::llvm::BasicBlock* exit = fam("exit");
  b.CreateCondBr(has, yes, no);
  b.SetInsertPoint(yes);
  // compileCall sends only four nullable types here, so the default arm means text. Another
  // nullable type routed here needs its own case, or its payload would be printed as a text
  // handle.
  switch (infer::elementTypeOfNullable(v.T)) {
    case infer::TypGanzI64:
      b.CreateCall(br.sagInt, {payload});
      break;
    case infer::TypKommaF64:
      b.CreateCall(br.sagKomma, {payload});
      break;
    case infer::TypBoolI1:
      b.CreateCall(br.sagBool, {b.CreateZExt(payload, b.getInt8Ty())});
      break;
    default:
      b.CreateCall(br.sagText, {payload});
      break;
  }
  b.CreateBr(exit);
  b.SetInsertPoint(no);
  b.CreateCall(br.sagNichts);
  b.CreateBr(exit);
  // Both arms meet here, so code compiled after the call runs whether or not there was a value.
  b.SetInsertPoint(exit);
  return Typed{b.getInt64(0), infer::TypGanzI64};
}

// A literal nichts has no form of its own: the parameter's type decides between an empty nullable
// pair and a runtime handle. Other arguments are compiled and then coerced, with errors placed at
// the argument rather than at the call.
ExprResult Compiler::compileArgument(BrumoType param, const parser::Expression& arg) {
  // nichts is passed only for a nullable or a beliebig parameter.
  if (arg.Kind == NodeKind::NilLiteral && infer::isNullable(param)) {
    return Typed{nullableOf(param, nullptr), param};
  }
  if (arg.Kind == NodeKind::NilLiteral && param == infer::TypBoxedValue) {
    return Typed{b.CreateCall(cb.wertNichts), param};
  }
  auto a = compileExpression(arg);
  if (!a) return a;
  return coerce(param, *a, arg.Pos());
}

ExprResult Compiler::compileUserCall(const parser::CallExpression& c, ::llvm::Function* fn,
                                     const infer::FuncInfo& info) {
  // The count is tested before the loop because the loop indexes info.Params by argument position.
  if (c.Args.size() != fn->arg_size()) {
    return CompileError{c.Pos(),
                        base::Format(msg::ArgCount, info.Name, fn->arg_size(), c.Args.size())};
  }
  std::vector<::llvm::Value*> args;
  for (size_t i = 0; i < c.Args.size(); i++) {
    auto arg = compileArgument(info.Params[i], *c.Args[i]);
    if (!arg) return arg;
    args.push_back(arg->V);
  }
  ::llvm::Value* v = b.CreateCall(fn, args);
  // The call stays in the block for its effect; 0 merely gives the expression a value.
  if (info.ReturnTyp == infer::TypNichts) v = b.getInt64(0);
  return Typed{v, inferExprType(c)};
}

// Puts a stack test ahead of a function that already has its body: the entry block must exist, and
// slots created later would not be moved. A separate builder is used, so the insert point of b
// stays untouched.
void Compiler::addStackCheck(::llvm::Function* f, const lexer::Position& pos) {
  // The global, the intrinsic and the register name are set up on the first call and reused for
  // later functions.
  if (stackLimit == nullptr) {
    // Defined by the runtime linked into the same executable: read directly.
    auto* limit = ::llvm::cast<::llvm::GlobalVariable>(
        mod->getOrInsertGlobal("brumo_stack_limit", b.getInt64Ty()));
    limit->setDSOLocal(true);
    stackLimit = limit;
    ::llvm::MDNode* reg =
        ::llvm::MDNode::get(ctx, ::llvm::MDString::get(ctx, StackPointerRegister));
    readStackPointer = ::llvm::Intrinsic::getOrInsertDeclaration(
        mod.get(), ::llvm::Intrinsic::read_register, {b.getInt64Ty()});
    stackPointerName = ::llvm::MetadataAsValue::get(ctx, reg);
  }
  // A new entry block ahead of the body; the stack slots move along, so
  // that they stay in the entry block.
  ::llvm::BasicBlock* body = &f->getEntryBlock();
  int n = blocks("stack").n;
  ::llvm::BasicBlock* check =
      ::llvm::BasicBlock::Create(ctx, base::Format("stack.check.%d", n), f, body);
  // The iterator steps on before the move, since moving an instruction links it into the other
  // block and the loop would go on there.
  for (auto it = body->begin(); it != body->end();) {
    ::llvm::Instruction& inst = *it++;
    // LLVM treats only slots in the entry block as fixed parts of the frame; left in the body,
    // they would become dynamic allocations.
    if (::llvm::isa<::llvm::AllocaInst>(inst)) inst.moveBefore(*check, check->end());
  }
  ::llvm::BasicBlock* full = ::llvm::BasicBlock::Create(ctx, base::Format("stack.full.%d", n), f);
  ::llvm::IRBuilder<> at(check);
  ::llvm::Value* sp = at.CreateCall(readStackPointer, {stackPointerName}, "sp");
  ::llvm::Value* low =
      at.CreateICmpULT(sp, at.CreateLoad(b.getInt64Ty(), stackLimit, "stack.limit"));
  // Addresses compare unsigned: with a limit of 4096, a stack pointer of 4000 goes to the full
  // block, while 4096 itself still enters the body.
  at.CreateCondBr(low, full, body, ::llvm::MDBuilder(ctx).createUnlikelyBranchWeights());
  at.SetInsertPoint(full);
  at.CreateCall(declare(RuntimeFn::brumo_throw_stack_overflow), {line(pos), column(pos)});
  at.CreateCall(br.defaultUnwind);
  at.CreateUnreachable();
}

// als_ganz, als_komma and als_dezimal: inline where the value only changes
// its form, through the runtime (with the pending-error test) where the
// conversion can fail.
ExprResult Compiler::compileNumConversion(const parser::CallExpression& c, BrumoType target) {
  auto a = compileExpression(*c.Args[0]);
  if (!a) return a;
  const lexer::Position& pos = c.Pos();
  // Equal types end here, so the switch needs no arm for a value that already has the target type.
  if (a->T == target) return *a;
  // Conversions that can fail take the source position for their error and test for it before the
  // result is used.
  auto checked = [&](::llvm::Function* fn, ::llvm::Value* v) {
    ::llvm::Value* out = b.CreateCall(fn, {v, line(pos), column(pos)});
    checkPending();
    return Typed{out, target};
  };
  ::llvm::Value* v = a->V;
  // A truth value becomes 0 or 1 and then counts as a ganz, so true reaches als_komma as 1.0
  // through the ganz arm. From here on v holds the widened value, while a->V is still the single
  // bit.
  if (a->T == infer::TypBoolI1) {
    v = b.CreateZExt(v, b.getInt64Ty());
    a->T = infer::TypGanzI64;
    if (target == infer::TypGanzI64) return Typed{v, target};
  }
  switch (target) {
    case infer::TypGanzI64:
      if (a->T == infer::TypKommaF64) return checked(br.ganzFromKomma, v);
      if (a->T == infer::TypBoxedString) return checked(br.strAlsGanz, v);
      if (a->T == infer::TypBoxedDezimal) return checked(br.ganzFromDezimal, v);
      break;
    case infer::TypKommaF64:
      // The conversion is signed and cannot fail, but it rounds beyond 53 bits: 9007199254740993
      // becomes 9007199254740992.
      if (a->T == infer::TypGanzI64) return Typed{b.CreateSIToFP(v, b.getDoubleTy()), target};
      if (a->T == infer::TypBoxedString) return checked(br.strAlsKomma, v);
      if (a->T == infer::TypBoxedDezimal)
        return Typed{b.CreateCall(br.kommaFromDezimal, {v}), target};
      break;
    case infer::TypBoxedDezimal:
      if (a->T == infer::TypGanzI64) return Typed{b.CreateCall(br.dezimalFromGanz, {v}), target};
      if (a->T == infer::TypKommaF64) return checked(br.dezimalFromKomma, v);
      if (a->T == infer::TypBoxedString) return checked(br.dezimalFromText, v);
      break;
    default:
      break;
  }
  // Reached when the switch has no conversion from the source type to the target.
  return notGenerated(c, base::Format(msg::FormConversion, infer::userName(a->T)));
}

// sag with several arguments prints their text forms on one line, joined
// by single blanks.
ExprResult Compiler::compileSagParts(const parser::CallExpression& c) {
  // Made once ahead of the loop, so that every join can use the same handle.
  auto blank = compileString(" ");
  if (!blank) return blank;
  ::llvm::Value* line = nullptr;
  for (const parser::ExpressionPtr& arg : c.Args) {
    auto t = compileTextOf(*arg);
    if (!t) return t;
    // The first part starts the line and each further one costs two joins: for a, b and c the line
    // grows from "a" to "a b" to "a b c".
    line = line == nullptr ? t->V
                           : b.CreateCall(br.stringConcat,
                                          {b.CreateCall(br.stringConcat, {line, blank->V}), t->V});
  }
  // Printing waits until all arguments are evaluated, so an error raised in a later one leaves no
  // partial line. The caller passes at least two arguments, so line is set here.
  b.CreateCall(br.sagText, {line});
  return Typed{b.getInt64(0), infer::TypGanzI64};
}

}  // namespace brumo::llvm
