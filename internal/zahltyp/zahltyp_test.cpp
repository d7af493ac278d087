/*
 * Pins down the rules for number kinds, from the pairwise tables up to whole expressions. Join and
 * ArithResult are checked against tables of expected results, Name against fixed texts. For
 * ExprKind, small helpers build syntax trees by hand, and FakeEnv stands in for the surroundings
 * that know variables and functions. One FakeEnv serves all of the ExprKind checks, so its call
 * log grows in the order of the statements.
 */
#include "internal/zahltyp/zahltyp.h"

#include "internal/parser/ast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brumo::zahltyp {
namespace {

// A failed result carries Unbekannt as its kind, so the tables expect that kind along with the
// false flag.
constexpr KindResult fails{Unbekannt, false};
KindResult ok(Kind k) { return {k, true}; }

// The table is symmetric: swapping the operands must not change the result. Unbekannt yields to
// the other kind, Ganz widens to Komma or Dezimal, and Komma with Dezimal fails. Two Unbekannt
// also fail, as there is nothing to settle on.
TEST(Zahltyp, JoinMatrix) {
  const Kind kinds[] = {Unbekannt, Ganz, Komma, Dezimal, Bool, Anderes};
  // Row a, column b, in the order of `kinds`.
  const KindResult want[6][6] = {
      {fails, ok(Ganz), ok(Komma), ok(Dezimal), ok(Bool), ok(Anderes)},
      {ok(Ganz), ok(Ganz), ok(Komma), ok(Dezimal), fails, fails},
      {ok(Komma), ok(Komma), ok(Komma), fails, fails, fails},
      {ok(Dezimal), ok(Dezimal), fails, ok(Dezimal), fails, fails},
      {ok(Bool), fails, fails, fails, ok(Bool), fails},
      {ok(Anderes), fails, fails, fails, fails, ok(Anderes)},
  };
  for (int i = 0; i < 6; i++) {
    for (int j = 0; j < 6; j++) {
      // All 36 pairs share one expectation, so the trace is what tells a failing pair apart.
      SCOPED_TRACE(std::string(Name(kinds[i])) + " " + std::string(Name(kinds[j])));
      EXPECT_EQ(Join(kinds[i], kinds[j]), want[i][j]);
    }
  }
}

TEST(Zahltyp, ArithResults) {
  struct Case {
    Kind a, b;
    parser::Operator op;
    KindResult want;
  };
  using parser::Operator;
  // The rows show where arithmetic is stricter than Join: Unbekannt with Ganz joins to Ganz but
  // cannot be added, and two Bool join but fail under Eq. A comparison yields the common operand
  // kind, so Ganz >= Komma gives Komma, not Bool.
  const Case cases[] = {
      {Ganz, Ganz, Operator::Div, ok(Dezimal)},      {Ganz, Ganz, Operator::DivGanz, ok(Ganz)},
      {Ganz, Komma, Operator::DivGanz, fails},       {Komma, Komma, Operator::Mod, ok(Komma)},
      {Ganz, Komma, Operator::Mod, fails},           {Unbekannt, Ganz, Operator::Add, fails},
      {Ganz, Dezimal, Operator::Pow, ok(Dezimal)},   {Komma, Dezimal, Operator::Pow, fails},
      {Komma, Dezimal, Operator::Eq, fails},         {Komma, Dezimal, Operator::Less, fails},
      {Ganz, Komma, Operator::GreaterEq, ok(Komma)}, {Bool, Bool, Operator::Eq, fails},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.a)) + " " + std::string(parser::OperatorText(c.op)) + " " +
                 std::string(Name(c.b)));
    EXPECT_EQ(ArithResult(c.a, c.b, c.op), c.want);
  }
}

TEST(Zahltyp, Names) {
  EXPECT_EQ(Name(Ganz), "ganz");
  EXPECT_EQ(Name(Anderes), "anderes");
  // A cast can produce a value that is none of the kinds; Name must still return a text.
  EXPECT_EQ(Name(static_cast<Kind>(7)), "unbekannt");
  EXPECT_EQ(Name(static_cast<Kind>(-1)), "unbekannt");
}

// Records the calls ExprKind makes and answers from fixed tables.
class FakeEnv : public Env {
 public:
  Kind CallReturnKind(std::string_view name, std::span<const Kind> args) override {
    // Name and arguments arrive as views, so both are copied to outlive the call. Names
    // accumulate, while argKinds keeps the latest call only.
    calls.push_back(std::string(name));
    argKinds.assign(args.begin(), args.end());
    return Komma;
  }
  Kind VarKind(std::string_view name) override { return name == "x" ? Dezimal : Unbekannt; }
  std::vector<std::string> calls;
  std::vector<Kind> argKinds;
};

lexer::Position pos() { return {}; }

parser::ExpressionPtr number(parser::NumberKind kind, std::string raw) {
  auto n = std::make_unique<parser::NumberLiteral>(pos());
  n->Kind = kind;
  n->Raw = std::move(raw);
  return n;
}

parser::ExpressionPtr ident(std::string name) {
  auto n = std::make_unique<parser::Identifier>(pos());
  n->Name = std::move(name);
  return n;
}

parser::ExpressionPtr binary(parser::Operator op, parser::ExpressionPtr l,
                             parser::ExpressionPtr r) {
  auto n = std::make_unique<parser::BinaryOp>(pos());
  n->Code = op;
  // Derived from the code so that the node's two forms of the operator agree.
  n->Op = parser::OperatorText(op);
  n->Left = std::move(l);
  n->Right = std::move(r);
  return n;
}

TEST(Zahltyp, ExprKind) {
  using parser::NumberKindDezimal;
  using parser::NumberKindGanz;
  using parser::NumberKindKomma;
  FakeEnv env;
  auto sum =
      binary(parser::Operator::Add, number(NumberKindGanz, "1"), number(NumberKindDezimal, "2.5"));
  EXPECT_EQ(ExprKind(sum.get(), &env), Dezimal);
  // komma + dezimal fails in ArithResult: the left number kind remains.
  auto mix = binary(parser::Operator::Add, number(NumberKindKomma, "1.5"),
                    number(NumberKindDezimal, "2.5"));
  EXPECT_EQ(ExprKind(mix.get(), &env), Komma);
  auto str = std::make_unique<parser::StringLiteral>(pos());
  auto cmp = binary(parser::Operator::Less, std::move(str), number(NumberKindGanz, "1"));
  // The comparison is Bool even with a string on the left.
  EXPECT_EQ(ExprKind(cmp.get(), &env), Bool);
  auto neg = std::make_unique<parser::UnaryOp>(pos());
  neg->Code = parser::Operator::Neg;
  neg->Op = parser::OperatorText(neg->Code);
  neg->Operand = ident("x");
  EXPECT_EQ(ExprKind(neg.get(), &env), Dezimal);
  // Without an environment nothing can tell the kind of x, so the same tree drops from Dezimal to
  // Unbekannt.
  EXPECT_EQ(ExprKind(neg.get(), nullptr), Unbekannt);
  EXPECT_EQ(ExprKind(nullptr, &env), Unbekannt);

  auto call = std::make_unique<parser::CallExpression>(pos());
  call->Target = ident("f");
  call->Args.push_back(number(NumberKindGanz, "1"));
  call->Args.push_back(number(NumberKindDezimal, "2.0"));
  // Komma is the kind of neither argument, so it can only come from FakeEnv's answer.
  EXPECT_EQ(ExprKind(call.get(), &env), Komma);
  EXPECT_EQ(env.calls, std::vector<std::string>{"f"});
  EXPECT_EQ(env.argKinds, (std::vector<Kind>{Ganz, Dezimal}));

  // A member callee is not asked about.
  auto member = std::make_unique<parser::CallExpression>(pos());
  member->Target = std::make_unique<parser::MemberExpression>(pos());
  EXPECT_EQ(ExprKind(member.get(), &env), Unbekannt);
  EXPECT_EQ(env.calls.size(), 1u);
}

}  // namespace
}  // namespace brumo::zahltyp
