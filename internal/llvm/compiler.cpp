// compiler.cpp — code generation: the IR module of one program through
// LLVM's C++ API, verified and rendered as text. This build generates the
// top-level statements of programs made of declarations, assignments,
// number, truth and text values, arithmetic and the built-ins sag, länge,
// frage and als_text; every other form the inference admits is refused
// with a positioned message until its generator exists.
#include "internal/base/format.h"
#include "internal/llvm/infer/infer.h"
#include "internal/llvm/infer/services.h"
#include "internal/llvm/llvm.h"
#include "internal/llvm/messages.h"
#include "internal/llvm/target.h"

#include <llvm/IR/BasicBlock.h>
#include <llvm/IR/Constants.h>
#include <llvm/IR/DerivedTypes.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/IRBuilder.h>
#include <llvm/IR/Intrinsics.h>
#include <llvm/IR/LLVMContext.h>
#include <llvm/IR/Module.h>
#include <llvm/IR/Verifier.h>
#include <llvm/Support/raw_ostream.h>
#include <llvm/TargetParser/Triple.h>

#include <algorithm>
#include <unordered_map>

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

namespace {

struct Typed {
  ::llvm::Value* V = nullptr;
  BrumoType T = infer::TypUnbekannt;
};

using ExprResult = base::Result<Typed, CompileError>;
using StmtResult = base::Result<void, CompileError>;

CompileError unsupported(const parser::Node& n, const std::string& detail) {
  return CompileError{n.Pos(), std::string(msg::Unsupported) + detail};
}

CompileError notGenerated(const parser::Node& n, std::string_view what) {
  return unsupported(n, base::Format(msg::NotGeneratedYet, what));
}

class Compiler {
 public:
  Compiler(infer::ProgramInfo& pi)
      : pi(pi), mod(std::make_unique<::llvm::Module>("brumo", ctx)), b(ctx) {}

  base::Result<std::string, CompileError> Run();

  // The runtime functions a module declares, with their IR types.
  std::vector<RuntimeDeclaration> Declarations() {
    declareBridges();
    std::vector<RuntimeDeclaration> out;
    for (const ::llvm::Function& f : *mod) {
      if (f.isIntrinsic()) continue;
      std::string type;
      ::llvm::raw_string_ostream os(type);
      f.getFunctionType()->print(os);
      out.push_back({f.getName().str(), type});
    }
    return out;
  }

 private:
  // The runtime functions this build calls, declared once.
  struct Bridges {
    ::llvm::Function *sagInt, *sagBool, *sagKomma, *sagText, *throwOverflow, *throwDivZero,
        *throwModZero, *runWithUnwind, *longjmpTop, *thrownActiveLoad, *emitGcStats, *stringCreate,
        *stringConcat, *stringLaenge, *frage, *textGanz, *textBool, *textKomma, *thrownHandleLoad,
        *thrownClear, *tryPush, *tryPop, *setjmp, *sagFehler, *fehlerNachricht, *fehlerZeile,
        *fehlerSpalte, *ganzFromKomma, *strAlsGanz, *strAlsKomma, *dezimalFromString,
        *dezimalFromGanz, *dezimalFromKomma, *dezimalFromText, *dezimalAdd, *dezimalSub,
        *dezimalMul, *dezimalDiv, *dezimalMod, *dezimalNeg, *ganzFromDezimal, *kommaFromDezimal,
        *sagDezimal, *textDezimal, *sagNichts;
    ::llvm::Value *opPlus, *opMinus, *opStar, *opDiv;
  };

  void declareBridges();
  ::llvm::Function* declare(std::string_view name, ::llvm::Type* result,
                            std::vector<::llvm::Type*> params);
  ::llvm::Type* slotType(BrumoType t);

  StmtResult compileStatement(const parser::Statement& s);
  StmtResult compileTry(const parser::TryStatement& t);
  ::llvm::Value* slotFor(const std::string& name, BrumoType type);
  // The storage and facts of a variable the current function reads: its own
  // slot, or a top-level variable's global.
  struct Storage {
    ::llvm::Value* place = nullptr;
    const infer::VarInfo* info = nullptr;
  };
  Storage storageOf(const std::string& name);
  StmtResult declareFunctions();
  StmtResult defineGlobals();
  StmtResult compileFunctionBody(const parser::FunctionDecl& fd);
  StmtResult compileReturn(const parser::ReturnStatement& r);
  ExprResult compileUserCall(const parser::CallExpression& c, ::llvm::Function* fn,
                             const infer::FuncInfo& info);
  static bool supported(BrumoType t) {
    return (t >= infer::TypGanzI64 && t <= infer::TypBoxedString) || t == infer::TypBoxedDezimal ||
           (t >= infer::TypNullableGanz && t <= infer::TypNullableText);
  }
  // The nullable value holding `payload`, or nichts when it is null.
  ::llvm::Value* nullableOf(BrumoType type, ::llvm::Value* payload) {
    ::llvm::Type* t = slotType(type);
    if (payload == nullptr) return ::llvm::Constant::getNullValue(t);
    ::llvm::Value* v = b.CreateInsertValue(::llvm::UndefValue::get(t), b.getInt8(1), 0);
    return b.CreateInsertValue(v, payload, 1);
  }
  ExprResult compileSagNullable(Typed v);
  // A value stored where `target` is expected: ganz widens to komma and to
  // dezimal, as the inference allows.
  ::llvm::Value* convertTo(BrumoType target, Typed v) {
    if (infer::isNullable(target) && v.T != target) {
      return nullableOf(target, v.T == infer::TypNichts ? nullptr : v.V);
    }
    if (v.T != infer::TypGanzI64) return v.V;
    if (target == infer::TypKommaF64) return b.CreateSIToFP(v.V, b.getDoubleTy());
    if (target == infer::TypBoxedDezimal) return b.CreateCall(br.dezimalFromGanz, {v.V});
    return v.V;
  }
  ExprResult compileDezimalLiteral(const parser::NumberLiteral& n);
  ExprResult compileDezimalBinary(const parser::Node& at, std::string_view op, Typed l, Typed r);
  StmtResult compileBinding(const parser::Statement& s, const std::string& name,
                            const parser::Expression* value);
  ExprResult compileExpression(const parser::Expression& e);
  ExprResult compileNumber(const parser::NumberLiteral& n);
  ExprResult compileString(const std::string& text);
  ExprResult compileIdentifier(const parser::Identifier& id);
  ExprResult compileBinary(const parser::Node& at, std::string_view op, Typed l, Typed r);
  ExprResult compileUnary(const parser::UnaryOp& u);
  ExprResult compileCall(const parser::CallExpression& c);
  ExprResult compileAssignment(const parser::Assignment& a);
  ExprResult compileNumConversion(const parser::CallExpression& c, BrumoType target);
  ExprResult compileSagParts(const parser::CallExpression& c);
  // The text form of a value, as an interpolation part shows it.
  ExprResult textOf(const parser::Node& at, Typed v);

  ::llvm::Value* ganzWithOverflow(::llvm::Intrinsic::ID id, ::llvm::Value* l, ::llvm::Value* r,
                                  ::llvm::Value* op, const lexer::Position& pos);
  ::llvm::Value* ganzDiv(::llvm::Value* l, ::llvm::Value* r, const lexer::Position& pos);
  ::llvm::Value* ganzMod(::llvm::Value* l, ::llvm::Value* r, const lexer::Position& pos);
  // Raises through `thrower` when `cond` holds and unwinds; code goes on in
  // the other branch.
  void raiseIf(::llvm::Value* cond, std::string_view name, ::llvm::Function* thrower,
               std::vector<::llvm::Value*> args);
  // After a call that may raise: unwind when an error is pending.
  void checkPending();
  ::llvm::Value* line(const lexer::Position& p) { return b.getInt64(p.Line); }
  ::llvm::Value* column(const lexer::Position& p) { return b.getInt64(p.Column); }
  ::llvm::Value* toKomma(Typed v) {
    return v.T == infer::TypGanzI64 ? b.CreateSIToFP(v.V, b.getDoubleTy()) : v.V;
  }
  ::llvm::BasicBlock* newBlock(std::string_view name) {
    return ::llvm::BasicBlock::Create(ctx, base::Format("%s.%d", name, ++blockCounter), current);
  }

  infer::ProgramInfo& pi;
  ::llvm::LLVMContext ctx;
  std::unique_ptr<::llvm::Module> mod;
  ::llvm::IRBuilder<> b;
  Bridges br{};
  ::llvm::Function* current = nullptr;  // the function being built
  infer::FuncInfo* currentInfo = nullptr;
  // Top-level variables that functions use live in module globals.
  std::unordered_map<std::string, ::llvm::GlobalVariable*> globals;
  std::unordered_map<std::string, ::llvm::Function*> userFns;
  ::llvm::BasicBlock* entry = nullptr;
  std::unordered_map<std::string, ::llvm::Value*> locals;  // slots of the current function
  int stringCounter = 0;
  int blockCounter = 0;
};

::llvm::Type* Compiler::slotType(BrumoType t) {
  // A nullable value is { i8 has, payload }: has 0 is nichts.
  if (infer::isNullable(t)) {
    return ::llvm::StructType::get(ctx, {b.getInt8Ty(), slotType(infer::elementTypeOfNullable(t))});
  }
  switch (t) {
    case infer::TypKommaF64:
      return b.getDoubleTy();
    case infer::TypBoolI1:
      return b.getInt1Ty();
    default:
      return b.getInt64Ty();
  }
}

::llvm::Function* Compiler::declare(std::string_view name, ::llvm::Type* result,
                                    std::vector<::llvm::Type*> params) {
  auto* type = ::llvm::FunctionType::get(result, params, false);
  return ::llvm::Function::Create(type, ::llvm::GlobalValue::ExternalLinkage,
                                  ::llvm::StringRef(name), *mod);
}

void Compiler::declareBridges() {
  ::llvm::Type* i64 = b.getInt64Ty();
  ::llvm::Type* i8 = b.getInt8Ty();
  ::llvm::Type* ptr = ::llvm::PointerType::get(ctx, 0);
  ::llvm::Type* dbl = b.getDoubleTy();
  ::llvm::Type* v = b.getVoidTy();
  br.sagInt = declare("brumo_sag_int", i64, {i64});
  br.throwOverflow = declare("brumo_throw_overflow", v, {ptr, i64, i64});
  br.sagBool = declare("brumo_sag_bool", v, {i8});
  br.sagKomma = declare("brumo_sag_komma", v, {dbl});
  br.throwDivZero = declare("brumo_throw_division_by_zero", v, {i64, i64});
  br.throwModZero = declare("brumo_throw_modulo_by_zero", v, {i64, i64});
  br.runWithUnwind = declare("brumo_run_with_unwind", v, {});
  br.longjmpTop = declare("brumo_longjmp_top", v, {});
  br.thrownActiveLoad = declare("brumo_thrown_active_load", i8, {});
  br.emitGcStats = declare("brumo_emit_gc_stats", v, {});
  br.stringCreate = declare("brumo_string_create", i64, {ptr, i64});
  br.stringConcat = declare("brumo_string_concat", i64, {i64, i64});
  br.sagText = declare("brumo_sag_text", v, {i64});
  br.stringLaenge = declare("brumo_string_länge", i64, {i64});
  br.frage = declare("brumo_frage", i64, {i64, i64, i64});
  br.textGanz = declare("brumo_text_ganz", i64, {i64});
  br.textBool = declare("brumo_text_bool", i64, {i8});
  br.textKomma = declare("brumo_text_komma", i64, {dbl});
  br.thrownHandleLoad = declare("brumo_thrown_handle_load", i64, {});
  br.thrownClear = declare("brumo_thrown_clear", v, {});
  br.tryPush = declare("brumo_try_push", ptr, {});
  br.tryPop = declare("brumo_try_pop", v, {});
  br.setjmp = declare("_setjmp", b.getInt32Ty(), {ptr, ptr});
  br.setjmp->addFnAttr(::llvm::Attribute::ReturnsTwice);
  br.sagFehler = declare("brumo_sag_fehler", v, {i64});
  br.fehlerNachricht = declare("brumo_fehler_nachricht", i64, {i64});
  br.fehlerZeile = declare("brumo_fehler_zeile", i64, {i64});
  br.fehlerSpalte = declare("brumo_fehler_spalte", i64, {i64});
  br.ganzFromKomma = declare("brumo_ganz_from_komma", i64, {dbl, i64, i64});
  br.strAlsGanz = declare("brumo_str_als_ganz", i64, {i64, i64, i64});
  br.strAlsKomma = declare("brumo_str_als_komma", dbl, {i64, i64, i64});
  br.dezimalFromString = declare("brumo_dezimal_from_string", i64, {i64});
  br.dezimalFromGanz = declare("brumo_dezimal_from_ganz", i64, {i64});
  br.dezimalFromKomma = declare("brumo_dezimal_from_komma", i64, {dbl, i64, i64});
  br.dezimalFromText = declare("brumo_dezimal_from_text", i64, {i64, i64, i64});
  br.dezimalAdd = declare("brumo_dezimal_add", i64, {i64, i64});
  br.dezimalSub = declare("brumo_dezimal_sub", i64, {i64, i64});
  br.dezimalMul = declare("brumo_dezimal_mul", i64, {i64, i64});
  br.dezimalDiv = declare("brumo_dezimal_div", i64, {i64, i64, i64, i64});
  br.dezimalMod = declare("brumo_dezimal_mod", i64, {i64, i64, i64, i64});
  br.dezimalNeg = declare("brumo_dezimal_neg", i64, {i64});
  br.ganzFromDezimal = declare("brumo_ganz_from_dezimal", i64, {i64, i64, i64});
  br.kommaFromDezimal = declare("brumo_komma_from_dezimal", dbl, {i64});
  br.sagDezimal = declare("brumo_sag_dezimal", v, {i64});
  br.textDezimal = declare("brumo_text_dezimal", i64, {i64});
  br.sagNichts = declare("brumo_sag_nichts", v, {});
  auto opString = [&](std::string_view text, std::string_view name) -> ::llvm::Value* {
    auto* init = ::llvm::ConstantDataArray::getString(ctx, ::llvm::StringRef(text), true);
    auto* g =
        new ::llvm::GlobalVariable(*mod, init->getType(), true, ::llvm::GlobalValue::PrivateLinkage,
                                   init, ::llvm::StringRef(name));
    return g;
  };
  br.opPlus = opString("+", ".brumo_op_plus");
  br.opMinus = opString("-", ".brumo_op_minus");
  br.opStar = opString("*", ".brumo_op_star");
  br.opDiv = opString("div", ".brumo_op_div");
}

base::Result<std::string, CompileError> Compiler::Run() {
  mod->setTargetTriple(::llvm::Triple(std::string(HostTarget().Triple)));
  declareBridges();
  if (auto r = declareFunctions(); !r) return r.error();
  if (auto r = defineGlobals(); !r) return r.error();
  for (const parser::StatementPtr& s : pi.topStatements()) {
    auto* fd = As<parser::FunctionDecl>(s.get());
    if (fd == nullptr) continue;
    if (auto r = compileFunctionBody(*fd); !r) return r.error();
  }
  current = ::llvm::Function::Create(::llvm::FunctionType::get(b.getVoidTy(), false),
                                     ::llvm::GlobalValue::ExternalLinkage, "brumo_main_body", *mod);
  currentInfo = &pi.Top;
  locals.clear();
  entry = ::llvm::BasicBlock::Create(ctx, "entry", current);
  b.SetInsertPoint(entry);
  for (const parser::StatementPtr& s : pi.topStatements()) {
    if (s->Kind == NodeKind::FunctionDecl) continue;
    if (auto r = compileStatement(*s); !r) return r.error();
  }
  b.CreateRetVoid();

  auto* mainFn = ::llvm::Function::Create(::llvm::FunctionType::get(b.getInt32Ty(), false),
                                          ::llvm::GlobalValue::ExternalLinkage, "main", *mod);
  b.SetInsertPoint(::llvm::BasicBlock::Create(ctx, "entry", mainFn));
  b.CreateCall(br.runWithUnwind);
  b.CreateCall(br.emitGcStats);
  b.CreateRet(b.getInt32(0));

  std::string problems;
  ::llvm::raw_string_ostream err(problems);
  if (::llvm::verifyModule(*mod, &err)) {
    return CompileError{lexer::Position{}, base::Format(msg::VerifyFailed, problems)};
  }
  std::string text;
  ::llvm::raw_string_ostream out(text);
  mod->print(out, nullptr);
  return text;
}

// ---- statements ----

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

// ---- expressions ----

ExprResult Compiler::compileExpression(const parser::Expression& e) {
  switch (e.Kind) {
    case NodeKind::NumberLiteral:
      return compileNumber(*As<parser::NumberLiteral>(e));
    case NodeKind::StringLiteral:
      return compileString(As<parser::StringLiteral>(e)->Value);
    case NodeKind::BooleanLiteral:
      return Typed{b.getInt1(As<parser::BooleanLiteral>(e)->Value), infer::TypBoolI1};
    case NodeKind::Identifier:
      return compileIdentifier(*As<parser::Identifier>(e));
    case NodeKind::BinaryOp: {
      auto* op = As<parser::BinaryOp>(e);
      if (zahltyp::IstVergleich(op->Op)) return notGenerated(e, "Vergleich '" + op->Op + "'");
      auto l = compileExpression(*op->Left);
      if (!l) return l;
      auto r = compileExpression(*op->Right);
      if (!r) return r;
      return compileBinary(e, op->Op, *l, *r);
    }
    case NodeKind::UnaryOp:
      return compileUnary(*As<parser::UnaryOp>(e));
    case NodeKind::CallExpression:
      return compileCall(*As<parser::CallExpression>(e));
    case NodeKind::Assignment:
      return compileAssignment(*As<parser::Assignment>(e));
    case NodeKind::MemberExpression: {
      // The inference admits member reads only on a caught error here.
      auto* m = As<parser::MemberExpression>(e);
      auto* id = As<parser::Identifier>(m->Target.get());
      const infer::VarInfo* v = id != nullptr ? currentInfo->Vars.find(id->Name) : nullptr;
      if (v == nullptr || !v->IsCatchVar) return notGenerated(e, "Feldzugriff");
      auto h = compileIdentifier(*id);
      if (!h) return h;
      if (m->Name == "nachricht")
        return Typed{b.CreateCall(br.fehlerNachricht, {h->V}), infer::TypBoxedString};
      if (m->Name == "zeile") return Typed{b.CreateCall(br.fehlerZeile, {h->V}), infer::TypGanzI64};
      return Typed{b.CreateCall(br.fehlerSpalte, {h->V}), infer::TypGanzI64};
    }
    default:
      return unsupported(e, base::Format(msg::ExpressionForm, e.TypeName()));
  }
}

ExprResult Compiler::compileNumber(const parser::NumberLiteral& n) {
  switch (n.Kind) {
    case parser::NumberKindGanz: {
      auto v = infer::parseGanzLiteral(n);
      if (!v) return v.error();
      if (!v->FitsInt64() || v->Int64() == INT64_MIN)
        return CompileError{n.Pos(), std::string(msg::GanzRange)};
      return Typed{b.getInt64(static_cast<uint64_t>(v->Int64())), infer::TypGanzI64};
    }
    case parser::NumberKindKomma: {
      auto v = infer::parseKommaLiteral(n);
      if (!v) return v.error();
      return Typed{::llvm::ConstantFP::get(b.getDoubleTy(), *v), infer::TypKommaF64};
    }
    case parser::NumberKindDezimal:
      return compileDezimalLiteral(n);
  }
  return notGenerated(n, "Zahl");
}

ExprResult Compiler::compileString(const std::string& text) {
  auto* init = ::llvm::ConstantDataArray::getString(ctx, ::llvm::StringRef(text), true);
  auto* g =
      new ::llvm::GlobalVariable(*mod, init->getType(), true, ::llvm::GlobalValue::PrivateLinkage,
                                 init, base::Format(".brumo_str.%d", ++stringCounter));
  ::llvm::Value* h =
      b.CreateCall(br.stringCreate, {g, b.getInt64(static_cast<int64_t>(text.size()))});
  return Typed{h, infer::TypBoxedString};
}

ExprResult Compiler::compileIdentifier(const parser::Identifier& id) {
  Storage st = storageOf(id.Name);
  if (st.place == nullptr)
    return CompileError{id.Pos(), base::Format(msg::UnknownVariable, id.Name)};
  return Typed{b.CreateLoad(slotType(st.info->Type), st.place, true, id.Name), st.info->Type};
}

void Compiler::raiseIf(::llvm::Value* cond, std::string_view name, ::llvm::Function* thrower,
                       std::vector<::llvm::Value*> args) {
  ::llvm::BasicBlock* bad = newBlock(std::string(name) + ".bad");
  ::llvm::BasicBlock* ok = newBlock(std::string(name) + ".ok");
  b.CreateCondBr(cond, bad, ok);
  b.SetInsertPoint(bad);
  b.CreateCall(thrower, args);
  b.CreateCall(br.longjmpTop);
  b.CreateUnreachable();
  b.SetInsertPoint(ok);
}

void Compiler::checkPending() {
  ::llvm::BasicBlock* bad = newBlock("err.bad");
  ::llvm::BasicBlock* ok = newBlock("err.ok");
  ::llvm::Value* active = b.CreateCall(br.thrownActiveLoad);
  b.CreateCondBr(b.CreateICmpNE(active, b.getInt8(0)), bad, ok);
  b.SetInsertPoint(bad);
  b.CreateCall(br.longjmpTop);
  b.CreateUnreachable();
  b.SetInsertPoint(ok);
}

::llvm::Value* Compiler::ganzWithOverflow(::llvm::Intrinsic::ID id, ::llvm::Value* l,
                                          ::llvm::Value* r, ::llvm::Value* op,
                                          const lexer::Position& pos) {
  ::llvm::Value* pair = b.CreateBinaryIntrinsic(id, l, r);
  ::llvm::Value* value = b.CreateExtractValue(pair, 0);
  raiseIf(b.CreateExtractValue(pair, 1), "ov", br.throwOverflow, {op, line(pos), column(pos)});
  return value;
}

::llvm::Value* Compiler::ganzDiv(::llvm::Value* l, ::llvm::Value* r, const lexer::Position& pos) {
  raiseIf(b.CreateICmpEQ(r, b.getInt64(0)), "idiv.zero", br.throwDivZero, {line(pos), column(pos)});
  ::llvm::Value* overflow =
      b.CreateAnd(b.CreateICmpEQ(l, b.getInt64(static_cast<uint64_t>(INT64_MIN))),
                  b.CreateICmpEQ(r, b.getInt64(static_cast<uint64_t>(-1))));
  raiseIf(overflow, "idiv.ovf", br.throwOverflow, {br.opDiv, line(pos), column(pos)});
  return b.CreateSDiv(l, r);
}

// The Euclidean remainder: never negative.
::llvm::Value* Compiler::ganzMod(::llvm::Value* l, ::llvm::Value* r, const lexer::Position& pos) {
  raiseIf(b.CreateICmpEQ(r, b.getInt64(0)), "imod.zero", br.throwModZero, {line(pos), column(pos)});
  // x % -1 is 0; srem would trap on the most negative value.
  ::llvm::Value* minusOne = b.CreateICmpEQ(r, b.getInt64(static_cast<uint64_t>(-1)));
  ::llvm::Value* divisor = b.CreateSelect(minusOne, b.getInt64(1), r);
  ::llvm::Value* rem = b.CreateSRem(l, divisor);
  ::llvm::Value* negative = b.CreateICmpSLT(rem, b.getInt64(0));
  ::llvm::Value* adjusted = b.CreateSelect(b.CreateICmpSLT(divisor, b.getInt64(0)),
                                           b.CreateSub(rem, divisor), b.CreateAdd(rem, divisor));
  return b.CreateSelect(negative, adjusted, rem);
}

ExprResult Compiler::compileBinary(const parser::Node& at, std::string_view op, Typed l, Typed r) {
  const lexer::Position& pos = at.Pos();
  if (l.T == infer::TypGanzI64 && r.T == infer::TypGanzI64) {
    if (op == "+")
      return Typed{
          ganzWithOverflow(::llvm::Intrinsic::sadd_with_overflow, l.V, r.V, br.opPlus, pos), l.T};
    if (op == "-")
      return Typed{
          ganzWithOverflow(::llvm::Intrinsic::ssub_with_overflow, l.V, r.V, br.opMinus, pos), l.T};
    if (op == "*")
      return Typed{
          ganzWithOverflow(::llvm::Intrinsic::smul_with_overflow, l.V, r.V, br.opStar, pos), l.T};
    if (op == "div") return Typed{ganzDiv(l.V, r.V, pos), l.T};
    if (op == "%") return Typed{ganzMod(l.V, r.V, pos), l.T};
    // ganz / ganz is exact: a dezimal.
    return compileDezimalBinary(at, op, l, r);
  }
  if ((l.T == infer::TypBoxedDezimal || r.T == infer::TypBoxedDezimal) &&
      (l.T == infer::TypBoxedDezimal || l.T == infer::TypGanzI64) &&
      (r.T == infer::TypBoxedDezimal || r.T == infer::TypGanzI64)) {
    return compileDezimalBinary(at, op, l, r);
  }
  bool kommaPair = (l.T == infer::TypKommaF64 || l.T == infer::TypGanzI64) &&
                   (r.T == infer::TypKommaF64 || r.T == infer::TypGanzI64);
  if (kommaPair) {
    ::llvm::Value* x = toKomma(l);
    ::llvm::Value* y = toKomma(r);
    if (op == "+") return Typed{b.CreateFAdd(x, y), infer::TypKommaF64};
    if (op == "-") return Typed{b.CreateFSub(x, y), infer::TypKommaF64};
    if (op == "*") return Typed{b.CreateFMul(x, y), infer::TypKommaF64};
    ::llvm::Value* zero = b.CreateFCmpOEQ(y, ::llvm::ConstantFP::get(b.getDoubleTy(), 0.0));
    if (op == "/") {
      raiseIf(zero, "div", br.throwDivZero, {line(pos), column(pos)});
      return Typed{b.CreateFDiv(x, y), infer::TypKommaF64};
    }
    if (op == "%") {
      raiseIf(zero, "kmod", br.throwModZero, {line(pos), column(pos)});
      return Typed{b.CreateFRem(x, y), infer::TypKommaF64};
    }
  }
  if (op == "+" && l.T == infer::TypBoxedString && r.T == infer::TypBoxedString) {
    return Typed{b.CreateCall(br.stringConcat, {l.V, r.V}), infer::TypBoxedString};
  }
  return notGenerated(at, base::Format("Operator '%s' zwischen %s und %s", op, infer::userName(l.T),
                                       infer::userName(r.T)));
}

ExprResult Compiler::compileUnary(const parser::UnaryOp& u) {
  if (u.Op != "-") return notGenerated(u, "'nicht'");
  auto v = compileExpression(*u.Operand);
  if (!v) return v;
  if (v->T == infer::TypGanzI64) {
    return Typed{ganzWithOverflow(::llvm::Intrinsic::ssub_with_overflow, b.getInt64(0), v->V,
                                  br.opMinus, u.Pos()),
                 v->T};
  }
  if (v->T == infer::TypKommaF64) return Typed{b.CreateFNeg(v->V), v->T};
  if (v->T == infer::TypBoxedDezimal) return Typed{b.CreateCall(br.dezimalNeg, {v->V}), v->T};
  return notGenerated(u, "Unäres '-' auf " + infer::userName(v->T));
}

ExprResult Compiler::compileCall(const parser::CallExpression& c) {
  auto* id = As<parser::Identifier>(c.Target.get());
  if (id == nullptr) return unsupported(c, base::Format(msg::ExpressionForm, c.TypeName()));
  const std::string& name = id->Name;
  if (infer::lookupBuiltin(name) == nullptr) {
    auto fn = userFns.find(name);
    const infer::FuncInfo* info = pi.Funcs.find(name);
    if (fn == userFns.end() || info == nullptr) return notGenerated(c, "Aufruf von '" + name + "'");
    return compileUserCall(c, fn->second, *info);
  }
  if (name == "frage") {
    ::llvm::Value* prompt = b.getInt64(0);
    if (!c.Args.empty()) {
      auto p = compileExpression(*c.Args[0]);
      if (!p) return p;
      prompt = p->V;
    }
    ::llvm::Value* h = b.CreateCall(br.frage, {prompt, line(c.Pos()), column(c.Pos())});
    checkPending();
    return Typed{h, infer::TypBoxedString};
  }
  if (name == "als_ganz") return compileNumConversion(c, infer::TypGanzI64);
  if (name == "als_komma") return compileNumConversion(c, infer::TypKommaF64);
  if (name == "als_dezimal") return compileNumConversion(c, infer::TypBoxedDezimal);
  if (name == "sag" && c.Args.size() > 1) return compileSagParts(c);
  if (name != "sag" && name != "länge" && name != "als_text")
    return notGenerated(c, "Aufruf von '" + name + "'");
  if (c.Args.size() != 1) return notGenerated(c, "'" + name + "' mit mehreren Argumenten");
  auto a = compileExpression(*c.Args[0]);
  if (!a) return a;
  if (name == "länge") {
    if (a->T != infer::TypBoxedString)
      return notGenerated(c, "'länge' auf " + infer::userName(a->T));
    return Typed{b.CreateCall(br.stringLaenge, {a->V}), infer::TypGanzI64};
  }
  bool sag = name == "sag";
  switch (a->T) {
    case infer::TypGanzI64:
      if (sag) return Typed{b.CreateCall(br.sagInt, {a->V}), infer::TypGanzI64};
      return Typed{b.CreateCall(br.textGanz, {a->V}), infer::TypBoxedString};
    case infer::TypKommaF64:
      if (sag) {
        b.CreateCall(br.sagKomma, {a->V});
        return Typed{b.getInt64(0), infer::TypGanzI64};
      }
      return Typed{b.CreateCall(br.textKomma, {a->V}), infer::TypBoxedString};
    case infer::TypBoolI1: {
      ::llvm::Value* byte = b.CreateZExt(a->V, b.getInt8Ty());
      if (sag) {
        b.CreateCall(br.sagBool, {byte});
        return Typed{b.getInt64(0), infer::TypGanzI64};
      }
      return Typed{b.CreateCall(br.textBool, {byte}), infer::TypBoxedString};
    }
    case infer::TypBoxedString:
      if (sag) {
        b.CreateCall(br.sagText, {a->V});
        return Typed{b.getInt64(0), infer::TypGanzI64};
      }
      return *a;
    case infer::TypNullableGanz:
    case infer::TypNullableBool:
    case infer::TypNullableKomma:
    case infer::TypNullableText:
      if (sag) return compileSagNullable(*a);
      return notGenerated(c, "'als_text' von " + infer::userName(a->T));
    case infer::TypBoxedDezimal:
      if (sag) {
        b.CreateCall(br.sagDezimal, {a->V});
        return Typed{b.getInt64(0), infer::TypGanzI64};
      }
      return Typed{b.CreateCall(br.textDezimal, {a->V}), infer::TypBoxedString};
    case infer::TypClassInstance:
      if (sag) {
        b.CreateCall(br.sagFehler, {a->V});
        return Typed{b.getInt64(0), infer::TypGanzI64};
      }
      return notGenerated(c, "'als_text' eines Fehlers");
    default:
      return notGenerated(c, "'" + name + "' von " + infer::userName(a->T));
  }
}

Compiler::Storage Compiler::storageOf(const std::string& name) {
  if (auto l = locals.find(name); l != locals.end())
    return {l->second, currentInfo->Vars.find(name)};
  if (auto g = globals.find(name); g != globals.end()) return {g->second, pi.Top.Vars.find(name)};
  return {};
}

// Every top-level function is declared before any body is compiled, so
// that calls in any order find their callee.
StmtResult Compiler::declareFunctions() {
  for (const parser::StatementPtr& s : pi.topStatements()) {
    auto* fd = As<parser::FunctionDecl>(s.get());
    if (fd == nullptr) continue;
    const infer::FuncInfo* info = pi.Funcs.find(fd->Name);
    if (info == nullptr)
      return CompileError{fd->Pos(), base::Format(msg::UnknownVariable, fd->Name)};
    std::vector<::llvm::Type*> params;
    for (BrumoType t : info->Params) {
      if (!supported(t)) return notGenerated(*fd, "Parameter vom Typ " + infer::userName(t));
      params.push_back(slotType(t));
    }
    BrumoType ret = info->ReturnTyp;
    if (ret != infer::TypNichts && !supported(ret)) {
      return notGenerated(*fd, "Rückgabewert vom Typ " + infer::userName(ret));
    }
    ::llvm::Type* result = ret == infer::TypNichts ? b.getVoidTy() : slotType(ret);
    userFns[fd->Name] =
        ::llvm::Function::Create(::llvm::FunctionType::get(result, params, false),
                                 ::llvm::GlobalValue::InternalLinkage, fd->Name, *mod);
  }
  return {};
}

// The top-level variables that functions use, in byte order of their names.
StmtResult Compiler::defineGlobals() {
  std::vector<std::string> names(pi.GlobalsUsedByFunc.begin(), pi.GlobalsUsedByFunc.end());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const infer::VarInfo* v = pi.Top.Vars.find(name);
    if (v == nullptr) continue;
    if (!supported(v->Type)) {
      return CompileError{v->Pos, std::string(msg::Unsupported) +
                                      base::Format(msg::NotGeneratedYet,
                                                   "Globale vom Typ " + infer::userName(v->Type))};
    }
    ::llvm::Type* t = slotType(v->Type);
    globals[name] =
        new ::llvm::GlobalVariable(*mod, t, false, ::llvm::GlobalValue::InternalLinkage,
                                   ::llvm::Constant::getNullValue(t), "brumo.global." + name);
  }
  return {};
}

StmtResult Compiler::compileFunctionBody(const parser::FunctionDecl& fd) {
  current = userFns.at(fd.Name);
  currentInfo = pi.Funcs.find(fd.Name);
  locals.clear();
  entry = ::llvm::BasicBlock::Create(ctx, "entry", current);
  b.SetInsertPoint(entry);
  for (size_t i = 0; i < currentInfo->ParamNames.size(); i++) {
    ::llvm::Value* slot = slotFor(currentInfo->ParamNames[i], currentInfo->Params[i]);
    b.CreateStore(current->getArg(static_cast<unsigned>(i)), slot, true);
  }
  for (const parser::StatementPtr& s : fd.Body->Statements) {
    if (auto r = compileStatement(*s); !r) return r;
  }
  // Falling off the end returns nothing, or the zero of the result type.
  if (current->getReturnType()->isVoidTy()) {
    b.CreateRetVoid();
  } else {
    b.CreateRet(::llvm::Constant::getNullValue(current->getReturnType()));
  }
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

// sag of a nullable value: the payload's printer, or "nichts".
ExprResult Compiler::compileSagNullable(Typed v) {
  ::llvm::Value* has = b.CreateTrunc(b.CreateExtractValue(v.V, 0), b.getInt1Ty());
  ::llvm::Value* payload = b.CreateExtractValue(v.V, 1);
  ::llvm::BasicBlock* yes = newBlock("sag.nullable.has");
  ::llvm::BasicBlock* no = newBlock("sag.nullable.nichts");
  ::llvm::BasicBlock* exit = newBlock("sag.nullable.exit");
  b.CreateCondBr(has, yes, no);
  b.SetInsertPoint(yes);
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
  b.SetInsertPoint(exit);
  return Typed{b.getInt64(0), infer::TypGanzI64};
}

ExprResult Compiler::compileUserCall(const parser::CallExpression& c, ::llvm::Function* fn,
                                     const infer::FuncInfo& info) {
  std::vector<::llvm::Value*> args;
  for (size_t i = 0; i < c.Args.size(); i++) {
    // nichts is passed only for a nullable parameter.
    if (c.Args[i]->Kind == NodeKind::NilLiteral && infer::isNullable(info.Params[i])) {
      args.push_back(nullableOf(info.Params[i], nullptr));
      continue;
    }
    auto a = compileExpression(*c.Args[i]);
    if (!a) return a;
    args.push_back(convertTo(info.Params[i], *a));
  }
  ::llvm::Value* v = b.CreateCall(fn, args);
  if (info.ReturnTyp == infer::TypNichts) return Typed{b.getInt64(0), infer::TypNichts};
  return Typed{v, info.ReturnTyp};
}

// als_ganz, als_komma and als_dezimal: inline where the value only changes
// its form, through the runtime (with the pending-error test) where the
// conversion can fail.
ExprResult Compiler::compileNumConversion(const parser::CallExpression& c, BrumoType target) {
  auto a = compileExpression(*c.Args[0]);
  if (!a) return a;
  const lexer::Position& pos = c.Pos();
  if (a->T == target) return *a;
  auto checked = [&](::llvm::Function* fn, ::llvm::Value* v) {
    ::llvm::Value* out = b.CreateCall(fn, {v, line(pos), column(pos)});
    checkPending();
    return Typed{out, target};
  };
  ::llvm::Value* v = a->V;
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
  return notGenerated(c, "Konversion von " + infer::userName(a->T));
}

// The canonical text of a dezimal literal: no exponent, no leading zeros
// before the point, no trailing zeros after it, no point with nothing after.
static std::string canonicalDezimal(std::string raw) {
  std::string digits;
  for (char ch : raw) {
    if (ch != '_') digits += ch;
  }
  std::string sign;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    if (digits[0] == '-') sign = "-";
    digits.erase(0, 1);
  }
  size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
  if (whole.empty()) whole = "0";
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = whole + (fraction.empty() ? "" : "." + fraction);
  return out == "0" ? out : sign + out;
}

ExprResult Compiler::compileDezimalLiteral(const parser::NumberLiteral& n) {
  if (auto r = infer::parseDezimalLiteral(n); !r) return r.error();
  std::string text = canonicalDezimal(n.Raw);
  auto* init = ::llvm::ConstantDataArray::getString(ctx, ::llvm::StringRef(text), true);
  auto* g = new ::llvm::GlobalVariable(*mod, init->getType(), false,
                                       ::llvm::GlobalValue::PrivateLinkage, init);
  ::llvm::Value* h =
      b.CreateCall(br.stringCreate, {g, b.getInt64(static_cast<int64_t>(text.size()))});
  return Typed{b.CreateCall(br.dezimalFromString, {h}), infer::TypBoxedDezimal};
}

// Arithmetic with a dezimal side, or ganz / ganz: a ganz operand becomes a
// dezimal first (left before right); division and remainder can fail.
ExprResult Compiler::compileDezimalBinary(const parser::Node& at, std::string_view op, Typed l,
                                          Typed r) {
  ::llvm::Value* x = convertTo(infer::TypBoxedDezimal, l);
  ::llvm::Value* y = convertTo(infer::TypBoxedDezimal, r);
  const lexer::Position& pos = at.Pos();
  ::llvm::Function* fn = op == "+"   ? br.dezimalAdd
                         : op == "-" ? br.dezimalSub
                         : op == "*" ? br.dezimalMul
                         : op == "/" ? br.dezimalDiv
                         : op == "%" ? br.dezimalMod
                                     : nullptr;
  if (fn == nullptr) return notGenerated(at, "Operator '" + std::string(op) + "' auf Dezimal");
  if (fn == br.dezimalDiv || fn == br.dezimalMod) {
    ::llvm::Value* v = b.CreateCall(fn, {x, y, line(pos), column(pos)});
    checkPending();
    return Typed{v, infer::TypBoxedDezimal};
  }
  return Typed{b.CreateCall(fn, {x, y}), infer::TypBoxedDezimal};
}

ExprResult Compiler::textOf(const parser::Node& at, Typed v) {
  switch (v.T) {
    case infer::TypGanzI64:
      return Typed{b.CreateCall(br.textGanz, {v.V}), infer::TypBoxedString};
    case infer::TypKommaF64:
      return Typed{b.CreateCall(br.textKomma, {v.V}), infer::TypBoxedString};
    case infer::TypBoolI1:
      return Typed{b.CreateCall(br.textBool, {b.CreateZExt(v.V, b.getInt8Ty())}),
                   infer::TypBoxedString};
    case infer::TypBoxedString:
      return v;
    case infer::TypBoxedDezimal:
      return Typed{b.CreateCall(br.textDezimal, {v.V}), infer::TypBoxedString};
    default:
      return notGenerated(at, "Text-Form von " + infer::userName(v.T));
  }
}

// sag with several arguments prints their text forms on one line, joined
// by single blanks.
ExprResult Compiler::compileSagParts(const parser::CallExpression& c) {
  auto blank = compileString(" ");
  if (!blank) return blank;
  ::llvm::Value* line = nullptr;
  for (const parser::ExpressionPtr& arg : c.Args) {
    auto v = compileExpression(*arg);
    if (!v) return v;
    auto t = textOf(c, *v);
    if (!t) return t;
    line = line == nullptr ? t->V
                           : b.CreateCall(br.stringConcat,
                                          {b.CreateCall(br.stringConcat, {line, blank->V}), t->V});
  }
  b.CreateCall(br.sagText, {line});
  return Typed{b.getInt64(0), infer::TypGanzI64};
}

ExprResult Compiler::compileAssignment(const parser::Assignment& a) {
  auto* id = As<parser::Identifier>(a.Target.get());
  if (id == nullptr || a.Op == "?\?=") return notGenerated(a, "Zuweisung '" + a.Op + "'");
  auto value = compileExpression(*a.Value);
  if (!value) return value;
  Storage st = storageOf(id->Name);
  if (st.place == nullptr)
    return CompileError{id->Pos(), base::Format(msg::UnknownVariable, id->Name)};
  const infer::VarInfo* v = st.info;
  Typed result = *value;
  if (a.Op != "=") {
    Typed current{b.CreateLoad(slotType(v->Type), st.place, true), v->Type};
    auto r = compileBinary(a, std::string_view(a.Op).substr(0, 1), current, *value);
    if (!r) return r;
    result = *r;
  }
  ::llvm::Value* stored = convertTo(v->Type, result);
  b.CreateStore(stored, st.place, true);
  return Typed{stored, v->Type};
}

}  // namespace

std::vector<RuntimeDeclaration> RuntimeDeclarations() {
  infer::ProgramInfo none;
  return Compiler(none).Declarations();
}

base::Result<std::string, CompileError> CompileWithBaseDir(const parser::Program& prog,
                                                           std::string_view) {
  auto facts = infer::Infer(prog);
  if (!facts) return facts.error();
  Compiler c(**facts);
  return c.Run();
}

}  // namespace brumo::llvm
