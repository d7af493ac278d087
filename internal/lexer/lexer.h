// The lexer: turns one UTF-8 source text into tokens.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/base/result.h"
#include "internal/lexer/token.h"

namespace brumo::lexer {

// One lexer serves one source once, on the caller's thread. The source must
// outlive the lexer. It is read as UTF-8 in place: every invalid byte counts
// as one U+FFFD, in columns and in the texts of tokens and errors.
class Lexer {
 public:
  // `file` is interned; every position names it exactly as given.
  Lexer(std::string_view file, std::string_view source);

  // All tokens up to and including EOF, or the first error.
  base::Result<std::vector<Token>, LexError> Tokenize();

  // The next token after the line-feed rule, or an error. After EOF, further
  // calls give EOF again at the same position.
  base::Result<Token, LexError> Next();

  // As Next, into `out`, which may hold an earlier token: every field is set.
  // False on an error, which TakeError then hands out. Spares a parser that
  // keeps its tokens in place the moves of a returned token.
  bool NextInto(Token& out) { return next(out); }
  LexError TakeError() { return std::move(failure); }

  // Lexes a source that stands at `line`, `column` of its file (the source
  // of an interpolation), so that its positions are places in the file. Call
  // before the first token.
  void StartAt(int32_t line, int32_t column) {
    this->line = firstLine = line;
    col = column;
  }

  // Where the interpolation whose "{" stands at byte `offset` of the text of
  // the text token at `token` starts in the file, for the braces whose place
  // cannot be counted from the token's text: every one in a multi-line text
  // (after the opening quotes), and in a one-line text those after an escape.
  // Nothing for every other brace: its place is the token's column plus one
  // plus the code points before it, plus one.
  std::optional<Position> InterpolationStart(const Position& token, size_t offset) const;

 private:
  bool next(Token& out);
  // Both run once a token and only from next: inline there, one call frame
  // a token instead of three.
  [[gnu::always_inline]] bool nextRaw(Token& out);
  [[gnu::always_inline]] bool skipTrivia();
  bool blockComment();
  void docComment(Token& out);
  bool number(Token& out);
  void identifier(Token& out);
  bool text(Token& out);
  bool multilineText(Token& out);
  bool escape(std::string& value);
  bool operatorToken(Token& out);

  // The character at byte `i`, one U+FFFD for each invalid byte; ASCII is
  // read without decoding.
  char32_t charAt(size_t i) const {
    const auto b = static_cast<unsigned char>(source[i]);
    return b < 0x80 ? b : decodeAt(i);
  }
  // The byte length of the character at `i` (1 for an invalid byte).
  size_t charLength(size_t i) const {
    return static_cast<unsigned char>(source[i]) < 0x80 ? 1 : decodedLength(i);
  }
  char32_t decodeAt(size_t i) const;
  size_t decodedLength(size_t i) const;
  // The byte at `pos`; equals an ASCII character exactly when the current
  // character is that one, since every byte of a longer sequence is >= 0x80.
  unsigned char byte() const { return static_cast<unsigned char>(source[pos]); }
  // The character `count` characters ahead of the current one; 0 past the end.
  char32_t peekAt(size_t count) const {
    size_t i = pos;
    for (; count > 0 && i < source.size(); --count) i += charLength(i);
    return i < source.size() ? charAt(i) : 0;
  }
  bool atEnd() const { return pos >= source.size(); }
  void advance() {
    pos += charLength(pos);
    ++col;
  }
  void newLine() {
    ++line;
    col = 1;
  }
  // Appends source[from, to) (whole characters) with each invalid byte as
  // U+FFFD, the way decoding would have read it.
  void appendSource(std::string& out, size_t from, size_t to) const;
  Position here() const { return Position{file, clampPlace(line), clampPlace(col)}; }
  // Positions hold 32 bits; a place beyond them (a source of billions of
  // lines) stands at the largest one instead of wrapping around.
  static int32_t clampPlace(int64_t n) {
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
  }
  bool fail(Position at, std::string message);

  // A brace that InterpolationStart tells about.
  struct interpolationMark {
    int32_t tokenLine, tokenColumn;
    size_t offset;
    int32_t line, column;
  };
  void markInterpolation(const Position& token, size_t offset) {
    marks.push_back({token.Line, token.Column, offset, clampPlace(line), clampPlace(col + 1)});
  }

  std::string_view file;
  std::string_view source;
  size_t pos = 0;  // byte offset, always at the start of a character
  int64_t line = 1;
  int64_t col = 1;
  int64_t firstLine = 1;  // the line of the source's start in its file
  std::vector<interpolationMark> marks;
  bool atLineStart = true;
  std::vector<TokenType> bracketStack;
  TokenType lastSignificant = TokenIllegal;
  LexError failure;
};

// Character classes shared with the parser's checks.
bool IsIdentStart(char32_t c);
bool IsIdentPart(char32_t c);

}  // namespace brumo::lexer
