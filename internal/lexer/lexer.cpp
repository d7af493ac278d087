// The lexer: scanning of comments, numbers, names, texts and operators, and
// the rule that drops line feeds which cannot end a statement.
#include "internal/lexer/lexer.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/lexer/messages.h"

#include <utf8proc.h>

#include <array>

namespace brumo::lexer {

// Stands in a text token for an escaped "{" so that the parser's split of
// interpolations never sees it; the parser turns it back into "{".
static constexpr char32_t BraceSentinel = 0x01;

// The largest code point; escapes above it are refused.
static constexpr uint32_t MaxCodePoint = 0x10FFFF;

bool IsIdentStart(char32_t c) {
  if (c < 0x80) return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (c > MaxCodePoint) return false;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return true;
    default:
      return false;
  }
}

bool IsIdentPart(char32_t c) {
  if (c < 0x80) return IsIdentStart(c) || (c >= '0' && c <= '9');
  if (IsIdentStart(c)) return true;
  return c <= MaxCodePoint &&
         utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ND;
}

static constexpr bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

// IsIdentPart for ASCII, as a table: names are most of a source's bytes.
static constexpr auto asciiIdentPart = [] {
  std::array<bool, 0x80> table{};
  for (char32_t c = 0; c < 0x80; ++c) {
    table[c] = c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c);
  }
  return table;
}();

static bool isHexDigit(char32_t c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

Lexer::Lexer(std::string_view file, std::string_view source)
    : file(InternFileName(file)), source(source) {}

char32_t Lexer::decodeAt(size_t i) const {
  size_t len;
  return base::DecodeRune(source, i, len);
}

size_t Lexer::decodedLength(size_t i) const {
  size_t len;
  base::DecodeRune(source, i, len);
  return len;
}

void Lexer::appendSource(std::string& out, size_t from, size_t to) const {
  base::AppendReplacingInvalid(out, source.substr(from, to - from));
}

bool Lexer::fail(Position at, std::string message) {
  failure = LexError{at, std::move(message), LineOf(source, at.Line - firstLine + 1)};
  return false;
}

std::optional<Position> Lexer::InterpolationStart(const Position& token, size_t offset) const {
  // The parser asks about a text soon after it was read: search from the end.
  for (auto m = marks.rbegin(); m != marks.rend(); ++m) {
    if (m->tokenLine == token.Line && m->tokenColumn == token.Column && m->offset == offset) {
      return Position{file, m->line, m->column};
    }
  }
  return std::nullopt;
}

base::Result<std::vector<Token>, LexError> Lexer::Tokenize() {
  std::vector<Token> tokens;
  // About one token per four bytes in written programs.
  tokens.reserve(source.size() / 4 + 1);
  for (;;) {
    Token t;
    if (!next(t)) return std::move(failure);
    bool end = t.Type == TokenEOF;
    tokens.push_back(std::move(t));
    if (end) return tokens;
  }
}

base::Result<Token, LexError> Lexer::Next() {
  Token t;
  if (!next(t)) return std::move(failure);
  return t;
}

// Tokens after which a line feed cannot end the statement.
static bool isLineContinuation(TokenType t) {
  switch (t) {
    case TokenPlus:
    case TokenMinus:
    case TokenStar:
    case TokenSlash:
    case TokenPercent:
    case TokenCaret:
    case TokenEq:
    case TokenNotEq:
    case TokenLt:
    case TokenLtEq:
    case TokenGt:
    case TokenGtEq:
    case TokenAssign:
    case TokenPlusAssign:
    case TokenMinusAssign:
    case TokenStarAssign:
    case TokenSlashAssign:
    case TokenCoalesceAssign:
    case TokenComma:
    case TokenDot:
    case TokenRange:
    case TokenSafeDot:
    case TokenCoalesce:
    case TokenUnd:
    case TokenOder:
    case TokenDiv:
      return true;
    default:  // any other token may end a statement at a line feed
      return false;
  }
}

bool Lexer::next(Token& out) {
  for (;;) {
    if (!nextRaw(out)) return false;
    if (out.Type == TokenNewline) {
      if (!bracketStack.empty() &&
          (bracketStack.back() == TokenLParen || bracketStack.back() == TokenLBracket)) {
        continue;
      }
      if (isLineContinuation(lastSignificant)) continue;
      lastSignificant = TokenNewline;
      return true;
    }
    lastSignificant = out.Type;
    switch (out.Type) {
      case TokenLParen:
      case TokenLBrace:
      case TokenLBracket:
        bracketStack.push_back(out.Type);
        break;
      case TokenRParen:
      case TokenRBrace:
      case TokenRBracket:
        if (!bracketStack.empty()) bracketStack.pop_back();
        break;
      default:  // only brackets change the nesting
        break;
    }
    return true;
  }
}

inline bool Lexer::nextRaw(Token& out) {
  if (!skipTrivia()) return false;
  // The token may hold an earlier one: start clean. The scanners below then
  // append to the empty text, which keeps its room and is cheaper than an
  // assignment.
  out.Value.clear();
  out.Pos = here();
  if (atEnd()) {
    out.Type = TokenEOF;
    return true;
  }
  char32_t c = charAt(pos);
  if (c == '\n') {
    out.Type = TokenNewline;
    out.Value += '\n';
    advance();
    newLine();
    atLineStart = true;
    return true;
  }
  if (atLineStart && c == '/' && peekAt(1) == '/' && peekAt(2) == '/') {
    docComment(out);
    return true;
  }
  atLineStart = false;
  if (c == '"') return text(out);
  if (isDigit(c)) return number(out);
  // Digits are gone, so an ASCII name part starts a name here.
  if (c < 0x80 ? asciiIdentPart[c] : IsIdentStart(c)) {
    identifier(out);
    return true;
  }
  return operatorToken(out);
}

// Skips blanks, tabs, carriage returns, line comments and block comments.
// A doc comment at the start of a line is left for nextRaw.
inline bool Lexer::skipTrivia() {
  for (;;) {
    while (!atEnd() && (byte() == ' ' || byte() == '\t' || byte() == '\r')) {
      ++pos;
      ++col;
    }
    if (atEnd() || byte() != '/') return true;
    char32_t next = peekAt(1);
    if (next == '/') {
      if (atLineStart && peekAt(2) == '/') return true;
      while (!atEnd() && byte() != '\n') advance();
      continue;
    }
    if (next == '*') {
      if (!blockComment()) return false;
      continue;
    }
    return true;
  }
}

bool Lexer::blockComment() {
  Position start = here();
  advance();
  advance();
  for (;;) {
    if (atEnd()) return fail(start, std::string(msg::BlockCommentOpen));
    unsigned char c = byte();
    if (c == '*' && peekAt(1) == '/') {
      advance();
      advance();
      return true;
    }
    advance();
    if (c == '\n') newLine();
  }
}

void Lexer::docComment(Token& out) {
  out.Type = TokenDocComment;
  std::string text;
  for (bool first = true;; first = false) {
    if (!first) text += '\n';
    advance();
    advance();
    advance();
    if (!atEnd() && byte() == ' ') advance();
    size_t start = pos;
    while (!atEnd() && byte() != '\n') advance();
    appendSource(text, start, pos);
    if (atEnd()) break;
    // Look past the line feed and the next line's indentation for "///".
    size_t j = pos + 1;
    while (j < source.size() && (source[j] == ' ' || source[j] == '\t')) ++j;
    if (j + 2 >= source.size() || source[j] != '/' || source[j + 1] != '/' ||
        source[j + 2] != '/') {
      break;
    }
    advance();
    newLine();
    while (pos < j) advance();
  }
  out.Value = std::move(text);
}

bool Lexer::number(Token& out) {
  out.Type = TokenNumber;
  size_t start = pos;
  char32_t p = peekAt(1);
  if (byte() == '0' && (p == 'b' || p == 'B' || p == 'o' || p == 'O' || p == 'x' || p == 'X')) {
    advance();
    advance();
    auto fits = [p](char32_t c) {
      if (c == '_') return true;
      if (p == 'b' || p == 'B') return c == '0' || c == '1';
      if (p == 'o' || p == 'O') return c >= '0' && c <= '7';
      return isHexDigit(c);
    };
    size_t digits = pos;
    while (!atEnd() && fits(byte())) advance();
    if (pos == digits) {
      std::string_view what = (p == 'b' || p == 'B')   ? msg::BinaryDigit.view()
                              : (p == 'o' || p == 'O') ? msg::OctalDigit.view()
                                                       : msg::HexDigit;
      return fail(here(), base::Format(msg::PrefixNeedsDigit, what));
    }
  } else {
    while (!atEnd() && (isDigit(byte()) || byte() == '_')) advance();
    if (!atEnd() && byte() == '.' && isDigit(peekAt(1))) {
      advance();
      while (!atEnd() && (isDigit(byte()) || byte() == '_')) advance();
    }
    if (!atEnd() && (byte() == 'e' || byte() == 'E')) {
      advance();
      if (!atEnd() && (byte() == '+' || byte() == '-')) advance();
      if (atEnd() || !isDigit(byte())) return fail(here(), std::string(msg::ExponentNeedsDigit));
      while (!atEnd() && (isDigit(byte()) || byte() == '_')) advance();
    }
    // peekAt gives 0 at the end, which is no name character.
    if (!atEnd() && byte() == 'f' && !IsIdentPart(peekAt(1))) advance();
  }
  // Number texts are ASCII: the bytes are the text.
  out.Value.append(source.substr(start, pos - start));
  return true;
}

void Lexer::identifier(Token& out) {
  size_t start = pos;
  while (!atEnd()) {
    const unsigned char b = byte();
    if (b < 0x80) {
      if (!asciiIdentPart[b]) break;
      ++pos;
    } else {
      size_t len;
      if (!IsIdentPart(base::DecodeRune(source, pos, len))) break;
      pos += len;
    }
    ++col;
  }
  // U+FFFD is no name character, so a name never holds an invalid byte and
  // its bytes are its text.
  out.Value.append(source.substr(start, pos - start));
  // Every keyword is 2 to 11 bytes long and starts with a small ASCII letter
  // or "ö"; most names fail this before any hashing.
  const std::string& v = out.Value;
  bool maybeKeyword =
      v.size() >= 2 && v.size() <= 11 && ((v[0] >= 'a' && v[0] <= 'z') || v[0] == '\xC3');
  out.Type = maybeKeyword ? LookupKeyword(v) : TokenIdent;
}

bool Lexer::text(Token& out) {
  out.Type = TokenString;
  if (peekAt(1) == '"' && peekAt(2) == '"') return multilineText(out);
  Position start = here();
  advance();
  std::string value;
  // The text between escapes is the source's own: it is copied in runs, from
  // `run` up to the next escape or the closing quote.
  size_t run = pos;
  int depth = 0;
  bool innerQuote = false;
  bool escaped = false;  // from here on, the text's places differ from the file's
  for (;;) {
    if (atEnd()) {
      return fail(start, std::string(depth > 0 ? msg::InterpolationOpen.view() : msg::TextOpen));
    }
    const unsigned char c = byte();
    if (c >= 0x80) {
      advance();
      continue;
    }
    if (c == '\n') {
      return fail(start,
                  std::string(depth > 0 ? msg::InterpolationOpen.view() : msg::TextOpenAtLineEnd));
    }
    if (c == '\\') {
      appendSource(value, run, pos);
      if (!escape(value)) return false;
      run = pos;
      escaped = true;
      continue;
    }
    if (c == '"') {
      if (depth == 0) break;
      innerQuote = !innerQuote;
    } else if (!innerQuote && c == '{') {
      if (depth == 0 && escaped) {
        appendSource(value, run, pos);
        run = pos;
        markInterpolation(start, value.size());
      }
      ++depth;
    } else if (!innerQuote && c == '}' && depth > 0) {
      --depth;
    }
    ++pos;
    ++col;
  }
  appendSource(value, run, pos);
  advance();
  out.Value = std::move(value);
  return true;
}

// Decodes one escape at the backslash into `value`.
bool Lexer::escape(std::string& value) {
  Position at = here();
  advance();
  if (atEnd()) return fail(at, std::string(msg::BackslashAtEnd));
  char32_t c = charAt(pos);
  char32_t decoded;
  switch (c) {
    case '"':
      decoded = '"';
      break;
    case '\\':
      decoded = '\\';
      break;
    case 'n':
      decoded = '\n';
      break;
    case 'r':
      decoded = '\r';
      break;
    case 't':
      decoded = '\t';
      break;
    case '0':
      decoded = 0;
      break;
    case '{':
      decoded = BraceSentinel;
      break;
    case '}':
      decoded = '}';
      break;
    case 'u': {
      advance();
      if (atEnd() || byte() != '{') return fail(at, std::string(msg::UnicodeEscapeExpected));
      advance();
      // The significant digits, kept as text so that a value of any length
      // can be named in the message.
      std::string digits;
      bool any = false;
      for (;;) {
        if (atEnd()) return fail(at, std::string(msg::UnicodeEscapeOpen));
        char32_t d = charAt(pos);
        if (d == '}') break;
        if (!isHexDigit(d)) return fail(here(), base::Format(msg::UnicodeEscapeBadHex, d));
        any = true;
        if (!(digits.empty() && d == '0')) {
          digits += static_cast<char>(d >= 'a' ? d - 'a' + 'A' : d);
        }
        advance();
      }
      advance();
      if (!any) return fail(at, std::string(msg::UnicodeEscapeEmpty));
      uint32_t v = 0;
      if (digits.size() <= 6) {
        for (char d : digits) v = v * 16 + static_cast<uint32_t>(d <= '9' ? d - '0' : d - 'A' + 10);
      }
      if (digits.size() > 6 || v > MaxCodePoint || (v >= 0xD800 && v <= 0xDFFF)) {
        // The digits already are the value in upper-case hex without
        // leading zeros, also for values beyond 64 bits.
        std::string text(msg::BadCodePoint);
        text.replace(text.find("%X"), 2, digits);
        return fail(at, std::move(text));
      }
      base::AppendUTF8(value, static_cast<char32_t>(v));
      return true;
    }
    default:
      return fail(at, base::Format(msg::UnknownEscape, c));
  }
  advance();
  base::AppendUTF8(value, decoded);
  return true;
}

bool Lexer::multilineText(Token& out) {
  Position start = here();
  advance();
  advance();
  advance();
  size_t from = pos;
  size_t invalidExtra = 0;  // bytes each invalid byte grows by in the text
  for (;;) {
    if (atEnd()) return fail(start, std::string(msg::MultilineTextOpen));
    const unsigned char c = byte();
    if (c == '"' && peekAt(1) == '"' && peekAt(2) == '"') break;
    if (c == '{') markInterpolation(start, pos - from + invalidExtra);
    if (c >= 0x80 && charAt(pos) == 0xFFFD && charLength(pos) == 1) invalidExtra += 2;
    advance();
    if (c == '\n') newLine();
  }
  appendSource(out.Value, from, pos);
  advance();
  advance();
  advance();
  return true;
}

bool Lexer::operatorToken(Token& out) {
  char32_t c = charAt(pos);
  char32_t n = peekAt(1);
  auto take = [&](TokenType type, int length, std::string_view text) {
    for (int i = 0; i < length; ++i) advance();
    out.Type = type;
    out.Value.append(text);
    return true;
  };
  switch (c) {
    case '+':
      return n == '=' ? take(TokenPlusAssign, 2, "+=") : take(TokenPlus, 1, "+");
    case '-':
      return n == '=' ? take(TokenMinusAssign, 2, "-=") : take(TokenMinus, 1, "-");
    case '*':
      return n == '=' ? take(TokenStarAssign, 2, "*=") : take(TokenStar, 1, "*");
    case '/':
      return n == '=' ? take(TokenSlashAssign, 2, "/=") : take(TokenSlash, 1, "/");
    case '=':
      return n == '=' ? take(TokenEq, 2, "==") : take(TokenAssign, 1, "=");
    case '<':
      return n == '=' ? take(TokenLtEq, 2, "<=") : take(TokenLt, 1, "<");
    case '>':
      return n == '=' ? take(TokenGtEq, 2, ">=") : take(TokenGt, 1, ">");
    case '!':
      if (n == '=') return take(TokenNotEq, 2, "!=");
      return fail(here(), std::string(msg::LoneBang));
    case '?':
      if (n == '.') return take(TokenSafeDot, 2, "?.");
      if (n == '?') {
        return peekAt(2) == '=' ? take(TokenCoalesceAssign, 3, "?\?=")
                                : take(TokenCoalesce, 2, "??");
      }
      return fail(here(), std::string(msg::LoneQuestion));
    case '.':
      if (n == '.')
        return peekAt(2) == '.' ? take(TokenSpread, 3, "...") : take(TokenRange, 2, "..");
      return take(TokenDot, 1, ".");
    case '%':
      return take(TokenPercent, 1, "%");
    case '^':
      return take(TokenCaret, 1, "^");
    case '(':
      return take(TokenLParen, 1, "(");
    case ')':
      return take(TokenRParen, 1, ")");
    case '{':
      return take(TokenLBrace, 1, "{");
    case '}':
      return take(TokenRBrace, 1, "}");
    case '[':
      return take(TokenLBracket, 1, "[");
    case ']':
      return take(TokenRBracket, 1, "]");
    case ',':
      return take(TokenComma, 1, ",");
    case ':':
      return take(TokenColon, 1, ":");
    case ';':
      return take(TokenSemicolon, 1, ";");
    default:
      return fail(here(), base::Format(msg::UnknownChar, c));
  }
}

}  // namespace brumo::lexer
