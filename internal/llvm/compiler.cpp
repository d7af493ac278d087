// compiler.cpp — code generation: the IR module of one program through
// LLVM's C++ API, verified and rendered as text. The driver declares the
// runtime functions, the user functions and the globals, compiles every
// body and the top level, and verifies the module; every form the inference
// admits that no generator handles yet is refused with a positioned message.
#include "internal/llvm/compiler_internal.h"
#include "internal/llvm/imports.h"
#include "internal/llvm/target.h"

#include <llvm/IR/Verifier.h>
#include <llvm/Support/raw_ostream.h>
#include <llvm/TargetParser/Triple.h>

#include <algorithm>

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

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
  if (::llvm::Function* f = mod->getFunction(::llvm::StringRef(name))) return f;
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
  br.stringConcatN = declare("brumo_string_concat_n", i64, {ptr, i64});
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
  br.dezimalAdd = declare("brumo_dezimal_add", i64, {i64, i64, i64, i64});
  br.dezimalSub = declare("brumo_dezimal_sub", i64, {i64, i64, i64, i64});
  br.dezimalMul = declare("brumo_dezimal_mul", i64, {i64, i64, i64, i64});
  br.dezimalDiv = declare("brumo_dezimal_div", i64, {i64, i64, i64, i64});
  br.dezimalMod = declare("brumo_dezimal_mod", i64, {i64, i64, i64, i64});
  br.dezimalNeg = declare("brumo_dezimal_neg", i64, {i64});
  br.ganzFromDezimal = declare("brumo_ganz_from_dezimal", i64, {i64, i64, i64});
  br.kommaFromDezimal = declare("brumo_komma_from_dezimal", dbl, {i64});
  br.sagDezimal = declare("brumo_sag_dezimal", v, {i64});
  br.textDezimal = declare("brumo_text_dezimal", i64, {i64});
  br.sagNichts = declare("brumo_sag_nichts", v, {});
  br.stringEqual = declare("brumo_string_equal", i8, {i64, i64});
  br.stringCompare = declare("brumo_string_compare", i64, {i64, i64});
  br.dezimalLt = declare("brumo_dezimal_lt", i8, {i64, i64});
  br.dezimalLe = declare("brumo_dezimal_le", i8, {i64, i64});
  br.dezimalGt = declare("brumo_dezimal_gt", i8, {i64, i64});
  br.dezimalGe = declare("brumo_dezimal_ge", i8, {i64, i64});
  br.dezimalEq = declare("brumo_dezimal_eq", i8, {i64, i64});
  br.textFehler = declare("brumo_text_fehler", i64, {i64});
  br.throwStepZero = declare("brumo_throw_step_zero", v, {i64, i64});
  br.throwNotCallable = declare("brumo_throw_not_callable", v, {i64, i64});
  br.defaultUnwind = declare("brumo_default_unwind", v, {});
  br.defaultUnwind->setDoesNotReturn();
  br.classAlloc = declare("brumo_class_alloc", i64, {i64, b.getInt32Ty(), ptr});
  br.classAllocPlain = declare("brumo_class_alloc_plain", i64, {i64, b.getInt32Ty(), ptr});
  // A new object is memory no other pointer reaches, as from malloc: the
  // optimiser may then keep its fields in registers while it has not
  // left the function.
  br.classNew = declare("brumo_class_new", ptr, {i64, b.getInt32Ty()});
  br.classNewPlain = declare("brumo_class_new_plain", ptr, {i64, b.getInt32Ty()});
  for (::llvm::Function* f : {br.classNew, br.classNewPlain}) {
    f->addRetAttr(::llvm::Attribute::NoAlias);
    f->addRetAttr(::llvm::Attribute::NonNull);
    f->addRetAttr(::llvm::Attribute::getWithAlignment(ctx, ::llvm::Align(16)));
  }
  br.throwMemberOnNichts = declare("brumo_throw_member_on_nichts", v, {ptr, i64, i64});
  br.throwCompareClasses = declare("brumo_throw_compare_classes", v, {ptr, ptr, ptr, i64, i64});
  br.sagListObjects = declare("brumo_sag_list_objects", v, {i64, ptr, i64});
  br.wertTyp = declare("brumo_wert_typ", i64, {i64});
  br.raise = declare("brumo_throw", v, {i64});
  declareCollectionBridges();
  // The raising paths run at most once: laid out of the way of hot code.
  br.longjmpTop->setDoesNotReturn();
  for (::llvm::Function* f :
       {br.longjmpTop, br.defaultUnwind, br.throwOverflow, br.throwDivZero, br.throwModZero,
        br.throwStepZero, br.throwNotCallable, br.throwMemberOnNichts, br.throwCompareClasses}) {
    f->addFnAttr(::llvm::Attribute::Cold);
  }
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

// Whether a versuche stands among the statements, in blocks, branches,
// loops or switch cases; nested functions and expressions are not entered.
bool containsTry(const std::vector<parser::StatementPtr>& list) {
  struct Finder : parser::Visitor {
    bool found = false;
    parser::Visit Pre(const parser::Node& n) {
      switch (n.Kind) {
        case NodeKind::TryStatement:
          found = true;
          return parser::Visit::Stop;
        case NodeKind::Block:
        case NodeKind::IfStatement:
        case NodeKind::WhileStatement:
        case NodeKind::ForStatement:
        case NodeKind::ForEachStatement:
        case NodeKind::SwitchStatement:
          return parser::Visit::Children;
        default:
          return parser::Visit::Skip;
      }
    }
  };
  Finder f;
  parser::Walk(list, f);
  return f.found;
}

// gui and grafik each bring a window system of their own; a program gets
// the runtime variant of the one it imports (klang alone: the GUI variant),
// marked by a global that the link pipeline looks for.
bool Compiler::markVariant(CompileError& conflict) {
  bool gui = false, grafik = false, klang = false;
  lexer::Position guiPos, grafikPos;
  for (const parser::StatementPtr& s : pi.topStatements()) {
    auto* imp = As<parser::ImportStatement>(s.get());
    if (imp == nullptr) continue;
    if (imp->Module == "gui" && !gui) {
      gui = true;
      guiPos = imp->Pos();
    } else if (imp->Module == "grafik" && !grafik) {
      grafik = true;
      grafikPos = imp->Pos();
    } else if (imp->Module == "klang") {
      klang = true;
    }
  }
  if (gui && grafik) {
    conflict = CompileError{grafikPos.Line < guiPos.Line ? guiPos : grafikPos,
                            std::string(msg::GuiUndGrafik)};
    return false;
  }
  windowModule = gui || grafik || klang;
  const char* marker = grafik ? "brumo_grafik_mode" : (gui || klang) ? "brumo_gui_mode" : nullptr;
  if (marker != nullptr) {
    new ::llvm::GlobalVariable(*mod, b.getInt32Ty(), false, ::llvm::GlobalValue::ExternalLinkage,
                               b.getInt32(1), marker);
  }
  return true;
}

base::Result<std::string, CompileError> Compiler::Run() {
  mod->setTargetTriple(::llvm::Triple(std::string(HostTarget().Triple)));
  if (CompileError conflict; !markVariant(conflict)) return conflict;
  declareBridges();
  declareStdlibBridges();
  if (auto r = declareFunctions(); !r) return r.error();
  if (auto r = declareClosures(); !r) return r.error();
  // Globals first: method and neu bodies may use top-level variables.
  if (auto r = defineGlobals(); !r) return r.error();
  if (auto r = lowerAllClasses(); !r) return r.error();
  for (const parser::StatementPtr& s : pi.topStatements()) {
    auto* fd = As<parser::FunctionDecl>(s.get());
    if (fd == nullptr) continue;
    if (auto r = compileFunctionBody(*fd, userFns.at(fd->Name)); !r) return r.error();
    if (auto r = unrollRecursion(*fd); !r) return r.error();
  }
  if (auto r = compileClosureBodies(); !r) return r.error();
  current = ::llvm::Function::Create(::llvm::FunctionType::get(b.getVoidTy(), false),
                                     ::llvm::GlobalValue::ExternalLinkage, "brumo_main_body", *mod);
  currentInfo = &pi.Top;
  startRetypedLoopVars();
  locals.clear();
  cellVars.clear();
  volatileSlots = containsTry(pi.topStatements());
  entry = ::llvm::BasicBlock::Create(ctx, "entry", current);
  b.SetInsertPoint(entry);
  findByteLists(pi.topStatements());
  if (windowModule && !BaseDir.empty()) {
    auto* init = ::llvm::ConstantDataArray::getString(ctx, BaseDir, true);
    auto* dir = new ::llvm::GlobalVariable(
        *mod, init->getType(), true, ::llvm::GlobalValue::PrivateLinkage, init, ".brumo_basedir");
    ::llvm::Function* setBase =
        declare("brumo_set_basedir", b.getVoidTy(), {::llvm::PointerType::get(ctx, 0)});
    b.CreateCall(setBase, {b.CreateConstGEP2_32(init->getType(), dir, 0, 0)});
  }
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

  if (SanitizedPrograms) {
    for (::llvm::Function& f : *mod) {
      if (!f.isDeclaration()) f.addFnAttr(::llvm::Attribute::SanitizeAddress);
    }
  }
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

Compiler::Storage Compiler::storageOf(const std::string& name) {
  if (::llvm::Value* cell = cellOf(name)) return {cell, currentInfo->Vars.find(name)};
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
    // Internal and prefixed: a user function named main, free or write
    // meets neither the program's entry nor the C library.
    userFns[fd->Name] = ::llvm::Function::Create(::llvm::FunctionType::get(result, params, false),
                                                 ::llvm::GlobalValue::InternalLinkage,
                                                 std::string(UserFunctionPrefix) + fd->Name, *mod);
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

StmtResult Compiler::compileFunctionBody(const parser::FunctionDecl& fd, ::llvm::Function* into) {
  current = into;
  currentInfo = pi.Funcs.find(fd.Name);
  startRetypedLoopVars();
  locals.clear();
  cellVars.clear();
  volatileSlots = containsTry(fd.Body->Statements);
  entry = ::llvm::BasicBlock::Create(ctx, "entry", current);
  b.SetInsertPoint(entry);
  findByteLists(fd.Body->Statements);
  for (size_t i = 0; i < currentInfo->ParamNames.size(); i++) {
    ::llvm::Value* slot = slotFor(currentInfo->ParamNames[i], currentInfo->Params[i]);
    store(current->getArg(static_cast<unsigned>(i)), slot);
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

std::vector<RuntimeDeclaration> RuntimeDeclarations() {
  infer::ProgramInfo none;
  return Compiler(none).Declarations();
}

base::Result<std::string, CompileError> CompileWithBaseDir(parser::Program& prog,
                                                           std::string_view baseDir) {
  if (auto r = resolveImports(prog, std::string(baseDir), infer::stdlibModuleExists); !r) {
    return r.error();
  }
  auto facts = infer::Infer(prog);
  if (!facts) return facts.error();
  Compiler c(**facts);
  c.BaseDir = std::string(baseDir);
  return c.Run();
}

}  // namespace brumo::llvm
