// The expression parser: operator precedence, prefix and infix forms, and
// the check against assignments in conditions.
#include "internal/parser/parser.h"

#include "internal/base/format.h"
#include "internal/parser/messages.h"

#include <array>
#include <cassert>

namespace brumo::parser {

using namespace lexer;

// The level of every token type; precLowest for those without an infix form.
static constexpr std::array<int8_t, TokenTypeCount> precedences = [] {
  // Value-initialisation sets every level to 0, so a token not named below ends the loop in
  // continueExpression as long as precLowest is not negative. Levels must fit int8_t.
  std::array<int8_t, TokenTypeCount> p{};
  for (TokenType t : {TokenAssign, TokenPlusAssign, TokenMinusAssign, TokenStarAssign,
                      TokenSlashAssign, TokenCoalesceAssign}) {
    p[t] = precAssign;
  }
  p[TokenOder] = precOr;
  p[TokenCoalesce] = precOr;
  p[TokenUnd] = precAnd;
  p[TokenEq] = precEquality;
  p[TokenNotEq] = precEquality;
  for (TokenType t : {TokenLt, TokenLtEq, TokenGt, TokenGtEq}) p[t] = precComparison;
  p[TokenIn] = precMembership;
  p[TokenRange] = precRange;
  p[TokenPlus] = precSum;
  p[TokenMinus] = precSum;
  for (TokenType t : {TokenStar, TokenSlash, TokenPercent, TokenDiv}) p[t] = precProduct;
  p[TokenCaret] = precPower;
  for (TokenType t : {TokenLParen, TokenLBracket, TokenDot, TokenSafeDot}) p[t] = precCall;
  return p;
}();

static int precedenceOf(TokenType t) {
  // The range check keeps a type outside the table from indexing past the array; such a token
  // counts as having no infix form.
  return t >= 0 && t < TokenTypeCount ? precedences[t] : static_cast<int>(precLowest);
}

// Lets finishRange tell whether an end follows "..". For a token such as "]" the answer is false,
// and the range stays open instead of failing in parsePrefix.
static bool canStartExpression(TokenType t) {
  switch (t) {
    case TokenIdent:
    case TokenNumber:
    case TokenString:
    case TokenMinus:
    case TokenLParen:
    case TokenLBrace:
    case TokenLBracket:
    case TokenWahr:
    case TokenFalsch:
    case TokenNichts:
    case TokenFunktion:
    case TokenNicht:
    case TokenNeu:
    case TokenDies:
      return true;
    default:  // no other token starts an expression
      return false;
  }
}

// Parses one prefix form, then lets continueExpression attach the operators whose level is above
// minPrec. Callers that want a whole expression pass precLowest; operators pass their own level to
// limit the right operand.
ParseResult<ExpressionPtr> Parser::parseExpression(int minPrec) {
  auto entered = enter();
  // Made before entered is tested, so the guard is in place on the error return as well.
  DepthGuard guard(depth);
  if (!entered) return std::move(entered).error();
  auto left = parsePrefix();
  if (!left) return left;
  return continueExpression(std::move(*left), minPrec);
}

ParseResult<ExpressionPtr> Parser::continueExpression(ExpressionPtr left, int minPrec) {
  // A chain of left-associative operators (1+1+...+1, a.b.c, f()()) is
  // taken in this loop, one operator a round: it is no nesting, however
  // long. Operands that nest (a right-associative operator's right side,
  // brackets, arguments) go through parseExpression and its depth guard.
  for (;;) {
    int prec = precedenceOf(peek().Type);
    // Equality stops too, which makes operators group from the left. In "1 - 2 - 3" the right
    // operand is parsed with minPrec precSum: it reads 2, meets "-" at precSum and returns. This
    // loop then holds (1 - 2) and takes the second "-", giving ((1 - 2) - 3).
    if (minPrec >= prec) return left;
    auto next = parseInfix(std::move(left));
    if (!next) return next;
    left = std::move(*next);
  }
}

// The operator of a token that parseInfix or parsePrefix sent to the
// parse function of `family`: every such token has one in the table.
static Operator operatorOf(TokenType t, OperatorFamily family) {
  // A token newly routed to an operator function needs a row for exactly the family passed here,
  // because *op is read with no fallback.
  std::optional<Operator> op = OperatorOf(t, family);
  assert(op && "an operator token without a row in operators.def");
  return *op;
}

// For nodes that carry nothing beyond their position.
template <class T>
static ParseResult<ExpressionPtr> leaf(const Token& t) {
  return ExpressionPtr(std::make_unique<T>(t.Pos));
}

ParseResult<ExpressionPtr> Parser::parsePrefix() {
  // Several cases read t after advance(), for instance to take its position in leaf, so the
  // reference must outlast that call. Nested parsing is different: once a sub-expression has been
  // parsed, the functions here read their node's fields and not the token.
  const Token& t = peek();
  switch (t.Type) {
    case TokenNumber:
      return parseNumberLiteral();
    case TokenString:
      return parseStringLiteral();
    case TokenWahr:
    case TokenFalsch: {
      auto lit = std::make_unique<BooleanLiteral>(t.Pos);
      lit->Value = t.Type == TokenWahr;
      advance();
      return ExpressionPtr(std::move(lit));
    }
    case TokenNichts:
      advance();
      return leaf<NilLiteral>(t);
    case TokenDies:
      advance();
      return leaf<ThisExpression>(t);
    case TokenIdent: {
      auto id = std::make_unique<Identifier>(t.Pos);
      id->Name = t.Value;
      advance();
      return ExpressionPtr(std::move(id));
    }
    case TokenLParen:
      // Cases that hand over to another function do not advance first, so that the callee sees its
      // opening token and can take the position from it.
      return parseGrouped();
    case TokenLBracket:
      return parseListLiteral();
    case TokenLBrace:
      return parseMapLiteral();
    case TokenMinus:
    case TokenNicht:
      return parseUnary();
    case TokenFunktion:
      return parseFunctionLiteral();
    case TokenNeu:
      return parseNew();
    case TokenSuper:
      return parseSuper();
    // ".." is both a prefix form, for a range without a start, and an infix operator, handled in
    // parseInfix.
    case TokenRange:
      return parsePrefixRange();
    default:  // no other token starts an expression
      return errorAt(t.Pos, base::Format(msg::ExpressionExpected, PrintedName(t.Type), t.Value));
  }
}

// Called by continueExpression for a token with a level above minPrec. Each function reached from
// here consumes the operator token; without that the loop there would not move on.
ParseResult<ExpressionPtr> Parser::parseInfix(ExpressionPtr left) {
  switch (peek().Type) {
    case TokenAssign:
    case TokenPlusAssign:
    case TokenMinusAssign:
    case TokenStarAssign:
    case TokenSlashAssign:
    case TokenCoalesceAssign:
      return parseAssignment(std::move(left));
    case TokenOder:
    case TokenUnd:
      return parseLogicalOp(std::move(left));
    case TokenCoalesce:
      return parseCoalesceOp(std::move(left));
    case TokenIn:
      return parseMembership(std::move(left));
    case TokenRange:
      return parseInfixRange(std::move(left));
    case TokenLParen:
      return parseCall(std::move(left));
    case TokenLBracket:
      return parseIndex(std::move(left));
    case TokenDot:
    case TokenSafeDot:
      return parseMember(std::move(left));
    default:  // of the tokens with a precedence, the rest are binary operators
      // A token given a level in precedences but no case above ends up here, and then needs a
      // Binary row in the operator table.
      return parseBinaryOp(std::move(left));
  }
}

// "(" Ausdruck ")"
ParseResult<ExpressionPtr> Parser::parseGrouped() {
  advance();
  // Starting over at precLowest is what lets parentheses override the levels outside them.
  auto inner = parseExpression(precLowest);
  if (!inner) return inner;
  if (auto t = expect(TokenRParen, msg::WantGroupClose); !t) return std::move(t).error();
  if (auto* logical = As<LogicalOp>(inner->get())) logical->Parenthesized = true;
  if (auto* coalesce = As<CoalesceOp>(inner->get())) coalesce->Parenthesized = true;
  return inner;
}

// Element = ["..."] Ausdruck
ParseResult<ExpressionPtr> Parser::parseListElement() {
  // Used for list elements and call arguments, which is why "..." works in both. Elsewhere "..."
  // reaches parsePrefix and is an error there.
  if (!at(TokenSpread)) return parseExpression(precLowest);
  auto spread = std::make_unique<SpreadExpression>(peek().Pos);
  advance();
  auto value = parseExpression(precLowest);
  if (!value) return value;
  spread->Value = std::move(*value);
  return ExpressionPtr(std::move(spread));
}

// "[" [Element {, Element} [,]] "]"
ParseResult<ExpressionPtr> Parser::parseListLiteral() {
  auto list = std::make_unique<ListLiteral>(peek().Pos);
  advance();
  skipNewlines();
  if (at(TokenRBracket)) {
    advance();
    return ExpressionPtr(std::move(list));
  }
  // Set while every element so far is a plain literal and there are enough
  // of them: the elements then go straight into the packed form.
  std::unique_ptr<ConstListLiteral> packed;
  for (;;) {
    skipNewlines();
    if (at(TokenRBracket)) break;
    auto element = parseListElement();
    if (!element) return element;
    // Once packed is set, list->Elements is empty and packed holds everything read so far, so an
    // element goes into exactly one of the two.
    if (packed && ConstListLiteral::Packable(**element)) {
      packed->Append(**element);
    } else {
      if (packed) {
        // A later element is no literal: back to ordinary nodes.
        list->Elements = std::move(packed->Unpacked()->Elements);
        packed.reset();
      }
      list->Elements.push_back(std::move(*element));
      // Equality makes this a single attempt. If one of the first MinElements elements is no plain
      // literal, the size grows past the mark and the list stays ordinary. After unpacking, it is
      // already at the mark before the push and so goes beyond it, and is not packed again.
      if (list->Elements.size() == ConstListLiteral::MinElements) packed = packIfLiterals(*list);
    }
    dropConsumed();
    skipNewlines();
    if (!at(TokenComma)) break;
    advance();
  }
  skipNewlines();
  if (auto t = expect(TokenRBracket, msg::WantListClose); !t) return std::move(t).error();
  // Finish is called once the closing bracket has been seen and no more elements can follow. The
  // list node, empty by now, is discarded.
  if (packed) {
    packed->Finish();
    return ExpressionPtr(std::move(packed));
  }
  return ExpressionPtr(std::move(list));
}

// The packed form of `list` when all its elements are plain literals (they
// move into it), or null.
std::unique_ptr<ConstListLiteral> Parser::packIfLiterals(ListLiteral& list) {
  // All elements are checked before any is appended, so on null the list is unchanged and the
  // caller can go on filling it.
  for (const ExpressionPtr& e : list.Elements) {
    if (!ConstListLiteral::Packable(*e)) return nullptr;
  }
  // Takes over the position of the "[", so both forms of a list are reported at the same place.
  auto packed = std::make_unique<ConstListLiteral>(list.Pos());
  for (const ExpressionPtr& e : list.Elements) packed->Append(*e);
  list.Elements.clear();
  return packed;
}

// "{" [Schlüssel ":" Wert {, Schlüssel ":" Wert} [,]] "}"
ParseResult<ExpressionPtr> Parser::parseMapLiteral() {
  auto map = std::make_unique<MapLiteral>(peek().Pos);
  advance();
  skipNewlines();
  if (at(TokenRBrace)) {
    advance();
    return ExpressionPtr(std::move(map));
  }
  for (;;) {
    skipNewlines();
    if (at(TokenRBrace)) break;
    MapPair pair;
    // A key is an ordinary expression: in "{wert: 3.14}" it arrives as an Identifier node, and
    // nothing here turns it into text. The colon has no infix level, so the key ends in front of
    // it.
    auto key = parseExpression(precLowest);
    if (!key) return key;
    pair.Key = std::move(*key);
    if (auto t = expect(TokenColon, msg::WantMapColon); !t) return std::move(t).error();
    auto value = parseExpression(precLowest);
    if (!value) return value;
    pair.Value = std::move(*value);
    // Pairs keep their source order, and duplicate keys are not looked for here.
    map->Pairs.push_back(std::move(pair));
    dropConsumed();
    skipNewlines();
    if (!at(TokenComma)) break;
    advance();
  }
  skipNewlines();
  if (auto t = expect(TokenRBrace, msg::WantMapClose); !t) return std::move(t).error();
  return ExpressionPtr(std::move(map));
}

// ("-" | nicht) Operand
ParseResult<ExpressionPtr> Parser::parseUnary() {
  const Token& t = peek();
  auto op = std::make_unique<UnaryOp>(t.Pos);
  op->Code = operatorOf(t.Type, OperatorFamily::Unary);
  op->Op = OperatorText(op->Code);
  advance();
  // The operand takes only operators that bind more tightly than precUnary. A run such as "nicht
  // nicht x" recurses through parseExpression, so each prefix counts towards the nesting depth.
  auto operand = parseExpression(precUnary);
  if (!operand) return operand;
  op->Operand = std::move(*operand);
  return ExpressionPtr(std::move(op));
}

// funktion Parameter Block
ParseResult<ExpressionPtr> Parser::parseFunctionLiteral() {
  auto fn = std::make_unique<FunctionLiteral>(peek().Pos);
  advance();
  // A function in expression position has no name: "funktion f(x)" fails here, as
  // parseFunctionParams wants the "(" right away.
  auto params = parseFunctionParams();
  if (!params) return std::move(params).error();
  fn->Params = std::move(*params);
  auto body = parseBlock();
  if (!body) return std::move(body).error();
  fn->Body = std::move(*body);
  return ExpressionPtr(std::move(fn));
}

// neu [Modul "."] Klasse "(" [Argument {, Argument}] ")"
ParseResult<ExpressionPtr> Parser::parseNew() {
  auto expr = std::make_unique<NewExpression>(peek().Pos);
  advance();
  auto first = expect(TokenIdent, msg::WantNewClass);
  if (!first) return std::move(first).error();
  // "neu m.K(1)" gives Module m and ClassName K, "neu K(1)" leaves Module empty. One dot is the
  // limit, since "(" must follow the second name.
  if (at(TokenDot)) {
    advance();
    auto second = expect(TokenIdent, msg::WantNewModuleClass);
    if (!second) return std::move(second).error();
    expr->Module = (*first)->Value;
    expr->ClassName = (*second)->Value;
  } else {
    expr->ClassName = (*first)->Value;
  }
  if (auto t = expect(TokenLParen, msg::WantNewParen); !t) return std::move(t).error();
  if (at(TokenRParen)) {
    advance();
    // The parentheses belong to this node and not to a CallExpression. What follows, such as
    // ".einzahlen(5)", is attached by continueExpression.
    return ExpressionPtr(std::move(expr));
  }
  for (;;) {
    // After a comma another argument must follow, so "neu K(1,)" fails here. Unlike parseCallArgs,
    // this loop takes neither a trailing comma nor a spread.
    auto arg = parseExpression(precLowest);
    if (!arg) return arg;
    expr->Args.push_back(std::move(*arg));
    dropConsumed();
    if (at(TokenComma)) {
      advance();
      continue;
    }
    if (auto t = expect(TokenRParen, msg::WantArgsClose); !t) return std::move(t).error();
    return ExpressionPtr(std::move(expr));
  }
}

// super "." Name "(" Argumente ")"
ParseResult<ExpressionPtr> Parser::parseSuper() {
  auto expr = std::make_unique<SuperCallExpression>(peek().Pos);
  advance();
  // super is no value by itself; without a dot the error is placed at the word super, whose
  // position the node already holds.
  if (!at(TokenDot)) return errorAt(expr->Position, std::string(msg::SuperNotCall));
  advance();
  // Keywords are allowed as method names, which makes "super.neu(x)" possible.
  if (!at(TokenIdent) && !IsKeyword(peek().Type)) {
    return errorAt(peek().Pos, std::string(msg::SuperMethodName));
  }
  expr->Method = peek().Value;
  advance();
  if (!at(TokenLParen)) return errorAt(peek().Pos, std::string(msg::SuperNeedsParen));
  advance();
  auto args = parseCallArgs(expr->Args, msg::WantSuperArgsClose);
  if (!args) return std::move(args).error();
  return ExpressionPtr(std::move(expr));
}

// The arguments after a consumed "(", up to and including ")".
base::Result<void, ParseError> Parser::parseCallArgs(std::vector<ExpressionPtr>& args,
                                                     std::string_view close) {
  // Serves parseCall and parseSuper; close is the message for a missing ")". Arguments go straight
  // into the caller's node, and on an error that node is dropped together with those already read.
  skipNewlines();
  if (at(TokenRParen)) {
    advance();
    return {};
  }
  for (;;) {
    skipNewlines();
    // Reached after a comma, this accepts a trailing one, as in "f(a, b,)".
    if (at(TokenRParen)) break;
    auto arg = parseListElement();
    if (!arg) return std::move(arg).error();
    args.push_back(std::move(*arg));
    dropConsumed();
    skipNewlines();
    if (!at(TokenComma)) break;
    advance();
  }
  skipNewlines();
  if (auto t = expect(TokenRParen, close); !t) return std::move(t).error();
  return {};
}

// Called with ".." already consumed and its position in at, a parameter that hides the method at()
// inside this function. A null Start or End stands for an open side.
ParseResult<std::unique_ptr<RangeExpression>> Parser::finishRange(Position at,
                                                                  ExpressionPtr start) {
  auto range = std::make_unique<RangeExpression>(at);
  range->Start = std::move(start);
  if (canStartExpression(peek().Type)) {
    // precRange as the limit ends the operand at a further "..", so ranges group from the left
    // like the other operators.
    auto end = parseExpression(precRange);
    if (!end) return std::move(end).error();
    range->End = std::move(*end);
  }
  return range;
}

// ".." [Ende]
ParseResult<ExpressionPtr> Parser::parsePrefixRange() {
  Position where = peek().Pos;
  advance();
  // The null start marks a range such as "..5", open at the beginning.
  auto range = finishRange(where, nullptr);
  if (!range) return std::move(range).error();
  return ExpressionPtr(std::move(*range));
}

// Start ".." [Ende]
ParseResult<ExpressionPtr> Parser::parseInfixRange(ExpressionPtr left) {
  Position where = peek().Pos;
  advance();
  auto range = finishRange(where, std::move(left));
  if (!range) return std::move(range).error();
  return ExpressionPtr(std::move(*range));
}

// Links Operator Rechts, for arithmetic and comparisons
ParseResult<ExpressionPtr> Parser::parseBinaryOp(ExpressionPtr left) {
  const Token& t = peek();
  auto op = std::make_unique<BinaryOp>(t.Pos);
  op->Code = operatorOf(t.Type, OperatorFamily::Binary);
  op->Op = OperatorText(op->Code);
  int prec = precedenceOf(t.Type);
  advance();
  // "^" groups from the right.
  auto right = parseExpression(t.Type == TokenCaret ? prec - 1 : prec);
  if (!right) return right;
  op->Left = std::move(left);
  op->Right = std::move(*right);
  return ExpressionPtr(std::move(op));
}

static base::Result<void, ParseError> rejectMixWithCoalesce(const Expression& e, const Position& at,
                                                            std::string_view op) {
  auto* c = As<CoalesceOp>(e);
  if (c == nullptr || c->Parenthesized) return {};
  return ParseError{at, base::Format(msg::LogicalWithCoalesce, op, op, op)};
}

static base::Result<void, ParseError> rejectMixWithLogical(const Expression& e,
                                                           const Position& at) {
  auto* l = As<LogicalOp>(e);
  if (l == nullptr || l->Parenthesized) return {};
  return ParseError{at, base::Format(msg::CoalesceWithLogical, l->Op, l->Op, l->Op)};
}

// Links (und | oder) Rechts
ParseResult<ExpressionPtr> Parser::parseLogicalOp(ExpressionPtr left) {
  const Token& t = peek();
  auto op = std::make_unique<LogicalOp>(t.Pos);
  op->Code = operatorOf(t.Type, OperatorFamily::Logical);
  op->Op = OperatorText(op->Code);
  int prec = precedenceOf(t.Type);
  advance();
  if (auto r = rejectMixWithCoalesce(*left, op->Position, op->Op); !r) return std::move(r).error();
  auto right = parseExpression(prec);
  if (!right) return right;
  if (auto r = rejectMixWithCoalesce(**right, op->Position, op->Op); !r)
    return std::move(r).error();
  op->Left = std::move(left);
  op->Right = std::move(*right);
  return ExpressionPtr(std::move(op));
}

// Links "??" Rechts
ParseResult<ExpressionPtr> Parser::parseCoalesceOp(ExpressionPtr left) {
  auto op = std::make_unique<CoalesceOp>(peek().Pos);
  advance();
  if (auto r = rejectMixWithLogical(*left, op->Position); !r) return std::move(r).error();
  auto right = parseExpression(precOr);
  if (!right) return right;
  if (auto r = rejectMixWithLogical(**right, op->Position); !r) return std::move(r).error();
  op->Left = std::move(left);
  op->Right = std::move(*right);
  return ExpressionPtr(std::move(op));
}

// Wert in Sammlung
ParseResult<ExpressionPtr> Parser::parseMembership(ExpressionPtr left) {
  auto expr = std::make_unique<MembershipExpression>(peek().Pos);
  advance();
  auto right = parseExpression(precMembership);
  if (!right) return right;
  expr->Value = std::move(left);
  expr->Collection = std::move(*right);
  return ExpressionPtr(std::move(expr));
}

// Ziel Zuweisungsoperator Wert
ParseResult<ExpressionPtr> Parser::parseAssignment(ExpressionPtr left) {
  const Token& t = peek();
  auto expr = std::make_unique<Assignment>(t.Pos);
  expr->Code = operatorOf(t.Type, OperatorFamily::Assign);
  expr->Op = OperatorText(expr->Code);
  advance();
  // Only a name, a member or an indexed element can be assigned to. A slice such as "a[0..2]" has
  // a kind of its own and is refused, as are calls and literals. The check precedes the value, so
  // a bad target is reported first.
  NodeKind k = left->Kind;
  if (k != NodeKind::Identifier && k != NodeKind::MemberExpression &&
      k != NodeKind::IndexExpression) {
    return errorAt(expr->Position, base::Format(msg::BadAssignTarget, left->nodeKind()));
  }
  // precLowest lets the value be an assignment itself: "a = b = 3" is read as a = (b = 3).
  auto value = parseExpression(precLowest);
  if (!value) return value;
  expr->Target = std::move(left);
  expr->Value = std::move(*value);
  return ExpressionPtr(std::move(expr));
}

// Ziel "(" [Argument {, Argument} [,]] ")"
ParseResult<ExpressionPtr> Parser::parseCall(ExpressionPtr left) {
  auto call = std::make_unique<CallExpression>(peek().Pos);
  advance();
  call->Target = std::move(left);
  auto args = parseCallArgs(call->Args, msg::WantArgsClose);
  if (!args) return std::move(args).error();
  return ExpressionPtr(std::move(call));
}

// Ziel "[" Index "]" | Ziel "[" Bereich "]"
ParseResult<ExpressionPtr> Parser::parseIndex(ExpressionPtr left) {
  Position where = peek().Pos;
  advance();
  // A slice without a start is handled here and not by parsePrefixRange. "x[..]" leaves both Start
  // and End null.
  if (at(TokenRange)) {
    auto range = std::make_unique<RangeExpression>(peek().Pos);
    advance();
    if (!at(TokenRBracket)) {
      auto end = parseExpression(precLowest);
      if (!end) return end;
      range->End = std::move(*end);
    }
    if (auto t = expect(TokenRBracket, msg::WantSliceClose); !t) return std::move(t).error();
    auto slice = std::make_unique<SliceExpression>(where);
    slice->Target = std::move(left);
    slice->Range = std::move(range);
    return ExpressionPtr(std::move(slice));
  }
  auto inner = parseExpression(precLowest);
  if (!inner) return inner;
  // "werte[0..2]" arrives as a finished RangeExpression and becomes a slice; "werte[1..]" does
  // too, with a null End, because "]" starts no expression. Any other expression is an index.
  if ((*inner)->Kind == NodeKind::RangeExpression) {
    if (auto t = expect(TokenRBracket, msg::WantSliceClose); !t) return std::move(t).error();
    auto slice = std::make_unique<SliceExpression>(where);
    slice->Target = std::move(left);
    // The check of Kind makes the cast valid, and release() hands the node over so that it has a
    // single owner.
    slice->Range.reset(static_cast<RangeExpression*>(inner->release()));
    return ExpressionPtr(std::move(slice));
  }
  if (auto t = expect(TokenRBracket, msg::WantIndexClose); !t) return std::move(t).error();
  auto index = std::make_unique<IndexExpression>(where);
  index->Target = std::move(left);
  index->Index = std::move(*inner);
  return ExpressionPtr(std::move(index));
}

ParseResult<const Token*> Parser::consumeMemberName(std::string_view after) {
  const Token& t = peek();
  // After a dot a keyword is an ordinary name, so "x.neu" is a member access. The argument after
  // is the operator's text and appears only in the error message.
  if (t.Type != TokenIdent && !IsKeyword(t.Type)) {
    return errorAt(t.Pos,
                   base::Format(msg::MemberNameExpected, after, PrintedName(t.Type), t.Value));
  }
  advance();
  // Points at the token just consumed; parseMember copies the name out of it before parsing
  // anything else.
  return &t;
}

// Ziel ("." | "?.") Name
ParseResult<ExpressionPtr> Parser::parseMember(ExpressionPtr left) {
  const Token& t = peek();
  auto member = std::make_unique<MemberExpression>(t.Pos);
  member->Safe = t.Type == TokenSafeDot;
  advance();
  auto name = consumeMemberName(member->Safe ? "?." : ".");
  if (!name) return std::move(name).error();
  member->Name = (*name)->Value;
  member->Target = std::move(left);
  return ExpressionPtr(std::move(member));
}

// The leftmost assignment reachable through operators only.
static const Assignment* findeZuweisung(const Expression* e);

static const Assignment* ersteZuweisung(const Expression* links, const Expression* rechts) {
  // The left side goes first, so in "(x = 1) und (y = 2)" the assignment to x is the one reported.
  if (auto* a = findeZuweisung(links)) return a;
  return findeZuweisung(rechts);
}

static const Assignment* findeZuweisung(const Expression* e) {
  if (e == nullptr) return nullptr;
  switch (e->Kind) {
    // The search ends at the outermost assignment: "a = (b = 2)" yields the one to a. As
    // parentheses leave no node, an assignment inside them is found just the same.
    case NodeKind::Assignment:
      return static_cast<const Assignment*>(e);
    case NodeKind::BinaryOp: {
      auto* b = static_cast<const BinaryOp*>(e);
      return ersteZuweisung(b->Left.get(), b->Right.get());
    }
    case NodeKind::LogicalOp: {
      auto* b = static_cast<const LogicalOp*>(e);
      return ersteZuweisung(b->Left.get(), b->Right.get());
    }
    case NodeKind::CoalesceOp: {
      auto* b = static_cast<const CoalesceOp*>(e);
      return ersteZuweisung(b->Left.get(), b->Right.get());
    }
    case NodeKind::MembershipExpression: {
      auto* m = static_cast<const MembershipExpression*>(e);
      return ersteZuweisung(m->Value.get(), m->Collection.get());
    }
    case NodeKind::UnaryOp:
      return findeZuweisung(static_cast<const UnaryOp*>(e)->Operand.get());
    // The search does not go into these kinds: an assignment within a call's arguments, an index
    // or a function body is not reported. They are listed in full instead of using a default, so a
    // compiler that checks switches over enums can point out a new kind.
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::InterpolatedString:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::Identifier:
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::IndexExpression:
    case NodeKind::MemberExpression:
    case NodeKind::CallExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::NewExpression:
    case NodeKind::ThisExpression:
    case NodeKind::SuperCallExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  return nullptr;
}

// A complete expression that must not assign: conditions, prüfe subjects
// and fall values.
ParseResult<ExpressionPtr> Parser::parseRegelPosition(Stelle stelle) {
  // The assignment is parsed like any other and refused afterwards, so syntax errors in the
  // expression are reported first.
  auto e = parseExpression(precLowest);
  if (!e) return e;
  const Assignment* a = findeZuweisung(e->get());
  if (a == nullptr) return e;
  // Any place other than the prüfe subject and the fall value gets the wording for conditions.
  std::string_view text = stelle == stellePruefeSubjekt ? msg::AssignInSwitchSubject.view()
                          : stelle == stelleFallLabel   ? msg::AssignInCaseValue.view()
                                                        : msg::AssignInCondition;
  // An Assignment carries the position of its operator, so for "wenn x = 5" the error points at
  // the "=".
  return errorAt(a->Position, std::string(text));
}

}  // namespace brumo::parser
