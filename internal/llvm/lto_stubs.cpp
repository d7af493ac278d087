// lto_stubs.cpp — what the linked LLVM asks for and brumo leaves out.
// Debian's LLVM names Polly among the pass extensions that link-time
// optimisation registers; Polly is not installed, and this stand-in
// registers nothing. Its name and signature are fixed by LLVM.
#include <llvm/Plugins/PassPlugin.h>

::llvm::PassPluginLibraryInfo getPollyPluginInfo();

::llvm::PassPluginLibraryInfo getPollyPluginInfo() {
  return {LLVM_PLUGIN_API_VERSION, "Polly", "0", [](::llvm::PassBuilder&) {}};
}
