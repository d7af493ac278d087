// The native compiler library's entry: the build command, run with this
// library's own copies of the lexer's tables.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cmd/brumo/commands.h"
#include "cmd/brumo/native_abi.h"
#include "internal/lexer/token.h"
#include "internal/llvm/llvm.h"

extern "C" __attribute__((visibility("default"))) char* brumo_native_build_v1(
    int argc, const char* const* argv) {
  static bool started = false;
  if (!started) {
    brumo::lexer::InitKeywords();
    brumo::llvm::InstallOutOfMemoryHandlers();
    started = true;
  }
  std::vector<std::string> args(argv, argv + argc);
  auto result = brumo::cmd::runBuild(args);
  if (result) return nullptr;
  const std::string& text = result.error().Text();
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out == nullptr) return nullptr;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}
