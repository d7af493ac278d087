// The parser: turns the token list of one source file into a Program, and
// the tree printer that `brumo parse` shows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"
#include "internal/lexer/lexer.h"
#include "internal/lexer/token.h"
#include "internal/parser/ast.h"
#include "internal/parser/token_queue.h"
#include "internal/platform/memory.h"

namespace brumo::parser {

// How deeply expressions, blocks and interpolations may nest. Later stages
// walk the tree recursively; this keeps every input within their stacks, and
// no written program comes near it.
inline constexpr int MaxNesting = 1000;

// Precedence levels; a higher level binds tighter.
enum Precedence : int {
  precLowest = 0,
  precAssign = 1,
  precOr = 2,
  precAnd = 3,
  precEquality = 4,
  precComparison = 5,
  precMembership = 6,
  precRange = 7,
  precSum = 8,
  precProduct = 9,
  precPower = 10,
  precUnary = 11,
  precCall = 12,
};

// Where a rule expression stands; selects the message for an assignment.
enum Stelle : int {
  stelleBedingung = 0,
  stellePruefeSubjekt = 1,
  stelleFallLabel = 2,
};

template <class T>
using ParseResult = base::Result<T, ParseError>;

// One parser parses one token list once.
class Parser {
 public:
  // `tokens` ends with the EOF token. `depth` is the nesting already used by
  // an enclosing parse (interpolations parse their expressions afresh).
  // `origin`, the lexer that made the tokens, tells where interpolations
  // start in the file; without it they are counted from the texts.
  Parser(std::string_view file, std::vector<lexer::Token> tokens, int depth = 0,
         const lexer::Lexer* origin = nullptr);

  // Takes the tokens from `lexer` as it goes, so the whole token list is
  // never held. The outcome is that of Tokenize followed by the parse: when
  // the source has a lexical error anywhere, Parse fails and LexFailure
  // holds it, also when a syntax error came first.
  Parser(std::string_view file, lexer::Lexer& lexer);
  const std::optional<lexer::LexError>& LexFailure() const { return lexFailure; }

  // The whole program, or the first syntax error.
  ParseResult<std::unique_ptr<Program>> Parse();

  // One expression that must use up all tokens (line feeds aside); used for
  // the source of an interpolation. The error is the syntax error's text, or
  // "unerwartete Token nach Ausdruck: %s" without a position.
  base::Result<ExpressionPtr> ParseEmbedded();

  // Whether the parse failed on the nesting limit. An interpolation that
  // failed this way passes the plain limit error outwards instead of
  // wrapping it, so that a deep nest fails at once with a short message.
  bool NestingExceeded() const { return nestingExceeded; }

 private:
  // Token access. Indexes count from the first token of the source; the
  // queue holds the tokens from index `base` on (earlier ones are dropped
  // between top-level statements when a lexer feeds the parser).
  bool has(size_t index) const {
    while (index - base >= tokens.size()) {
      if (!pull()) return false;
    }
    return true;
  }
  const lexer::Token& tokenAt(size_t index) const {
    return has(index) ? tokens[index - base] : eofToken;
  }
  const lexer::Token& peek() const { return tokenAt(pos); }
  const lexer::Token& peekAhead(size_t n) const { return tokenAt(pos + n); }
  bool at(lexer::TokenType t) const { return peek().Type == t; }
  void advance() {
    if (has(pos)) ++pos;
  }
  // Takes one more token from the lexer, if one feeds the parser.
  bool pull() const;
  // Drops the tokens before the current one.
  void dropConsumed();
  void skipNewlines() {
    while (at(lexer::TokenNewline)) advance();
  }
  // The current token if it has the kind `type`, consumed; else the error
  // that names `what` was expected.
  ParseResult<const lexer::Token*> expect(lexer::TokenType type, std::string_view what) {
    const lexer::Token& t = peek();
    if (t.Type != type) [[unlikely]]
      return notExpected(what);
    advance();
    return &t;
  }
  ParseError notExpected(std::string_view what) const;
  ParseError errorAt(const lexer::Position& pos, std::string message) const;
  ParseError unexpected(std::string_view format) const;  // "%s" = printed name of the token
  // Counts one nesting level; fails past MaxNesting. Pair each call with a
  // DepthGuard, which gives the level back, also on an error.
  base::Result<void, ParseError> enter() {
    // Within the nesting limit the stack can still run short: a command
    // under small memory limits may have little of it.
    if (platform::StackBelow(stackFloor)) [[unlikely]]
      platform::OutOfMemory();
    if (++depth <= MaxNesting) [[likely]]
      return {};
    return tooDeep(peek().Pos);
  }
  // The nesting-limit error at `pos`; marks the parse as NestingExceeded.
  ParseError tooDeep(const lexer::Position& pos);
  class DepthGuard {
   public:
    explicit DepthGuard(int& depth) : depth(depth) {}
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    int& depth;
  };

  // Statements (parser.cpp).
  ParseResult<std::unique_ptr<Program>> parseProgram();
  ParseResult<StatementPtr> parseStatement();
  ParseResult<StatementPtr> parseStatementBody();
  ParseResult<std::unique_ptr<Block>> parseBlock();
  base::Result<void, ParseError> consumeStatementTerminator();
  bool docAttachesToDecl() const;
  bool looksLikeMapLiteral() const;
  ParseResult<StatementPtr> parseIf();
  ParseResult<StatementPtr> parseWhile();
  ParseResult<StatementPtr> parseFor();
  ParseResult<StatementPtr> parseForEach();
  ParseResult<StatementPtr> parseSwitch();
  ParseResult<StatementPtr> parseReturn();
  ParseResult<StatementPtr> parseImport();
  ParseResult<StatementPtr> parseTry();
  ParseResult<StatementPtr> parseThrow();
  ParseResult<StatementPtr> parseExpressionStatement();

  // Declarations and patterns (parser_decl.cpp).
  template <class Decl>
  ParseResult<StatementPtr> parseDecl(bool constant);
  ParseResult<PatternPtr> parsePattern();
  ParseResult<PatternPtr> parseListPattern();
  ParseResult<std::unique_ptr<MapPattern>> parseMapPattern();
  ParseResult<std::unique_ptr<FunctionDecl>> parseFunctionDecl(bool exported);
  ParseResult<std::vector<FunctionParam>> parseFunctionParams();
  ParseResult<StatementPtr> parseExportedDecl();
  ParseResult<std::unique_ptr<ClassDecl>> parseClass();
  ParseResult<std::unique_ptr<FunctionDecl>> parseMethod();

  // Expressions (parser_expr.cpp).
  ParseResult<ExpressionPtr> parseExpression(int minPrec);
  ParseResult<ExpressionPtr> continueExpression(ExpressionPtr left, int minPrec);
  ParseResult<ExpressionPtr> parsePrefix();
  ParseResult<ExpressionPtr> parseInfix(ExpressionPtr left);
  ParseResult<ExpressionPtr> parseRegelPosition(Stelle stelle);
  ParseResult<ExpressionPtr> parseGrouped();
  ParseResult<ExpressionPtr> parseListLiteral();
  std::unique_ptr<ConstListLiteral> packIfLiterals(ListLiteral& list);
  ParseResult<ExpressionPtr> parseListElement();
  ParseResult<ExpressionPtr> parseMapLiteral();
  ParseResult<ExpressionPtr> parseUnary();
  ParseResult<ExpressionPtr> parseFunctionLiteral();
  ParseResult<ExpressionPtr> parseNew();
  ParseResult<ExpressionPtr> parseSuper();
  ParseResult<ExpressionPtr> parsePrefixRange();
  ParseResult<ExpressionPtr> parseBinaryOp(ExpressionPtr left);
  ParseResult<ExpressionPtr> parseLogicalOp(ExpressionPtr left);
  ParseResult<ExpressionPtr> parseCoalesceOp(ExpressionPtr left);
  ParseResult<ExpressionPtr> parseMembership(ExpressionPtr left);
  ParseResult<ExpressionPtr> parseInfixRange(ExpressionPtr left);
  ParseResult<ExpressionPtr> parseAssignment(ExpressionPtr left);
  ParseResult<ExpressionPtr> parseCall(ExpressionPtr left);
  ParseResult<ExpressionPtr> parseIndex(ExpressionPtr left);
  ParseResult<ExpressionPtr> parseMember(ExpressionPtr left);
  base::Result<void, ParseError> parseCallArgs(std::vector<ExpressionPtr>& args,
                                               std::string_view close);
  ParseResult<const lexer::Token*> consumeMemberName(std::string_view after);
  ParseResult<std::unique_ptr<RangeExpression>> finishRange(lexer::Position at,
                                                            ExpressionPtr start);

  // Literals (parser_literal.cpp).
  ParseResult<ExpressionPtr> parseNumberLiteral();
  ParseResult<ExpressionPtr> parseStringLiteral();
  ParseResult<ExpressionPtr> parseInterpolatedString(const lexer::Token& token);

  static const lexer::Token eofToken;

  // Tokens stay in place while more are appended: parse steps hold
  // references to them.
  mutable TokenQueue tokens;
  mutable lexer::Lexer* source = nullptr;  // null once it gave EOF or failed
  const lexer::Lexer* origin = nullptr;    // the lexer that fed the parser, if one did
  mutable std::optional<lexer::LexError> lexFailure;
  size_t base = 0;
  size_t pos = 0;
  std::string_view file;
  int depth = 0;
  bool nestingExceeded = false;
  const uintptr_t stackFloor = platform::StackFloor();  // read once
};

// The NumberKind of a number text.
NumberKind classifyNumberLiteral(std::string_view raw);

// Lexes and parses the source of one interpolation, which starts at `start`
// in the file (line and column; the file is `file`). The error text is the
// lexical or syntax error's text form, or the plain leftover-token message.
// `nestingExceeded`, when given, is set when the nesting limit was the cause.
base::Result<ExpressionPtr> parseEmbeddedExpression(std::string_view file, std::string_view source,
                                                    lexer::Position start, int depth = 0,
                                                    bool* nestingExceeded = nullptr);

// The tree text of `brumo parse`, one line per node.
std::string PrintTree(const Program& program);

// The same text handed to `sink` in pieces of some kilobytes, in order, so
// that a large tree need not be held whole.
using TreeSink = std::function<void(std::string_view)>;
void PrintTree(const Program& program, const TreeSink& sink);

}  // namespace brumo::parser
