// Number and text literals, and the split of interpolated texts.
#include "internal/parser/parser.h"

#include "internal/base/format.h"
#include "internal/lexer/lexer.h"
#include "internal/parser/messages.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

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

static void swapBraceSentinels(std::string& text) {
  std::replace(text.begin(), text.end(), braceSentinel, '{');
}

ParseResult<ExpressionPtr> Parser::parseStringLiteral() {
  const Token& t = peek();
  advance();
  if (t.Value.find('{') == std::string::npos) {
    auto lit = std::make_unique<StringLiteral>(t.Pos);
    lit->Value = t.Value;
    swapBraceSentinels(lit->Value);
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

// How many parts the text splits into and how many bytes its text parts
// hold; an unclosed interpolation counts to the end of the text (the split
// then fails).
static void countParts(std::string_view v, size_t& parts, size_t& textBytes) {
  parts = 0;
  textBytes = 0;
  for (size_t i = 0; i < v.size();) {
    ++parts;
    if (v[i] == '{') {
      size_t j = interpolationEnd(v, i);
      if (j == std::string_view::npos) return;
      i = j + 1;
      continue;
    }
    size_t next = std::min(v.find('{', i), v.size());
    textBytes += next - i;
    i = next;
  }
}

// Whether an interpolation's `source` is a bare ASCII name that the full
// lex and parse at `depth` would give as one Identifier. Most
// interpolations are such names, and this spares each of them a lexer and
// a parser of its own.
static bool isPlainName(std::string_view source, int depth) {
  // The full parse counts one more level for the expression.
  if (depth + 1 > MaxNesting || source.empty()) return false;
  auto identStart = [](char c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  if (!identStart(source[0])) return false;
  for (char c : source) {
    if (!identStart(c) && !(c >= '0' && c <= '9')) return false;
  }
  return LookupKeyword(source) == TokenIdent;
}

namespace {

// The bare names of one text and the index of each one's node. Few names
// are searched in a list; a text of many keeps an index.
class NameShare {
 public:
  const uint32_t* Find(std::string_view name) const {
    if (!many.empty()) {
      auto it = many.find(name);
      return it == many.end() ? nullptr : &it->second;
    }
    for (const auto& [n, index] : few) {
      if (n == name) return &index;
    }
    return nullptr;
  }
  void Add(std::string_view name, uint32_t index) {
    if (many.empty() && few.size() < linearLimit) {
      few.emplace_back(name, index);
      return;
    }
    if (many.empty()) many.insert(few.begin(), few.end());
    many.emplace(name, index);
  }

 private:
  static constexpr size_t linearLimit = 16;
  std::vector<std::pair<std::string_view, uint32_t>> few;
  std::unordered_map<std::string_view, uint32_t> many;
};

}  // namespace

// Counts the places in the file of a text token's text as the split walks
// it from the front: the text is the source's own after the opening quote,
// unless the lexer says otherwise (see Lexer::InterpolationStart).
class PlaceCounter {
 public:
  PlaceCounter(const Token& token, const Lexer* origin)
      : token(token), origin(origin), line(token.Pos.Line), column(token.Pos.Column + 1) {}

  // The place of the first code point after the "{" at byte `brace`, which
  // lies at or after every brace asked about before.
  Position AfterBrace(size_t brace) {
    std::string_view v = token.Value;
    for (; at < brace; ++at) {
      const auto b = static_cast<unsigned char>(v[at]);
      if (b == '\n') {
        ++line;
        column = 1;
      } else if ((b & 0xC0) != 0x80) {
        ++column;
      }
    }
    if (origin != nullptr) {
      if (auto p = origin->InterpolationStart(token.Pos, brace)) return *p;
    }
    return Position{token.Pos.File, clamp(line), clamp(column + 1)};
  }

 private:
  static int32_t clamp(int64_t n) { return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n); }

  const Token& token;
  const Lexer* origin;
  size_t at = 0;
  int64_t line;
  int64_t column;  // of the code point at byte `at`
};

// Text {"{" Ausdruck "}" Text}
ParseResult<ExpressionPtr> Parser::parseInterpolatedString(const Token& token) {
  std::string_view v = token.Value;
  auto result = std::make_unique<InterpolatedString>(token.Pos);
  // Nodes of an interpolation stand at their places in the file, so that
  // messages and the editor's jumps point there.
  PlaceCounter places(token, origin);
  size_t parts = 0;
  size_t textBytes = 0;
  countParts(v, parts, textBytes);
  result->Parts.Reserve(parts, textBytes);
  NameShare names;
  std::string text;
  for (size_t i = 0; i < v.size();) {
    if (v[i] != '{') {
      size_t next = std::min(v.find('{', i), v.size());
      text.assign(v.substr(i, next - i));
      swapBraceSentinels(text);
      result->Parts.AddText(text);
      i = next;
      continue;
    }
    size_t j = interpolationEnd(v, i);
    if (j == std::string_view::npos) return errorAt(token.Pos, std::string(msg::InterpolationOpen));
    std::string_view source = v.substr(i + 1, j - i - 1);
    const Position start = places.AfterBrace(i);
    i = j + 1;
    if (isPlainName(source, depth + 1)) {
      if (const uint32_t* index = names.Find(source)) {
        result->Parts.AddRepeat(*index);
        continue;
      }
      // Where the full parse of the source would place it.
      auto id = std::make_unique<Identifier>(start);
      id->Name = source;
      std::string_view name = id->Name;
      names.Add(name, result->Parts.AddExpression(std::move(id)));
      continue;
    }
    bool innerTooDeep = false;
    auto expr = parseEmbeddedExpression(token.Pos.File, source, start, depth + 1, &innerTooDeep);
    if (!expr) {
      // Wrapping the limit error at every level would copy each level's
      // source into the message: quadratic work for a short answer.
      if (innerTooDeep) return tooDeep(token.Pos);
      return errorAt(token.Pos,
                     base::Format(msg::InterpolationFailed, source, expr.error().Text()));
    }
    result->Parts.AddExpression(std::move(*expr));
  }
  result->Parts.Finish();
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
                                                    Position start, int depth,
                                                    bool* nestingExceeded) {
  if (depth > MaxNesting) {
    if (nestingExceeded != nullptr) *nestingExceeded = true;
    return base::Error(ParseError{Position{InternFileName(file), start.Line, start.Column},
                                  base::Format(msg::NestingTooDeep, MaxNesting)}
                           .Error());
  }
  Lexer lexer(file, source);
  lexer.StartAt(start.Line, start.Column);
  base::Result<std::vector<Token>, lexer::LexError> tokens = lexer.Tokenize();
  if (!tokens) return base::Error(tokens.error().Error());
  Parser parser(file, std::move(*tokens), depth, &lexer);
  auto expr = parser.ParseEmbedded();
  if (!expr && nestingExceeded != nullptr) *nestingExceeded = parser.NestingExceeded();
  return expr;
}

}  // namespace brumo::parser
