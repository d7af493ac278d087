// Fuzz target: any bytes go through decoding, the lexer, the parser and the
// tree printer; every input must end in tokens and a tree or in a positioned
// error, never in a crash.
#include "internal/base/utf8.h"
#include "internal/lexer/lexer.h"
#include "internal/parser/parser.h"
#include "internal/platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brumo::platform::InitCollector();
  brumo::lexer::InitKeywords();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brumo;
  std::u32string source = base::DecodeUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
  lexer::Lexer lex("f.brm", source);
  auto tokens = lex.Tokenize();
  if (!tokens) {
    std::string text = tokens.error().PrettyPrint();
    if (text.empty() || tokens.error().Pos.Line < 1 || tokens.error().Pos.Column < 1) __builtin_trap();
    return 0;
  }
  parser::Parser parse("f.brm", std::move(*tokens));
  auto program = parse.Parse();
  if (!program) {
    if (program.error().Message.empty()) __builtin_trap();
    return 0;
  }
  std::string tree = parser::PrintTree(**program);
  if (tree.rfind("Programm\n", 0) != 0) __builtin_trap();
  return 0;
}
