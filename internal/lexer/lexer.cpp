// The lexer: scanning of comments, numbers, names, texts and operators, and
// the rule that drops line feeds which cannot end a statement.
#include "internal/lexer/lexer.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/lexer/messages.h"

#include <utf8proc.h>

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

static bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
static bool isHexDigit(char32_t c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

Lexer::Lexer(std::string_view file, std::u32string_view source)
    : file(InternFileName(file)), source(source) {}

bool Lexer::fail(Position at, std::string message) {
  failure = LexError{at, std::move(message), std::u32string(source)};
  return false;
}

base::Result<std::vector<Token>, LexError> Lexer::Tokenize() {
  std::vector<Token> tokens;
  // About one token per four code points in written programs.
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
    default:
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
      default:
        break;
    }
    return true;
  }
}

bool Lexer::nextRaw(Token& out) {
  if (!skipTrivia()) return false;
  // The token may be reused after a suppressed line feed: start clean.
  out.Value.clear();
  out.Pos = here();
  if (atEnd()) {
    out.Type = TokenEOF;
    return true;
  }
  char32_t c = source[pos];
  if (c == '\n') {
    out.Type = TokenNewline;
    out.Value = "\n";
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
  if (IsIdentStart(c)) {
    identifier(out);
    return true;
  }
  return operatorToken(out);
}

// Skips blanks, tabs, carriage returns, line comments and block comments.
// A doc comment at the start of a line is left for nextRaw.
bool Lexer::skipTrivia() {
  for (;;) {
    while (!atEnd() && (source[pos] == ' ' || source[pos] == '\t' || source[pos] == '\r'))
      advance();
    if (atEnd() || source[pos] != '/') return true;
    char32_t next = peekAt(1);
    if (next == '/') {
      if (atLineStart && peekAt(2) == '/') return true;
      while (!atEnd() && source[pos] != '\n') advance();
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
    char32_t c = source[pos];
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
    if (!atEnd() && source[pos] == ' ') advance();
    size_t start = pos;
    while (!atEnd() && source[pos] != '\n') advance();
    text += base::EncodeUTF8(source.substr(start, pos - start));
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
  if (source[pos] == '0' &&
      (p == 'b' || p == 'B' || p == 'o' || p == 'O' || p == 'x' || p == 'X')) {
    advance();
    advance();
    auto fits = [p](char32_t c) {
      if (c == '_') return true;
      if (p == 'b' || p == 'B') return c == '0' || c == '1';
      if (p == 'o' || p == 'O') return c >= '0' && c <= '7';
      return isHexDigit(c);
    };
    size_t digits = pos;
    while (!atEnd() && fits(source[pos])) advance();
    if (pos == digits) {
      std::string_view what = (p == 'b' || p == 'B')   ? msg::BinaryDigit
                              : (p == 'o' || p == 'O') ? msg::OctalDigit
                                                       : msg::HexDigit;
      return fail(here(), base::Format(msg::PrefixNeedsDigit, what));
    }
  } else {
    while (!atEnd() && (isDigit(source[pos]) || source[pos] == '_')) advance();
    if (!atEnd() && source[pos] == '.' && isDigit(peekAt(1))) {
      advance();
      while (!atEnd() && (isDigit(source[pos]) || source[pos] == '_')) advance();
    }
    if (!atEnd() && (source[pos] == 'e' || source[pos] == 'E')) {
      advance();
      if (!atEnd() && (source[pos] == '+' || source[pos] == '-')) advance();
      if (atEnd() || !isDigit(source[pos]))
        return fail(here(), std::string(msg::ExponentNeedsDigit));
      while (!atEnd() && (isDigit(source[pos]) || source[pos] == '_')) advance();
    }
    if (!atEnd() && source[pos] == 'f' && (atEnd(1) || !IsIdentPart(peekAt(1)))) advance();
  }
  // Number texts are ASCII: copy without the UTF-8 encoder.
  out.Value.assign(pos - start, '\0');
  for (size_t i = start; i < pos; ++i) out.Value[i - start] = static_cast<char>(source[i]);
  return true;
}

void Lexer::identifier(Token& out) {
  size_t start = pos;
  bool ascii = true;
  while (!atEnd() && IsIdentPart(source[pos])) {
    if (source[pos] >= 0x80) ascii = false;
    advance();
  }
  if (ascii) {
    out.Value.assign(pos - start, '\0');
    for (size_t i = start; i < pos; ++i) out.Value[i - start] = static_cast<char>(source[i]);
  } else {
    out.Value = base::EncodeUTF8(source.substr(start, pos - start));
  }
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
  int depth = 0;
  bool innerQuote = false;
  for (;;) {
    if (atEnd()) {
      return fail(start, std::string(depth > 0 ? msg::InterpolationOpen : msg::TextOpen));
    }
    char32_t c = source[pos];
    if (c == '\n') {
      return fail(start, std::string(depth > 0 ? msg::InterpolationOpen : msg::TextOpenAtLineEnd));
    }
    if (c == '\\') {
      if (!escape(value)) return false;
      continue;
    }
    advance();
    if (c == '"') {
      if (depth == 0) break;
      innerQuote = !innerQuote;
    } else if (!innerQuote && c == '{') {
      ++depth;
    } else if (!innerQuote && c == '}' && depth > 0) {
      --depth;
    }
    base::AppendUTF8(value, c);
  }
  out.Value = std::move(value);
  return true;
}

// Decodes one escape at the backslash into `value`.
bool Lexer::escape(std::string& value) {
  Position at = here();
  advance();
  if (atEnd()) return fail(at, std::string(msg::BackslashAtEnd));
  char32_t c = source[pos];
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
      if (atEnd() || source[pos] != '{') return fail(at, std::string(msg::UnicodeEscapeExpected));
      advance();
      // The significant digits, kept as text so that a value of any length
      // can be named in the message.
      std::string digits;
      bool any = false;
      for (;;) {
        if (atEnd()) return fail(at, std::string(msg::UnicodeEscapeOpen));
        char32_t d = source[pos];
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
  for (;;) {
    if (atEnd()) return fail(start, std::string(msg::MultilineTextOpen));
    char32_t c = source[pos];
    if (c == '"' && peekAt(1) == '"' && peekAt(2) == '"') break;
    advance();
    if (c == '\n') newLine();
  }
  out.Value = base::EncodeUTF8(source.substr(from, pos - from));
  advance();
  advance();
  advance();
  return true;
}

bool Lexer::operatorToken(Token& out) {
  char32_t c = source[pos];
  char32_t n = peekAt(1);
  auto take = [&](TokenType type, int length, std::string_view text) {
    for (int i = 0; i < length; ++i) advance();
    out.Type = type;
    out.Value = text;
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
