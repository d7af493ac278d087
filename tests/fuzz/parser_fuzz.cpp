// Fuzz target: any bytes go through decoding, the lexer, the parser and the
// tree printer; every input must end in a tree or in a positioned error,
// never in a crash, and the parser fed token by token must agree with the
// parser given the whole token list.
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

using namespace brumo;

// The tree text, or the error text with its phase.
static std::string fromTokenList(std::string_view source) {
  lexer::Lexer lex("f.brm", source);
  auto tokens = lex.Tokenize();
  if (!tokens) {
    const lexer::LexError& e = tokens.error();
    if (e.Pos.Line < 1 || e.Pos.Column < 1 || e.PrettyPrint().empty()) __builtin_trap();
    return "lex " + e.Error();
  }
  parser::Parser parse("f.brm", std::move(*tokens), 0, &lex);
  auto program = parse.Parse();
  if (!program) {
    if (program.error().Message.empty()) __builtin_trap();
    return "parse " + program.error().Error();
  }
  std::string tree = parser::PrintTree(**program);
  if (tree.rfind("Programm\n", 0) != 0) __builtin_trap();
  return tree;
}

static std::string streamed(std::string_view source) {
  lexer::Lexer lex("f.brm", source);
  parser::Parser parse("f.brm", lex);
  auto program = parse.Parse();
  if (parse.LexFailure()) return "lex " + parse.LexFailure()->Error();
  if (!program) return "parse " + program.error().Error();
  return parser::PrintTree(**program);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  if (fromTokenList(source) != streamed(source)) __builtin_trap();
  return 0;
}
