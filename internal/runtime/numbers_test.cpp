// Number texts, the kind matrix of the operators, money rules, checks,
// reassignment and literals, seen through values and their texts.
#include "internal/runtime/numbers.h"
#include "internal/numbers/dezimal.h"
#include "internal/parser/ast.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace brumo::runtime {

using namespace numbers;
namespace {

// GMP must allocate from the collector before any test computes.
class NumbersEnvironment : public testing::Environment {
 public:
  void SetUp() override { InitNumbers(); }
};
// The initializer runs before main, which registers the environment in time for RUN_ALL_TESTS.
// GoogleTest takes ownership of the object, so nothing here may delete it.
testing::Environment* const numbersEnvironment =
    testing::AddGlobalTestEnvironment(new NumbersEnvironment);

// Operands are written with a kind prefix: "g:7" ganz, "k:1.5" komma,
// "d:1.50" dezimal, "t:abc" text, "EUR:10.5" money, "w:wahr" truth, "nichts".
Value val(std::string_view s) {
  // Must come before the split: without a colon, find returns npos, and npos + 1 wraps to 0, so
  // kind and text would both be the whole word and it would be read as money.
  if (s == "nichts") return Value::Nil();
  if (s == "k:nan") return Value::Komma(std::nan(""));
  size_t colon = s.find(':');
  // Splits at the first colon: "EUR:10.5" gives the kind "EUR" and the text "10.5".
  std::string_view kind = s.substr(0, colon), text = s.substr(colon + 1);
  if (kind == "g") {
    bool negative = !text.empty() && text[0] == '-';
    // The reader gets the digits without their sign, and the sign is applied to the finished
    // value. For "g:-9223372036854775808" the digits alone are 2^63, a BigGanz, and negating
    // brings the value back to INT64_MIN, which fits int64 again.
    Value v = *ParseGanzRaw(negative ? text.substr(1) : text);
    return negative ? NegateNumber(v) : v;
  }
  if (kind == "k") return Value::Komma(*ParseKommaRaw(text));
  if (kind == "d") return NewDezimal(*ParseDezimal(text));
  if (kind == "t") return NewString(text);
  if (kind == "w") return Value::Bool(text == "wahr");
  // Every prefix not matched above is taken as a currency, exactly as written, so "eur:1" is money
  // in "eur" and not in "EUR". A new kind prefix has to be tested before this line.
  return NewGeld(*ParseDezimal(text), kind);
}

// "<type word> <text>", or "FEHLER: <message>" with " (fangbar)" when catchable.
std::string show(const NumberResult<Value>& r) {
  // The catchable mark is part of the compared text, so a table row pins down both the wording of
  // an error and whether a script may catch it.
  if (!r) return "FEHLER: " + r.error().Message + (r.error().Catchable ? " (fangbar)" : "");
  return std::string(TypeName(*r)) + " " + Display(*r);
}

// One row of an operator table. The fields are views, so a message assembled in a std::string must
// be a named local that outlives the table; a temporary would leave `want` dangling.
struct OpCase {
  std::string_view left, op, right, want;
};

// The operator a case writes, so that the tables read like the source.
std::optional<NumOp> numOpWritten(std::string_view text) {
  // Looks the operator up by its own OpText, so the tables need no second spelling list. Equality
  // is not among these operators; it is tested through NumbersEqual instead.
  for (NumOp op : {NumOp::Add, NumOp::Sub, NumOp::Mul, NumOp::Div, NumOp::Mod, NumOp::Pow,
                   NumOp::DivGanz, NumOp::Less, NumOp::Greater, NumOp::LessEq, NumOp::GreaterEq}) {
    if (OpText(op) == text) return op;
  }
  return std::nullopt;
}

// Evaluates each row through ApplyBinaryInline, so small operands take the inline path and the
// others the object path, and compares the shown result with `want`.
void runOps(std::span<const OpCase> cases) {
  for (const OpCase& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " " + std::string(c.op) + " " + std::string(c.right));
    auto op = numOpWritten(c.op);
    // A fatal failure returns from this helper only: the remaining rows are skipped, but the
    // calling test goes on.
    ASSERT_TRUE(op);
    EXPECT_EQ(show(ApplyBinaryInline(*op, val(c.left), val(c.right))), c.want);
  }
}

TEST(Numbers, KommaText) {
  struct Case {
    double in;
    std::string_view want;
  };
  // The rows sit around the points where the notation changes. Whole values stay positional at
  // 9.2e18 and use an exponent at 1e19, while values with a fraction already switch between
  // 123456.5 and 1234567.5. On the small side 0.0001 is positional and 1.5e-5 is not. A positional
  // whole value gets ".0", so that it cannot be mistaken for a ganz, and negative zero loses its
  // sign. 0.1 + 0.2 needs all its 17 digits to read back as the same double.
  const Case cases[] = {
      {2.0, "2.0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e20, "1e+20"},
      {9.2e18, "9200000000000000000.0"},
      {-9.2e18, "-9200000000000000000.0"},
      {1e19, "1e+19"},
      {-0.0, "0.0"},
      {-17.0, "-17.0"},
      {0.5, "0.5"},
      {12.25, "12.25"},
      {0.0001, "0.0001"},
      {1.5e-5, "1.5e-05"},
      {123456.5, "123456.5"},
      {1234567.5, "1.2345675e+06"},
      {-0.001234, "-0.001234"},
      {std::nan(""), "NaN"},
      {HUGE_VAL, "+Inf"},
      {-HUGE_VAL, "-Inf"},
      {5e-324, "5e-324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(KommaText(c.in), c.want);
  }
}

TEST(Numbers, DezimalAndGeldTexts) {
  struct Case {
    std::string_view in, dezimal, geld;
  };
  // The same number has two texts: the dezimal text drops trailing zeros, while the money text
  // pads to at least two decimals and never cuts any. So "1.50" gives "1.5" and "1.50", while
  // "0.125" stays "0.125" in both. Zero loses its sign in both.
  const Case cases[] = {
      {"1.50", "1.5", "1.50"},     {"2.00", "2", "2.00"},       {"12e2", "1200", "1200.00"},
      {"-3", "-3", "-3.00"},       {"0.125", "0.125", "0.125"}, {"-0.05", "-0.05", "-0.05"},
      {"0.000", "0", "0.00"},      {"12.5", "12.5", "12.50"},   {"-0.0", "0", "0.00"},
      {"1e-2147483649", "0.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    auto d = ParseDezimal(c.in);
    // The text "0." marks a row whose input must be refused; no accepted row expects it. The
    // exponent in that row, -2147483649, is one below the smallest int32.
    if (c.dezimal == "0.") {
      // An exponent below int32 is refused by the reader.
      EXPECT_FALSE(d);
      continue;
    }
    // Has to hold before the double dereference below, which goes through the result and then
    // through the pointer in it.
    ASSERT_TRUE(d);
    EXPECT_EQ(DezimalText(**d), c.dezimal);
    EXPECT_EQ(GeldBetragText(**d), c.geld);
  }
  EXPECT_EQ(Display(val("EUR:7")), "7.00 EUR");
  EXPECT_EQ(Display(val("EUR:2.5")), "2.50 EUR");
}

TEST(Numbers, BigGanz) {
  // Results cross the int64 border in both directions: INT64_MAX + 1 must grow into a BigGanz, and
  // 2^63 - 1 must shrink back. INT64_MIN div -1 and INT64_MIN % -1 have their own rows because the
  // plain C++ operators overflow there, which is undefined behaviour. The remainder is not
  // negative whatever the signs: 10^20 is 2 modulo 7, so -10^20 % 7 gives 5. Against a komma the
  // ganz is rounded to a double first, so 2^53 + 1 becomes 2^53 and is not greater, or less, than
  // the komma 2^53.
  const OpCase cases[] = {
      {"g:9223372036854775807", "+", "g:1", "ganz 9223372036854775808"},
      {"g:-9223372036854775808", "-", "g:1", "ganz -9223372036854775809"},
      {"g:9223372036854775808", "-", "g:1", "ganz 9223372036854775807"},
      {"g:4294967296", "*", "g:4294967296", "ganz 18446744073709551616"},
      {"g:-9223372036854775808", "div", "g:-1", "ganz 9223372036854775808"},
      {"g:-9223372036854775808", "%", "g:-1", "ganz 0"},
      {"g:2", "^", "g:100", "ganz 1267650600228229401496703205376"},
      {"g:-3", "^", "g:41", "ganz -36472996377170786403"},
      {"g:100000000000000000000", "%", "g:-7", "ganz 2"},
      {"g:-100000000000000000000", "%", "g:7", "ganz 5"},
      {"g:100000000000000000000", "/", "g:3", "dezimal 33333333333333333333.3333333333333333"},
      {"g:100000000000000000000", "==", "k:1e20", ""},
      {"g:9007199254740993", "<", "k:9007199254740992", "wahrheit falsch"},
      {"g:100000000000000000001", ">", "d:100000000000000000000.5", "wahrheit wahr"},
      {"g:36893488147419103232", "div", "g:9223372036854775808", "ganz 4"},
  };
  for (const OpCase& c : cases) {
    // A row with an empty `want` is passed over. Handing it on would fail in runOps, since
    // numOpWritten does not know "==".
    if (c.want.empty()) continue;
    runOps({&c, 1});
  }
  EXPECT_EQ(Display(NegateNumber(val("g:-9223372036854775808"))), "9223372036854775808");
  // The negated value is INT64_MIN, which fits int64 again, so it has to return to the inline form
  // and not stay a BigGanz.
  EXPECT_TRUE(NegateNumber(val("g:9223372036854775808")).IsSmallGanz());
  // Ties go to the even neighbour. 2^53 + 1 lies midway between two doubles and goes down to 2^53;
  // 2^53 + 3 is also midway and goes up to 2^53 + 4. Truncation would pass the first check and
  // fail the second.
  EXPECT_EQ(GanzToFloat(val("g:9007199254740993")), 9007199254740992.0);
  EXPECT_EQ(GanzToFloat(val("g:9007199254740995")), 9007199254740996.0);
  // 10^400 is beyond the largest finite double and becomes an infinity, not an error.
  EXPECT_EQ(GanzToFloat(val("g:1" + std::string(400, '0'))), HUGE_VAL);
}

// A ganz combines with either other kind and the result takes that kind, while komma and dezimal
// refuse each other. Dividing two ganz gives a dezimal even when it comes out even, as in 6 / 3. A
// zero divisor is reported before a kind mismatch: komma 1 / dezimal 0 is a division by zero, and
// only komma 1 / dezimal 2 is the kind error. The 0 ^ 0 rows differ by kind: a ganz base gives 1,
// a dezimal base gives 0.
TEST(Numbers, KindMatrix) {
  // Quotients are rounded to 16 decimals with halves away from zero: 1 / 20000000000000000 is 0.5
  // units of the last place and becomes 0.0000000000000001, while a divisor larger by one falls
  // below half and gives 0. div cuts toward zero, so -7 div 2 is -3, but the ganz remainder of -7
  // % 2 is 1; the two therefore do not add back up to -7. Dezimal and komma remainders keep the
  // sign of the left operand instead. A fractional dezimal power depends on the written scale: 2 ^
  // 0.5 gives 1.4142136 and 2.0 ^ 0.5 gives 1.414213562.
  const OpCase cases[] = {
      // + - * by kinds.
      {"g:2", "+", "g:3", "ganz 5"},
      {"g:2", "+", "k:0.5", "komma 2.5"},
      {"g:2", "-", "d:0.5", "dezimal 1.5"},
      {"k:0.5", "*", "g:3", "komma 1.5"},
      {"k:0.1", "+", "k:0.2", "komma 0.30000000000000004"},
      {"d:0.1", "+", "d:0.2", "dezimal 0.3"},
      {"d:1.5", "*", "d:1.5", "dezimal 2.25"},
      {"k:2", "+", "d:0.5",
       "FEHLER: komma und dezimal können nicht direkt mit \"+\" kombiniert werden — nutze "
       "als_dezimal(...) oder als_komma(...) für eine explizite Umwandlung"},
      {"d:0.5", "*", "k:2",
       "FEHLER: dezimal und komma können nicht direkt mit \"*\" kombiniert werden — nutze "
       "als_dezimal(...) oder als_komma(...) für eine explizite Umwandlung"},
      {"k:1e308", "*", "k:10", "komma +Inf"},
      // Division.
      {"g:6", "/", "g:3", "dezimal 2"},
      {"g:7", "/", "g:2", "dezimal 3.5"},
      {"g:1", "/", "g:3", "dezimal 0.3333333333333333"},
      {"g:2", "/", "g:3", "dezimal 0.6666666666666667"},
      {"g:-2", "/", "g:3", "dezimal -0.6666666666666667"},
      {"g:1", "/", "g:-3", "dezimal -0.3333333333333333"},
      {"g:1", "/", "g:20000000000000000", "dezimal 0.0000000000000001"},
      {"g:-1", "/", "g:20000000000000000", "dezimal -0.0000000000000001"},
      {"g:1", "/", "g:20000000000000001", "dezimal 0"},
      {"g:-9223372036854775808", "/", "g:-1", "dezimal 9223372036854775808"},
      {"g:9223372036854775807", "/", "g:-7", "dezimal -1317624576693539401"},
      {"g:-9223372036854775808", "/", "g:3", "dezimal -3074457345618258602.6666666666666667"},
      {"d:1", "/", "d:0.00000000000000003", "dezimal 33333333333333333.3333333333333333"},
      {"d:0.00000000000000004", "/", "g:1", "dezimal 0"},
      {"d:0.00000000000000005", "/", "g:1", "dezimal 0.0000000000000001"},
      {"g:1", "/", "k:4", "komma 0.25"},
      {"g:1", "/", "g:0", "FEHLER: Division durch Null (fangbar)"},
      {"k:1", "/", "k:0", "FEHLER: Division durch Null (fangbar)"},
      {"k:1", "/", "k:-0.0", "FEHLER: Division durch Null (fangbar)"},
      {"k:1", "/", "d:0", "FEHLER: Division durch Null (fangbar)"},
      {"k:1", "/", "d:2",
       "FEHLER: komma und dezimal können nicht direkt mit \"/\" kombiniert werden — nutze "
       "als_dezimal(...) oder als_komma(...) für eine explizite Umwandlung"},
      // div.
      {"g:7", "div", "g:2", "ganz 3"},
      {"g:-7", "div", "g:2", "ganz -3"},
      {"g:7", "div", "g:-2", "ganz -3"},
      {"g:7", "div", "g:0", "FEHLER: Division durch Null (fangbar)"},
      {"g:7", "div", "d:2.0", "FEHLER: div erwartet ganz auf der rechten Seite, bekam dezimal"},
      {"k:7", "div", "g:2", "FEHLER: div erwartet ganz auf der linken Seite, bekam komma"},
      {"EUR:7", "div", "g:2", "FEHLER: div erwartet ganz auf der linken Seite, bekam Geld"},
      // Remainder.
      {"g:-7", "%", "g:2", "ganz 1"},
      {"g:7", "%", "g:-2", "ganz 1"},
      {"g:-7", "%", "g:-2", "ganz 1"},
      {"g:7", "%", "g:2", "ganz 1"},
      {"d:-7.5", "%", "d:2.0", "dezimal -1.5"},
      {"d:7.5", "%", "d:-2.0", "dezimal 1.5"},
      {"k:-7.5", "%", "k:2", "komma -1.5"},
      {"g:1", "%", "g:0", "FEHLER: Modulo durch Null (fangbar)"},
      {"g:7", "%", "d:2.0",
       "FEHLER: % nur zwischen gleichen Zahl-Typen erlaubt — bekam ganz und dezimal"},
      // Powers.
      {"g:2", "^", "g:10", "ganz 1024"},
      {"g:2", "^", "g:-2", "dezimal 0.25"},
      {"g:3", "^", "g:-1", "dezimal 0.3333333333333333"},
      {"g:0", "^", "g:0", "ganz 1"},
      {"d:0", "^", "g:0", "dezimal 0"},
      {"g:0", "^", "g:-1", "FEHLER: Division durch Null (fangbar)"},
      {"d:0.0", "^", "g:-2", "FEHLER: Division durch Null (fangbar)"},
      {"g:0", "^", "d:-0.5", "FEHLER: Division durch Null (fangbar)"},
      {"k:0", "^", "g:-1", "komma +Inf"},
      {"k:2", "^", "d:0.5", "komma 1.4142135623730951"},
      {"k:-8", "^", "k:0.5", "komma NaN"},
      {"g:2", "^", "g:9223372036854775808", "FEHLER: Exponent zu groß für ganz-Potenz"},
      {"g:1", "^", "g:9223372036854775808", "FEHLER: Exponent zu groß für ganz-Potenz"},
      {"d:1.5", "^", "g:2", "dezimal 2.25"},
      {"d:2", "^", "g:-2", "dezimal 0.25"},
      {"d:2", "^", "d:0.5", "dezimal 1.4142136"},
      {"d:4", "^", "d:1.5", "dezimal 8"},
      {"d:10", "^", "d:-0.5", "dezimal 0.31622777"},
      {"d:-8", "^", "d:0.5",
       "FEHLER: dezimal-Potenz nicht definiert: negative Basis mit gebrochenem Exponenten "
       "(fangbar)"},
      {"d:-2", "^", "g:3", "dezimal -8"},
      {"d:1.00", "^", "g:1000000000000", "dezimal 1"},
      {"d:-1.0", "^", "d:1e30", "dezimal 1"},
      {"d:-1", "^", "g:-3", "dezimal -1"},
      {"d:2.50", "^", "g:2", "dezimal 6.25"},
      {"d:2.0", "^", "d:0.5", "dezimal 1.414213562"},
      // Non-numbers.
      {"t:a", "+", "g:1",
       "FEHLER: + kann text und ganz nicht verbinden — explizit umwandeln (als_text / als_ganz / "
       "als_komma / als_dezimal) oder Interpolation nutzen"},
      {"t:ab", "+", "t:cd", "text abcd"},
      {"nichts", "-", "g:1", "FEHLER: - erwartet Zahlen, bekam nichts und ganz"},
      {"g:1", "^", "w:wahr", "FEHLER: ^ erwartet Zahlen, bekam ganz und wahrheit"},
  };
  runOps(cases);
}

TEST(Numbers, HugeResultsAreRefused) {
  // Named locals on purpose: the rows below keep only views of these texts.
  const std::string tooBig =
      "FEHLER: Zahl zu groß: das Ergebnis passt nicht in den Speicher (fangbar)";
  const std::string range =
      "FEHLER: dezimal-Ergebnis außerhalb des darstellbaren Bereichs (Exponent jenseits von 32 "
      "Bit) (fangbar)";
  // Two different limits are at work. 2 ^ 100000000000 would need about 10^11 bits, far over the
  // 2^32 of MaxResultBits, and must be refused before GMP runs out of memory and aborts. 0.1 ^
  // 3000000000 has a tiny coefficient, but its exponent of -3000000000 does not fit int32. Adding
  // 1e2000000000 and 1e-2000000000 would need some four billion digits to line the two up, yet
  // comparing the same pair must succeed, so a comparison may not align them in full. Subtracting
  // equal tiny numbers needs no alignment and gives 0.
  const OpCase cases[] = {
      {"g:2", "^", "g:100000000000", tooBig},
      {"g:-1", "^", "g:9223372036854775807", "ganz -1"},
      {"d:0.1", "^", "g:3000000000", range},
      {"d:2", "^", "g:100000000000", tooBig},
      {"d:1e2000000000", "+", "d:1e-2000000000", tooBig},
      {"d:1e2000000000", "*", "d:1e2000000000", range},
      {"d:1e-2000000000", "<", "d:1e2000000000", "wahrheit wahr"},
      {"d:1e2000000000", "/", "d:3e-2000000000", tooBig},
      {"d:1e-2000000000", "/", "d:3e2000000000", "dezimal 0"},
      {"d:1e-2000000000", "-", "d:1e-2000000000", "dezimal 0"},
      {"d:1.5", "^", "d:0.000000000000000000000000000001", "dezimal 1"},
      {"d:1e-30000", "^", "d:0.5", tooBig},
  };
  runOps(cases);
}

TEST(Numbers, Comparisons) {
  struct Case {
    std::string_view left, right;
    bool equal;
    std::string_view less;  // the result of "<" as show() prints it
  };
  // Equality and order treat kinds differently: komma 0.5 and dezimal 0.5 are simply unequal,
  // while "<" between them is an error. The ganz 2^53 + 1 equals the komma 2^53, because it is
  // rounded to a double, but not the dezimal 2^53, which is compared exactly. The text rows fit
  // byte order: "Z" (0x5A) sorts before "a" (0x61), and "ä" comes after "z" because its UTF-8 form
  // starts with 0xC3. The wording of the last two errors depends on which side holds the text.
  const Case cases[] = {
      {"g:1", "k:1.0", true, "wahrheit falsch"},
      {"g:1", "d:1.00", true, "wahrheit falsch"},
      {"k:0.5", "d:0.5", false,
       "FEHLER: komma und dezimal können nicht direkt mit \"<\" kombiniert werden — nutze "
       "als_dezimal(...) oder als_komma(...) für eine explizite Umwandlung"},
      {"k:nan", "k:nan", false, "wahrheit falsch"},
      {"g:9007199254740993", "k:9007199254740992", true, "wahrheit falsch"},
      {"g:9007199254740993", "d:9007199254740992", false, "wahrheit falsch"},
      {"d:10.50", "d:10.5", true, "wahrheit falsch"},
      {"d:-1", "g:0", false, "wahrheit wahr"},
      {"t:a", "t:b", false, "wahrheit wahr"},
      {"t:Z", "t:a", false, "wahrheit wahr"},
      {"t:z", "t:ä", false, "wahrheit wahr"},
      {"t:a", "g:1", false, "FEHLER: Vergleich text < ganz ist nicht erlaubt"},
      {"g:1", "t:a", false, "FEHLER: Vergleich nicht möglich für ganz < text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " " + std::string(c.right));
    Value l = val(c.left), r = val(c.right);
    // Rows with a text operand test the order only; their `equal` field is not looked at.
    if (IsNumber(l) && IsNumber(r)) {
      EXPECT_EQ(NumbersEqual(l, r), c.equal);
    }
    EXPECT_EQ(show(ApplyBinaryInline(NumOp::Less, l, r)), c.less);
  }
  // NaN: the three-way comparison gives 0, so <= and >= hold.
  Value nan = val("k:nan"), one = val("g:1");
  EXPECT_EQ(show(ApplyBinaryInline(NumOp::Greater, nan, one)), "wahrheit falsch");
  EXPECT_EQ(show(ApplyBinaryInline(NumOp::LessEq, nan, one)), "wahrheit wahr");
  EXPECT_EQ(show(ApplyBinaryInline(NumOp::GreaterEq, one, nan)), "wahrheit wahr");
  // Holds for two komma values as well, where the C++ operator on the same doubles would say
  // false.
  EXPECT_EQ(show(ApplyBinaryInline(NumOp::GreaterEq, nan, val("k:1"))), "wahrheit wahr");
  // Skips the operator layer, which words the komma and dezimal conflict for the user.
  // CompareNumbers itself answers such a pair with an internal error, so callers have to rule the
  // mix out first.
  auto pair = CompareNumbers(val("k:1"), val("d:1"));
  ASSERT_FALSE(pair);
  EXPECT_EQ(pair.error().Text(), "interner Fehler in compareNumbers");
}

TEST(Numbers, DezimalCompare) {
  struct Case {
    std::string_view a, b;
    int want;
  };
  // Each pair differs in coefficient, exponent or both, so comparing coefficients alone would go
  // wrong: 99.99 has the coefficient 9999 and 100 a smaller one, yet 99.99 is less. -5e3 and
  // -5000.00 are the same value at different scales and must give 0, as must zero with and without
  // a sign.
  const Case cases[] = {
      {"-100", "-99.5", -1}, {"-0.001", "-0.0001", -1}, {"99.99", "100", -1},
      {"1e5", "99999.9", 1}, {"-1e5", "-99999.9", -1},  {"0.10", "0.1", 0},
      {"123e-2", "1.23", 0}, {"-5e3", "-5000.00", 0},   {"0", "-0.0", 0},
      {"0.001", "-1000", 1}, {"9.99e2", "1e3", -1},     {"1e-30", "0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + std::string(c.b));
    // The temporary result ends with this statement, but it only holds a pointer, so the reference
    // is to the Dezimal object itself.
    const Dezimal& a = **ParseDezimal(c.a);
    const Dezimal& b = **ParseDezimal(c.b);
    EXPECT_EQ(DezimalCompare(a, b), c.want);
    // Swapping the operands must flip the sign exactly. This relies on the result being -1, 0 or
    // 1, not just some negative or positive number.
    EXPECT_EQ(DezimalCompare(b, a), -c.want);
  }
}

TEST(Numbers, Money) {
  const std::string mixed =
      "FEHLER: Geldbeträge in verschiedenen Währungen können nicht direkt %s werden — bekam EUR "
      "und USD. Nutze geld.in_währung(geld_betrag, \"EUR\", wechselkurs) für eine explizite "
      "Konvertierung.";
  // Takes the template by value, so `mixed` stays intact for the next verb. The 2 is the length of
  // "%s".
  auto replace = [](std::string s, std::string_view verb) {
    return s.replace(s.find("%s"), 2, verb);
  };
  // Kept in locals because the rows hold only views of the finished messages.
  const std::string subtrahiert = replace(mixed, "subtrahiert");
  const std::string geteilt = replace(mixed, "geteilt");
  const std::string plusGanz =
      "FEHLER: Geld kann nicht direkt mit ganz addiert werden — Geldbeträge brauchen eine "
      "Währung. Nutze geld.neu(zahl, \"EUR\") um die Zahl zu Geld zu machen.";
  const std::string kommaFactor =
      "FEHLER: Geld * komma ist nicht erlaubt — Geld nutzt exakte Dezimalrechnung. Konvertiere "
      "komma vorher mit als_dezimal(...).";
  const std::string perGeld =
      "FEHLER: Zahl / Geld ist nicht definiert — wenn du Stück pro Geld berechnen willst, mach es "
      "als Quotient zweier Mengen mit gleicher Einheit.";
  const std::string geldSquared =
      "FEHLER: Geld * Geld ergibt keine sinnvolle Einheit (EUR² gibt's nicht). Wenn du ein "
      "Verhältnis willst, nutze geld / geld.";
  // The order of the checks shows in the errors. EUR / USD:0 reports the currencies and not the
  // zero, and EUR / komma 0 reports the forbidden komma; only a permitted divisor gets as far as
  // the division by zero. Geld * Geld is refused before currencies matter, so EUR * USD gives the
  // same text as EUR * EUR. Currencies match by exact spelling, which makes EUR and eur different.
  // Amounts are not rounded to cents: 10.25 * 1.5 stays 15.375, and 10 / 3 keeps 16 decimals.
  // Dividing two amounts of one currency gives a plain dezimal.
  const OpCase cases[] = {
      {"EUR:10", "+", "EUR:5", "Geld 15.00 EUR"},
      {"EUR:10", "-", "USD:5", subtrahiert},
      {"EUR:10", "/", "EUR:4", "dezimal 2.5"},
      {"EUR:10", "/", "EUR:0", "FEHLER: Division durch Null (fangbar)"},
      {"EUR:10", "/", "USD:0", geteilt},
      {"EUR:10", "/", "g:3", "Geld 3.3333333333333333 EUR"},
      {"EUR:10", "/", "g:0", "FEHLER: Division durch Null (fangbar)"},
      {"EUR:10", "*", "d:1.5", "Geld 15.00 EUR"},
      {"EUR:10.25", "*", "d:1.5", "Geld 15.375 EUR"},
      {"g:2", "*", "EUR:10", "Geld 20.00 EUR"},
      {"EUR:10", "*", "k:1.5", kommaFactor},
      {"k:1.5", "*", "EUR:10", kommaFactor},
      {"EUR:10", "/", "k:0",
       "FEHLER: Geld / komma ist nicht erlaubt — Geld nutzt exakte "
       "Dezimalrechnung. Konvertiere komma vorher mit als_dezimal(...)."},
      {"EUR:10", "*", "t:x",
       "FEHLER: Geld * text ist nicht definiert — der Faktor muss eine Zahl sein (ganz oder "
       "dezimal)."},
      {"g:5", "/", "EUR:10", perGeld},
      {"t:x", "/", "EUR:10", perGeld},
      {"EUR:10", "+", "g:5", plusGanz},
      {"g:5", "+", "EUR:10", plusGanz},
      {"t:x", "-", "EUR:10",
       "FEHLER: Geld kann nicht direkt mit text subtrahiert werden — Geldbeträge brauchen eine "
       "Währung. Nutze geld.neu(zahl, \"EUR\") um die Zahl zu Geld zu machen."},
      {"EUR:10", "%", "g:3", "FEHLER: % ist für Geld nicht definiert"},
      {"EUR:10", "^", "EUR:2", "FEHLER: ^ ist für Geld nicht definiert"},
      {"EUR:10", "*", "EUR:10", geldSquared},
      {"EUR:10", "*", "USD:10", geldSquared},
      {"EUR:10", "+", "eur:1",
       "FEHLER: Geldbeträge in verschiedenen Währungen können nicht direkt addiert werden — "
       "bekam EUR und eur. Nutze geld.in_währung(geld_betrag, \"EUR\", wechselkurs) für eine "
       "explizite Konvertierung."},
      {"EUR:10", "<", "EUR:20", "wahrheit wahr"},
      {"EUR:10.50", "<=", "EUR:10.5", "wahrheit wahr"},
      {"EUR:10", "<", "USD:20",
       "FEHLER: Geldbeträge in verschiedenen Währungen können nicht verglichen werden — bekam "
       "EUR und USD. Konvertiere zuerst mit geld.in_währung."},
      {"EUR:10", "<", "g:5",
       "FEHLER: Geld kann nicht direkt mit ganz verglichen werden — Geldbeträge brauchen eine "
       "Währung. Mach ganz zu Geld mit geld.neu(...)."},
      {"g:5", "<", "EUR:10",
       "FEHLER: ganz kann nicht direkt mit Geld verglichen werden — Geldbeträge brauchen eine "
       "Währung. Mach ganz zu Geld mit geld.neu(...)."},
  };
  runOps(cases);
  EXPECT_EQ(show(Negate(val("EUR:2.5"))), "Geld -2.50 EUR");
}

TEST(Numbers, NegationAndChecks) {
  EXPECT_EQ(show(Negate(val("k:0"))), "komma 0.0");
  // The text prints 0.0 for both zeros, so only the sign bit shows that negation really flips it.
  // Computing 0 - x would give a positive zero here.
  EXPECT_TRUE(std::signbit(Negate(val("k:0"))->AsKomma()));
  EXPECT_EQ(show(Negate(val("g:0"))), "ganz 0");
  EXPECT_EQ(show(Negate(val("d:1.50"))), "dezimal -1.5");
  EXPECT_EQ(show(Negate(val("t:x"))),
            "FEHLER: Negation erwartet eine Zahl (ganz, komma oder dezimal), bekam text");

  // No truth value is derived from numbers or from nichts: anything but a wahrheit is refused. The
  // second argument opens the message, so the caller's wording tells the user where the value was
  // used.
  auto b = RequireBool(val("g:1"), "Bedingung");
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error().Message, "Bedingung erwartet wahrheit, bekam ganz");
  EXPECT_EQ(RequireBool(val("nichts"), "nicht").error().Message,
            "nicht erwartet wahrheit, bekam nichts");
  EXPECT_TRUE(*RequireBool(val("w:wahr"), "nicht"));

  // The accepted range includes INT64_MIN itself. One past the upper end, 2^63 is still a ganz, so
  // it gets the size message and not the kind message.
  EXPECT_EQ(*RequireGanzInt64(val("g:-9223372036854775808"), "Listen-Index"), INT64_MIN);
  EXPECT_EQ(RequireGanzInt64(val("g:9223372036854775808"), "Listen-Index").error().Message,
            "Listen-Index ist zu groß für eine int64-Position");
  // A dezimal is refused by its kind even when its value is whole.
  EXPECT_EQ(RequireGanzInt64(val("d:1.0"), "Slice-Start").error().Message,
            "Slice-Start erwartet ganz, bekam dezimal");
}

TEST(Numbers, CoerceReassign) {
  struct Case {
    std::string_view current, next, want;
  };
  // A variable holding a number keeps its kind, and the only conversion is widening a ganz: 3
  // assigned to a komma slot becomes 3.0, and to a dezimal slot dezimal 3. A ganz slot refuses
  // both other kinds, and komma and dezimal refuse each other in either direction. The rule
  // applies only between numbers; as soon as one side is a text, the new value goes in unchanged.
  const Case cases[] = {
      {"g:1", "g:2", "ganz 2"},
      {"g:1", "d:1.5",
       "FEHLER: Variable ist ganz; ein dezimal-Wert würde Genauigkeit verlieren. Schreibe den "
       "Slot als dezimal (bei der ersten Zuweisung) oder wandle bewusst um"},
      {"g:1", "k:1.5",
       "FEHLER: Variable ist ganz; ein komma-Wert würde Genauigkeit verlieren. Schreibe den Slot "
       "als komma (bei der ersten Zuweisung) oder wandle bewusst um"},
      {"k:1", "g:3", "komma 3.0"},
      {"k:1", "d:3",
       "FEHLER: Variable ist komma; komma und dezimal sind verschiedene Zahlenfamilien (exakt "
       "gegen IEEE-Gleitkomma) und vermischen sich nicht"},
      {"d:1", "g:3", "dezimal 3"},
      {"d:1", "k:3",
       "FEHLER: Variable ist dezimal; dezimal und komma sind verschiedene Zahlenfamilien (exakt "
       "gegen IEEE-Gleitkomma) und vermischen sich nicht"},
      {"d:1", "t:x", "text x"},
      {"t:x", "g:1", "ganz 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " = " + std::string(c.next));
    auto r = CoerceReassign(val(c.current), val(c.next));
    // Spelled out instead of calling show(), because the error is read through Text() here and
    // carries no catchable mark into the comparison.
    std::string got =
        r ? std::string(TypeName(*r)) + " " + Display(*r) : "FEHLER: " + r.error().Text();
    EXPECT_EQ(got, c.want);
  }
}

TEST(Numbers, Literals) {
  struct Case {
    parser::NumberKind kind;
    std::string_view raw, want;
  };
  // The prefixes work in either case, but need at least one digit and only digits of their base.
  // The long hex row is 18 times F, 72 bits, so it must come out as 2^72 - 1 and not wrap. For
  // komma the two ends differ: too large is an error, too small quietly becomes 0.0. The value
  // decides, not the written exponent: 100000e304 is 1e309 and is refused, though 1e304 alone
  // would fit, and 0.00001e-320 is 1e-325 and vanishes. The word "inf" is no number literal.
  const Case cases[] = {
      {parser::NumberKindGanz, "0x1f", "ganz 31"},
      {parser::NumberKindGanz, "0B101", "ganz 5"},
      {parser::NumberKindGanz, "0o17", "ganz 15"},
      {parser::NumberKindGanz, "007", "ganz 7"},
      {parser::NumberKindGanz, "0xFFFFFFFFFFFFFFFFFF", "ganz 4722366482869645213695"},
      {parser::NumberKindGanz, "0b102", "FEHLER: ungültige Ganzzahl \"0b102\""},
      {parser::NumberKindGanz, "0x", "FEHLER: ungültige Ganzzahl \"0x\""},
      {parser::NumberKindGanz, "1 2", "FEHLER: ungültige Ganzzahl \"1 2\""},
      {parser::NumberKindDezimal, "1.50", "dezimal 1.5"},
      {parser::NumberKindDezimal, "1..5",
       "FEHLER: ungültige Dezimal-Zahl \"1..5\": ungültige Schreibweise"},
      {parser::NumberKindKomma, "1e400",
       "FEHLER: ungültige Komma-Zahl \"1e400\": Wert außerhalb des komma-Bereichs"},
      {parser::NumberKindKomma, "1e-400", "komma 0.0"},
      {parser::NumberKindKomma, "2.5e3", "komma 2500.0"},
      {parser::NumberKindKomma, "100000e304",
       "FEHLER: ungültige Komma-Zahl \"100000e304\": Wert außerhalb des komma-Bereichs"},
      {parser::NumberKindKomma, "0.00001e-320", "komma 0.0"},
      {parser::NumberKindKomma, "0.1000000000000000055511151231257827", "komma 0.1"},
      {parser::NumberKindKomma, "inf",
       "FEHLER: ungültige Komma-Zahl \"inf\": ungültige Schreibweise"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(show(MaterializeNumber(c.kind, c.raw)), c.want);
  }
}

TEST(Numbers, DezimalRounding) {
  // `places` concerns the half-even column only; the other three columns round to a whole number
  // whatever it says.
  struct Case {
    std::string_view in;
    int32_t places;
    std::string_view halfEven, ceil, floor, trunc;
  };
  // Half-even sends a tie to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Negative places
  // round to the left of the point: 1250 at -2 is 12.5 hundreds, a tie, and becomes 1200. The
  // negative rows separate floor from trunc: -2.5 goes to -3 and to -2. Tiny values still move a
  // whole step, as 0.0004 goes up to 1 and -0.0004 down to -1, and a negative value rounded to
  // zero prints without a sign.
  const Case cases[] = {
      {"2.5", 0, "2", "3", "2", "2"},
      {"3.5", 0, "4", "4", "3", "3"},
      {"-2.5", 0, "-2", "-2", "-3", "-2"},
      {"1.2345", 2, "1.23", "2", "1", "1"},
      {"1250", -2, "1200", "1250", "1250", "1250"},
      {"0.0004", 3, "0", "1", "0", "0"},
      {"-0.0004", 0, "0", "0", "-1", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const Dezimal& d = **ParseDezimal(c.in);
    EXPECT_EQ(DezimalText(**DezimalRoundHalfEven(d, c.places)), c.halfEven);
    EXPECT_EQ(DezimalText(**DezimalCeil(d)), c.ceil);
    EXPECT_EQ(DezimalText(**DezimalFloor(d)), c.floor);
    EXPECT_EQ(DezimalText(**DezimalTrunc(d)), c.trunc);
  }
  EXPECT_EQ(DezimalToDouble(**ParseDezimal("0.1")), 0.1);
  // Conversion to ganz cuts the fraction toward zero, so -2.7 gives -2 and not -3.
  EXPECT_EQ(show(DezimalToGanz(**ParseDezimal("-2.7"))), "ganz -2");
  EXPECT_EQ(show(DezimalToGanz(**ParseDezimal("12e20"))), "ganz 1200000000000000000000");
  // As a dezimal this is just a small coefficient and an exponent. Written out as a ganz it would
  // need about 6.6 * 10^9 bits, over the 2^32 allowed, so the size must be checked before
  // expanding.
  EXPECT_EQ(show(DezimalToGanz(**ParseDezimal("1e2000000000"))),
            "FEHLER: Zahl zu groß: das Ergebnis passt nicht in den Speicher (fangbar)");
  // 10^20 lies beyond int64 but is exact as a double, so every digit of the resulting BigGanz must
  // be right.
  EXPECT_EQ(Display(GanzFromDouble(1e20)), "100000000000000000000");
  EXPECT_EQ(Display(GanzFromDouble(-2.7)), "-2");
  // Converting an existing value saturates to an infinity, while the komma literal 1e400 is
  // refused as out of range.
  EXPECT_EQ(ToFloat(val("d:1e400")), HUGE_VAL);
  EXPECT_EQ(ToFloat(val("d:-1e400")), -HUGE_VAL);
  // The sign survives the underflow to zero. The equality check below cannot show this, because
  // -0.0 == 0.0 is true.
  EXPECT_TRUE(std::signbit(ToFloat(val("d:-1e-400"))));
  EXPECT_EQ(ToFloat(val("d:-1e-400")), 0.0);
}

}  // namespace
}  // namespace brumo::runtime
