// The front-end steps that lex, parse, check, run, compile and build share:
// flag placement, reading the source, lexing and parsing with their printed
// errors.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/brumo/commands.h"
#include "cmd/brumo/flags.h"
#include "internal/base/result.h"
#include "internal/lexer/token.h"
#include "internal/parser/ast.h"

namespace brumo::cmd {

// For lex, parse, check and compile: moves every argument that starts with
// "-" to the front, parses the flags and returns the one source path left.
// More or fewer paths fail with `usage`; a flag problem fails with the flag
// parser's error (it has already written its message and listing).
base::Result<std::string> FlagsAndPath(FlagSet& flags, Args args, std::string_view usage);

// The source of one file after the front end, kept together because the
// tokens and the tree refer to the file name and errors show the source.
struct SourceFile {
  std::string path;
  std::string source;
  std::vector<lexer::Token> tokens;
};

// Reads and lexes `path`. A lexical error is written to standard
// error in its pretty form and the result is "lexing fehlgeschlagen".
base::Result<SourceFile> LexFile(const std::string& path);

// Reads, lexes and parses `path`, the parser taking tokens as it goes. A
// lexical error anywhere wins and fails as in LexFile; otherwise a syntax
// error is written to standard error as its text and the result is "parsing
// fehlgeschlagen". The tree lives as long as
// the returned pointer; callers that hand out function values keep it.
base::Result<std::unique_ptr<parser::Program>> ParseFile(const std::string& path);

}  // namespace brumo::cmd
