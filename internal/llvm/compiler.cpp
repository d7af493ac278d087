// compiler.cpp — code generation: the IR module of one program through
// LLVM's C++ API, verified and rendered as text. The driver declares the
// runtime functions, the user functions and the globals, compiles every
// body and the top level, and verifies the module; every form the inference
// admits that no generator handles yet is refused with a positioned message.
#include "internal/llvm/bridge/bridge.h"
#include "internal/llvm/compiler_internal.h"
#include "internal/llvm/imports.h"
#include "internal/llvm/target.h"

#include <llvm/IR/Verifier.h>
#include <llvm/Support/raw_ostream.h>
#include <llvm/TargetParser/Triple.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <type_traits>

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

namespace {

// The IR type of a C type of the runtime's interface, as generated code
// passes it: every integer by its width, every pointer as ptr.
template <class T>
::llvm::Type* irType(::llvm::LLVMContext& ctx) {
  if constexpr (std::is_void_v<T>) {
    return ::llvm::Type::getVoidTy(ctx);
  } else if constexpr (std::is_same_v<T, double>) {
    return ::llvm::Type::getDoubleTy(ctx);
  } else if constexpr (std::is_pointer_v<T>) {
    return ::llvm::PointerType::get(ctx, 0);
  } else {
    static_assert(std::is_integral_v<T>, "runtime.def passes numbers and pointers only");
    return ::llvm::IntegerType::get(ctx, sizeof(T) * 8);
  }
}

template <class F>
struct IrFunction;
template <class R, class... A>
struct IrFunction<R(A...)> {
  static ::llvm::FunctionType* Get(::llvm::LLVMContext& ctx) {
    const std::array<::llvm::Type*, sizeof...(A)> params{irType<A>(ctx)...};
    return ::llvm::FunctionType::get(irType<R>(ctx), params, false);
  }
};

struct RuntimeRow {
  std::string_view Name;
  ::llvm::FunctionType* (*Type)(::llvm::LLVMContext&);
};

// Indexed by RuntimeFn.
constexpr RuntimeRow runtimeRows[] = {
#define BRUMO_RUNTIME(result, name, params) {#name, &IrFunction<result params>::Get},
#include "internal/llvm/bridge/runtime.def"
#undef BRUMO_RUNTIME
};

}  // namespace

::llvm::Function* Compiler::declareSymbol(std::string_view name, ::llvm::FunctionType* type) {
  if (::llvm::Function* f = mod->getFunction(::llvm::StringRef(name))) return f;
  return ::llvm::Function::Create(type, ::llvm::GlobalValue::ExternalLinkage,
                                  ::llvm::StringRef(name), *mod);
}

::llvm::Function* Compiler::declareSymbol(std::string_view name, ::llvm::Type* result,
                                          std::vector<::llvm::Type*> params) {
  return declareSymbol(name, ::llvm::FunctionType::get(result, params, false));
}

::llvm::Function* Compiler::declare(RuntimeFn fn) {
  const RuntimeRow& row = runtimeRows[static_cast<size_t>(fn)];
  return declareSymbol(row.Name, row.Type(ctx));
}

std::vector<RuntimeDeclaration> Compiler::Declarations() {
  declareBridges();
  declareStdlibBridges();
  for (size_t i = 0; i < std::size(runtimeRows); i++) declare(static_cast<RuntimeFn>(i));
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

void Compiler::declareBridges() {
  ::llvm::Type* ptr = ::llvm::PointerType::get(ctx, 0);
  br.sagInt = declare(RuntimeFn::brumo_sag_int);
  br.throwOverflow = declare(RuntimeFn::brumo_throw_overflow);
  br.sagBool = declare(RuntimeFn::brumo_sag_bool);
  br.sagKomma = declare(RuntimeFn::brumo_sag_komma);
  br.throwDivZero = declare(RuntimeFn::brumo_throw_division_by_zero);
  br.throwModZero = declare(RuntimeFn::brumo_throw_modulo_by_zero);
  br.runWithUnwind = declare(RuntimeFn::brumo_run_with_unwind);
  br.longjmpTop = declare(RuntimeFn::brumo_longjmp_top);
  br.thrownActiveLoad = declare(RuntimeFn::brumo_thrown_active_load);
  br.emitGcStats = declare(RuntimeFn::brumo_emit_gc_stats);
  br.stringCreate = declare(RuntimeFn::brumo_string_create);
  br.stringConcat = declare(RuntimeFn::brumo_string_concat);
  br.stringConcatN = declare(RuntimeFn::brumo_string_concat_n);
  br.sagText = declare(RuntimeFn::brumo_sag_text);
  br.stringLaenge = declare(RuntimeFn::brumo_string_länge);
  br.frage = declare(RuntimeFn::brumo_frage);
  br.textGanz = declare(RuntimeFn::brumo_text_ganz);
  br.textBool = declare(RuntimeFn::brumo_text_bool);
  br.textKomma = declare(RuntimeFn::brumo_text_komma);
  br.thrownHandleLoad = declare(RuntimeFn::brumo_thrown_handle_load);
  br.thrownClear = declare(RuntimeFn::brumo_thrown_clear);
  br.tryPush = declare(RuntimeFn::brumo_try_push);
  br.tryPop = declare(RuntimeFn::brumo_try_pop);
  br.setjmp = declareSymbol("_setjmp", b.getInt32Ty(), {ptr, ptr});
  br.setjmp->addFnAttr(::llvm::Attribute::ReturnsTwice);
  br.sagFehler = declare(RuntimeFn::brumo_sag_fehler);
  br.fehlerNachricht = declare(RuntimeFn::brumo_fehler_nachricht);
  br.fehlerZeile = declare(RuntimeFn::brumo_fehler_zeile);
  br.fehlerSpalte = declare(RuntimeFn::brumo_fehler_spalte);
  br.ganzFromKomma = declare(RuntimeFn::brumo_ganz_from_komma);
  br.strAlsGanz = declare(RuntimeFn::brumo_str_als_ganz);
  br.strAlsKomma = declare(RuntimeFn::brumo_str_als_komma);
  br.dezimalFromString = declare(RuntimeFn::brumo_dezimal_from_string);
  br.dezimalFromGanz = declare(RuntimeFn::brumo_dezimal_from_ganz);
  br.dezimalFromKomma = declare(RuntimeFn::brumo_dezimal_from_komma);
  br.dezimalFromText = declare(RuntimeFn::brumo_dezimal_from_text);
  br.dezimalAdd = declare(RuntimeFn::brumo_dezimal_add);
  br.dezimalSub = declare(RuntimeFn::brumo_dezimal_sub);
  br.dezimalMul = declare(RuntimeFn::brumo_dezimal_mul);
  br.dezimalDiv = declare(RuntimeFn::brumo_dezimal_div);
  br.dezimalMod = declare(RuntimeFn::brumo_dezimal_mod);
  br.dezimalNeg = declare(RuntimeFn::brumo_dezimal_neg);
  br.ganzFromDezimal = declare(RuntimeFn::brumo_ganz_from_dezimal);
  br.kommaFromDezimal = declare(RuntimeFn::brumo_komma_from_dezimal);
  br.sagDezimal = declare(RuntimeFn::brumo_sag_dezimal);
  br.textDezimal = declare(RuntimeFn::brumo_text_dezimal);
  br.sagNichts = declare(RuntimeFn::brumo_sag_nichts);
  br.stringEqual = declare(RuntimeFn::brumo_string_equal);
  br.stringCompare = declare(RuntimeFn::brumo_string_compare);
  br.dezimalLt = declare(RuntimeFn::brumo_dezimal_lt);
  br.dezimalLe = declare(RuntimeFn::brumo_dezimal_le);
  br.dezimalGt = declare(RuntimeFn::brumo_dezimal_gt);
  br.dezimalGe = declare(RuntimeFn::brumo_dezimal_ge);
  br.dezimalEq = declare(RuntimeFn::brumo_dezimal_eq);
  br.textFehler = declare(RuntimeFn::brumo_text_fehler);
  br.throwStepZero = declare(RuntimeFn::brumo_throw_step_zero);
  br.throwNotCallable = declare(RuntimeFn::brumo_throw_not_callable);
  br.defaultUnwind = declare(RuntimeFn::brumo_default_unwind);
  br.defaultUnwind->setDoesNotReturn();
  br.classAlloc = declare(RuntimeFn::brumo_class_alloc);
  br.classAllocPlain = declare(RuntimeFn::brumo_class_alloc_plain);
  // A new object is memory no other pointer reaches, as from malloc: the
  // optimiser may then keep its fields in registers while it has not
  // left the function.
  br.classNew = declare(RuntimeFn::brumo_class_new);
  br.classNewPlain = declare(RuntimeFn::brumo_class_new_plain);
  for (::llvm::Function* f : {br.classNew, br.classNewPlain}) {
    f->addRetAttr(::llvm::Attribute::NoAlias);
    f->addRetAttr(::llvm::Attribute::NonNull);
    f->addRetAttr(::llvm::Attribute::getWithAlignment(ctx, ::llvm::Align(16)));
  }
  br.throwMemberOnNichts = declare(RuntimeFn::brumo_throw_member_on_nichts);
  br.throwCompareClasses = declare(RuntimeFn::brumo_throw_compare_classes);
  br.sagListObjects = declare(RuntimeFn::brumo_sag_list_objects);
  br.wertTyp = declare(RuntimeFn::brumo_wert_typ);
  br.raise = declare(RuntimeFn::brumo_throw);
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
  br.opPlus = opString(parser::OperatorText(parser::Operator::Add), ".brumo_op_plus");
  br.opMinus = opString(parser::OperatorText(parser::Operator::Sub), ".brumo_op_minus");
  br.opStar = opString(parser::OperatorText(parser::Operator::Mul), ".brumo_op_star");
  br.opDiv = opString(parser::OperatorText(parser::Operator::DivGanz), ".brumo_op_div");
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
        default:  // IsNestingStatement names every kind
          return parser::IsNestingStatement(n.Kind) ? parser::Visit::Children : parser::Visit::Skip;
      }
    }
  };
  Finder f;
  parser::Walk(list, f);
  return f.found;
}

// gui and grafik each bring a window system of their own; a program gets
// the runtime variant of the one it imports or calls (klang alone: the GUI
// variant), marked by a global that the link pipeline looks for. A call
// needs no nutze in a built program, so the calls count as well, wherever
// they stand.
bool Compiler::markVariant(CompileError& conflict) {
  bool gui = false, grafik = false, klang = false;
  lexer::Position guiPos, grafikPos;
  auto uses = [&](std::string_view module, const lexer::Position& pos) {
    if (module == "gui" && !gui) {
      gui = true;
      guiPos = pos;
    } else if (module == "grafik" && !grafik) {
      grafik = true;
      grafikPos = pos;
    } else if (module == "klang") {
      klang = true;
    }
  };
  for (const parser::StatementPtr& s : pi.topStatements()) {
    if (auto* imp = As<parser::ImportStatement>(s.get())) uses(imp->Module, imp->Pos());
    parser::ForEachNode(s.get(), [&](const parser::Node* n) {
      if (auto* c = As<parser::CallExpression>(*n)) {
        const infer::CallTarget t = pi.CallTargets.find(*c);
        if (t.What == infer::CallTarget::Callee::Module && t.Overload != nullptr)
          uses(t.Overload->Module, c->Pos());
      }
      return true;
    });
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
  auto ir = generate();
  // A stand-in type may have led to another refusal, or to none: the
  // missing record is the cause either way.
  if (missingTypeRecord) return *missingTypeRecord;
  return ir;
}

base::Result<std::string, CompileError> Compiler::generate() {
  mod->setTargetTriple(::llvm::Triple(std::string(HostTarget().Triple)));
  if (CompileError conflict; !markVariant(conflict)) return conflict;
  declareBridges();
  declareStdlibBridges();
  if (auto r = declareFunctions(); !r) return r.error();
  if (auto r = declareClosures(); !r) return r.error();
  // Globals first: method and neu bodies may use top-level variables.
  if (auto r = defineGlobals(); !r) return r.error();
  defineGlobalDeclaredFlags();
  if (auto r = lowerAllClasses(); !r) return r.error();
  for (const parser::StatementPtr& s : pi.topStatements()) {
    auto* fd = As<parser::FunctionDecl>(s.get());
    if (fd == nullptr) continue;
    if (auto r = compileFunctionBody(*fd, userFns.at(fd->Name)); !r) return r.error();
    if (auto r = unrollRecursion(*fd); !r) return r.error();
    // After the copies: they run only below a tested call of the function.
    addStackCheck(userFns.at(fd->Name), fd->Pos());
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
  readDeclaredRecords();
  if (windowModule && !BaseDir.empty()) {
    auto* init = ::llvm::ConstantDataArray::getString(ctx, BaseDir, true);
    auto* dir = new ::llvm::GlobalVariable(
        *mod, init->getType(), true, ::llvm::GlobalValue::PrivateLinkage, init, ".brumo_basedir");
    ::llvm::Function* setBase = declare(RuntimeFn::brumo_set_basedir);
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
  emitFileTable();
  b.CreateCall(br.runWithUnwind);
  b.CreateCall(br.emitGcStats);
  b.CreateRet(b.getInt32(0));

  // A call in tail position stays a call that takes stack: the optimiser
  // would turn a self or mutual tail call into a jump, and recursion without
  // end into a loop without end (or into the overflow of its counter), where
  // the stack guard reports it as runaway recursion.
  for (::llvm::Function& f : *mod) {
    if (!f.isDeclaration()) f.addFnAttr("disable-tail-calls", "true");
  }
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

int64_t Compiler::lineCode(const lexer::Position& p) {
  const int64_t line = static_cast<uint32_t>(p.Line);
  if (ModuleFiles.empty() || p.File.empty()) return line;
  if (auto it = fileNumbers.find(p.File); it != fileNumbers.end()) return it->second << 32 | line;
  if (std::find(ModuleFiles.begin(), ModuleFiles.end(), p.File) == ModuleFiles.end()) return line;
  std::string shown(p.File);
  if (!BaseDir.empty() && BaseDir != "." && shown.size() > BaseDir.size() + 1 &&
      shown.compare(0, BaseDir.size(), BaseDir) == 0 && shown[BaseDir.size()] == '/') {
    shown.erase(0, BaseDir.size() + 1);
  } else if (shown.rfind("./", 0) == 0) {
    shown.erase(0, 2);
  }
  numberedFiles.push_back(std::move(shown));
  const auto number = static_cast<int64_t>(numberedFiles.size());
  fileNumbers.emplace(p.File, number);
  return number << 32 | line;
}

void Compiler::emitFileTable() {
  if (numberedFiles.empty()) return;
  std::vector<::llvm::Constant*> names;
  for (size_t i = 0; i < numberedFiles.size(); i++) {
    auto* init = ::llvm::ConstantDataArray::getString(ctx, numberedFiles[i], true);
    auto* g =
        new ::llvm::GlobalVariable(*mod, init->getType(), true, ::llvm::GlobalValue::PrivateLinkage,
                                   init, ".brumo_file" + std::to_string(i + 1));
    names.push_back(g);
  }
  auto* type = ::llvm::ArrayType::get(b.getPtrTy(), names.size());
  auto* table = new ::llvm::GlobalVariable(*mod, type, true, ::llvm::GlobalValue::PrivateLinkage,
                                           ::llvm::ConstantArray::get(type, names), ".brumo_files");
  b.CreateCall(declare(RuntimeFn::brumo_set_source_files),
               {table, b.getInt64(static_cast<int64_t>(names.size()))});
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
      if (!supported(t))
        return notGenerated(*fd, base::Format(msg::FormParameter, infer::userName(t)));
      params.push_back(slotType(t));
    }
    BrumoType ret = info->ReturnTyp;
    if (ret != infer::TypNichts && !supported(ret)) {
      return notGenerated(*fd, base::Format(msg::FormReturnValue, infer::userName(ret)));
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
      return CompileError{
          v->Pos, std::string(msg::Unsupported) +
                      base::Format(msg::NotGeneratedYet,
                                   base::Format(msg::FormGlobal, infer::userName(v->Type)))};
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
  readDeclaredRecords();
  for (size_t i = 0; i < currentInfo->ParamNames.size(); i++) {
    bindParam(currentInfo->ParamNames[i], currentInfo->Params[i],
              current->getArg(static_cast<unsigned>(i)));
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

// Whether a missing type record stops the build (see Generate).
static bool strictTypeRecords() {
#ifndef NDEBUG
  return true;
#else
  const char* v = std::getenv("BRUMO_STRICT_TYPES");
  return v != nullptr && std::string_view(v) == "1";
#endif
}

base::Result<std::string, CompileError> CompileWithBaseDir(parser::Program& prog,
                                                           std::string_view baseDir,
                                                           std::vector<std::string>* moduleFiles) {
  std::vector<std::string> files;
  if (auto r = resolveImports(prog, std::string(baseDir), infer::stdlibModuleExists, &files); !r) {
    return r.error();
  }
  if (moduleFiles != nullptr) *moduleFiles = files;
  // From here on, messages name a module's classes and functions as its
  // file writes them, not by the expansion's prefixed names.
  auto written = [](CompileError e) {
    e.Message = withWrittenNames(e.Message);
    return e;
  };
  auto facts = infer::Infer(prog);
  if (!facts) return written(facts.error());
  auto ir = Generate(**facts, baseDir, strictTypeRecords(), files);
  if (!ir) return written(ir.error());
  return ir;
}

base::Result<std::string, CompileError> Generate(infer::ProgramInfo& facts,
                                                 std::string_view baseDir, bool strictTypeRecords,
                                                 const std::vector<std::string>& moduleFiles) {
  Compiler c(facts);
  c.BaseDir = std::string(baseDir);
  c.ModuleFiles = moduleFiles;
  c.StrictTypeRecords = strictTypeRecords;
  return c.Run();
}

}  // namespace brumo::llvm
