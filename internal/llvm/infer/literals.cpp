// literals.cpp — the number-literal parsers, the static type of literals and
// the defaults simple enough to evaluate anywhere.
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/services.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace brumo::llvm::infer {

// Number literals may group digits with underscores, so 1_000 becomes 1000. They are dropped
// wherever they stand, and the three parsers below then see plain digits.
static std::string withoutUnderscores(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (char c : raw) {
    if (c != '_') out.push_back(c);
  }
  return out;
}

// The message shows lit.Raw, the spelling in the source with its underscores and prefix, and not
// the cleaned text the parser worked on.
static InferenceError literalError(const parser::NumberLiteral& lit, std::string_view prefix) {
  return InferenceError{lit.Pos(), std::string(prefix) + lit.Raw};
}

// The prefix chooses the base and is cut off before the digits are converted: 0x1F becomes "1F" in
// base 16, which is 31. A leading zero without a letter changes nothing, so 010 is ten.
base::Result<BigInt, InferenceError> parseGanzLiteral(const parser::NumberLiteral& lit) {
  std::string text = withoutUnderscores(lit.Raw);
  int base = 10;
  if (text.size() >= 2 && text[0] == '0') {
    char p = text[1];
    base = (p == 'x' || p == 'X')   ? 16
           : (p == 'b' || p == 'B') ? 2
           : (p == 'o' || p == 'O') ? 8
                                    : 10;
    if (base != 10) text.erase(0, 2);
  }
  // FromDigits gets the base apart from the text, which is why the prefix has to be gone by now.
  // If it gives no value, the whole literal is reported.
  auto value = BigInt::FromDigits(text, base);
  if (!value) return literalError(lit, msg::BadGanzLiteral);
  return *value;
}

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one ".", then an optional exponent with `expChar`
// (either case) and an optional sign. Mantissa digits are required.
static bool decimalShape(std::string_view s, char expChar, bool hexDigits) {
  // i moves through mantissa, exponent letter, sign and exponent digits without going back. The
  // text has the right shape only if i reaches the end.
  size_t i = 0, digits = 0;
  bool point = false;
  auto isMantissaDigit = [&](char c) {
    return isDigit(c) || (hexDigits && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
  };
  for (; i < s.size(); i++) {
    char c = s[i];
    if (isMantissaDigit(c)) {
      digits++;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Counting digits and not characters lets "5." and ".5" pass but refuses a lone "." and ".e5".
  if (digits == 0) return false;
  if (i == s.size()) return true;
  // expChar must be a small letter, as the capital is computed from it: 'p' - 'a' + 'A' is 'P'. A
  // second point also ends up here and is refused, so 1.2.3 fails.
  if (s[i] != expChar && s[i] != expChar - 'a' + 'A') return false;
  i++;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) i++;
  size_t expDigits = 0;
  for (; i < s.size() && isDigit(s[i]); i++) expDigits++;
  // "1e" and "1e+" fail for lack of exponent digits, and "1e5x" fails because i stops before the
  // x. The exponent is read as decimal digits even after a hexadecimal mantissa.
  return expDigits > 0 && i == s.size();
}

// Changes ASCII letters alone and does not depend on the locale.
static std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Peels the literal in a fixed order: underscores, the suffix f, the sign, then the words for
// infinity and NaN. What remains is a hexadecimal or a decimal number, which is checked for its
// shape before from_chars converts it.
base::Result<double, InferenceError> parseKommaLiteral(const parser::NumberLiteral& lit) {
  std::string text = withoutUnderscores(lit.Raw);
  // "inf" keeps its f; any other trailing f is the komma suffix.
  std::string word = lower(text);
  bool infWord = word == "inf" || word == "+inf" || word == "-inf";
  if (!infWord && !text.empty() && text.back() == 'f') text.pop_back();
  bool negative = false;
  std::string_view body = text;
  // The sign is taken off by hand because from_chars accepts no leading plus and because the test
  // for 0x needs the prefix at the start.
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  word = lower(body);
  if (word == "inf" || word == "infinity") return negative ? -HUGE_VAL : HUGE_VAL;
  if (word == "nan") return negative ? -std::nan("") : std::nan("");
  double value = 0;
  std::from_chars_result r{};
  if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    // from_chars reads hexadecimal digits without the 0x, so the prefix is skipped. 0x1.8p1 is
    // then 1.5 times 2, which is 3.
    std::string_view hex = body.substr(2);
    if (!decimalShape(hex, 'p', true)) return literalError(lit, msg::BadKommaLiteral);
    // A hexadecimal mantissa is accepted only with its power-of-two exponent.
    if (hex.find_first_of("pP") == std::string_view::npos)
      return literalError(lit, msg::BadKommaLiteral);
    r = std::from_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
    if (r.ec != std::errc() || r.ptr != hex.data() + hex.size()) {
      return literalError(lit, msg::BadKommaLiteral);
    }
  } else {
    // The shape is checked first because from_chars alone would stop quietly at the first foreign
    // character and also accepts words such as "nan".
    if (!decimalShape(body, 'e', false)) return literalError(lit, msg::BadKommaLiteral);
    r = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // from_chars reports too large and too small with the same code, and strtod tells them apart:
    // it gives HUGE_VAL for 1e999, which stays an error, and a tiny value or zero for 1e-999. The
    // sign is already gone, so comparing with the positive HUGE_VAL is enough.
    if (r.ec == std::errc::result_out_of_range && r.ptr == body.data() + body.size() &&
        std::strtod(std::string(body).c_str(), nullptr) != HUGE_VAL) {
      // Too small for a double: it rounds to zero, as in the interpreters.
      value = 0;
    } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
      return literalError(lit, msg::BadKommaLiteral);
    }
  }
  // Negating at the end also turns a zero into negative zero, so -0.0 keeps its sign.
  return negative ? -value : value;
}

// Checks the spelling and returns no number. Nothing is converted to a double, so no digit of the
// exact value can be lost here.
base::Result<void, InferenceError> parseDezimalLiteral(const parser::NumberLiteral& lit) {
  std::string text = withoutUnderscores(lit.Raw);
  std::string_view body = text;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
  if (!decimalShape(body, 'e', false)) return literalError(lit, msg::BadDezimalLiteral);
  return {};
}

// Answers from the node alone, without looking at variables or operands. TypUnbekannt therefore
// means that the type does not follow from the literal itself: an interpolated string gives it
// here, although the walker records text for one.
BrumoType literalType(const parser::Expression* e) {
  if (e == nullptr) return TypUnbekannt;
  switch (e->Kind) {
    case parser::NodeKind::StringLiteral:
      return TypBoxedString;
    case parser::NodeKind::BooleanLiteral:
      return TypBoolI1;
    case parser::NodeKind::NumberLiteral:
      switch (static_cast<const parser::NumberLiteral*>(e)->Kind) {
        case parser::NumberKindGanz:
          return TypGanzI64;
        case parser::NumberKindDezimal:
          return TypBoxedDezimal;
        case parser::NumberKindKomma:
          return TypKommaF64;
      }
      return TypUnbekannt;
    // The remaining kinds are listed one by one in place of a default, so a compiler that checks
    // enum switches can point here when a new kind is added.
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case parser::NodeKind::InterpolatedString:
    case parser::NodeKind::NilLiteral:
    case parser::NodeKind::Identifier:
    case parser::NodeKind::ListLiteral:
    case parser::NodeKind::ConstListLiteral:
    case parser::NodeKind::MapLiteral:
    case parser::NodeKind::BinaryOp:
    case parser::NodeKind::LogicalOp:
    case parser::NodeKind::CoalesceOp:
    case parser::NodeKind::UnaryOp:
    case parser::NodeKind::Assignment:
    case parser::NodeKind::IndexExpression:
    case parser::NodeKind::MemberExpression:
    case parser::NodeKind::CallExpression:
    case parser::NodeKind::MembershipExpression:
    case parser::NodeKind::FunctionLiteral:
    case parser::NodeKind::NewExpression:
    case parser::NodeKind::ThisExpression:
    case parser::NodeKind::SuperCallExpression:
    case parser::NodeKind::RangeExpression:
    case parser::NodeKind::SliceExpression:
    case parser::NodeKind::SpreadExpression:
      break;
  }
  return TypUnbekannt;
}

// Accepts number, string and boolean literals, a plain name and a negated number. A null
// expression, meaning no default at all, is not simple.
bool isSimpleDefault(const parser::Expression* e) {
  if (e == nullptr) return false;
  switch (e->Kind) {
    case parser::NodeKind::NumberLiteral:
    case parser::NodeKind::StringLiteral:
    case parser::NodeKind::BooleanLiteral:
    case parser::NodeKind::Identifier:
      return true;
    case parser::NodeKind::UnaryOp: {
      auto* u = parser::As<parser::UnaryOp>(*e);
      // The parser represents -5 as a negation around the literal 5, so this one operator form is
      // let through. -x is refused although x alone is accepted, and so is a negation of a
      // negation.
      return u->Code == parser::Operator::Neg &&
             u->Operand->Kind == parser::NodeKind::NumberLiteral;
    }
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case parser::NodeKind::InterpolatedString:
    case parser::NodeKind::NilLiteral:
    case parser::NodeKind::ListLiteral:
    case parser::NodeKind::ConstListLiteral:
    case parser::NodeKind::MapLiteral:
    case parser::NodeKind::BinaryOp:
    case parser::NodeKind::LogicalOp:
    case parser::NodeKind::CoalesceOp:
    case parser::NodeKind::Assignment:
    case parser::NodeKind::IndexExpression:
    case parser::NodeKind::MemberExpression:
    case parser::NodeKind::CallExpression:
    case parser::NodeKind::MembershipExpression:
    case parser::NodeKind::FunctionLiteral:
    case parser::NodeKind::NewExpression:
    case parser::NodeKind::ThisExpression:
    case parser::NodeKind::SuperCallExpression:
    case parser::NodeKind::RangeExpression:
    case parser::NodeKind::SliceExpression:
    case parser::NodeKind::SpreadExpression:
      break;
  }
  return false;
}

}  // namespace brumo::llvm::infer
