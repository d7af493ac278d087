// Number and text literals, and the split of interpolated texts.
#include "internal/parser/parser.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/lexer/lexer.h"
#include "internal/parser/messages.h"

#include <algorithm>

namespace brumo::parser {

using namespace lexer;

// Stands in a text token for an escaped "{" (see the lexer).
static constexpr char braceSentinel = 0x01;

NumberKind classifyNumberLiteral(std::string_view raw) {
  if (raw.size() >= 2 && raw[0] == '0' &&
      std::string_view("bBoOxX").find(raw[1]) != std::string_view::npos) {
    return NumberKindGanz;
  }
  if (!raw.empty() && raw.back() == 'f') return NumberKindKomma;
  if (raw.find_first_of("eE") != std::string_view::npos) return NumberKindKomma;
  if (raw.find('.') != std::string_view::npos) return NumberKindDezimal;
  return NumberKindGanz;
}

ParseResult<ExpressionPtr> Parser::parseNumberLiteral() {
  const Token& t = peek();
  auto lit = std::make_unique<NumberLiteral>(t.Pos);
  lit->Kind = classifyNumberLiteral(t.Value);
  std::string_view text = t.Value;
  // Only a floating-point literal can end in the suffix; in a prefixed
  // number a final "f" is a hex digit.
  if (lit->Kind == NumberKindKomma && text.back() == 'f') text.remove_suffix(1);
  lit->Raw.reserve(text.size());
  for (char c : text) {
    if (c != '_') lit->Raw += c;
  }
  advance();
  return ExpressionPtr(std::move(lit));
}

static std::string swapBraceSentinels(std::string text) {
  for (char& c : text) {
    if (c == braceSentinel) c = '{';
  }
  return text;
}

ParseResult<ExpressionPtr> Parser::parseStringLiteral() {
  const Token& t = peek();
  advance();
  if (t.Value.find('{') == std::string::npos) {
    auto lit = std::make_unique<StringLiteral>(t.Pos);
    lit->Value = swapBraceSentinels(t.Value);
    return ExpressionPtr(std::move(lit));
  }
  return parseInterpolatedString(t);
}

// The index of the "}" that closes the interpolation opened at `open`, or
// npos. Braces inside a quoted text within the interpolation do not count,
// as in the lexer.
static size_t interpolationEnd(std::string_view v, size_t open) {
  int level = 1;
  bool quoted = false;
  for (size_t j = open + 1; j < v.size(); ++j) {
    char c = v[j];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '{') {
      ++level;
    } else if (!quoted && c == '}' && --level == 0) {
      return j;
    }
  }
  return std::string_view::npos;
}

// How many parts the text splits into; an unclosed interpolation counts to
// the end of the text (the split then fails).
static size_t countParts(std::string_view v) {
  size_t parts = 0;
  for (size_t i = 0; i < v.size();) {
    if (v[i] == '{') {
      size_t j = interpolationEnd(v, i);
      if (j == std::string_view::npos) return parts + 1;
      ++parts;
      i = j + 1;
      continue;
    }
    size_t next = v.find('{', i);
    ++parts;
    i = next == std::string_view::npos ? v.size() : next;
  }
  return parts;
}

// The Identifier that an interpolation of a bare ASCII name stands for, as
// the full lex and parse of `source` at `depth` would give it; null for any
// other source. Most interpolations are such names, and this spares each
// of them a lexer and a parser of its own.
static ExpressionPtr plainName(std::string_view file, std::string_view source, int depth) {
  // The full parse counts one more level for the expression.
  if (depth + 1 > MaxNesting || source.empty()) return nullptr;
  auto identStart = [](char c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  if (!identStart(source[0])) return nullptr;
  for (char c : source) {
    if (!identStart(c) && !(c >= '0' && c <= '9')) return nullptr;
  }
  if (LookupKeyword(source) != TokenIdent) return nullptr;
  auto id = std::make_unique<Identifier>(Position{InternFileName(file), 1, 1});
  id->Name = source;
  return id;
}

// Text {"{" Ausdruck "}" Text}
ParseResult<ExpressionPtr> Parser::parseInterpolatedString(const Token& token) {
  std::string_view v = token.Value;
  auto result = std::make_unique<InterpolatedString>(token.Pos);
  // Exactly as many parts as needed: a text of millions of parts would
  // otherwise hold up to twice their room while the vector grows.
  result->Parts.reserve(countParts(v));
  for (size_t i = 0; i < v.size();) {
    if (v[i] != '{') {
      size_t next = std::min(v.find('{', i), v.size());
      InterpolationPart part;
      part.IsText = true;
      part.Text = swapBraceSentinels(std::string(v.substr(i, next - i)));
      result->Parts.push_back(std::move(part));
      i = next;
      continue;
    }
    size_t j = interpolationEnd(v, i);
    if (j == std::string_view::npos) return errorAt(token.Pos, std::string(msg::InterpolationOpen));
    std::string_view source = v.substr(i + 1, j - i - 1);
    if (ExpressionPtr name = plainName(token.Pos.File, source, depth + 1)) {
      InterpolationPart part;
      part.Expr = std::move(name);
      result->Parts.push_back(std::move(part));
      i = j + 1;
      continue;
    }
    bool innerTooDeep = false;
    auto expr = parseEmbeddedExpression(token.Pos.File, source, depth + 1, &innerTooDeep);
    if (!expr) {
      // Wrapping the limit error at every level would copy each level's
      // source into the message: quadratic work for a short answer.
      if (innerTooDeep) return tooDeep(token.Pos);
      return errorAt(token.Pos,
                     base::Format(msg::InterpolationFailed, source, expr.error().Text()));
    }
    InterpolationPart part;
    part.Expr = std::move(*expr);
    result->Parts.push_back(std::move(part));
    i = j + 1;
  }
  return ExpressionPtr(std::move(result));
}

base::Result<ExpressionPtr> Parser::ParseEmbedded() {
  auto expr = parseExpression(precLowest);
  if (!expr) return base::Error(expr.error().Error());
  skipNewlines();
  if (!at(TokenEOF))
    return base::Error(base::Format(msg::TokensAfterExpression, PrintedName(peek().Type)));
  return std::move(*expr);
}

base::Result<ExpressionPtr> parseEmbeddedExpression(std::string_view file, std::string_view source,
                                                    int depth, bool* nestingExceeded) {
  if (depth > MaxNesting) {
    if (nestingExceeded != nullptr) *nestingExceeded = true;
    return base::Error(ParseError{Position{InternFileName(file), 1, 1},
                                  base::Format(msg::NestingTooDeep, MaxNesting)}
                           .Error());
  }
  // The decoded source is four times the text's size; it goes before the
  // parse, which may hold nested interpolations' sources in turn.
  base::Result<std::vector<Token>, lexer::LexError> tokens = [&] {
    std::u32string decoded = base::DecodeUTF8(source);
    Lexer lexer(file, decoded);
    return lexer.Tokenize();
  }();
  if (!tokens) return base::Error(tokens.error().Error());
  Parser parser(file, std::move(*tokens), depth);
  auto expr = parser.ParseEmbedded();
  if (!expr && nestingExceeded != nullptr) *nestingExceeded = parser.NestingExceeded();
  return expr;
}

}  // namespace brumo::parser
