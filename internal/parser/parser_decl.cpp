// Declarations: nimm, fest, patterns, funktion and its parameters, teile and
// klasse with its methods.
#include "internal/parser/parser.h"

#include "internal/base/format.h"
#include "internal/parser/messages.h"

namespace brumo::parser {

using namespace lexer;

// nimm Name = Wert | nimm Muster = Wert   (fest likewise)
template <class Decl>
ParseResult<StatementPtr> Parser::parseDecl(bool constant) {
  // The node takes the position of the keyword. Decl decides which node is built, while constant
  // only chooses between the messages for nimm and fest, so the two must be passed to match.
  auto decl = std::make_unique<Decl>(peek().Pos);
  advance();
  if (at(TokenLBracket) || at(TokenLBrace)) {
    auto pattern = parsePattern();
    if (!pattern) return std::move(pattern).error();
    decl->Pattern = std::move(*pattern);
    // The "=" is required in both branches: "nimm x" and "nimm [a, b]" without a value are errors.
    if (auto t = expect(TokenAssign, msg::WantAssignAfterPattern); !t) return std::move(t).error();
  } else {
    auto name = expect(TokenIdent, constant ? msg::WantConstName.view() : msg::WantVarName);
    if (!name) return std::move(name).error();
    decl->Name = (*name)->Value;
    auto assign = expect(
        TokenAssign, constant ? msg::WantAssignAfterConstName.view() : msg::WantAssignAfterVarName);
    if (!assign) return std::move(assign).error();
  }
  auto value = parseExpression(precLowest);
  if (!value) return std::move(value).error();
  decl->Value = std::move(*value);
  return StatementPtr(std::move(decl));
}

// The template's body is in this source file, so callers in other files link against these two
// instantiations. A further Decl type needs a line of its own here.
template ParseResult<StatementPtr> Parser::parseDecl<VarDecl>(bool);
template ParseResult<StatementPtr> Parser::parseDecl<ConstDecl>(bool);

// Expects the current token to be "[" or "{". Anything but "[" goes to parseMapPattern, which
// consumes its first token unchecked.
ParseResult<PatternPtr> Parser::parsePattern() {
  if (at(TokenLBracket)) return parseListPattern();
  auto map = parseMapPattern();
  if (!map) return std::move(map).error();
  return PatternPtr(std::move(*map));
}

// "[" [Name {, Name}] [, ...Name] [,] "]"
ParseResult<PatternPtr> Parser::parseListPattern() {
  auto pattern = std::make_unique<ListPattern>(peek().Pos);
  advance();
  skipNewlines();
  if (at(TokenRBracket)) {
    advance();
    return PatternPtr(std::move(pattern));
  }
  for (;;) {
    skipNewlines();
    // Reached after a comma, this accepts a trailing one, as in "[a, b,]".
    if (at(TokenRBracket)) break;
    if (at(TokenSpread)) {
      Position spread = peek().Pos;
      advance();
      auto rest = expect(TokenIdent, msg::WantRestName);
      if (!rest) return std::move(rest).error();
      pattern->Rest = (*rest)->Value;
      skipNewlines();
      // Nothing may follow the rest name, not even a trailing comma. "[a, ...b]" gives Names = {a}
      // and Rest = b, while "[...b, c]" is reported at the "...", not at the comma.
      if (at(TokenComma)) return errorAt(spread, std::string(msg::RestNotLast));
      break;
    }
    auto name = expect(TokenIdent, msg::WantListPatternName);
    if (!name) return std::move(name).error();
    pattern->Names.push_back((*name)->Value);
    skipNewlines();
    // Without a comma the list has to end: "[a b]" leaves the loop here and fails at the check for
    // "]".
    if (!at(TokenComma)) break;
    advance();
  }
  skipNewlines();
  if (auto t = expect(TokenRBracket, msg::WantListPatternClose); !t) return std::move(t).error();
  return PatternPtr(std::move(pattern));
}

// "{" [Name {, Name}] [,] "}"
ParseResult<std::unique_ptr<MapPattern>> Parser::parseMapPattern() {
  auto pattern = std::make_unique<MapPattern>(peek().Pos);
  advance();
  skipNewlines();
  if (at(TokenRBrace)) {
    advance();
    return pattern;
  }
  for (;;) {
    skipNewlines();
    if (at(TokenRBrace)) break;
    auto name = expect(TokenIdent, msg::WantMapPatternName);
    if (!name) return std::move(name).error();
    pattern->Keys.push_back((*name)->Value);
    skipNewlines();
    // Defaults and renames would fail at the closing brace anyway; catching them here gives each
    // its own message.
    if (at(TokenAssign)) return errorAt(peek().Pos, std::string(msg::MapPatternDefault));
    if (at(TokenColon)) {
      // The current token is the colon, so the one after it tells the cases apart: "{a: {b}}" is
      // reported as nesting, "{a: b}" as renaming.
      bool nested = peekAhead(1).Type == TokenLBrace;
      return errorAt(peek().Pos,
                     std::string(nested ? msg::MapPatternNested.view() : msg::MapPatternRename));
    }
    if (!at(TokenComma)) break;
    advance();
  }
  skipNewlines();
  if (auto t = expect(TokenRBrace, msg::WantMapPatternClose); !t) return std::move(t).error();
  return pattern;
}

// funktion Name Parameter Block
ParseResult<std::unique_ptr<FunctionDecl>> Parser::parseFunctionDecl(bool exported) {
  auto decl = std::make_unique<FunctionDecl>(peek().Pos);
  advance();
  auto name = expect(TokenIdent, msg::WantFunctionName);
  if (!name) return std::move(name).error();
  decl->Name = (*name)->Value;
  auto params = parseFunctionParams();
  if (!params) return std::move(params).error();
  decl->Params = std::move(*params);
  auto body = parseBlock();
  if (!body) return std::move(body).error();
  decl->Body = std::move(*body);
  // Set for functions under teile, where parseExportedDecl passes true. Methods come from
  // parseMethod, which leaves the field alone.
  decl->IsExported = exported;
  return decl;
}

// "(" [Parameter {, Parameter}] [,] ")"
// Parameter = Name [= Wert] | ...Name | Kartenmuster
ParseResult<std::vector<FunctionParam>> Parser::parseFunctionParams() {
  // Shared by function declarations, methods and function literals. For "(a, b = 2, ...rest)" it
  // returns three entries in source order: a plain, b with Default 2, rest with IsRest set.
  std::vector<FunctionParam> params;
  if (auto t = expect(TokenLParen, msg::WantParamsOpen); !t) return std::move(t).error();
  skipNewlines();
  if (at(TokenRParen)) {
    advance();
    return params;
  }
  for (;;) {
    if (at(TokenNewline)) {
      advance();
      continue;
    }
    if (at(TokenRParen)) break;
    // A map pattern fills Pattern and leaves Name empty. It takes no default: after "{a}" only a
    // comma or the closing parenthesis is accepted.
    if (at(TokenLBrace)) {
      FunctionParam param;
      param.Position = peek().Pos;
      auto pattern = parseMapPattern();
      if (!pattern) return std::move(pattern).error();
      param.Pattern = std::move(*pattern);
      params.push_back(std::move(param));
      skipNewlines();
      if (!at(TokenComma)) break;
      advance();
      continue;
    }
    if (at(TokenLBracket)) return errorAt(peek().Pos, std::string(msg::ListPatternParam));
    FunctionParam param;
    if (at(TokenSpread)) {
      param.IsRest = true;
      // A rest parameter is placed at its "...", an ordinary one at its name.
      param.Position = peek().Pos;
      advance();
    }
    auto name = expect(TokenIdent, msg::WantParamName);
    if (!name) return std::move(name).error();
    param.Name = (*name)->Value;
    // A default after a rest parameter is not consumed, so "(...r = 1)" stops at the "=" with the
    // message for the missing ")".
    if (!param.IsRest) {
      param.Position = (*name)->Pos;
      if (at(TokenAssign)) {
        advance();
        auto def = parseExpression(precLowest);
        if (!def) return std::move(def).error();
        param.Default = std::move(*def);
      }
    }
    // Saved first because param is moved from on the next line.
    bool rest = param.IsRest;
    params.push_back(std::move(param));
    skipNewlines();
    if (rest) {
      // As in list patterns, a trailing comma after the rest parameter is refused too.
      if (at(TokenComma)) return errorAt(peek().Pos, std::string(msg::RestParamNotLast));
      break;
    }
    if (!at(TokenComma)) break;
    advance();
  }
  skipNewlines();
  if (auto t = expect(TokenRParen, msg::WantParamsClose); !t) return std::move(t).error();
  return params;
}

// teile (nimm | fest | funktion | klasse) ...
ParseResult<StatementPtr> Parser::parseExportedDecl() {
  Position where = peek().Pos;
  auto stmt = std::make_unique<ExportStatement>(where);
  advance();
  switch (peek().Type) {
    case TokenNimm:
    case TokenFest: {
      // The keyword is still the current token, so the name or pattern is one token ahead. The
      // check has to come before parseDecl, which would accept a pattern.
      TokenType after = peekAhead(1).Type;
      if (after == TokenLBracket || after == TokenLBrace) {
        return errorAt(where, std::string(msg::ExportDestructuring));
      }
      // The argument true selects the wording for fest and has nothing to do with exporting; for
      // nimm, fest and klasse the surrounding ExportStatement alone marks the export.
      auto inner =
          peek().Type == TokenFest ? parseDecl<ConstDecl>(true) : parseDecl<VarDecl>(false);
      if (!inner) return std::move(inner).error();
      stmt->Inner = std::move(*inner);
      break;
    }
    case TokenFunktion: {
      auto inner = parseFunctionDecl(true);
      if (!inner) return std::move(inner).error();
      stmt->Inner = std::move(*inner);
      break;
    }
    case TokenKlasse: {
      auto inner = parseClass();
      if (!inner) return std::move(inner).error();
      stmt->Inner = std::move(*inner);
      break;
    }
    default:  // only declarations are exported
      return unexpected(msg::ExportWhat);
  }
  return StatementPtr(std::move(stmt));
}

// klasse Name [erbt Name] "{" {[Doku] Methode Abschluss} "}"
ParseResult<std::unique_ptr<ClassDecl>> Parser::parseClass() {
  auto decl = std::make_unique<ClassDecl>(peek().Pos);
  advance();
  auto name = expect(TokenIdent, msg::WantClassName);
  if (!name) return std::move(name).error();
  decl->Name = (*name)->Value;
  if (at(TokenErbt)) {
    advance();
    auto parent = expect(TokenIdent, msg::WantParentName);
    if (!parent) return std::move(parent).error();
    decl->Parent = (*parent)->Value;
  }
  if (auto t = expect(TokenLBrace, msg::WantClassBrace); !t) return std::move(t).error();
  for (;;) {
    skipNewlines();
    // The closing brace is the one successful way out of the loop, so a class without methods is
    // accepted.
    if (at(TokenRBrace)) {
      advance();
      return decl;
    }
    std::string doc;
    if (at(TokenDocComment)) {
      // The reference is read again after advance() for the error positions, so it relies on
      // peek() results staying valid across that call.
      const Token& docToken = peek();
      doc = docToken.Value;
      advance();
      // One line end may separate the comment from its method; a second one means a blank line and
      // is an error. A second doc comment fails the check for funktion below.
      if (at(TokenNewline)) advance();
      if (at(TokenNewline)) return errorAt(docToken.Pos, std::string(msg::MethodDocBlankLine));
      if (!at(TokenFunktion))
        return errorAt(docToken.Pos, std::string(msg::MethodDocNotBeforeMethod));
    }
    if (!at(TokenFunktion)) return unexpected(msg::MethodExpected);
    auto method = parseMethod();
    if (!method) return std::move(method).error();
    (*method)->Doc = std::move(doc);
    // Doc is empty for a method without a doc comment, since doc starts afresh in each round.
    decl->Methods.push_back(std::move(*method));
    auto term = consumeStatementTerminator();
    if (!term) return std::move(term).error();
    // Comes after the method is stored, when this loop no longer reads any earlier token.
    dropConsumed();
  }
}

// funktion (Name | neu) Parameter Block
ParseResult<std::unique_ptr<FunctionDecl>> Parser::parseMethod() {
  auto decl = std::make_unique<FunctionDecl>(peek().Pos);
  advance();
  // Checked by hand because two token types are allowed: an ordinary name, or the keyword neu,
  // whose text then becomes Name. Other keywords are refused here, although consumeMemberName
  // accepts them after a dot.
  const Token& name = peek();
  if (name.Type != TokenIdent && name.Type != TokenNeu) {
    return errorAt(name.Pos,
                   base::Format(msg::MethodNameExpected, PrintedName(name.Type), name.Value));
  }
  decl->Name = name.Value;
  advance();
  auto params = parseFunctionParams();
  if (!params) return std::move(params).error();
  decl->Params = std::move(*params);
  auto body = parseBlock();
  if (!body) return std::move(body).error();
  decl->Body = std::move(*body);
  return decl;
}

}  // namespace brumo::parser
