// Unit tests of the inference where no command-line face shows the result:
// the join of observations and the facts Infer hands to code generation.
#include "internal/llvm/infer/infer.h"

#include "internal/lexer/lexer.h"
#include "internal/llvm/infer/bindings.h"
#include "internal/llvm/infer/steps.h"
#include "internal/parser/parser.h"
#include "internal/parser/predeclared.h"
#include "internal/parser/walk.h"

#include <gtest/gtest.h>

namespace brumo::llvm::infer {
namespace {

// Every position shares the file name "t.brm", which is also the name InferTest::infer gives the
// lexer. Two positions from this helper therefore differ by line and column alone.
lexer::Position at(int32_t line, int32_t column) { return lexer::Position{"t.brm", line, column}; }

// Observations are added in the order they are written. A row can thus put the later source
// position, or `nichts` before a value, first and show that the join does not depend on the order
// of arrival.
ConstraintList list(std::initializer_list<ParamConstraint> items) {
  ConstraintList cl;
  for (const ParamConstraint& c : items) cl.add(c);
  return cl;
}

// Each row is one call of unify on a finished list of observations. The rows cover the join for
// parameters and for return values, which follow different rules: `nichts` alone is an error for a
// parameter but a valid result type for a function.
TEST(Unify, Rules) {
  struct Case {
    std::string_view what;
    ConstraintList cl;
    bool param;
    BrumoType want;  // TypUnbekannt with `error` set: the join fails
    std::string error;
  };
  // The source string of an observation matters as much as its type. Ganz from "body-arith" gives
  // way to a dezimal from "call-site", yet the same ganz against a komma from "call-site" is a
  // conflict. Beliebig also depends on the side: with ganz it yields ganz for a parameter and
  // beliebig for a return.
  const Case cases[] = {
      {"nothing observed", list({}), true, TypUnbekannt, ""},
      {"unknown only", list({{TypUnbekannt, at(1, 1), "call-site"}}), true, TypUnbekannt, ""},
      {"one type", list({{TypBoxedString, at(1, 1), "call-site"}}), true, TypBoxedString, ""},
      {"value and nichts",
       list({{TypGanzI64, at(1, 1), "call-site"}, {TypNichts, at(2, 1), "call-site"}}), true,
       TypNullableGanz, ""},
      {"instance and nichts",
       list({{TypNichts, at(1, 1), "call-site"}, {TypClassInstance, at(2, 1), "call-site"}}), true,
       TypNullableClass, ""},
      {"only nichts for a parameter", list({{TypNichts, at(4, 2), "call-site"}}), true,
       TypUnbekannt,
       "L: bare `nichts` als alleiniger Beitrag — Element-Typ nicht ableitbar. Bitte mindestens "
       "einen konkreten Wert übergeben."},
      {"only nichts returned", list({{TypNichts, at(4, 2), "return"}}), false, TypNichts, ""},
      {"ganz and komma returned",
       list({{TypGanzI64, at(1, 1), "return"}, {TypKommaF64, at(2, 1), "return"}}), false,
       TypKommaF64, ""},
      {"ganz and dezimal returned",
       list({{TypGanzI64, at(1, 1), "return"}, {TypBoxedDezimal, at(2, 1), "return"}}), false,
       TypBoxedDezimal, ""},
      {"komma and dezimal returned",
       list({{TypKommaF64, at(1, 1), "return"}, {TypBoxedDezimal, at(2, 1), "return"}}), false,
       TypUnbekannt,
       "L: komma (IEEE-754) und dezimal (exakt) mischen sich nicht — vereinheitliche die "
       "Rückgabetypen der Funktion (überall dasselbe: entweder alle `komma` oder alle `dezimal`, "
       "z.B. "
       "via als_komma(...)/als_dezimal(...))"},
      {"body ganz yields to dezimal call",
       list({{TypGanzI64, at(1, 1), "body-arith"}, {TypBoxedDezimal, at(5, 1), "call-site"}}), true,
       TypBoxedDezimal, ""},
      {"body komma yields to ganz call",
       list({{TypKommaF64, at(1, 1), "body-cmp"}, {TypGanzI64, at(5, 1), "call-site"}}), true,
       TypGanzI64, ""},
      {"body ganz against komma call",
       list({{TypGanzI64, at(2, 7), "body-arith"}, {TypKommaF64, at(5, 1), "call-site"}}), true,
       TypUnbekannt, "L: widersprüchliche Typen — Ganz (2:7, body-arith), Komma (5:1, call-site)"},
      {"beliebig and ganz for a parameter",
       list({{TypBoxedValue, at(1, 1), "call-site"}, {TypGanzI64, at(2, 1), "call-site"}}), true,
       TypGanzI64, ""},
      {"beliebig and ganz returned",
       list({{TypBoxedValue, at(1, 1), "return"}, {TypGanzI64, at(2, 1), "return"}}), false,
       TypBoxedValue, ""},
      {"conflict sorted by line and column",
       list({{TypBoxedString, at(3, 9), "call-site"}, {TypGanzI64, at(3, 2), "call-site"}}), true,
       TypUnbekannt, "L: widersprüchliche Typen — Ganz (3:2, call-site), text (3:9, call-site)"},
  };
  // The last two arguments of unify are opposites here, so a row is joined either as a parameter
  // or as a return value. "L" is the label that the expected messages start with.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = unify(c.cl, "L", c.param, !c.param);
    // A row with an error text ends here and its `want` is not read. A row with TypUnbekannt and
    // an empty error is different: there the join must succeed and yield the unknown type.
    if (!c.error.empty()) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().Message, c.error);
      continue;
    }
    // The value may be read only after ok() is confirmed. ASSERT leaves the whole test, so a row
    // that fails unexpectedly also stops the rows after it.
    ASSERT_TRUE(r.ok()) << r.error().Message;
    EXPECT_EQ(*r, c.want);
  }
}

// The text at 7:1 is added before the ganz at 2:4, and the error must still point to 2:4. Taking
// the position of the first observation in the list would fail here.
TEST(Unify, ConflictPositionIsTheEarliest) {
  auto r =
      unify(list({{TypBoxedString, at(7, 1), "call-site"}, {TypGanzI64, at(2, 4), "call-site"}}),
            "L", true, false);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Pos, at(2, 4));
}

// Runs a source text through lexer, parser and Infer and keeps the results as members. The facts
// are looked up by syntax tree nodes, and FuncInfo::Decl points into the tree, so the tree has to
// stay alive as long as a test asks for facts.
class InferTest : public testing::Test {
 protected:
  // gtest calls this before each test body, so the keywords are set up before infer makes its
  // first lexer.
  void SetUp() override { lexer::InitKeywords(); }

  // The facts of `source`, or null with `error` set.
  ProgramInfo* infer(std::string_view source) {
    // The source is copied into the fixture because callers pass views of local strings. The lexer
    // then reads text that lives as long as the test.
    text = std::string(source);
    lexer::Lexer lex("t.brm", text);
    auto tokens = lex.Tokenize();
    // ASSERT_* can be used only in functions that return void, and this one returns a pointer, so
    // the checks on the way are EXPECT_*.
    EXPECT_TRUE(tokens.ok());
    parser::Parser p("t.brm", std::move(*tokens));
    auto parsed = p.Parse();
    EXPECT_TRUE(parsed.ok());
    // The tree is stored before Infer runs, so a test can still inspect `program` when the
    // inference refuses the source. A second call of infer frees the earlier tree, and nodes taken
    // from it must not be used afterwards.
    program = std::move(*parsed);
    auto r = Infer(*program);
    // On failure `facts` keeps what an earlier call left there. The null return is the sign of
    // failure, not the state of the member.
    if (!r) {
      error = r.error().Error();
      return nullptr;
    }
    // The fixture owns the facts and the caller gets a plain pointer. It stays valid until the
    // next successful infer call or the end of the test.
    facts = std::move(*r);
    return facts.get();
  }

  std::string text;
  // Declared before `facts` so that it is destroyed after it: members go in reverse order, and the
  // facts refer to nodes of this tree.
  std::unique_ptr<parser::Program> program;
  std::unique_ptr<ProgramInfo> facts;
  // The text of the last failed inference. A later success does not clear it, so it means
  // something only after infer has returned null.
  std::string error;
};

// Puts all declarations into one program, one per line, and compares the type recorded for each
// initial value with its row.
TEST_F(InferTest, WalkerRecordsTheTypeOfEachExpression) {
  struct Case {
    std::string_view decl;
    BrumoType want;
  };
  // The order of the rows matters, since later ones read earlier variables: d and e use a, g uses
  // a and c, j uses i, and k uses e. The table also fixes less obvious results: 7 / 2 is dezimal
  // although both operands are ganz, ganz plus komma is komma, and a read from a map of bool gives
  // the nullable bool.
  const Case cases[] = {
      {"nimm a = 1", TypGanzI64},
      {"nimm b = 1.5", TypBoxedDezimal},
      {"nimm c = 2.5f", TypKommaF64},
      {"nimm d = \"x{a}\"", TypBoxedString},
      {"nimm e = a < 2", TypBoolI1},
      {"nimm f = 7 / 2", TypBoxedDezimal},
      {"nimm g = a + c", TypKommaF64},
      {"nimm h = [1, 2]", TypBoxedListGanz},
      {"nimm i = {\"k\": wahr}", TypBoxedMapBool},
      {"nimm j = i[\"k\"]", TypNullableBool},
      {"nimm k = nicht e und wahr", TypBoolI1},
  };
  std::string source;
  for (const Case& c : cases) source += std::string(c.decl) + "\n";
  ProgramInfo* pi = infer(source);
  ASSERT_NE(pi, nullptr) << error;
  // The loop below pairs statement i with row i. This holds only if each row parsed to exactly one
  // statement, so the count is checked before any indexing.
  ASSERT_EQ(program->Statements.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(cases[i].decl);
    auto* d = parser::As<parser::VarDecl>(program->Statements[i].get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(pi->ExprTypes.find(*d->Value), std::optional<BrumoType>(cases[i].want));
  }
}

// x has no type of its own in the source. The call f(3) makes it ganz, and x * 2 inside the body
// must then be recorded as ganz, so the record for the body has to reflect what the call site
// contributed.
TEST_F(InferTest, ExpressionsOfAFunctionBodyAreRecordedToo) {
  ProgramInfo* pi = infer("funktion f(x) {\n  gib x * 2\n}\nsag(f(3))\n");
  ASSERT_NE(pi, nullptr) << error;
  auto* fd = parser::As<parser::FunctionDecl>(program->Statements[0].get());
  ASSERT_NE(fd, nullptr);
  auto* ret = parser::As<parser::ReturnStatement>(fd->Body->Statements[0].get());
  ASSERT_NE(ret, nullptr);
  EXPECT_EQ(pi->ExprTypes.find(*ret->Value), std::optional<BrumoType>(TypGanzI64));
}

TEST_F(InferTest, AMapReadBeforeQuestionQuestionIsRecorded) {
  ProgramInfo* pi = infer("nimm m = {\"a\": 1}\nnimm x = m[\"b\"] ?? 0\n");
  ASSERT_NE(pi, nullptr) << error;
  auto* d = parser::As<parser::VarDecl>(program->Statements[1].get());
  ASSERT_NE(d, nullptr);
  auto* c = parser::As<parser::CoalesceOp>(d->Value.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(pi->ExprTypes.find(*c->Left), std::optional<BrumoType>(TypNullableGanz));
  EXPECT_EQ(pi->ExprTypes.find(*c), std::optional<BrumoType>(TypGanzI64));
}

// B inherits m and the field f from A and declares neither. The class recorded for b.m(), k?.m()
// and k?.f must nevertheless be B, the class of the receiver, not A, where the member comes from.
TEST_F(InferTest, TheReceiverClassOfMethodCallsAndSafeReadsIsRecorded) {
  ProgramInfo* pi = infer(
      "klasse A {\n  funktion neu() {\n    dies.f = 1\n  }\n  funktion m() {\n    gib 2\n  }\n}\n"
      "klasse B erbt A {\n  funktion neu() {\n    super.neu()\n  }\n}\n"
      "funktion finde(n) {\n  wenn n > 0 {\n    gib neu B()\n  }\n  gib nichts\n}\n"
      "nimm b = neu B()\nnimm x = b.m()\nnimm k = finde(1)\nnimm y = k?.m()\nnimm z = k?.f\n");
  ASSERT_NE(pi, nullptr) << error;
  const ClassSchema* b = pi->Classes.find("B");
  ASSERT_NE(b, nullptr);
  struct Case {
    size_t statement;
    BrumoType want;
  };
  // The indices count top-level statements from 0: two classes, finde, then b at 3, x at 4, k at
  // 5, y at 6 and z at 7. Since finde returns a B or `nichts`, k is nullable, and so the two safe
  // accesses give a nullable ganz where b.m() gives a plain one.
  const Case cases[] = {{4, TypGanzI64}, {6, TypNullableGanz}, {7, TypNullableGanz}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    auto* d = parser::As<parser::VarDecl>(program->Statements[c.statement].get());
    ASSERT_NE(d, nullptr);
    // This compares addresses. The recorded class must be the very ClassSchema held in
    // pi->Classes, not an equal copy.
    EXPECT_EQ(pi->CallClasses.find(*d->Value), b);
    EXPECT_EQ(pi->ExprTypes.find(*d->Value), std::optional<BrumoType>(c.want));
  }
}

// zeige reads p, l and ps, which are declared further down at top level. Their classes must still
// be known inside its body, so the recorded facts cannot depend on declarations standing before
// their use.
TEST_F(InferTest, TheClassOfEachObjectIsRecorded) {
  ProgramInfo* pi = infer(
      "klasse Punkt {\n  funktion neu(x) {\n    dies.x = x\n  }\n"
      "  funktion selbst() {\n    sag(dies)\n    gib 1\n  }\n}\n"
      "klasse Linie {\n  funktion neu(a) {\n    dies.a = a\n  }\n}\n"
      "funktion mache() {\n  gib neu Punkt(1)\n}\n"
      "funktion zeige() {\n  sag(p)\n  sag(l.a)\n  sag(ps[0])\n  sag(mache())\n"
      "  nimm q = neu Linie(p)\n  sag(q)\n}\n"
      "nimm p = mache()\nnimm l = neu Linie(neu Punkt(2))\nnimm ps = [neu Punkt(3)]\n"
      "zeige()\n");
  ASSERT_NE(pi, nullptr) << error;
  const ClassSchema* punkt = pi->Classes.find("Punkt");
  const ClassSchema* linie = pi->Classes.find("Linie");
  ASSERT_NE(punkt, nullptr);
  ASSERT_NE(linie, nullptr);
  // Gives the first argument of a statement of the form sag(x). Any other statement, or a call
  // without arguments, gives null, which the callers catch with ASSERT_NE.
  auto argOf = [](const parser::Statement* s) -> const parser::Expression* {
    auto* e = parser::As<parser::ExpressionStatement>(s);
    auto* c = e != nullptr ? parser::As<parser::CallExpression>(e->Expression.get()) : nullptr;
    return c != nullptr && !c->Args.empty() ? c->Args[0].get() : nullptr;
  };
  auto* zeige = parser::As<parser::FunctionDecl>(program->Statements[3].get());
  ASSERT_NE(zeige, nullptr);
  struct Case {
    size_t statement;
    const ClassSchema* want;
  };
  // The index is the position in the body of zeige. Index 4 is left out because it is the
  // declaration of q, which is no call and has no argument to look at.
  const Case cases[] = {
      {0, punkt},  // a top-level variable read in a function
      {1, punkt},  // a field of an object
      {2, punkt},  // an element of a top-level list read in a function
      {3, punkt},  // what a function returns
      {5, linie},  // a variable of the function
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const parser::Expression* arg = argOf(zeige->Body->Statements[c.statement].get());
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(pi->ExprClasses.find(*arg), c.want);
  }
  // dies in a method is an object of the method's class.
  auto* cls = parser::As<parser::ClassDecl>(program->Statements[0].get());
  ASSERT_NE(cls, nullptr);
  // Methods keep the order of the source, so index 1 is selbst, after neu at index 0. Its first
  // statement is sag(dies).
  const parser::Expression* dies = argOf(cls->Methods[1]->Body->Statements[0].get());
  ASSERT_NE(dies, nullptr);
  EXPECT_EQ(pi->ExprClasses.find(*dies), punkt);
}

// Looks at the object in front of the dot and not at the result of the access. For each receiver
// both facts are checked: its type, which tells whether it may be `nichts`, and its class.
TEST_F(InferTest, TheReceiverOfEachMemberAccessIsRecorded) {
  ProgramInfo* pi = infer(
      "klasse Tier {\n  funktion neu(name) {\n    dies.name = name\n  }\n"
      "  funktion ruf() {\n    gib dies.name\n  }\n}\n"
      "klasse Zoo {\n  funktion neu() {\n    dies.tiere = [neu Tier(\"a\")]\n  }\n"
      "  funktion erstes() {\n    gib dies.tiere[0].name\n  }\n}\n"
      "funktion finde(n) {\n  wenn n > 0 {\n    gib neu Tier(\"b\")\n  }\n  gib nichts\n}\n"
      "funktion zeige() {\n  gib t.name\n}\n"
      "nimm t = neu Tier(\"c\")\nnimm ts = [t]\nnimm a = ts[0].ruf()\nnimm k = finde(1)\n"
      "nimm b = k?.name\nnimm c = k?.ruf()\nnimm d = zeige()\nnimm z = neu Zoo()\n"
      "nimm e = z.erstes()\n");
  ASSERT_NE(pi, nullptr) << error;
  const ClassSchema* tier = pi->Classes.find("Tier");
  const ClassSchema* zoo = pi->Classes.find("Zoo");
  ASSERT_NE(tier, nullptr);
  ASSERT_NE(zoo, nullptr);
  // Accepts the two statement forms used in this test, `gib` and `nimm`, and returns the
  // expression they hold. Other statements give null.
  auto valueOf = [](const parser::Statement* s) -> const parser::Expression* {
    if (auto* r = parser::As<parser::ReturnStatement>(s)) return r->Value.get();
    auto* d = parser::As<parser::VarDecl>(s);
    return d != nullptr ? d->Value.get() : nullptr;
  };
  // The receiver of the field read or method call a statement holds.
  auto receiverOf = [&](const parser::Statement* s) -> const parser::Expression* {
    const parser::Expression* e = valueOf(s);
    // A method call wraps the member access, so one layer is removed first. For ts[0].ruf() the
    // path is the call, then ts[0].ruf, then its target ts[0]. For the plain read dies.name the
    // first step is skipped and the target is dies.
    if (auto* c = parser::As<parser::CallExpression>(e)) e = c->Target.get();
    auto* m = parser::As<parser::MemberExpression>(e);
    return m != nullptr ? m->Target.get() : nullptr;
  };
  auto* tierDecl = parser::As<parser::ClassDecl>(program->Statements[0].get());
  auto* zooDecl = parser::As<parser::ClassDecl>(program->Statements[1].get());
  auto* zeige = parser::As<parser::FunctionDecl>(program->Statements[3].get());
  ASSERT_NE(tierDecl, nullptr);
  ASSERT_NE(zooDecl, nullptr);
  ASSERT_NE(zeige, nullptr);
  struct Case {
    std::string_view what;
    const parser::Statement* statement;
    BrumoType type;
    const ClassSchema* cls;
  };
  // The expected type belongs to the receiver. In k?.name it is the nullable class of k, since
  // finde may return `nichts`, whereas ts[0] is a plain instance. The class is Tier in every row,
  // including the nullable ones.
  const Case cases[] = {
      {"dies in a method", tierDecl->Methods[1]->Body->Statements[0].get(), TypClassInstance, tier},
      {"an element of a list field", zooDecl->Methods[1]->Body->Statements[0].get(),
       TypClassInstance, tier},
      {"a top-level object read in a function", zeige->Body->Statements[0].get(), TypClassInstance,
       tier},
      {"an element of a variable's list", program->Statements[6].get(), TypClassInstance, tier},
      {"a ?Klasse variable of a safe read", program->Statements[8].get(), TypNullableClass, tier},
      {"a ?Klasse variable of a safe call", program->Statements[9].get(), TypNullableClass, tier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const parser::Expression* r = receiverOf(c.statement);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(pi->ExprTypes.find(*r), std::optional<BrumoType>(c.type));
    EXPECT_EQ(pi->ExprClasses.find(*r), c.cls);
  }
  // dies.tiere in dies.tiere[0].name: the list field, its receiver and the
  // read's own type.
  const parser::Statement* erstes = zooDecl->Methods[1]->Body->Statements[0].get();
  // Takes dies.tiere[0].name apart from the outside in. The receiver of the field read is the
  // index expression, its target is dies.tiere, and the target of that is dies.
  auto* ix = parser::As<parser::IndexExpression>(receiverOf(erstes));
  ASSERT_NE(ix, nullptr);
  auto* tiere = parser::As<parser::MemberExpression>(ix->Target.get());
  ASSERT_NE(tiere, nullptr);
  EXPECT_EQ(pi->ExprTypes.find(*tiere), std::optional<BrumoType>(TypBoxedListClass));
  // Two tables answer two questions here. CallClasses, asked with the access dies.tiere, gives the
  // class of the object it is read from. ExprClasses, asked with dies itself, gives the class of
  // that object. Both must name Zoo.
  EXPECT_EQ(pi->CallClasses.find(*tiere), zoo);
  EXPECT_EQ(pi->ExprTypes.find(*tiere->Target), std::optional<BrumoType>(TypClassInstance));
  EXPECT_EQ(pi->ExprClasses.find(*tiere->Target), zoo);
  // The field is text because each `neu Tier(...)` in the source passes a string to the
  // constructor.
  EXPECT_EQ(pi->ExprTypes.find(*valueOf(erstes)), std::optional<BrumoType>(TypBoxedString));
}

// Checks which of the four kinds of callee each call gets: a function held in a variable, a
// built-in, a function of the program or a module function. For the last two it also checks which
// record was chosen.
TEST_F(InferTest, EachCallRecordsWhatItRuns) {
  ProgramInfo* pi = infer(
      "nutze liste\nnutze mathe\n"
      "funktion doppelt(x) {\n  gib x * 2\n}\n"
      "funktion länge(x) {\n  gib 7\n}\n"
      "funktion lauf() {\n  nimm doppelt = funktion(x) {\n    gib x + 1\n  }\n"
      "  gib doppelt(3)\n}\n"
      "nimm f = funktion(x) {\n  gib x - 1\n}\n"
      "nimm a = f(1)\n"
      "nimm b = als_text(5)\n"
      "nimm c = doppelt(2)\n"
      "nimm d = länge(\"abc\")\n"
      "nimm e = mathe.hoch(2, 3)\n"
      "nimm g = mathe.hoch(2.5f, 0.5f)\n"
      "nimm h = liste.gefüllt(3, \"x\")\n"
      "nimm i = liste.abgebildet([1, 2], funktion(x) {\n  gib \"{x}\"\n})\n");
  ASSERT_NE(pi, nullptr) << error;
  using Callee = CallTarget::Callee;
  // Finds a call by the variable it initialises, so the rows do not depend on how many `nutze` and
  // `funktion` statements come first.
  auto callOf = [&](std::string_view var) -> const parser::Expression* {
    for (const parser::StatementPtr& s : program->Statements) {
      auto* d = parser::As<parser::VarDecl>(s.get());
      if (d != nullptr && d->Name == var) return d->Value.get();
    }
    return nullptr;
  };
  struct Case {
    std::string_view var;
    Callee want;
    std::string_view function;  // for Function: the record's name
    std::string_view overload;  // for Module: the runtime symbol chosen
  };
  // The argument types decide the overload. hoch(2, 3) has two ganz and takes the ganz symbol,
  // while hoch(2.5f, 0.5f) takes the komma one. For abgebildet the result of the passed function
  // counts too: a list of ganz and a closure returning text lead to ganz_zu_text.
  const Case cases[] = {
      {"a", Callee::FunctionValue, "", ""},
      {"b", Callee::Builtin, "", ""},
      {"c", Callee::Function, "doppelt", ""},
      // A function of the program takes the name from the built-in.
      {"d", Callee::Function, "länge", ""},
      {"e", Callee::Module, "", "brumo_mathe_hoch_ganz"},
      {"g", Callee::Module, "", "brumo_mathe_hoch_komma"},
      {"h", Callee::Module, "", "brumo_liste_gefüllt_text"},
      {"i", Callee::Module, "", "brumo_liste_abgebildet_ganz_zu_text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.var);
    const parser::Expression* call = callOf(c.var);
    ASSERT_NE(call, nullptr);
    CallTarget t = pi->CallTargets.find(*call);
    EXPECT_EQ(t.What, c.want);
    // The pointer that belongs to the expected kind is checked for null before its name is read.
    // Rows of the other kinds leave the name columns empty and are checked by kind alone.
    if (c.want == Callee::Function) {
      ASSERT_NE(t.Function, nullptr);
      EXPECT_EQ(t.Function->Name, c.function);
    }
    if (c.want == Callee::Module) {
      ASSERT_NE(t.Overload, nullptr);
      EXPECT_EQ(t.Overload->BridgeName, c.overload);
    }
  }
  // A variable that holds a function hides the program's function of that
  // name, as in the interpreters.
  auto* lauf = parser::As<parser::FunctionDecl>(program->Statements[4].get());
  // Statement 4 is lauf, after two `nutze` lines, doppelt and länge. Its body declares a local
  // doppelt first, so the `gib` is statement 1.
  ASSERT_NE(lauf, nullptr);
  auto* ret = parser::As<parser::ReturnStatement>(lauf->Body->Statements[1].get());
  ASSERT_NE(ret, nullptr);
  // The same name resolves differently by place: doppelt(2) at top level, row c, is the program's
  // function, while doppelt(3) inside lauf is the closure in the local variable.
  EXPECT_EQ(pi->CallTargets.find(*ret->Value).What, Callee::FunctionValue);
}

// The counts show how often the walk meets a store, not how often the program runs it. The loop
// would run ten times, but its body is visited twice.
TEST_F(InferTest, LoopBodiesAreWalkedTwice) {
  ProgramInfo* pi = infer("nimm i = 0\nsolange i < 10 {\n  nimm x = 1\n  i += 1\n}\n");
  ASSERT_NE(pi, nullptr) << error;
  const VarInfo* x = pi->Top.Vars.find("x");
  ASSERT_NE(x, nullptr);
  // x has a single `nimm` in the source, and the two passes over the body count it twice. Code
  // that reads StoreCount must not take 2 as proof of two separate assignments.
  EXPECT_EQ(x->StoreCount, 2);
  EXPECT_EQ(x->Type, TypGanzI64);
  const VarInfo* i = pi->Top.Vars.find("i");
  ASSERT_NE(i, nullptr);
  // One store for the `nimm` before the loop plus one for `i += 1` in each of the two passes.
  EXPECT_EQ(i->StoreCount, 3);
  // 0, then 0..1 after one pass, 0..2 after the second.
  EXPECT_EQ(i->Range, (Range{BigInt(0), BigInt(2), true}));
}

// The range holds the start and the end as the loop names them, so its first bound, 10, is greater
// than its second, 1. Whoever reads a Range cannot assume that the bounds are in ascending order.
TEST_F(InferTest, CountingDownLoopKeepsItsInvertedRange) {
  ProgramInfo* pi = infer("für i = 10 bis 1 schritt -1 {\n}\n");
  ASSERT_NE(pi, nullptr) << error;
  const VarInfo* i = pi->Top.Vars.find("i");
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->Range, (Range{BigInt(10), BigInt(1), true}));
}

// Covers functions with and without calls. nie and wert are not called, so nothing is observed for
// their parameters and they fall back to ganz. halb and vielleicht get ganz from their calls.
TEST_F(InferTest, SignaturesAndDefaults) {
  ProgramInfo* pi = infer(
      "funktion nie(a, b) {\n}\n"
      "funktion wert(x) {\n  gib x\n}\n"
      "funktion halb(x) {\n  gib x / 2\n}\n"
      "funktion vielleicht(x) {\n  wenn x > 0 {\n    gib 5\n  }\n  gib nichts\n}\n"
      "sag(halb(3))\nsag(vielleicht(1))\n");
  ASSERT_NE(pi, nullptr) << error;
  const FuncInfo* nie = pi->Funcs.find("nie");
  ASSERT_NE(nie, nullptr);
  EXPECT_EQ(nie->Params, (std::vector<BrumoType>{TypGanzI64, TypGanzI64}));
  // An empty body has no `gib`, and the return type is then `nichts`, not the unknown type.
  EXPECT_EQ(nie->ReturnTyp, TypNichts);
  EXPECT_EQ(pi->Funcs.find("wert")->ReturnTyp, TypGanzI64);
  // Division gives dezimal even for a ganz parameter, so the return type of halb differs from that
  // of x.
  EXPECT_EQ(pi->Funcs.find("halb")->ReturnTyp, TypBoxedDezimal);
  // One path returns 5 and the other `nichts`. The join makes the nullable ganz out of them, the
  // same rule that Unify.Rules checks on bare lists.
  EXPECT_EQ(pi->Funcs.find("vielleicht")->ReturnTyp, TypNullableGanz);
}

// A class never replaces a type constant or a constant declared before it,
// as a variable and a function do not.
TEST_F(InferTest, AClassNamedLikeAConstantIsRefused) {
  for (std::string_view name : parser::TypeConstantNames) {
    SCOPED_TRACE(name);
    std::string source = "nimm x = 1\nklasse " + std::string(name) + " {\n}\n";
    EXPECT_EQ(infer(source), nullptr);
    // A type constant has no declaration in the source, and the message gives its line as 0. The
    // full text is compared here once for each name.
    EXPECT_EQ(error, "t.brm:2:1  '" + std::string(name) +
                         "' ist fest (deklariert in Zeile 0) und kann nicht erneut deklariert "
                         "werden.\n        fest-Konstanten sind unveränderlich. Wenn du einen "
                         "veränderlichen Wert brauchst,\n        nutze von Anfang an `nimm`.");
  }
  // The same refusal for a constant of the program itself. The message now names its real line, 1,
  // and only the start is compared because the loop above has already checked the rest.
  EXPECT_EQ(infer("fest K = 1\nklasse K {\n  funktion neu() {\n  }\n}\n"), nullptr);
  EXPECT_TRUE(error.starts_with("t.brm:2:1  'K' ist fest (deklariert in Zeile 1)")) << error;
  // The counterpart: a class whose name is not taken by a constant passes.
  EXPECT_NE(infer("klasse Zeitpunkt {\n  funktion neu() {\n  }\n}\n"), nullptr) << error;
}

// The function reads both globals but assigns only zaehler. Both must therefore appear as used,
// and only zaehler as written.
TEST_F(InferTest, GlobalsSeenAndWrittenByFunctions) {
  ProgramInfo* pi = infer(
      "nimm zaehler = 0\nnimm name = \"x\"\n"
      "funktion zaehle() {\n  zaehler += 1\n  sag(name)\n}\nzaehle()\n");
  ASSERT_NE(pi, nullptr) << error;
  EXPECT_EQ(pi->GlobalTypes.at("zaehler"), TypGanzI64);
  EXPECT_EQ(pi->GlobalsUsedByFunc.count("zaehler"), 1u);
  EXPECT_EQ(pi->GlobalsUsedByFunc.count("name"), 1u);
  EXPECT_EQ(pi->GlobalWrites, (NameSet{"zaehler"}));
  // A global that functions assign has no known range.
  EXPECT_EQ(pi->Top.Vars.find("zaehler")->Range, Range());
  // Losing the range does not lose the type. The store in zaehle adds a ganz to a ganz, so zaehler
  // stays ganz.
  EXPECT_EQ(pi->Top.Vars.find("zaehler")->Type, TypGanzI64);
}

TEST_F(InferTest, SwitchTemporaryBecomesAVariable) {
  ProgramInfo* pi = infer("nimm x = 2\nprüfe x {\n  fall 1, 2 {\n    sag(1)\n  }\n}\n");
  ASSERT_NE(pi, nullptr) << error;
  const VarInfo* t = pi->Top.Vars.find("$prüfe_2_1_t.brm");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Type, TypGanzI64);
}

TEST_F(InferTest, MutatedListsAndConfinedElements) {
  // These run on their own: the walker refuses module calls in this build.
  infer(
      "funktion f(p) {\n"
      "  nimm l = []\n  liste.hänge_an(l, 1)\n  liste.hänge_an(l, 2)\n"
      "  nimm m = [1]\n  liste.stelle_voran(m, \"x\")\n"
      "  nimm s = [1]\n  liste.sortiere(s, p)\n  nimm g = [1]\n  liste.filtere(g, p)\n"
      "  liste.hänge_an(global, 3)\n  zufall.mische(k)\n"
      "  nimm e = [1]\n  liste.hänge_an(e, 1)\n  g(e)\n"
      "}\n");
  // The result of infer is ignored above, and the tree is taken from the fixture instead. That
  // works because infer stores the tree before it runs the inference.
  const parser::FunctionDecl* f = parser::As<parser::FunctionDecl>(program->Statements[0].get());
  NameSet bound = gatherMutatorBoundVars(f->Body.get());
  // sortiere and filtere do not put their list into the set, so s and g are absent. hänge_an,
  // stelle_voran and mische do, also for names that the function does not declare, such as global
  // and k.
  EXPECT_EQ(bound, (NameSet{"l", "m", "global", "k", "e"}));
  // Asked for the whole program, the answer shrinks to the names that f does not bind itself.
  EXPECT_EQ(gatherGlobalMutatorBoundVars(program->Statements), (NameSet{"global", "k"}));
  // The record is filled in by hand, as the function under test needs a FuncInfo and none is taken
  // from Infer here. ParamNames and Params run in parallel: p is ganz.
  FuncInfo fi;
  fi.Name = "f";
  fi.Decl = f;
  fi.ParamNames = {"p"};
  fi.Params = {TypGanzI64};
  fi.MutatorBoundVars = bound;
  ProgramInfo empty;
  // The statements of the program are the only fact given; everything else in this ProgramInfo
  // keeps its default.
  empty.TopStatements = &program->Statements;
  TypeMap confined = computeConfinedElemTypes(fi, empty);
  // l and global get only ganz values; m mixes ganz and text; e escapes
  // into a call.
  EXPECT_EQ(confined, (TypeMap{{"l", TypGanzI64}, {"global", TypGanzI64}}));
}

// Checks for each `nimm` whether it creates a variable, stores into an existing one or needs a
// fresh cell on later rounds of a loop. The difference shows once closures hold the variable.
TEST_F(InferTest, EachBindingRecordsWhichVariableItMeans) {
  ProgramInfo* pi = infer(
      "funktion f() {\n"
      "  nimm vor = 1\n"
      "  nimm früh = funktion() { gib vor + gehalten }\n"
      "  für i = 1 bis 3 {\n"
      "    nimm vor = i\n"
      "    nimm gehalten = i\n"
      "    wenn i == 2 { nimm spät = i }\n"
      "    nimm g = funktion() { gib spät }\n"
      "    nimm lokal = i\n"
      "    nimm lokal = 2\n"
      "  }\n"
      "  gib früh() + g()\n"
      "}\n"
      "sag f()\n");
  ASSERT_NE(pi, nullptr) << error;
  const FuncInfo* f = pi->Funcs.find("f");
  ASSERT_NE(f, nullptr);
  // Collects the declarations of f in the order of the walk. The position is what ties them to the
  // table, since vor and lokal each occur twice.
  std::vector<const parser::VarDecl*> decls;
  parser::ForEachNode(f->Decl->Body.get(), [&](const parser::Node* n) {
    if (auto* d = parser::As<parser::VarDecl>(n)) decls.push_back(d);
    // Returning false at a function literal keeps the walk out of closures, whose declarations
    // belong to their own function.
    return n->Kind != parser::NodeKind::FunctionLiteral;
  });
  struct Case {
    std::string name;
    Binding want;
  };
  // A name stands for one variable in the whole function. The `nimm vor` in the loop therefore
  // stores into the outer vor, and the second `nimm lokal` stores into the first. Neither opens a
  // new variable for the block.
  const Case cases[] = {
      {"vor", Binding::Declares},
      {"früh", Binding::Declares},
      {"vor", Binding::StoresInto},
      // A closure made before the loop holds its cell already: the nimm
      // stores into it, one variable for all rounds.
      {"gehalten", Binding::StoresInto},
      // First bound in the loop, held by no closure made before.
      {"spät", Binding::NewCellAfterFirstRun},
      {"g", Binding::Declares},
      {"lokal", Binding::Declares},
      {"lokal", Binding::StoresInto},
  };
  ASSERT_EQ(decls.size(), std::size(cases));
  for (size_t i = 0; i < decls.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(decls[i]->Name, cases[i].name);
    // The lookup needs the node as well as the name: the two `nimm vor` share the name and have
    // different answers.
    EXPECT_EQ(bindingAt(*f, decls[i], decls[i]->Name), cases[i].want);
  }
  // The closure made after the wenn may run where spät was never declared:
  // its read tests the flag that spät's cell carries.
  EXPECT_EQ(f->FlaggedCells, (std::set<std::string>{"gehalten", "spät"}));
  // Closures are numbered in source order, so früh holds number 1 and g number 2. g is the one
  // that reads spät, which is declared only in the round where i is 2.
  EXPECT_EQ(pi->Funcs.find("<closure#2>")->UnsureCaptures, (std::set<std::string>{"spät"}));
}

}  // namespace
}  // namespace brumo::llvm::infer

namespace brumo::llvm::infer {
namespace {

// A closure inside a closure reads variables of f. Each level in between must capture them too,
// since the inner closure gets them from the one that creates it.
TEST_F(InferTest, ClosuresNumberedWithParentsAndCaptures) {
  ProgramInfo* pi = infer(
      "funktion f(p) {\n"
      "  nimm Zahl = 1\n  nimm a = 2\n  nimm text = \"t\"\n  nimm ä = 3\n"
      "  nimm außen = funktion() {\n"
      "    nimm innen = funktion() { gib ä + a + Zahl + p }\n"
      "    gib text\n"
      "  }\n"
      "  gib außen\n"
      "}\n"
      "nimm g = funktion(x) { gib x }\n"
      "sag g(1)\n");
  ASSERT_NE(pi, nullptr) << error;
  struct Case {
    std::string key, parent;
    std::vector<std::string> captures;
  };
  // The names are sorted by bytes: the capital in Zahl comes before the small letters, and ä comes
  // last because its UTF-8 bytes are above ASCII. text is used by the middle closure alone, so it
  // is missing from the second row. The third closure reads just its own parameter and captures
  // nothing.
  const Case cases[] = {
      // The middle closure hands on what the inner one uses from f.
      {"<closure#1>", "f", {"Zahl", "a", "p", "text", "ä"}},
      {"<closure#2>", "<closure#1>", {"Zahl", "a", "p", "ä"}},
      {"<closure#3>", "<top-level>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const FuncInfo* fi = pi->Funcs.find(c.key);
    ASSERT_NE(fi, nullptr);
    EXPECT_TRUE(fi->IsClosure);
    EXPECT_EQ(fi->ParentFunc, c.parent);
    // Both sides are vectors, so the order of the names is part of what is checked, not just their
    // presence.
    EXPECT_EQ(fi->CaptureNames, c.captures);
  }
  EXPECT_EQ(pi->Funcs.find("f")->CapturedLocals, (NameSet{"Zahl", "a", "p", "text", "ä"}));
  // A returned variable names no closure; only a nested declaration does.
  EXPECT_EQ(pi->Funcs.find("f")->ReturnFuncName, "");
  // The middle closure hands on variables of f, but none of its own locals is captured by the
  // inner one, so its set stays empty.
  EXPECT_TRUE(pi->Funcs.find("<closure#1>")->CapturedLocals.empty());
  EXPECT_EQ(pi->Top.Vars.find("g")->FuncName, "<closure#3>");
}

}  // namespace
// Every sharing row names a function of the table, and each of its
// overloads carries the row.
TEST(SharingRows, NameTableFunctions) {
  // Looks a function up by module and name and compares its sharing facts with one row. ASSERT
  // inside a lambda leaves just the lambda, so a row without a function is reported and the
  // remaining rows still run.
  auto check = [](std::string_view mod, std::string_view func, int changes, int keeps,
                  SharedResult result) {
    const StdlibSig* f = lookupStdlibFunc(mod, func);
    ASSERT_NE(f, nullptr) << mod << "." << func;
    // The entry returned by the lookup is itself one of the variants, so it goes into the list
    // together with its overloads.
    std::vector<const StdlibSig*> all = {f};
    for (const StdlibSig& o : f->Overloads) all.push_back(&o);
    for (const StdlibSig* s : all) {
      EXPECT_EQ(s->Changes, changes) << mod << "." << func;
      EXPECT_EQ(s->Keeps, keeps) << mod << "." << func;
      EXPECT_EQ(s->Result, result) << mod << "." << func;
    }
  };
#define BRUMO_BINDING(...)
#define BRUMO_OVERLOAD(...)
// bindings.def is a list of macro calls. Here the binding and overload rows expand to nothing, and
// each sharing row becomes one call of check, so a new row in the table is tested without a change
// to this test.
#define BRUMO_SHARING(mod, func, changes, keeps, result) check(mod, func, changes, keeps, result);
#include "internal/llvm/infer/bindings.def"
#undef BRUMO_BINDING
#undef BRUMO_OVERLOAD
#undef BRUMO_SHARING
  // The derived questions: a function argument may call back; a changing
  // function is no reader; the views hand back their argument.
  const StdlibSig* filtere = lookupStdlibFunc("liste", "filtere");
  ASSERT_NE(filtere, nullptr);
  EXPECT_TRUE(filtere->CallsBack());
  EXPECT_FALSE(filtere->ChangesNothing());
  const StdlibSig* verbunden = lookupStdlibFunc("liste", "verbunden");
  ASSERT_NE(verbunden, nullptr);
  EXPECT_TRUE(verbunden->ChangesNothing());
  // verbunden builds a new collection, and its argument at index 1 is not what comes back. The
  // opposite case is als_liste below, which hands on its argument at index 0 and makes no new
  // collection.
  EXPECT_TRUE(verbunden->MakesNewCollection());
  EXPECT_FALSE(verbunden->HandsOn(1));
  const StdlibSig* alsListe = lookupStdlibFunc("wert", "als_liste");
  ASSERT_NE(alsListe, nullptr);
  EXPECT_TRUE(alsListe->HandsOn(0));
  EXPECT_FALSE(alsListe->MakesNewCollection());
}

}  // namespace brumo::llvm::infer
