// The front-end steps shared by the commands.
#include "cmd/brumo/frontend.h"

#include "cmd/brumo/messages.h"
#include "cmd/brumo/source.h"
#include "internal/lexer/lexer.h"
#include "internal/parser/parser.h"
#include "internal/platform/platform.h"

namespace brumo::cmd {

// Takes a command from its raw arguments to tokens or a syntax tree. FlagsAndPath yields the path,
// and LexFile or ParseFile reads it through ReadSource. Lexical and syntax errors are printed here
// in full and returned as a short text, which dispatch prints as the last line; a read failure is
// returned unprinted.
base::Result<std::string> FlagsAndPath(FlagSet& flags, Args args, std::string_view usage) {
  // Parse stops at the first argument that is no flag, so "x.brm --json" must become "--json
  // x.brm"; otherwise two arguments would be left and the count below would fail.
  std::vector<std::string> ordered = FlagsFirst(args);
  auto parsed = flags.Parse(ordered);
  if (!parsed) return std::move(parsed).error();
  if (flags.Args().size() != 1) return base::Error(std::string(usage));
  return flags.Args()[0];
}

base::Result<SourceFile> LexFile(const std::string& path) {
  auto source = ReadSource(path);
  if (!source) return std::move(source).error();
  SourceFile file{path, std::move(*source), {}};
  lexer::Lexer lex(path, file.source);
  auto tokens = lex.Tokenize();
  if (!tokens) {
    platform::WriteStderr(tokens.error().PrettyPrint());
    return base::Error(std::string(msg::LexFailed));
  }
  file.tokens = std::move(*tokens);
  return file;
}

base::Result<std::unique_ptr<parser::Program>> ParseFile(const std::string& path) {
  auto source = ReadSource(path);
  if (!source) return std::move(source).error();
  // The parser takes the tokens from the lexer as it goes: a large source
  // never has its whole token list in memory.
  lexer::Lexer lex(path, *source);
  parser::Parser p(path, lex);
  auto program = p.Parse();
  // Tokens are pulled during Parse, so a lexical failure is known only now. Testing it before the
  // result keeps a follow-on syntax error from hiding it.
  if (p.LexFailure()) {
    platform::WriteStderr(p.LexFailure()->PrettyPrint());
    return base::Error(std::string(msg::LexFailed));
  }
  if (!program) {
    platform::WriteStderr(program.error().Error() + "\n");
    return base::Error(std::string(msg::ParseFailed));
  }
  return std::move(*program);
}

}  // namespace brumo::cmd
