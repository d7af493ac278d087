// object_file.cpp — the IR text is parsed and compiled to an object file in
// memory inside brumo, with the options clang-22 gives the same IR:
// position-independent code for a position-independent executable, the
// baseline x86-64 processor, address-significance tables for the linker and
// constructors in .init_array. Plain builds generate code unoptimised;
// release builds run the -O2 pipeline with vectorisers and unrolling, put
// each function and datum in a section of its own, and turn loop strength
// reduction off; instrumented programs get the address sanitizer's pass as
// -fsanitize=address gives it.
#include "internal/llvm/link_internal.h"

#include <llvm/Analysis/CGSCCPassManager.h>
#include <llvm/Analysis/LoopAnalysisManager.h>
#include <llvm/Analysis/TargetLibraryInfo.h>
#include <llvm/AsmParser/Parser.h>
#include <llvm/IR/LLVMContext.h>
#include <llvm/IR/LegacyPassManager.h>
#include <llvm/IR/Module.h>
#include <llvm/IR/PassManager.h>
#include <llvm/MC/TargetRegistry.h>
#include <llvm/Passes/OptimizationLevel.h>
#include <llvm/Passes/PassBuilder.h>
#include <llvm/Support/CommandLine.h>
#include <llvm/Support/MemoryBuffer.h>
#include <llvm/Support/SourceMgr.h>
#include <llvm/Support/TargetSelect.h>
#include <llvm/Support/raw_ostream.h>
#include <llvm/Target/TargetMachine.h>
#include <llvm/Target/TargetOptions.h>
#include <llvm/TargetParser/Triple.h>
#include <llvm/Transforms/Instrumentation/AddressSanitizer.h>

#include <memory>
#include <mutex>

extern "C" {
void LLVMInitializeX86TargetInfo();
void LLVMInitializeX86Target();
void LLVMInitializeX86TargetMC();
void LLVMInitializeX86AsmPrinter();
void LLVMInitializeX86AsmParser();
}

namespace brumo::llvm {

namespace {

// The processor generated code is compiled for: any x86-64.
constexpr const char* TargetCpu = "x86-64";

// Loop strength reduction turns the checked integer arithmetic of nested
// loops into extra induction variables and a third more instructions;
// generated code reaches list elements through runtime calls, so it has no
// addressing for the pass to improve. The pass has no switch but LLVM's
// option of this name.
constexpr const char* DisableLsrOption = "disable-lsr";

void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    LLVMInitializeX86TargetInfo();
    LLVMInitializeX86Target();
    LLVMInitializeX86TargetMC();
    LLVMInitializeX86AsmPrinter();
    LLVMInitializeX86AsmParser();
  });
}

// Set before every compile: lld puts LLVM's options back to their
// defaults when it starts. The option only acts in optimised code
// generation, which only release builds ask for.
void disableLoopStrengthReduction() {
  auto& options = ::llvm::cl::getRegisteredOptions();
  if (auto it = options.find(DisableLsrOption); it != options.end()) {
    static_cast<::llvm::cl::opt<bool>*>(it->second)->setValue(true);
  }
}

StepFailure failure(std::string output) { return StepFailure{"exit status 1", std::move(output)}; }

// Runs the passes that `make` builds over the module, with every analysis
// registered as clang registers them.
template <typename MakePasses>
void runPasses(::llvm::Module& mod, ::llvm::TargetMachine& machine,
               const ::llvm::PipelineTuningOptions& tuning, MakePasses make) {
  ::llvm::LoopAnalysisManager loops;
  ::llvm::FunctionAnalysisManager functions;
  ::llvm::CGSCCAnalysisManager sccs;
  ::llvm::ModuleAnalysisManager modules;
  ::llvm::PassBuilder builder(&machine, tuning);
  const ::llvm::Triple& triple = machine.getTargetTriple();
  functions.registerPass(
      [&] { return ::llvm::TargetLibraryAnalysis(::llvm::TargetLibraryInfoImpl(triple)); });
  builder.registerModuleAnalyses(modules);
  builder.registerCGSCCAnalyses(sccs);
  builder.registerFunctionAnalyses(functions);
  builder.registerLoopAnalyses(loops);
  builder.crossRegisterProxies(loops, functions, sccs, modules);
  ::llvm::ModulePassManager passes = make(builder);
  passes.run(mod, modules);
}

// The -O2 pipeline as clang builds it for IR.
void optimise(::llvm::Module& mod, ::llvm::TargetMachine& machine) {
  ::llvm::PipelineTuningOptions tuning;
  tuning.LoopUnrolling = true;
  tuning.LoopInterleaving = true;
  tuning.LoopVectorization = true;
  tuning.SLPVectorization = true;
  runPasses(mod, machine, tuning, [](::llvm::PassBuilder& builder) {
    return builder.buildPerModuleDefaultPipeline(::llvm::OptimizationLevel::O2);
  });
}

// The address sanitizer's checks in the functions marked for it, with
// clang's defaults for -fsanitize=address (scopes of locals checked too).
void instrument(::llvm::Module& mod, ::llvm::TargetMachine& machine) {
  runPasses(mod, machine, ::llvm::PipelineTuningOptions(), [](::llvm::PassBuilder&) {
    ::llvm::AddressSanitizerOptions options;
    options.UseAfterScope = true;
    ::llvm::ModulePassManager passes;
    passes.addPass(::llvm::AddressSanitizerPass(options));
    return passes;
  });
}

}  // namespace

base::Result<std::string, StepFailure> CompileObjectFile(const std::string& irText, bool release,
                                                         bool sanitize) {
  initialiseOnce();
  disableLoopStrengthReduction();
  ::llvm::LLVMContext context;
  ::llvm::SMDiagnostic diagnostic;
  // Named as the file the IR is written to; diagnostics carry the name.
  std::unique_ptr<::llvm::Module> mod =
      ::llvm::parseAssembly(::llvm::MemoryBufferRef(irText, "out.ll"), diagnostic, context);
  if (mod == nullptr) {
    std::string text;
    ::llvm::raw_string_ostream out(text);
    diagnostic.print(nullptr, out, /*ShowColors=*/false);
    return failure(std::move(text));
  }
  ::llvm::Triple triple(std::string(HostTarget().Triple));
  mod->setTargetTriple(triple);
  std::string problem;
  const ::llvm::Target* target = ::llvm::TargetRegistry::lookupTarget(triple, problem);
  if (target == nullptr) return failure(problem);
  ::llvm::TargetOptions options;
  options.EmitAddrsig = true;
  // Constructors (the address sanitizer's) where the C runtime runs them.
  options.UseInitArray = true;
  options.FunctionSections = release;
  options.DataSections = release;
  std::unique_ptr<::llvm::TargetMachine> machine(target->createTargetMachine(
      triple, TargetCpu, "", options, ::llvm::Reloc::PIC_, std::nullopt,
      release ? ::llvm::CodeGenOptLevel::Default : ::llvm::CodeGenOptLevel::None));
  if (machine == nullptr) return failure("no target machine for " + triple.str());
  mod->setDataLayout(machine->createDataLayout());
  if (release) optimise(*mod, *machine);
  if (sanitize) instrument(*mod, *machine);

  ::llvm::SmallVector<char, 0> object;
  ::llvm::raw_svector_ostream stream(object);
  ::llvm::legacy::PassManager codegen;
  codegen.add(new ::llvm::TargetLibraryInfoWrapperPass(::llvm::TargetLibraryInfoImpl(triple)));
  if (machine->addPassesToEmitFile(codegen, stream, nullptr, ::llvm::CodeGenFileType::ObjectFile,
                                   /*DisableVerify=*/true)) {
    return failure("no object file emission for " + triple.str());
  }
  codegen.run(*mod);
  return std::string(object.data(), object.size());
}

}  // namespace brumo::llvm
