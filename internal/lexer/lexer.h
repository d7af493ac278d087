// The lexer: turns the code points of one source text into tokens.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "internal/base/result.h"
#include "internal/lexer/token.h"

namespace brumo::lexer {

// One lexer serves one source once, on the caller's thread. The source must
// outlive the lexer (errors copy it).
class Lexer {
 public:
  // `file` is interned; every position names it exactly as given.
  Lexer(std::string_view file, std::u32string_view source);

  // All tokens up to and including EOF, or the first error.
  base::Result<std::vector<Token>, LexError> Tokenize();

  // The next token after the line-feed rule, or an error. After EOF, further
  // calls give EOF again at the same position.
  base::Result<Token, LexError> Next();

 private:
  bool next(Token& out);
  bool nextRaw(Token& out);
  bool skipTrivia();
  bool blockComment();
  void docComment(Token& out);
  bool number(Token& out);
  void identifier(Token& out);
  bool text(Token& out);
  bool multilineText(Token& out);
  bool escape(std::string& value);
  bool operatorToken(Token& out);

  char32_t peekAt(size_t offset) const {
    size_t i = pos + offset;
    return i < source.size() ? source[i] : 0;
  }
  bool atEnd(size_t offset = 0) const { return pos + offset >= source.size(); }
  void advance() {
    ++pos;
    ++col;
  }
  void newLine() {
    ++line;
    col = 1;
  }
  Position here() const { return Position{file, clampPlace(line), clampPlace(col)}; }
  // Positions hold 32 bits; a place beyond them (a source of billions of
  // lines) stands at the largest one instead of wrapping around.
  static int32_t clampPlace(int64_t n) {
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
  }
  bool fail(Position at, std::string message);

  std::string_view file;
  std::u32string_view source;
  size_t pos = 0;
  int64_t line = 1;
  int64_t col = 1;
  bool atLineStart = true;
  std::vector<TokenType> bracketStack;
  TokenType lastSignificant = TokenIllegal;
  LexError failure;
};

// Character classes shared with the parser's checks.
bool IsIdentStart(char32_t c);
bool IsIdentPart(char32_t c);

}  // namespace brumo::lexer
