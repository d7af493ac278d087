// Binary operators: the arithmetic and comparison of the number layer with
// inline fast paths for small numbers, and equality and ordering through the
// magic methods gleicht and vergleicht_mit of classes.
#include "internal/parser/ast.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/dezimal.h"
#include "internal/runtime/eval_internal.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/numbers.h"

namespace brumo::runtime {

namespace imsg = msg::interp;

// The operators as one small code, decided once per evaluation from the
// first characters of the operator text.
enum class BinOp : uint8_t {
  Add,
  Sub,
  Mul,
  Div,
  Mod,
  Pow,
  IntDiv,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  Unknown
};

// The length is tested first, so "<" and "<=" cannot be confused and no character is read past the
// end. Text that matches nothing, the empty text included, gives Unknown.
static BinOp binOpOf(const std::string& op) {
  switch (op.size()) {
    case 1:
      switch (op[0]) {
        case '+':
          return BinOp::Add;
        case '-':
          return BinOp::Sub;
        case '*':
          return BinOp::Mul;
        case '/':
          return BinOp::Div;
        case '%':
          return BinOp::Mod;
        case '^':
          return BinOp::Pow;
        case '<':
          return BinOp::Lt;
        case '>':
          return BinOp::Gt;
        default:
          return BinOp::Unknown;
      }
    case 2:
      // Each two-character operator ends in '=', so the first character alone tells them apart
      // afterwards.
      if (op[1] != '=') return BinOp::Unknown;
      switch (op[0]) {
        case '=':
          return BinOp::Eq;
        case '!':
          return BinOp::Ne;
        case '<':
          return BinOp::Le;
        case '>':
          return BinOp::Ge;
        default:
          return BinOp::Unknown;
      }
    case 3:
      return op == "div" ? BinOp::IntDiv : BinOp::Unknown;
    default:
      return BinOp::Unknown;
  }
}

// Small ganz with small ganz: exact int64 results where they fit, nothing
// allocated. Returns false when the general path must decide.
static bool fastGanz(BinOp op, int64_t a, int64_t b, Value& out) {
  int64_t r;
  switch (op) {
    case BinOp::Add:
      // The builtin reports overflow by returning true. out is then left untouched and the caller
      // goes on to the general path, for example for INT64_MAX + 1.
      if (__builtin_add_overflow(a, b, &r)) return false;
      out = Value::SmallGanz(r);
      return true;
    case BinOp::Sub:
      if (__builtin_sub_overflow(a, b, &r)) return false;
      out = Value::SmallGanz(r);
      return true;
    case BinOp::Mul:
      if (__builtin_mul_overflow(a, b, &r)) return false;
      out = Value::SmallGanz(r);
      return true;
    case BinOp::Mod: {
      // Zero has no remainder, INT64_MIN as divisor could not be negated below, and INT64_MIN % -1
      // overflows in C++. These operands are left to the general path.
      if (b == 0 || b == INT64_MIN || a == INT64_MIN) return false;
      int64_t m = a % b;
      // C++ gives the remainder the sign of a; adding the divisor's magnitude makes it
      // non-negative. -7 % 3 is first -1, then 2, and -7 % -3 also ends at 2.
      if (m < 0) m += b < 0 ? -b : b;
      out = Value::SmallGanz(m);
      return true;
    }
    case BinOp::IntDiv:
      // INT64_MIN / -1 would be one more than int64 can hold. Other quotients fit and are cut
      // toward zero: -7 div 2 is -3.
      if (b == 0 || (a == INT64_MIN && b == -1)) return false;
      out = Value::SmallGanz(a / b);
      return true;
    case BinOp::Eq:
      out = BoolValue(a == b);
      return true;
    case BinOp::Ne:
      out = BoolValue(a != b);
      return true;
    case BinOp::Lt:
      out = BoolValue(a < b);
      return true;
    case BinOp::Gt:
      out = BoolValue(a > b);
      return true;
    case BinOp::Le:
      out = BoolValue(a <= b);
      return true;
    case BinOp::Ge:
      out = BoolValue(a >= b);
      return true;
    // Div and Pow have no shortcut here, even when the result would be a small ganz.
    default:
      return false;
  }
}

// komma with komma for the operators whose IEEE result is the language's.
static bool fastKomma(BinOp op, double a, double b, Value& out) {
  switch (op) {
    case BinOp::Add:
      out = Value::Komma(a + b);
      return true;
    case BinOp::Sub:
      out = Value::Komma(a - b);
      return true;
    case BinOp::Mul:
      out = Value::Komma(a * b);
      return true;
    case BinOp::Div:
      // This also matches -0.0, so a zero divisor never yields an infinity or NaN here; the
      // general path decides.
      if (b == 0) return false;
      out = Value::Komma(a / b);
      return true;
    case BinOp::Lt:
      out = BoolValue(a < b);
      return true;
    case BinOp::Gt:
      out = BoolValue(a > b);
      return true;
    // NaN compares as "equal" in the three-way order, so <= and >= hold.
    case BinOp::Le:
      out = BoolValue(!(a > b));
      return true;
    case BinOp::Ge:
      out = BoolValue(!(a < b));
      return true;
    // Equality keeps the IEEE rule, unlike <= and >= above: NaN == NaN is false while NaN <= NaN
    // is true.
    case BinOp::Eq:
      out = BoolValue(a == b);
      return true;
    case BinOp::Ne:
      out = BoolValue(!(a == b));
      return true;
    default:
      return false;
  }
}

// Covers the operators that evalBinary hands on as text. Add, IntDiv, Eq and Ne have calls of
// their own and would get an empty text. The views point to literals, so they stay valid.
static std::string_view opText(BinOp op) {
  switch (op) {
    case BinOp::Sub:
      return "-";
    case BinOp::Mul:
      return "*";
    case BinOp::Div:
      return "/";
    case BinOp::Mod:
      return "%";
    case BinOp::Pow:
      return "^";
    case BinOp::Lt:
      return "<";
    case BinOp::Gt:
      return ">";
    case BinOp::Le:
      return "<=";
    case BinOp::Ge:
      return ">=";
    default:
      return "";
  }
}

// Evaluates the left operand, then the right, and returns the first error or signal at once, so a
// failing left side keeps the right from running. Both operands are evaluated even when the
// operator turns out to be unknown.
EvalResult<Value> Interpreter::evalBinary(const parser::BinaryOp& e, Environment* env) {
  auto left = evalExpression(*e.Left, env);
  if (!left) return left;
  auto right = evalExpression(*e.Right, env);
  if (!right) return right;
  const Value l = *left;
  const Value r = *right;
  const BinOp op = binOpOf(e.Op);
  Value out;
  // Each shortcut needs both operands of the same kind; a ganz with a komma goes to the general
  // path below.
  if (l.IsSmallGanz() && r.IsSmallGanz() && fastGanz(op, l.AsSmallGanz(), r.AsSmallGanz(), out)) {
    return out;
  }
  if (l.IsKomma() && r.IsKomma() && fastKomma(op, l.AsKomma(), r.AsKomma(), out)) return out;
  switch (op) {
    case BinOp::Add:
      return AtPos(ApplyPlus(l, r), e.Pos());
    case BinOp::Sub:
    case BinOp::Mul:
    case BinOp::Div:
    case BinOp::Mod:
    case BinOp::Pow:
      return AtPos(ApplyArithmetic(opText(op), l, r), e.Pos());
    case BinOp::IntDiv:
      return AtPos(NumDivGanz(l, r), e.Pos());
    case BinOp::Eq:
    // Both operators ask the same question and != negates the answer, so a class defines equality
    // once for the two.
    case BinOp::Ne: {
      auto eq = valuesEqualWithMagic(l, r, e.Pos());
      if (!eq) return std::move(eq).error();
      return BoolValue(op == BinOp::Eq ? *eq : !*eq);
    }
    case BinOp::Lt:
    case BinOp::Gt:
    case BinOp::Le:
    case BinOp::Ge:
      return applyComparisonWithMagic(opText(op), l, r, e.Pos());
    case BinOp::Unknown:
      break;
  }
  return Fail(e.Pos(), imsg::UnknownOperator, e.Op);
}

// The bound magic method of an instance, if its class chain has one.
static std::optional<BoundMethod> magicMethod(const Value& v, std::string_view name) {
  // Values that are not instances have no magic methods, and callers then fall back to the
  // ordinary rules.
  if (v.Kind() != ValueKind::Instance) return std::nullopt;
  Instance* inst = v.AsInstance();
  Function* f = LookupMethod(inst->Class, name);
  if (f == nullptr) return std::nullopt;
  return BoundMethod{inst, f, name};
}

static std::string_view classNameOf(const Instance* inst) {
  if (inst == nullptr || inst->Class == nullptr) return msg::interp::InstanceWord;
  return inst->Class->Name;
}

// Calls the comparison method and reduces its numeric result to a sign, so a script may return any
// number: -17 becomes -1 and 0.5 becomes 1. Errors raised inside the method pass through
// unchanged.
EvalResult<int> Interpreter::callCompareMagic(const BoundMethod& bm, const Value& other,
                                              const lexer::Position& pos) {
  const Value args[] = {other};
  auto r = CallBoundMethod(bm, args, pos);
  if (!r) return std::move(r).error();
  const Value v = *r;
  switch (v.Kind()) {
    case ValueKind::Ganz:
      if (v.IsSmallGanz()) return v.AsSmallGanz() < 0 ? -1 : (v.AsSmallGanz() > 0 ? 1 : 0);
      // GMP keeps the sign of a number in the sign of its limb count. Zero is handled only in the
      // small branch above.
      return v.AsBigGanz()->Mpz.Size < 0 ? -1 : 1;
    case ValueKind::Dezimal:
      return DezimalSign(*v.AsDezimal());
    case ValueKind::Komma: {
      const double d = v.AsKomma();
      // NaN is neither below nor above zero and so counts as equal.
      return d < 0 ? -1 : (d > 0 ? 1 : 0);
    }
    default:
      break;
  }
  return Fail(pos, imsg::MagicCompareResult, classNameOf(bm.Receiver), TypeName(v));
}

// Only the left operand is searched for magic methods, gleicht before vergleicht_mit; an instance
// with neither is compared by ValuesEqual.
EvalResult<bool> Interpreter::valuesEqualWithMagic(const Value& l, const Value& r,
                                                   const lexer::Position& pos) {
  if (l.Kind() != ValueKind::Instance) {
    auto eq = ValuesEqualChecked(l, r);
    // The value layer's error has no position, so it gets the operator's and cannot be caught.
    if (!eq) return Errorf(pos, eq.error().Text());
    return *eq;
  }
  // An instance never equals nichts, and gleicht is not called to find out.
  if (r.IsNil()) return false;
  if (auto g = magicMethod(l, "gleicht")) {
    const Value args[] = {r};
    auto res = CallBoundMethod(*g, args, pos);
    if (!res) return std::move(res).error();
    // The result must be a real bool; a number such as 1 is refused instead of being converted.
    if (res->IsBool()) return res->AsBool();
    return Fail(pos, imsg::MagicEqualsResult, classNameOf(l.AsInstance()), TypeName(*res));
  }
  if (auto c = magicMethod(l, "vergleicht_mit")) {
    auto cmp = callCompareMagic(*c, r, pos);
    if (!cmp) return std::move(cmp).error();
    return *cmp == 0;
  }
  return ValuesEqual(l, r);
}

// op must be one of the four ordering operators, since whatever is not matched by name is answered
// as ">=". With a comparison result of -1, "<" and "<=" are true and the other two false.
EvalResult<Value> Interpreter::applyComparisonWithMagic(std::string_view op, const Value& l,
                                                        const Value& r,
                                                        const lexer::Position& pos) {
  if (auto c = magicMethod(l, "vergleicht_mit")) {
    auto cmp = callCompareMagic(*c, r, pos);
    if (!cmp) return std::move(cmp).error();
    const int v = *cmp;
    if (op == "<") return BoolValue(v < 0);
    if (op == ">") return BoolValue(v > 0);
    if (op == "<=") return BoolValue(v <= 0);
    return BoolValue(v >= 0);
  }
  return AtPos(ApplyComparison(op, l, r), pos);
}

}  // namespace brumo::runtime
