// Unit tests of the parser: syntax errors with their positions, and the
// shape of trees where the tree text does not show it.
#include "internal/parser/parser.h"

#include "internal/base/format.h"
#include "internal/lexer/lexer.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace brumo::parser {
namespace {

// Copies the parts out so that a test can index and compare them freely. Only the parts are
// copied: each Expr still points into the tree of `s`, so the result must not be used after that
// tree is gone, which for a tree from expr() means after the next expr() call.
std::vector<InterpolationPart> partsOf(const InterpolatedString* s) {
  return {s->Parts.begin(), s->Parts.end()};
}

// Fixture for the tests that parse source text. parse() runs the lexer and then the parser and
// leaves the outcome in `text` and `error`; expr() goes through parse() and also stores the tree
// in `program`. The next call overwrites this state, so a test finishes with one result before it
// asks for another.
class ParserTest : public testing::Test {
 protected:
  // The lexer and the parser tell keywords from names by lookup (see LookupKeyword in
  // isPlainName), so the keywords are set up before any test body runs. It runs once per test,
  // hence many times in one process.
  void SetUp() override { lexer::InitKeywords(); }

  // The program, or null with `error` set to the lexical or syntax error.
  std::unique_ptr<Program> parse(std::string_view source) {
    // Callers often pass a temporary string, such as "x = " + nested. The copy in the fixture
    // outlives the lexer, the parser and the returned tree, so nothing that views the source is
    // left hanging until the next parse.
    text = std::string(source);
    lexer::Lexer lex("t.brm", text);
    auto tokens = lex.Tokenize();
    if (!tokens) {
      error = tokens.error().Error();
      return nullptr;
    }
    // Depth 0 is the outermost level; parsers of interpolations start deeper. The lexer goes along
    // as the origin that PlaceCounter asks for places which the token's text alone cannot give. In
    // x = """{ with a line break after the brace, counting from the token would give column 7,
    // while the content really starts at column 9.
    Parser p("t.brm", std::move(*tokens), 0, &lex);
    auto program = p.Parse();
    if (!program) {
      error = program.error().Error();
      return nullptr;
    }
    // Clearing on success means that a non-empty `error` belongs to the latest parse. The tests
    // print it in failure messages, and SyntaxErrors relies on it to notice a source that parses
    // after all.
    error.clear();
    return std::move(*program);
  }
  // The only statement's expression.
  const Expression* expr(std::string_view source) {
    // The tree goes into the fixture because the returned pointer is not an owner: the node lives
    // until `program` is assigned again. Null comes back for a failed parse, for zero or several
    // statements and for a statement that is no expression, so callers check before they use it.
    program = parse(source);
    if (program == nullptr || program->Statements.size() != 1) return nullptr;
    auto* s = As<ExpressionStatement>(program->Statements[0].get());
    return s == nullptr ? nullptr : s->Expression.get();
  }

  // The source of the latest parse, from expr() or from a direct parse() call.
  std::string text;
  std::string error;
  // Owns the nodes that expr() hands out. parse() does not set it by itself; a test that calls
  // parse() directly either assigns the result here or keeps it in a variable of its own.
  std::unique_ptr<Program> program;
};

TEST_F(ParserTest, SyntaxErrors) {
  struct Case {
    std::string_view source, want;
  };
  // Each `want` leaves out the file name, which the loop puts in front. Columns count code points,
  // not bytes: in "prüfe x { ; }" the semicolon is at column 11, though it is the twelfth byte.
  // Errors within an interpolation carry two places, the text's opening quote and the inner one:
  // in x = "Summe: {a +}" the text starts at 5, and the inner source ends at 17, where the closing
  // brace stands.
  const Case cases[] = {
      {"nimm a = 1 nimm b = 2",
       "1:12: Zeilenumbruch oder ; nach Anweisung erwartet, aber NIMM gefunden"},
      {"wenn x\n{}", "1:7: erwartet { am Block-Anfang, aber NEWLINE gefunden (\"\\n\")"},
      {"funktion f() {\n  wenn x {\n", "2:10: Block wurde nicht geschlossen (} fehlt)"},
      {"sag 1\n/// d\nsag 2",
       "2:1: Doc-Kommentar (///) muss direkt vor einer Deklaration (funktion, klasse, nimm, fest, "
       "teile) stehen"},
      {"sag 1\n/// d\n\nnimm x = 1",
       "2:1: Doc-Kommentar (///) darf nicht durch eine Leerzeile von der Deklaration getrennt "
       "sein"},
      {"prüfe x { ; }", "1:11: fall, standard oder } erwartet, aber SEMICOLON gefunden"},
      {"versuche {}\nfange e {}",
       "1:12: erwartet fange nach versuche-Block, aber NEWLINE gefunden (\"\\n\")"},
      {"sag(1) 2", "1:8: Zeilenumbruch oder ; nach Anweisung erwartet, aber NUMBER gefunden"},
      {"x = sag 5", "1:9: Zeilenumbruch oder ; nach Anweisung erwartet, aber NUMBER gefunden"},
      {"sag [1, 2]", "1:7: erwartet ] nach Index, aber COMMA gefunden (\",\")"},
      {"sag {\"a\": 1}", "1:5: Zeilenumbruch oder ; nach Anweisung erwartet, aber LBRACE gefunden"},
      {"springe 2", "1:9: Zeilenumbruch oder ; nach Anweisung erwartet, aber NUMBER gefunden"},
      {"wirf", "1:5: Ausdruck erwartet, aber EOF gefunden (\"\")"},
      {"nimm x", "1:7: erwartet = nach Variablen-Name, aber EOF gefunden (\"\")"},
      {"fest 1 = 2", "1:6: erwartet Konstanten-Name, aber NUMBER gefunden (\"1\")"},
      {"nimm [...r, a] = x", "1:7: ...rest muss der letzte Eintrag im Listen-Pattern sein"},
      {"nimm [...] = x",
       "1:10: erwartet Name nach ... im Listen-Pattern, aber RBRACKET gefunden (\"]\")"},
      {"nimm {a = 1} = k",
       "1:9: Standardwerte im Karten-Pattern ({name = 0}) sind in v1 nicht erlaubt — siehe "
       "docs/destructuring.md §3.4"},
      {"nimm {a: b} = k",
       "1:8: Umbenennen im Karten-Pattern ({name: n}) ist in v1 nicht erlaubt — siehe "
       "docs/destructuring.md §3.4"},
      {"nimm {a: {b}} = k",
       "1:8: Verschachteltes Karten-Pattern (V3) ist in v1 nicht erlaubt — siehe "
       "docs/destructuring.md §3.4"},
      {"teile nimm [a] = x",
       "1:1: teile mit Destrukturierung ist in v1 nicht erlaubt (V6) — siehe docs/destructuring.md "
       "§6"},
      {"teile sag",
       "1:7: nach 'teile' wird 'funktion', 'fest', 'nimm' oder 'klasse' erwartet, aber IDENT "
       "gefunden"},
      {"funktion f(...a, b) {}", "1:16: rest-Parameter (...) muss der letzte Parameter sein"},
      {"funktion f(...a = 1) {}",
       "1:17: erwartet ) nach Parameter-Liste, aber ASSIGN gefunden (\"=\")"},
      {"funktion f([a]) {}",
       "1:12: Listen-Pattern in Funktionsparametern ist in v1 nicht erlaubt (V4) — siehe "
       "docs/destructuring.md §3.4"},
      {"funktion (x) { }", "1:10: erwartet Funktions-Name, aber LPAREN gefunden (\"(\")"},
      {"f = funktion {}", "1:14: erwartet ( nach Funktions-Name, aber LBRACE gefunden (\"{\")"},
      {"klasse A { funktion f() {} funktion g() {} }",
       "1:28: Zeilenumbruch oder ; nach Anweisung erwartet, aber FUNKTION gefunden"},
      {"klasse A { nimm x = 1 }",
       "1:12: Methode (funktion ...) oder } erwartet, aber NIMM gefunden"},
      {"klasse A { öffentlich funktion f() {} }",
       "1:12: Methode (funktion ...) oder } erwartet, aber OEFFENTLICH gefunden"},
      {"klasse A {\n/// m\n}",
       "2:1: Doc-Kommentar (///) in Klassen-Body muss vor einer Methode (funktion ...) stehen"},
      {"klasse A {\n/// m\n\nfunktion f() {}\n}",
       "2:1: Doc-Kommentar (///) darf nicht durch eine Leerzeile von der Methode getrennt sein"},
      {"klasse A { funktion 5() {} }",
       "1:21: erwartet Methoden-Name, aber NUMBER gefunden (\"5\")"},
      {"x = [1,,2]", "1:8: Ausdruck erwartet, aber COMMA gefunden (\",\")"},
      {"x = [1 2]", "1:8: erwartet ] zum Schließen der Liste, aber NUMBER gefunden (\"2\")"},
      {"x = {a\n: 1}", "1:7: erwartet : nach Karten-Schlüssel, aber NEWLINE gefunden (\"\\n\")"},
      {"x = (1", "1:7: erwartet ) zum Schließen der Klammer, aber EOF gefunden (\"\")"},
      {"f(a: 1)", "1:4: erwartet ) nach Argument-Liste, aber COLON gefunden (\":\")"},
      {"f(,)", "1:3: Ausdruck erwartet, aber COMMA gefunden (\",\")"},
      {"x = a[i, j]", "1:8: erwartet ] nach Index, aber COMMA gefunden (\",\")"},
      {"x = super", "1:5: super darf nur als Methoden-Aufruf verwendet werden (super.<name>(...))"},
      {"x = super.m", "1:12: super.<name> muss aufgerufen werden — '(' fehlt"},
      {"x = super.5()", "1:11: Methoden-Name nach 'super.' erwartet"},
      {"x = neu K", "1:10: erwartet ( nach Klassen-Name, aber EOF gefunden (\"\")"},
      {"x = neu K(1,)", "1:13: Ausdruck erwartet, aber RPAREN gefunden (\")\")"},
      {"x = neu wenn()", "1:9: erwartet Klassen-Name nach neu, aber WENN gefunden (\"wenn\")"},
      {"x = neu m.5()", "1:11: erwartet Klassen-Name nach modul., aber NUMBER gefunden (\"5\")"},
      {"x = obj.5", "1:9: erwartet Member-Name nach ., aber NUMBER gefunden (\"5\")"},
      {"x = obj?.\"a\"", "1:10: erwartet Member-Name nach ?., aber STRING gefunden (\"a\")"},
      {"x = a ?? b oder c",
       "1:12: oder und ?? ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) oder c oder a "
       "?? (b oder c) schreiben"},
      {"x = a oder b ?? c",
       "1:14: ?? und oder ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) oder c oder a "
       "?? (b oder c) schreiben"},
      {"x = a ?? b und c",
       "1:7: ?? und und ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) und c oder a ?? "
       "(b und c) schreiben"},
      {"5 = x",
       "1:3: ungültiges Zuweisungs-Ziel (Number); erwartet wird ein Name, Index- oder "
       "Member-Ausdruck"},
      {"a[1..2] = x",
       "1:9: ungültiges Zuweisungs-Ziel (Slice); erwartet wird ein Name, Index- oder "
       "Member-Ausdruck"},
      {"f() = 1",
       "1:5: ungültiges Zuweisungs-Ziel (Call); erwartet wird ein Name, Index- oder "
       "Member-Ausdruck"},
      {"wenn a und x = 5 {}",
       "1:14: ungültiges Zuweisungs-Ziel (LogicalOp); erwartet wird ein Name, Index- oder "
       "Member-Ausdruck"},
      {"wenn nicht (x = 5) {}",
       "1:15: `=` ist eine Zuweisung, kein Vergleich — meintest du `==`? In einer Bedingung darf "
       "nichts zugewiesen werden (`wenn x = 5` setzt x auf 5, statt zu prüfen, ob x gleich 5 "
       "ist)."},
      {"prüfe x = 5 {}",
       "1:9: `=` ist eine Zuweisung, kein Vergleich — meintest du `prüfe x`? Nach `prüfe` steht "
       "der Wert, der geprüft wird; die Vergleiche stehen in den `fall`-Zweigen (`prüfe x = 5` "
       "setzt x auf 5 und prüft dann 5 — egal, was vorher in x stand)."},
      {"prüfe x { fall 1, y += 5 {} }",
       "1:21: `=` ist eine Zuweisung, kein Vergleich. Ein `fall`-Wert ist der Wert, mit dem "
       "verglichen wird (`fall y = 5` setzt y auf 5 und vergleicht dann gegen 5 — egal, was vorher "
       "in y stand)."},
      {"x = \"{}\"",
       "1:5: Fehler in Interpolation {}: t.brm:1:7: Ausdruck erwartet, aber EOF gefunden (\"\")"},
      {"x = \"{a b}\"",
       "1:5: Fehler in Interpolation {a b}: unerwartete Token nach Ausdruck: IDENT"},
      {"x = \"Summe: {a +}\"",
       "1:5: Fehler in Interpolation {a +}: t.brm:1:17: Ausdruck erwartet, aber EOF gefunden "
       "(\"\")"},
      {"x = \"{\n}\"", "1:5: Interpolation in Text wurde nicht geschlossen (} fehlt)"},
      {"x = \"\"\"{\n\"\"\"", "1:5: Interpolation in Text wurde nicht geschlossen (} fehlt)"},
      {"x = \"\"\"{\nx}\"\"\"",
       "1:5: Fehler in Interpolation {\nx}: t.brm:1:9: Ausdruck erwartet, aber NEWLINE gefunden "
       "(\"\\n\")"},
      {"x = \"{\\u{1}}\"",
       "1:5: Fehler in Interpolation {\x01}: t.brm:1:7: unbekanntes Zeichen: '\\x01'"},
  };
  for (const Case& c : cases) {
    // The tree is dropped on purpose. If a source parsed without an error, `error` would be empty
    // and the comparison below would fail, so no separate check for null is needed.
    parse(c.source);
    EXPECT_EQ(error, "t.brm:" + std::string(c.want)) << c.source;
  }
}

// What a parse gives: the tree text, or the lexical or syntax error.
std::string outcome(std::string_view source, bool streaming) {
  // Each mode builds its own lexer over the same source, so neither run can affect the other.
  // `source` is not copied here and has to outlive the call's lexer and parser.
  lexer::Lexer lex("t.brm", source);
  if (streaming) {
    Parser p("t.brm", lex);
    auto program = p.Parse();
    // Asked before the parse result is looked at, because a lexical error outranks a syntax error
    // even when it comes later in the source. The prefixes "lex " and "parse " keep the two kinds
    // apart, so a run that reports the wrong kind cannot pass as equal.
    if (p.LexFailure()) return "lex " + p.LexFailure()->Error();
    return program ? PrintTree(**program) : "parse " + program.error().Error();
  }
  // This path scans the whole source before any parsing, so a lexical error anywhere hides every
  // syntax error. That order is the reference the streaming path has to reproduce.
  auto tokens = lex.Tokenize();
  if (!tokens) return "lex " + tokens.error().Error();
  Parser p("t.brm", std::move(*tokens), 0, &lex);
  auto program = p.Parse();
  return program ? PrintTree(**program) : "parse " + program.error().Error();
}

// Runs each source through both modes of outcome() and expects the same tree text or the same
// error. The token list serves as the reference; the long sources make the streaming parser give
// up tokens while it still works.
TEST_F(ParserTest, StreamingMatchesTheTokenList) {
  std::string longProgram;
  for (int i = 0; i < 3000; ++i)
    longProgram += "nimm x" + std::to_string(i) + " = [1, 2] + {\"a\": b}\n";
  // One statement of many thousand tokens: tokens go while it is parsed, and
  // what the parse keeps of earlier ones (a doc text, names, positions) must
  // survive that.
  std::string longStatement = "/// Doku\nklasse K erbt E {\n";
  // 400 methods with defaults, maps and loops keep a single class declaration open over many
  // thousand tokens, with the doc text and the class name standing at its very start.
  for (int i = 0; i < 400; ++i) {
    longStatement += "  funktion m" + std::to_string(i) + "(a, b = [1, {\"k\": 2}]) {\n" +
                     "    für i = 1 bis 2 { sag(i) }\n  }\n";
  }
  longStatement += "}\nnimm y = -neu m.K(f(";
  // The 3000 lists are all arguments of the one call f( that opened above, each followed by a
  // comma, the last one included. The text added below closes f and gives `neu m.K` its second
  // argument.
  for (int i = 0; i < 3000; ++i) longStatement += "[a, b.c, {\"x\": (1 + 2) ^ 3}],\n";
  longStatement += "), 1) + g(...[1, 2])?.h\n";
  const std::string cases[] = {
      "",
      "sag 1",
      "wenn a {\n} \n\n sonst { b }\n{ a: 1 }\n{ a }",
      "nimm = 1\nx = 1 # 2",  // the lexical error wins over the earlier syntax error
      "x = (1\n\"offen",      // likewise, inside open parentheses
      "x = 1 # 2\nnimm = 1",
      longProgram,
      longProgram + "wenn {",  // a syntax error after tokens were dropped
      longProgram + "wenn x = 1 {}\n# ",
      longStatement,
      longStatement + "wenn {",
  };
  for (const std::string& c : cases) {
    // Only the first 60 bytes of the source go into a failure message, since some of these
    // programs are very long.
    EXPECT_EQ(outcome(c, true), outcome(c, false)) << c.substr(0, 60);
  }
  EXPECT_EQ(outcome("nimm = 1\nx = 1 # 2", true), "lex t.brm:2:7: unbekanntes Zeichen: '#'");
  // The doc text and the names come from tokens at the head of the statement and must show up
  // unharmed in the finished tree. The two arguments are the call f(...) with its 3000 lists and
  // the number 1.
  std::string tree = outcome(longStatement, true);
  for (std::string_view want : {"Doku: \"Doku\"", "klasse K erbt E", "New: neu m.K (2 Argumente)"})
    EXPECT_NE(tree.find(want), std::string::npos) << want;
}

TEST_F(ParserTest, NumberLiterals) {
  struct Case {
    std::string_view text;
    NumberKind kind;
    std::string_view raw;
  };
  // The cases depend on the order of the checks in classifyNumberLiteral. "0x1f" and "0xE5" are
  // decided by their prefix before the suffix and exponent checks can see the f or the E, and the
  // f stays in Raw. "2.5E-3" is Komma rather than Dezimal because the exponent is looked for
  // before the point. "1e5f" loses its suffix and keeps "1e5"; underscores vanish everywhere.
  const Case cases[] = {
      {"42", NumberKindGanz, "42"},        {"1_000_000", NumberKindGanz, "1000000"},
      {"3.14", NumberKindDezimal, "3.14"}, {"0.1_5", NumberKindDezimal, "0.15"},
      {"1e10", NumberKindKomma, "1e10"},   {"2.5E-3", NumberKindKomma, "2.5E-3"},
      {"7f", NumberKindKomma, "7"},        {"2.5f", NumberKindKomma, "2.5"},
      {"1e5f", NumberKindKomma, "1e5"},    {"0x1f", NumberKindGanz, "0x1f"},
      {"0xE5", NumberKindGanz, "0xE5"},    {"0b1010", NumberKindGanz, "0b1010"},
      {"0x_FF", NumberKindGanz, "0xFF"},   {"0x_", NumberKindGanz, "0x"},
  };
  for (const Case& c : cases) {
    auto* n = As<NumberLiteral>(expr(c.text));
    // An ASSERT and not an EXPECT, because the next lines dereference `n`; here and in the tests
    // below it ends the test instead of crashing it.
    ASSERT_NE(n, nullptr) << c.text << error;
    EXPECT_EQ(n->Kind, c.kind) << c.text;
    EXPECT_EQ(n->Raw, c.raw) << c.text;
  }
}

TEST_F(ParserTest, ShapesTheTreeTextHides) {
  // The program sits at its first token, whatever it is.
  program = parse("");
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->Position, (lexer::Position{"t.brm", 1, 1}));
  EXPECT_TRUE(program->Statements.empty());
  program = parse("\n\n/// Modul\nsag 1");
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->Position.Line, 1);
  // A doc comment at the head of the program becomes the program's own text, even though `sag 1`
  // is no declaration. The same comment between two `sag` statements is an error, as SyntaxErrors
  // shows.
  EXPECT_EQ(program->Doc, "Modul");

  // Parentheses are recorded only on und, oder and ??.
  auto* logical = As<LogicalOp>(expr("(a und b)"));
  ASSERT_NE(logical, nullptr);
  EXPECT_TRUE(logical->Parenthesized);
  logical = As<LogicalOp>(expr("a und b"));
  ASSERT_NE(logical, nullptr);
  EXPECT_FALSE(logical->Parenthesized);
  auto* coalesce = As<LogicalOp>(expr("(a ?? b) oder c"));
  ASSERT_NE(coalesce, nullptr);
  auto* left = As<CoalesceOp>(coalesce->Left.get());
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(left->Parenthesized);
  // Other parentheses leave no trace: even two pairs around a name give just the Identifier.
  EXPECT_NE(As<Identifier>(expr("((a))")), nullptr);

  // Nodes inside an interpolation stand at their places in the file.
  auto* interp = As<InterpolatedString>(expr("\n  \"Summe: {a + b * 2}\""));
  ASSERT_NE(interp, nullptr);
  ASSERT_EQ(interp->Parts.size(), 2u);
  EXPECT_EQ(interp->Position, (lexer::Position{"t.brm", 2, 3}));
  // A binary operation stands at its operator, not at its left operand. The quote is at column 3
  // and "Summe: " takes columns 4 to 10, so the brace is at 11, `a` at 12 and the `+` at 14.
  EXPECT_EQ(partsOf(interp)[1].Expr->Position, (lexer::Position{"t.brm", 2, 14}));
  // After escapes (one of them with braces), and in a multi-line text on a
  // later line.
  interp = As<InterpolatedString>(expr("\"\\t\\u{e4}{a + b}\""));
  ASSERT_NE(interp, nullptr);
  // The token's text holds one code point for each escape, but the source spells them with two and
  // six characters. Counting the text would put the `+` at column 7; the brace really stands at 10
  // and the `+` at 13, which only the lexer can tell.
  EXPECT_EQ(partsOf(interp)[1].Expr->Position, (lexer::Position{"t.brm", 1, 13}));
  interp = As<InterpolatedString>(expr("\"\"\"a\nbc {x * y}\"\"\""));
  ASSERT_NE(interp, nullptr);
  EXPECT_EQ(partsOf(interp)[1].Expr->Position, (lexer::Position{"t.brm", 2, 7}));
  interp = As<InterpolatedString>(expr("\"{a}{b}\""));
  ASSERT_NE(interp, nullptr);
  // Two interpolations side by side get no empty text part between them.
  EXPECT_EQ(interp->Parts.size(), 2u);
  // A bare name, a keyword and a name with more around it.
  interp = As<InterpolatedString>(expr("\"{_a1}{wahr}{nichts}{a.b}{ a}\""));
  ASSERT_NE(interp, nullptr);
  // Only `_a1` passes isPlainName and skips the inner parser. `wahr` and `nichts` look like names
  // but are keywords, `a.b` contains a point, and ` a` begins with a space, so these four take the
  // full parse.
  ASSERT_EQ(interp->Parts.size(), 5u);
  auto* name = As<Identifier>(partsOf(interp)[0].Expr);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Name, "_a1");
  EXPECT_EQ(name->Position, (lexer::Position{"t.brm", 1, 3}));
  EXPECT_NE(As<BooleanLiteral>(partsOf(interp)[1].Expr), nullptr);
  EXPECT_NE(As<NilLiteral>(partsOf(interp)[2].Expr), nullptr);
  EXPECT_NE(As<MemberExpression>(partsOf(interp)[3].Expr), nullptr);
  name = As<Identifier>(partsOf(interp)[4].Expr);
  ASSERT_NE(name, nullptr);
  // The inner lexer starts right after the last brace, at column 27, and skips the space, so the
  // name stands at 28 exactly as in the source.
  EXPECT_EQ(name->Position, (lexer::Position{"t.brm", 1, 28}));

  // Parts read back in order; an escaped brace stays in its text, and a bare
  // name that comes back is the same node.
  interp = As<InterpolatedString>(expr("\"x{a} {b}{a}\\{y{a}{a.b}{a.b}\""));
  ASSERT_NE(interp, nullptr);
  auto got = partsOf(interp);
  ASSERT_EQ(got.size(), 9u);
  // An empty entry marks a place where an expression is expected; the loop derives IsText, Text
  // and Expr from it. The escaped brace does not start an interpolation, so "{y" is one text part,
  // giving nine parts in all.
  const std::vector<std::string_view> texts = {"x", "", " ", "", "", "{y", "", "", ""};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].IsText, !texts[i].empty()) << i;
    EXPECT_EQ(got[i].Text, texts[i]) << i;
    EXPECT_EQ(got[i].Expr == nullptr, got[i].IsText) << i;
  }
  EXPECT_EQ(As<Identifier>(got[1].Expr)->Name, "a");
  EXPECT_EQ(As<Identifier>(got[3].Expr)->Name, "b");
  // A repeated bare name goes through NameShare and AddRepeat, so the pointers are equal and not
  // merely the names. The two `a.b` below are parsed separately and must remain two nodes.
  EXPECT_EQ(got[4].Expr, got[1].Expr);
  EXPECT_EQ(got[6].Expr, got[1].Expr);
  EXPECT_NE(got[8].Expr, got[7].Expr);
  // Past the short list of names, and with texts long enough for a
  // two-byte length.
  std::string source = "\"";
  // The 40 different names exceed the 16 that NameShare keeps in its list, so n16 moves the search
  // over to the map, and names added before the move must still be found after it. The texts run
  // from 1 to 200 bytes.
  for (int i = 0; i < 300; ++i) {
    source +=
        "{n" + std::to_string(i % 40) + "}" + std::string(static_cast<size_t>(1 + i % 200), 'z');
  }
  source += "\"";
  interp = As<InterpolatedString>(expr(source));
  ASSERT_NE(interp, nullptr);
  got = partsOf(interp);
  ASSERT_EQ(got.size(), 600u);
  // Remembers the node of each name's first appearance. Every later one has to be that same
  // pointer, whether the name was first stored in the list or in the map.
  std::vector<const Expression*> first(40, nullptr);
  for (int i = 0; i < 300; ++i) {
    // Names and texts alternate, beginning with a name: 300 of each make the 600 parts, with the
    // names at even and the texts at odd indices.
    const InterpolationPart& name = got[static_cast<size_t>(2 * i)];
    ASSERT_FALSE(name.IsText) << i;
    EXPECT_EQ(As<Identifier>(name.Expr)->Name, "n" + std::to_string(i % 40));
    if (first[i % 40] == nullptr) first[i % 40] = name.Expr;
    EXPECT_EQ(name.Expr, first[i % 40]) << i;
    EXPECT_EQ(got[static_cast<size_t>(2 * i + 1)].Text.size(), static_cast<size_t>(1 + i % 200));
  }

  // A call without parentheses sits at the statement's first token.
  auto* call = As<CallExpression>(expr("obj.wert -1"));
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->Position.Column, 1);
  call = As<CallExpression>(expr("f (1)"));
  ASSERT_NE(call, nullptr);
  // With parentheses the call stands at the "(", which the space moves to column 3; the call
  // without them above stands at `obj`.
  EXPECT_EQ(call->Position.Column, 3);

  // Patterns, parameters, exports and sonstwenn chains.
  program = parse("/// d\nteile nimm x = 1\nfunktion f(a, {b}, ...c) {}\nwenn a {} sonstwenn b {}");
  ASSERT_NE(program, nullptr) << error;
  auto* exported = As<ExportStatement>(program->Statements[0].get());
  ASSERT_NE(exported, nullptr);
  // The doc comment stands before `teile`, but the text is kept on the declaration inside the
  // export.
  EXPECT_EQ(As<VarDecl>(exported->Inner.get())->Doc, "d");
  auto* fn = As<FunctionDecl>(program->Statements[1].get());
  ASSERT_NE(fn, nullptr);
  ASSERT_EQ(fn->Params.size(), 3u);
  // A parameter stands at the first token of its own: the "{" of the pattern at column 15, and for
  // the rest parameter the "..." at column 20 rather than its name.
  EXPECT_EQ(fn->Params[1].Position.Column, 15);
  EXPECT_NE(As<MapPattern>(fn->Params[1].Pattern.get()), nullptr);
  EXPECT_TRUE(fn->Params[2].IsRest);
  EXPECT_EQ(fn->Params[2].Position.Column, 20);
  auto* chain = As<IfStatement>(program->Statements[2].get());
  ASSERT_NE(chain, nullptr);
  // `sonstwenn` has no node type of its own: it is an IfStatement in the Else of the one before,
  // placed at the `sonstwenn` keyword. Its own Else is null, as nothing follows.
  auto* inner = As<IfStatement>(chain->Else.get());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Position.Column, 11);
  EXPECT_EQ(inner->Else, nullptr);
}

// A long list of literals is kept packed and reads back as exactly the
// nodes the parser makes when the list is ordinary: here because a name
// comes first, or because a name comes last (the packed elements go back
// to nodes).
TEST_F(ParserTest, OperatorCodesFromTheTable) {
  // Each operator node carries both a code and the source's spelling. The test checks that they
  // agree with each other and that OperatorText leads from the code back to the same spelling.
  struct Case {
    std::string_view source;
    NodeKind kind;
    Operator code;
    std::string_view text;
  };
  const Case cases[] = {
      {"a + b", NodeKind::BinaryOp, Operator::Add, "+"},
      {"1 - b", NodeKind::BinaryOp, Operator::Sub, "-"},
      {"a * b", NodeKind::BinaryOp, Operator::Mul, "*"},
      {"a / b", NodeKind::BinaryOp, Operator::Div, "/"},
      {"a % b", NodeKind::BinaryOp, Operator::Mod, "%"},
      {"a ^ b", NodeKind::BinaryOp, Operator::Pow, "^"},
      {"a div b", NodeKind::BinaryOp, Operator::DivGanz, "div"},
      {"a == b", NodeKind::BinaryOp, Operator::Eq, "=="},
      {"a != b", NodeKind::BinaryOp, Operator::NotEq, "!="},
      {"a < b", NodeKind::BinaryOp, Operator::Less, "<"},
      {"a <= b", NodeKind::BinaryOp, Operator::LessEq, "<="},
      {"a > b", NodeKind::BinaryOp, Operator::Greater, ">"},
      {"a >= b", NodeKind::BinaryOp, Operator::GreaterEq, ">="},
      {"-a", NodeKind::UnaryOp, Operator::Neg, "-"},
      {"nicht a", NodeKind::UnaryOp, Operator::Not, "nicht"},
      {"a und b", NodeKind::LogicalOp, Operator::And, "und"},
      {"a oder b", NodeKind::LogicalOp, Operator::Or, "oder"},
      {"a = b", NodeKind::Assignment, Operator::Assign, "="},
      {"a += b", NodeKind::Assignment, Operator::AddAssign, "+="},
      {"a -= b", NodeKind::Assignment, Operator::SubAssign, "-="},
      {"a *= b", NodeKind::Assignment, Operator::MulAssign, "*="},
      {"a /= b", NodeKind::Assignment, Operator::DivAssign, "/="},
      {"a ?\?= b", NodeKind::Assignment, Operator::CoalesceAssign, "?\?="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const Expression* e = expr(c.source);
    ASSERT_NE(e, nullptr) << error;
    // Must hold before the switch, whose casts to the concrete node types are unchecked.
    ASSERT_EQ(e->Kind, c.kind);
    Operator code{};
    std::string_view text;
    switch (e->Kind) {
      case NodeKind::BinaryOp:
        code = static_cast<const BinaryOp*>(e)->Code;
        text = static_cast<const BinaryOp*>(e)->Op;
        break;
      case NodeKind::UnaryOp:
        code = static_cast<const UnaryOp*>(e)->Code;
        text = static_cast<const UnaryOp*>(e)->Op;
        break;
      case NodeKind::LogicalOp:
        code = static_cast<const LogicalOp*>(e)->Code;
        text = static_cast<const LogicalOp*>(e)->Op;
        break;
      default:  // the table holds assignments only besides the three above
        code = static_cast<const Assignment*>(e)->Code;
        text = static_cast<const Assignment*>(e)->Op;
        break;
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(OperatorText(code), c.text);
  }
}

TEST_F(ParserTest, PackedListReadsBackAsOrdinaryNodes) {
  std::string many;
  // 40 numbers, from 0 to 1443, are enough for packing by themselves, and their widths vary from
  // one to four digits, so the columns are not evenly spaced.
  for (int i = 0; i < 40; ++i) many += (i > 0 ? ", " : "") + std::to_string(i * 37);
  // Each starts on a line of its own, so that a name before it moves no
  // element.
  const std::string cases[] = {
      "\n" + many,
      "\n  \"ä\\n\", 1.5, 2f, 1e3, 0x1f, 1_000, 99999999999999999999999,\n\n" + many +
          ",\n      \"x\",   \"\", 7\n",
      "\n" + many + ", \"nach\",\n" + many,
  };
  // Turns a node into a line of text with its place, kind and content, so that nodes of different
  // trees can be compared once their trees are gone. It expects a number or a text and nothing
  // else.
  auto fields = [](const Expression& e) {
    if (auto* n = As<NumberLiteral>(e))
      return base::Format("%d:%d N%d %s", e.Pos().Line, e.Pos().Column, int(n->Kind), n->Raw);
    return base::Format("%d:%d S %s", e.Pos().Line, e.Pos().Column, As<StringLiteral>(e)->Value);
  };
  // The elements' fields of the list `source` parses to, without the name.
  auto plainFields = [&](const std::string& source) {
    std::vector<std::string> out;
    // A local tree that hides the fixture's `program`: it is freed on return, and only the strings
    // in `out` live on. An empty result stands for a failed parse or for a list that is not a
    // ListLiteral.
    auto program = parse(source);
    if (program == nullptr) return out;
    auto* list =
        As<ListLiteral>(As<ExpressionStatement>(program->Statements[0].get())->Expression.get());
    if (list == nullptr) return out;
    for (const ExpressionPtr& el : list->Elements) {
      if (!As<Identifier>(el.get())) out.push_back(fields(*el));
    }
    return out;
  };
  for (const std::string& elements : cases) {
    SCOPED_TRACE(elements);
    const std::vector<std::string> want = plainFields("[x," + elements + "]");
    // Also catches a failed reference parse: an empty `want` would otherwise be compared as if it
    // meant something.
    ASSERT_GE(want.size(), ConstListLiteral::MinElements) << error;

    const Expression* e = expr("[" + elements + "]");
    ASSERT_NE(e, nullptr) << error;
    auto* packed = As<ConstListLiteral>(e);
    ASSERT_NE(packed, nullptr);
    std::vector<std::string> got;
    // The callback returns true after each element to go on to the next, and stores text rather
    // than a reference to the element.
    packed->ForEach([&](const Expression& el) {
      got.push_back(fields(el));
      return true;
    });
    EXPECT_EQ(got, want);
    // The list expanded to nodes must match the reference just as the walk does, and must keep the
    // place of the packed list.
    const ListLiteral& expanded = packed->Expanded();
    EXPECT_EQ(expanded.Pos(), packed->Pos());
    std::vector<std::string> expandedFields;
    for (const ExpressionPtr& el : expanded.Elements) expandedFields.push_back(fields(*el));
    EXPECT_EQ(expandedFields, want);

    EXPECT_EQ(plainFields("[" + elements + ", x]"), want);
  }
}

TEST_F(ParserTest, OnlyLongListsOfLiteralsArePacked) {
  // Writes n ones, each with a comma behind it, and then `extra`. With an empty `extra` the list
  // ends in a trailing comma and has n elements, otherwise n + 1.
  auto list = [](int n, std::string_view extra) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += "1, ";
    return s + std::string(extra) + "]";
  };
  struct Case {
    std::string source;
    NodeKind want;
  };
  // The limit lies at 32 elements: 31 ones stay ordinary, while 31 ones and a text are packed.
  // Beyond it a single element that is no plain number or text keeps the whole list ordinary; `-1`
  // counts as such, being an operator applied to a number.
  const Case cases[] = {
      {list(31, ""), NodeKind::ListLiteral},           {list(32, ""), NodeKind::ConstListLiteral},
      {list(31, "\"a\""), NodeKind::ConstListLiteral}, {list(40, "-1"), NodeKind::ListLiteral},
      {list(40, "[1]"), NodeKind::ListLiteral},        {list(40, "\"{x}\""), NodeKind::ListLiteral},
      {list(40, "...y"), NodeKind::ListLiteral},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const Expression* e = expr(c.source);
    ASSERT_NE(e, nullptr) << error;
    EXPECT_EQ(static_cast<const Node*>(e)->Kind, c.want);
  }
}

TEST_F(ParserTest, NestingHasALimit) {
  struct Case {
    std::string head, unit, tail;
    int count;
  };
  // Each unit opens one more level, and no closing brackets are added, since the limit has to stop
  // the parse before they would be missed. `^` and `=` belong here because they group to the
  // right, so each further one nests inside the one before.
  const Case cases[] = {
      {"x = ", "(", "1", 5000},    {"x = ", "[", "", 5000},           {"x = ", "-", "1", 5000},
      {"", "wenn a {", "", 2000},  {"x = ", "f(", "", 5000},          {"x = 2", " ^ 2", "", 5000},
      {"x = ", "a = ", "1", 5000}, {"x = 1 + (", "1 + (", "1", 5000},
  };
  for (const Case& c : cases) {
    std::string source = c.head;
    for (int i = 0; i < c.count; ++i) source += c.unit;
    source += c.tail;
    EXPECT_EQ(parse(source), nullptr) << c.unit;
    EXPECT_NE(error.find("Verschachtelung zu tief: mehr als 1000 Ebenen sind nicht erlaubt"),
              std::string::npos)
        << c.unit << ": " << error;
  }
  // Interpolations nest through fresh parsers; the limit holds across them.
  std::string nested = "1";
  // Each interpolation costs two levels, one for the embedded parser and one for its expression,
  // so 600 of them come to about 1200 and pass the limit of 1000. If every inner parser began
  // again at 0, none would reach it.
  for (int i = 0; i < 600; ++i) nested = "\"{" + nested + "}\"";
  EXPECT_EQ(parse("x = " + nested), nullptr);
  EXPECT_NE(error.find("Verschachtelung zu tief"), std::string::npos) << error.substr(0, 200);
  // A program well inside the limit parses.
  EXPECT_NE(parse("x = " + std::string(200, '(') + "1" + std::string(200, ')')), nullptr) << error;
}

TEST_F(ParserTest, LeftChainsAreNoNesting) {
  // A chain of left-associative operators makes a deep tree but nests
  // nothing: it parses at any length.
  struct Case {
    std::string head, unit;
  };
  const Case cases[] = {
      {"x = 1", " + 1"},       {"x = wahr", " und wahr"}, {"x = falsch", " oder wahr"},
      {"x = nichts", " ?? 1"}, {"x = a", ".b"},           {"x = a", "[0]"},
      {"x = f", "()"},         {"x = 1", " * 2 - 3"},     {"x = a", "?.b"},
  };
  for (const Case& c : cases) {
    std::string source = c.head;
    // 100000 units are a hundred times the nesting limit. The tree is also freed within the check
    // below, so a chain this deep has to survive its destruction as well as its parse.
    for (int i = 0; i < 100000; ++i) source += c.unit;
    EXPECT_NE(parse(source), nullptr) << c.unit << ": " << error.substr(0, 200);
  }
}

// Engines keep what they learn about a node in tables indexed by its
// number: two nodes of one kind with one number would share an entry, and a
// number past the taken count would index past the table.
TEST(NodeNumbers, UniquePerKindAcrossThreadsAndBelowTheTakenCount) {
  // Needs no source text and therefore no fixture: the nodes are made directly, 12000 of them
  // across the four threads.
  constexpr int threads = 4;
  constexpr int perThread = 3000;  // several blocks of numbers per thread
  std::vector<std::vector<std::unique_ptr<Identifier>>> made(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // `t` is captured by value because the loop goes on changing it. `made` has its full size
    // before the first thread starts, and each thread appends only to its own list, so no lock is
    // needed.
    workers.emplace_back([&made, t] {
      for (int i = 0; i < perThread; ++i)
        made[t].push_back(std::make_unique<Identifier>(lexer::Position{}));
    });
  }
  // All threads must be done before the lists are read and the taken count is asked for; otherwise
  // nodes could still be added behind it.
  for (std::thread& w : workers) w.join();
  // A node of another kind, to check the bound against that kind's own count. Its number may equal
  // an Identifier's, since numbers are unique only within a kind, which is why it stays out of
  // `seen`.
  const auto other = std::make_unique<BinaryOp>(lexer::Position{});
  std::set<uint32_t> seen;
  const uint32_t taken = NodeNumbersTaken(NodeKind::Identifier);
  for (const auto& list : made) {
    for (const auto& id : list) {
      // insert() reports false in `second` when the number is already in the set, which is how a
      // duplicate shows up.
      EXPECT_TRUE(seen.insert(id->Number).second) << "number " << id->Number << " twice";
      EXPECT_LT(id->Number, taken);
    }
  }
  EXPECT_LT(other->Number, NodeNumbersTaken(NodeKind::BinaryOp));
}

}  // namespace
}  // namespace brumo::parser
