// The parser's program loop, blocks, terminators, doc comments and the
// control-flow statements.
#include "internal/parser/parser.h"

#include "internal/base/format.h"
#include "internal/parser/messages.h"

namespace brumo::parser {

using namespace lexer;

// tokenAt hands this out for an index that neither the queue nor the lexer can fill, so peek and
// peekAhead may look past the end and find TokenEOF. It is not part of the queue: advance stays
// where it is, because has(pos) is false there. After a lexical failure the parser also sees this
// token and winds down as if the source had ended.
const Token Parser::eofToken{TokenEOF, "", Position{}};

Parser::Parser(std::string_view file, std::vector<Token> list, int depth, const Lexer* origin)
    : origin(origin), file(InternFileName(file)), depth(depth) {
  // All tokens are queued up front and `source` stays null, so pull never adds to them.
  for (Token& t : list) tokens.Append() = std::move(t);
}

// Only pointers to the lexer are kept, so it must outlive the parse. The constructor reads no
// token; the first has() call does.
Parser::Parser(std::string_view file, Lexer& lexer)
    : source(&lexer), origin(&lexer), file(InternFileName(file)) {}

// Const because mere look-ahead fills the queue; the members it changes are mutable. Clearing
// `source`, at the end as well as on failure, makes later calls return false without touching the
// lexer again.
bool Parser::pull() const {
  if (source == nullptr) return false;
  // The lexer writes straight into the new slot. When it fails, the slot has to go again, or has()
  // would count a token that was never read.
  Token& token = tokens.Append();
  if (!source->NextInto(token)) {
    tokens.RemoveLast();
    lexFailure = source->TakeError();
    source = nullptr;
    return false;
  }
  // The EOF token itself stays queued and counts as a token, hence true.
  if (token.Type == TokenEOF) source = nullptr;
  return true;
}

// Consumed tokens go in batches of this many: one drop per batch keeps the
// queue's work per token constant.
static constexpr size_t dropThreshold = 1024;

void Parser::dropConsumed() {
  // With base 300 and pos 1500, 1200 tokens are consumed, which reaches the threshold. They are
  // dropped and base becomes 1500, so tokenAt(1500) reads tokens[0].
  if (pos - base < dropThreshold) return;
#ifndef NDEBUG
  // A parse step that kept a reference to a dropped token reads this
  // instead of a plausible leftover, so tests catch it.
  for (size_t i = 0; i < pos - base; ++i) {
    Token& t = tokens[i];
    t.Type = TokenIllegal;
    t.Value.assign(t.Value.size(), '?');
    t.Pos = Position{};
  }
#endif
  // The drop and the new base belong together: each index is translated by subtracting base, and
  // one without the other would make every later lookup hit the wrong token.
  tokens.DropFront(pos - base);
  base = pos;
}

// A lexical error anywhere in the source counts before a syntax error, as
// when the whole source is tokenized first: read on to the end of the source.
static std::optional<LexError> lexRest(Lexer* source) {
  // A null source means that the tokens came as a list, that EOF was already pulled or that the
  // lexer has failed, so there is nothing left to read. The tokens read here are thrown away,
  // which is why this may run only once the parse is over.
  while (source != nullptr) {
    auto token = source->Next();
    if (!token) return std::move(token).error();
    if (token->Type == TokenEOF) break;
  }
  return std::nullopt;
}

ParseError Parser::errorAt(const Position& at, std::string message) const {
  return ParseError{at, std::move(message)};
}

ParseError Parser::unexpected(std::string_view format) const {
  return errorAt(peek().Pos, base::Format(format, PrintedName(peek().Type)));
}

// Must run before the offending token is consumed, since it takes position, printed name and text
// from the current token.
ParseError Parser::notExpected(std::string_view what) const {
  const Token& t = peek();
  return errorAt(t.Pos, base::Format(msg::Expected, what, PrintedName(t.Type), t.Value));
}

ParseError Parser::tooDeep(const Position& pos) {
  nestingExceeded = true;
  return errorAt(pos, base::Format(msg::NestingTooDeep, MaxNesting));
}

// Shared by parseStatement and docAttachesToDecl. A keyword added here also needs a case in
// attachDoc that stores the text, or its doc comment is accepted and then lost.
static bool isDeclKeyword(TokenType t) {
  return t == TokenNimm || t == TokenFest || t == TokenFunktion || t == TokenTeile ||
         t == TokenKlasse;
}

// Programm = {Zeilenumbruch} [Doku] {Anweisung Abschluss}
ParseResult<std::unique_ptr<Program>> Parser::Parse() {
  auto result = parseProgram();
  // After a syntax error part of the source may be unread, and a lexical error in it takes
  // precedence. A successful parse has already reached the end, so it needs no further reading.
  if (!result && !lexFailure) lexFailure = lexRest(source);
  // This also overrides a successful result: a failed lexer looks like EOF to parseProgram, which
  // may then return a program built from only the tokens before the failure.
  if (lexFailure) return ParseError{lexFailure->Pos, lexFailure->Message};
  return result;
}

ParseResult<std::unique_ptr<Program>> Parser::parseProgram() {
  auto program = std::make_unique<Program>();
  program->Position = peek().Pos;
  skipNewlines();
  // A leading doc comment documents the program unless one newline and a declaration keyword
  // follow. Before `fest` on the next line it is left for parseStatement; before `wenn`, or before
  // a second newline token, it becomes the program's Doc.
  if (at(TokenDocComment) && !docAttachesToDecl()) {
    program->Doc = peek().Value;
    advance();
  }
  for (;;) {
    if (at(TokenEOF)) return program;
    if (at(TokenNewline)) {
      advance();
      continue;
    }
    auto stmt = parseStatement();
    if (!stmt) return std::move(stmt).error();
    program->Statements.push_back(std::move(*stmt));
    auto term = consumeStatementTerminator();
    if (!term) return std::move(term).error();
    // The finished statement is in the tree by now, so nothing here refers to its tokens any more.
    dropConsumed();
  }
}

// Looks ahead without moving pos; the tokens pulled for it stay queued.
bool Parser::docAttachesToDecl() const {
  return peekAhead(1).Type == TokenNewline && isDeclKeyword(peekAhead(2).Type);
}

base::Result<void, ParseError> Parser::consumeStatementTerminator() {
  switch (peek().Type) {
    case TokenNewline:
    case TokenSemicolon:
      advance();
      return {};
    // Left unconsumed: parseBlock needs the brace to end its loop, and parseProgram needs EOF to
    // end its own. This also lets the last statement of a block stand directly before the brace.
    case TokenEOF:
    case TokenRBrace:
      return {};
    default:  // no other token ends a statement
      return unexpected(msg::TerminatorExpected);
  }
}

// Every kind is listed and there is no default, so a compiler that checks enum switches can point
// out a new NodeKind that is not handled here.
static void attachDoc(Statement& stmt, const std::string& doc) {
  switch (stmt.Kind) {
    case NodeKind::FunctionDecl:
      static_cast<FunctionDecl&>(stmt).Doc = doc;
      break;
    case NodeKind::ConstDecl:
      static_cast<ConstDecl&>(stmt).Doc = doc;
      break;
    case NodeKind::ClassDecl:
      static_cast<ClassDecl&>(stmt).Doc = doc;
      break;
    case NodeKind::VarDecl:
      static_cast<VarDecl&>(stmt).Doc = doc;
      break;
    case NodeKind::ExportStatement: {
      // The text goes to the declaration inside, by recursion; the export node itself gets none.
      auto& inner = static_cast<ExportStatement&>(stmt).Inner;
      if (inner) attachDoc(*inner, doc);
      break;
    }
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::ExpressionStatement:
    case NodeKind::Block:
    case NodeKind::IfStatement:
    case NodeKind::WhileStatement:
    case NodeKind::ForStatement:
    case NodeKind::ForEachStatement:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::SwitchStatement:
    case NodeKind::ReturnStatement:
    case NodeKind::ImportStatement:
    case NodeKind::TryStatement:
    case NodeKind::ThrowStatement:
      break;
  }
}

// Anweisung = [Doku Zeilenumbruch] Anweisungsrumpf
ParseResult<StatementPtr> Parser::parseStatement() {
  if (!at(TokenDocComment)) return parseStatementBody();
  // A copy: the token goes once the declaration's tokens are consumed.
  Token doc = peek();
  advance();
  // One newline may separate the comment from its declaration; a second one is an error. Both
  // errors below point at the comment, not at the token that follows it.
  if (at(TokenNewline)) advance();
  if (at(TokenNewline)) return errorAt(doc.Pos, std::string(msg::DocBlankLine));
  if (!isDeclKeyword(peek().Type)) return errorAt(doc.Pos, std::string(msg::DocNotBeforeDecl));
  auto stmt = parseStatementBody();
  if (!stmt) return stmt;
  if (!doc.Value.empty()) attachDoc(**stmt, doc.Value);
  return stmt;
}

// Decides what a brace at the start of a statement opens, without consuming anything. `{ a: 1 }`
// is a map literal, while `{ a = 1 }` and `{}` are blocks. Newlines before the key are skipped,
// but the colon must follow the key directly.
bool Parser::looksLikeMapLiteral() const {
  size_t i = pos + 1;
  while (has(i) && tokenAt(i).Type == TokenNewline) ++i;
  if (!has(i + 1)) return false;
  TokenType t = tokenAt(i).Type;
  return (t == TokenIdent || t == TokenNumber || t == TokenString) &&
         tokenAt(i + 1).Type == TokenColon;
}

ParseResult<StatementPtr> Parser::parseStatementBody() {
  // The order of these three lines matters. enter raises depth even when it fails, so the guard
  // has to exist before the error return to lower it again.
  auto entered = enter();
  DepthGuard guard(depth);
  if (!entered) return std::move(entered).error();
  switch (peek().Type) {
    case TokenLBrace: {
      if (looksLikeMapLiteral()) return parseExpressionStatement();
      auto block = parseBlock();
      if (!block) return std::move(block).error();
      return StatementPtr(std::move(*block));
    }
    case TokenNimm:
      return parseDecl<VarDecl>(false);
    case TokenFest:
      return parseDecl<ConstDecl>(true);
    case TokenWenn:
      return parseIf();
    case TokenSolange:
      return parseWhile();
    case TokenFuer:
      return parseFor();
    case TokenWiederhole:
      return parseForEach();
    case TokenSpringe: {
      // The position is read before advance, so the node starts at its keyword. The other
      // statement parsers do the same.
      auto stmt = std::make_unique<BreakStatement>(peek().Pos);
      advance();
      return StatementPtr(std::move(stmt));
    }
    case TokenWeiter: {
      auto stmt = std::make_unique<ContinueStatement>(peek().Pos);
      advance();
      return StatementPtr(std::move(stmt));
    }
    case TokenPruefe:
      return parseSwitch();
    case TokenFunktion: {
      auto decl = parseFunctionDecl(false);
      if (!decl) return std::move(decl).error();
      return StatementPtr(std::move(*decl));
    }
    case TokenGib:
      return parseReturn();
    case TokenNutze:
      return parseImport();
    case TokenTeile:
      return parseExportedDecl();
    case TokenVersuche:
      return parseTry();
    case TokenWirf:
      return parseThrow();
    case TokenKlasse: {
      auto decl = parseClass();
      if (!decl) return std::move(decl).error();
      return StatementPtr(std::move(*decl));
    }
    default:  // a statement without a keyword of its own is an expression
      return parseExpressionStatement();
  }
}

// Block = "{" {Anweisung Abschluss} "}"
ParseResult<std::unique_ptr<Block>> Parser::parseBlock() {
  auto open = expect(TokenLBrace, msg::WantBlockStart);
  if (!open) return std::move(open).error();
  // A level on top of the one parseStatementBody took, so a block statement costs two. Starting
  // from depth 0, the 500th directly nested block reaches level 1000, and a statement inside it
  // fails.
  auto entered = enter();
  DepthGuard guard(depth);
  if (!entered) return std::move(entered).error();
  auto block = std::make_unique<Block>((*open)->Pos);
  for (;;) {
    skipNewlines();
    if (at(TokenRBrace)) break;
    // Reported at the opening brace, since the end of the source would not show which block is
    // open.
    if (at(TokenEOF)) return errorAt(block->Position, std::string(msg::BlockOpen));
    auto stmt = parseStatement();
    if (!stmt) return std::move(stmt).error();
    block->Statements.push_back(std::move(*stmt));
    auto term = consumeStatementTerminator();
    if (!term) return std::move(term).error();
    // This runs in nested blocks too, so a caller must not hold a token reference or a saved index
    // across parseBlock. parseFor, parseForEach and parseTry copy their names out of the tokens
    // beforehand for this reason.
    dropConsumed();
  }
  advance();
  return block;
}

// wenn Bedingung Block {sonstwenn Bedingung Block} [sonst Block]
ParseResult<StatementPtr> Parser::parseIf() {
  auto stmt = std::make_unique<IfStatement>(peek().Pos);
  advance();
  auto cond = parseRegelPosition(stelleBedingung);
  if (!cond) return std::move(cond).error();
  stmt->Condition = std::move(*cond);
  auto then = parseBlock();
  if (!then) return std::move(then).error();
  stmt->Then = std::move(*then);
  // `sonst` may stand on a later line, so newlines are skipped to look for it. If neither it nor
  // `sonstwenn` follows, pos goes back, because the newline is still needed as this statement's
  // terminator. The saved index stays valid as skipping newlines drops no tokens.
  size_t saved = pos;
  skipNewlines();
  if (at(TokenSonst)) {
    advance();
    auto otherwise = parseBlock();
    if (!otherwise) return std::move(otherwise).error();
    stmt->Else = std::move(*otherwise);
  } else if (at(TokenSonstwenn)) {
    // Each `sonstwenn` becomes an IfStatement in the Else of the one before, so a long chain makes
    // a deep tree. The recursion bypasses parseStatementBody and therefore has to count its level
    // here.
    auto entered = enter();
    DepthGuard guard(depth);
    if (!entered) return std::move(entered).error();
    // parseIf consumes the current token unchecked as its keyword, which is why it can start at
    // `sonstwenn`. A closing `sonst` goes to the last link of the chain.
    auto chained = parseIf();
    if (!chained) return chained;
    stmt->Else = std::move(*chained);
  } else {
    pos = saved;
  }
  return StatementPtr(std::move(stmt));
}

// solange Bedingung Block
ParseResult<StatementPtr> Parser::parseWhile() {
  auto stmt = std::make_unique<WhileStatement>(peek().Pos);
  advance();
  auto cond = parseRegelPosition(stelleBedingung);
  if (!cond) return std::move(cond).error();
  stmt->Condition = std::move(*cond);
  auto body = parseBlock();
  if (!body) return std::move(body).error();
  stmt->Body = std::move(*body);
  return StatementPtr(std::move(stmt));
}

// für Name = Start bis Ende [schritt Schritt] Block
ParseResult<StatementPtr> Parser::parseFor() {
  auto stmt = std::make_unique<ForStatement>(peek().Pos);
  advance();
  auto var = expect(TokenIdent, msg::WantLoopVar);
  if (!var) return std::move(var).error();
  stmt->Var = (*var)->Value;
  if (auto t = expect(TokenAssign, msg::WantAssignAfterLoopVar); !t) return std::move(t).error();
  auto start = parseExpression(precLowest);
  if (!start) return std::move(start).error();
  stmt->Start = std::move(*start);
  if (auto t = expect(TokenBis, msg::WantBis); !t) return std::move(t).error();
  auto end = parseExpression(precLowest);
  if (!end) return std::move(end).error();
  stmt->End = std::move(*end);
  if (at(TokenSchritt)) {
    advance();
    auto step = parseExpression(precLowest);
    if (!step) return std::move(step).error();
    stmt->Step = std::move(*step);
  }
  auto body = parseBlock();
  if (!body) return std::move(body).error();
  stmt->Body = std::move(*body);
  return StatementPtr(std::move(stmt));
}

// wiederhole Name [, Name] in Sammlung Block
ParseResult<StatementPtr> Parser::parseForEach() {
  auto stmt = std::make_unique<ForEachStatement>(peek().Pos);
  advance();
  auto key = expect(TokenIdent, msg::WantVarName);
  if (!key) return std::move(key).error();
  stmt->Key = (*key)->Value;
  // With a single name only Key is set, and Value keeps its default.
  if (at(TokenComma)) {
    advance();
    auto value = expect(TokenIdent, msg::WantSecondVarName);
    if (!value) return std::move(value).error();
    stmt->Value = (*value)->Value;
  }
  if (auto t = expect(TokenIn, msg::WantIn); !t) return std::move(t).error();
  auto coll = parseExpression(precLowest);
  if (!coll) return std::move(coll).error();
  stmt->Collection = std::move(*coll);
  auto body = parseBlock();
  if (!body) return std::move(body).error();
  stmt->Body = std::move(*body);
  return StatementPtr(std::move(stmt));
}

// prüfe Wert "{" {fall Wert {, Wert} Block | standard Block} "}"
ParseResult<StatementPtr> Parser::parseSwitch() {
  auto stmt = std::make_unique<SwitchStatement>(peek().Pos);
  advance();
  auto subject = parseRegelPosition(stellePruefeSubjekt);
  if (!subject) return std::move(subject).error();
  stmt->Subject = std::move(*subject);
  if (auto t = expect(TokenLBrace, msg::WantSwitchBrace); !t) return std::move(t).error();
  for (;;) {
    // Clauses need no terminator between them; newlines are merely skipped.
    skipNewlines();
    switch (peek().Type) {
      case TokenRBrace:
        advance();
        return StatementPtr(std::move(stmt));
      case TokenFall: {
        SwitchCase c;
        c.Position = peek().Pos;
        advance();
        // At least one value is required. `fall 1, 2 { }` gives one case with two Values and a
        // single Body.
        for (;;) {
          auto value = parseRegelPosition(stelleFallLabel);
          if (!value) return std::move(value).error();
          c.Values.push_back(std::move(*value));
          if (!at(TokenComma)) break;
          advance();
        }
        auto body = parseBlock();
        if (!body) return std::move(body).error();
        c.Body = std::move(*body);
        stmt->Cases.push_back(std::move(c));
        break;
      }
      case TokenStandard: {
        advance();
        auto body = parseBlock();
        if (!body) return std::move(body).error();
        // Kept apart from Cases, so the tree does not show where among the clauses `standard`
        // stood.
        stmt->Default = std::move(*body);
        break;
      }
      // EOF ends up here as well, so an unclosed `prüfe` is reported as a missing clause.
      default:  // nothing else may open a clause of prüfe
        return unexpected(msg::SwitchClauseExpected);
    }
  }
}

// gib [Wert]
ParseResult<StatementPtr> Parser::parseReturn() {
  auto stmt = std::make_unique<ReturnStatement>(peek().Pos);
  advance();
  // The same four tokens that consumeStatementTerminator accepts, left for it to handle; keep the
  // two sets in step. A value must start on the same line: after `gib` and a newline, the next
  // line is a statement of its own.
  switch (peek().Type) {
    case TokenNewline:
    case TokenSemicolon:
    case TokenRBrace:
    case TokenEOF:
      return StatementPtr(std::move(stmt));
    default:  // any other token starts the value
      break;
  }
  auto value = parseExpression(precLowest);
  if (!value) return std::move(value).error();
  stmt->Value = std::move(*value);
  return StatementPtr(std::move(stmt));
}

// nutze Name
ParseResult<StatementPtr> Parser::parseImport() {
  auto stmt = std::make_unique<ImportStatement>(peek().Pos);
  advance();
  auto name = expect(TokenIdent, msg::WantModuleName);
  if (!name) return std::move(name).error();
  stmt->Module = (*name)->Value;
  return StatementPtr(std::move(stmt));
}

// versuche Block fange Name Block
ParseResult<StatementPtr> Parser::parseTry() {
  auto stmt = std::make_unique<TryStatement>(peek().Pos);
  advance();
  auto body = parseBlock();
  if (!body) return std::move(body).error();
  stmt->Body = std::move(*body);
  // No newlines are skipped before this, unlike before `sonst`, so `fange` has to stand on the
  // line of the closing brace.
  if (auto t = expect(TokenFange, msg::WantFange); !t) return std::move(t).error();
  auto var = expect(TokenIdent, msg::WantCatchVar);
  if (!var) return std::move(var).error();
  stmt->CatchVarName = (*var)->Value;
  auto handler = parseBlock();
  if (!handler) return std::move(handler).error();
  stmt->CatchBlock = std::move(*handler);
  return StatementPtr(std::move(stmt));
}

// wirf Wert
ParseResult<StatementPtr> Parser::parseThrow() {
  auto stmt = std::make_unique<ThrowStatement>(peek().Pos);
  advance();
  // The value is mandatory, so there is no check for the end of the statement as in parseReturn.
  auto value = parseExpression(precLowest);
  if (!value) return std::move(value).error();
  stmt->Value = std::move(*value);
  return StatementPtr(std::move(stmt));
}

// Only these heads can take arguments without parentheses. One that is already a call, a literal
// or an operator expression cannot.
static bool isCallable(const Expression& e) {
  return e.Kind == NodeKind::Identifier || e.Kind == NodeKind::MemberExpression ||
         e.Kind == NodeKind::IndexExpression;
}

static bool couldBeImplicitArg(TokenType t) {
  switch (t) {
    case TokenIdent:
    case TokenNumber:
    case TokenString:
    // When the head stops before a minus, as in `f -1`, the minus begins an argument and is not
    // read as a subtraction.
    case TokenMinus:
    case TokenWahr:
    case TokenFalsch:
    case TokenNichts:
    case TokenNicht:
    case TokenDies:
      return true;
    default:  // no other token starts such an argument
      return false;
  }
}

// Ausdrucksanweisung = Ausdruck | Aufrufbares Argument {, Argument}
ParseResult<StatementPtr> Parser::parseExpressionStatement() {
  Position first = peek().Pos;
  // The head is parsed only down to precSum, so that the token after it can be examined before
  // looser operators are taken. In `f 1, 2` a number follows the name `f`, which makes a call with
  // two Args. In `x = 5` the `=` starts no argument, and continueExpression carries on from `x`.
  auto head = parseExpression(precSum);
  if (!head) return std::move(head).error();
  auto stmt = std::make_unique<ExpressionStatement>(first);
  // A newline is no argument start, so the first argument must be on the line of the head.
  if (isCallable(**head) && couldBeImplicitArg(peek().Type)) {
    auto call = std::make_unique<CallExpression>(first);
    call->Target = std::move(*head);
    for (;;) {
      auto arg = parseExpression(precLowest);
      if (!arg) return std::move(arg).error();
      call->Args.push_back(std::move(*arg));
      if (!at(TokenComma)) break;
      advance();
      // After a comma the list may go on in the next line; without the comma, the newline ends the
      // statement.
      skipNewlines();
    }
    stmt->Expression = std::move(call);
    return StatementPtr(std::move(stmt));
  }
  // Continues from the parsed head instead of parsing it again, now accepting operators of every
  // level.
  auto full = continueExpression(std::move(*head), precLowest);
  if (!full) return std::move(full).error();
  stmt->Expression = std::move(*full);
  return StatementPtr(std::move(stmt));
}

}  // namespace brumo::parser
