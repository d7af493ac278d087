// Unit tests of code generation that have no face on the command line: the
// IR text is the same on every compile, user symbols stay apart from the C
// library's, large or deeply nested programs compile, and an expression the
// inference left untyped stops a strict build.
#include "internal/llvm/llvm.h"

#include "internal/lexer/lexer.h"
#include "internal/llvm/infer/infer.h"
#include "internal/llvm/infer/model.h"
#include "internal/parser/parser.h"

#include <gtest/gtest.h>

#include <string>

namespace brumo::llvm {
namespace {

class CompilerTest : public testing::Test {
 protected:
  void SetUp() override { lexer::InitKeywords(); }

  base::Result<std::string, CompileError> compile(std::string source,
                                                  std::string_view baseDir = "") {
    texts.push_back(std::move(source));
    lexer::Lexer lex("t.brm", texts.back());
    parser::Parser p("t.brm", std::move(*lex.Tokenize()));
    auto program = p.Parse();
    EXPECT_TRUE(program.ok());
    return CompileWithBaseDir(**program, baseDir);
  }

  std::string ir(std::string source) {
    auto r = compile(std::move(source));
    EXPECT_TRUE(r.ok()) << r.error().Error();
    return r.ok() ? *r : "";
  }

  // The inference's facts for `source`, whose tree `trees` keeps.
  std::unique_ptr<infer::ProgramInfo> facts(std::string source) {
    texts.push_back(std::move(source));
    lexer::Lexer lex("t.brm", texts.back());
    parser::Parser p("t.brm", std::move(*lex.Tokenize()));
    auto program = p.Parse();
    EXPECT_TRUE(program.ok());
    trees.push_back(std::move(*program));
    auto pi = infer::Infer(*trees.back());
    EXPECT_TRUE(pi.ok());
    return pi.ok() ? std::move(*pi) : nullptr;
  }

  std::vector<std::string> texts;  // the lexer's tokens point into them
  std::vector<std::unique_ptr<parser::Program>> trees;
};

constexpr std::string_view Mixed = R"(nimm summe = 0
nimm name = "x"
funktion quadrat(x) {
  gib x * x
}
funktion zeige(n) {
  sag("{name}: {n}")
}
für i = 1 bis 10 schritt 2 {
  wenn i % 3 == 0 und i > 1 {
    summe += quadrat(i)
  } sonst {
    summe -= 1
  }
}
prüfe summe {
  fall 1, 2 { zeige(1) }
  standard { zeige(summe) }
}
solange summe > 0 {
  summe -= 7
}
versuche {
  sag(als_ganz("x"))
} fange e {
  sag(e)
}
)";

// The imports choose the runtime variant through a marker global; gui with
// grafik is refused at the later of the two imports.
TEST_F(CompilerTest, WindowModulesMarkTheirVariant) {
  struct Case {
    std::string source;
    bool grafik, gui, basedir;
  };
  const Case cases[] = {
      {"sag 1\n", false, false, false},
      {"nutze grafik\nsag 1\n", true, false, true},
      {"nutze klang\n", false, true, true},
      {"nutze klang\nnutze grafik\n", true, false, true},
      {"nutze gui\nnutze gui\n", false, true, true},
      {"nutze mathe\n", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto r = compile(c.source, "/basis");
    ASSERT_TRUE(r.ok()) << r.error().Error();
    EXPECT_EQ(r->find("\n@brumo_grafik_mode = global i32 1") != std::string::npos, c.grafik);
    EXPECT_EQ(r->find("\n@brumo_gui_mode = global i32 1") != std::string::npos, c.gui);
    EXPECT_EQ(r->find("call void @brumo_set_basedir(ptr @.brumo_basedir)") != std::string::npos,
              c.basedir);
  }
  EXPECT_EQ(ir("nutze grafik\n").find("brumo_set_basedir"), std::string::npos);  // no base folder
  struct Conflict {
    std::string source;
    int64_t line;
  };
  const Conflict conflicts[] = {
      {"\n\nnutze grafik\n\n\n\n\n\n\nnutze gui\n", 10},
      {"nutze gui\nsag 1\nnutze grafik\n", 3},
  };
  for (const Conflict& c : conflicts) {
    auto r = compile(c.source);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().Pos.Line, c.line);
    EXPECT_TRUE(r.error().Message.starts_with("`nutze gui` und `nutze grafik` gehen nicht"));
  }
}

TEST_F(CompilerTest, SameProgramSameText) {
  std::string first = ir(std::string(Mixed));
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, ir(std::string(Mixed)));
}

TEST_F(CompilerTest, UserFunctionsAreInternalAndPrefixed) {
  std::string text =
      ir("funktion main() {\n  gib 1\n}\nfunktion free(x) {\n  gib x\n}\n"
         "sag(main() + free(2))\n");
  EXPECT_NE(text.find("define internal i64 @brumo.fn.main()"), std::string::npos) << text;
  EXPECT_NE(text.find("define internal i64 @brumo.fn.free(i64"), std::string::npos);
  EXPECT_NE(text.find("define i32 @main()"), std::string::npos);
  EXPECT_EQ(text.find("@free("), std::string::npos);
}

// The blocks of one construct share its number, and each kind of construct
// counts on its own over the whole module.
TEST_F(CompilerTest, BlockFamiliesCountOnTheirOwn) {
  std::string text =
      ir("funktion f(x) {\n  wenn x > 0 {\n    gib 1\n  }\n  gib 2\n}\n"
         "nimm i = f(3)\nwenn i > 0 {\n  sag(\"a\")\n} sonst {\n  sag(\"b\")\n}\n"
         "solange i < 3 {\n  i = i + 1\n}\n");
  for (std::string_view label :
       {"if.then.1:", "if.exit.1:", "if.then.2:", "if.else.2:", "if.exit.2:", "while.head.1:",
        "while.body.1:", "while.exit.1:", "ov.bad.1:", "ov.ok.1:"}) {
    EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
  }
  EXPECT_EQ(text.find("if.else.1:"), std::string::npos);
  EXPECT_EQ(text.find("while.head.2:"), std::string::npos);
}

// Only a function that holds a versuche keeps its variables in volatile
// memory; every other one leaves them to the optimiser.
TEST_F(CompilerTest, VolatileOnlyAroundVersuche) {
  std::string text =
      ir("funktion schnell(n) {\n  nimm s = 0\n  für i = 1 bis n {\n    s += i\n  }\n  gib s\n}\n"
         "funktion sicher(n) {\n  nimm s = n\n  versuche {\n    s += 1\n  } fange e {\n  }\n"
         "  gib s\n}\nsag(schnell(3) + sicher(1))\n");
  size_t fast = text.find("@brumo.fn.schnell(");
  size_t safe = text.find("@brumo.fn.sicher(");
  ASSERT_NE(fast, std::string::npos);
  ASSERT_NE(safe, std::string::npos);
  std::string fastBody = text.substr(fast, safe - fast);
  std::string safeBody = text.substr(safe);
  EXPECT_EQ(fastBody.find("volatile"), std::string::npos) << fastBody;
  EXPECT_NE(safeBody.find("load volatile"), std::string::npos) << safeBody;
}

// A global that a function reads is tested for its declaration only where
// the program's own code may run before that declaration: a global
// declared ahead of every call, neu and code handed to a module, or after
// calls of built-ins alone, has no flag.
TEST_F(CompilerTest, DeclaredFlagsOnlyForGlobalsDeclaredLate) {
  struct Case {
    std::string_view name, source;
    bool flagged;
  };
  const std::string_view reader = "funktion f() {\n  gib x\n}\n";
  const Case cases[] = {
      {"first", "nimm x = 1\nsag(f())\n", false},
      {"after built-ins", "sag(länge(\"ab\"))\nnimm x = als_ganz(\"2\")\nsag(f())\n", false},
      {"after a module call", "nutze text\nsag(text.zeichen_länge(\"a\"))\nnimm x = 1\n", false},
      {"after a loop", "nimm s = 0\nfür i = 1 bis 3 {\n  s += i\n}\nnimm x = s\n", false},
      {"after a call", "sag(f())\nnimm x = 1\n", true},
      {"its own value calls", "nimm x = f()\n", true},
      {"after neu", "klasse K {\n  funktion neu() {\n  }\n}\nnimm k = neu K()\nnimm x = 1\n", true},
      {"after code given to a module",
       "nutze liste\nsag(liste.abgebildet([1], funktion(e) {\n  gib e\n}))\nnimm x = 1\n", true},
      {"in a branch", "wenn wahr {\n  nimm x = 1\n}\nsag(f())\n", true},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = ir(std::string(reader) + std::string(c.source));
    ASSERT_NE(text.find("@brumo.global.x = "), std::string::npos);
    EXPECT_EQ(text.find("@brumo.global.x.declared") != std::string::npos, c.flagged);
  }
}

// A variable a closure captures gets a declared flag in its cell, and the
// closure's reads a test of it, only where the closure may be made before
// the declaration ran; a closure made after it tests nothing.
TEST_F(CompilerTest, CellFlagsOnlyForCapturesDeclaredLate) {
  struct Case {
    std::string_view name, body;
    bool flagged;
  };
  const Case cases[] = {
      {"declared first", "nimm x = p\nnimm g = funktion(k) {\n  gib x + k\n}\n", false},
      {"a parameter", "nimm g = funktion(k) {\n  gib p + k\n}\n", false},
      {"in both branches",
       "wenn p > 0 {\n  nimm x = 1\n} sonst {\n  nimm x = 2\n}\n"
       "nimm g = funktion(k) {\n  gib x + k\n}\n",
       false},
      {"its own name",
       "nimm g = funktion(k) {\n  wenn k > 0 {\n    gib g(k - 1)\n  }\n  gib p\n}\n", false},
      {"a nested function's own name",
       "funktion g(k) {\n  wenn k > 0 {\n    gib g(k - 1)\n  }\n  gib p\n}\n", false},
      {"in one branch", "wenn p > 0 {\n  nimm x = 1\n}\nnimm g = funktion(k) {\n  gib x + k\n}\n",
       true},
      {"after the closure", "nimm g = funktion(k) {\n  gib x + k\n}\nnimm x = p\n", true},
      {"in a loop body",
       "solange p > 0 {\n  nimm x = p\n  p = p - 1\n}\nnimm g = funktion(k) {\n  gib x + k\n}\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = ir("funktion f(p) {\n" + std::string(c.body) + "gib g(1)\n}\nsag(f(1))\n");
    EXPECT_EQ(text.find("declared") != std::string::npos, c.flagged);
  }
}

// The caught error of a top-level fange block is no global: closures made
// in the block capture it, and only one made before the versuche tests
// whether a block bound it.
TEST_F(CompilerTest, TopLevelCatchVariableIsNoGlobal) {
  struct Case {
    std::string_view name, source;
    bool flagged;
  };
  const Case cases[] = {
      {"made in the block",
       "versuche {\n  sag(1 / 0)\n} fange e {\n"
       "  nimm g = funktion() {\n    gib \"{e}\"\n  }\n  sag(g())\n}\n",
       false},
      {"made before",
       "nimm g = funktion() {\n  gib \"{e}\"\n}\n"
       "versuche {\n  sag(1 / 0)\n} fange e {\n  sag(\"gefangen\")\n}\nsag(g())\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = ir(std::string(c.source));
    EXPECT_EQ(text.find("@brumo.global.e"), std::string::npos) << text;
    EXPECT_EQ(text.find("declared") != std::string::npos, c.flagged);
  }
}

// Every access to a word of a closure block, its making and the reads of
// its code and cells, is marked as never changing, so that the optimiser
// may call a closure made in sight directly; nothing else is marked so.
TEST_F(CompilerTest, ClosureWordsAreMarkedInvariant) {
  std::string text =
      ir("funktion zähler(w) {\n  nimm n = 0\n  gib funktion() {\n    n += w\n    gib n\n  }\n}\n"
         "nimm z = zähler(2)\nnimm l = [1, 2]\nl[0] = z()\nsag(z() + l[0])\n");
  int marked = 0;
  for (size_t at = text.find("!invariant.group"); at != std::string::npos;
       at = text.find("!invariant.group", at + 1)) {
    size_t start = text.rfind('\n', at) + 1;
    std::string_view line(text.data() + start, at - start);
    // Neither the metadata node itself nor a word of a list.
    if (line.starts_with("!")) continue;
    EXPECT_EQ(line.find("!tbaa"), std::string_view::npos) << line;
    marked++;
  }
  // The block's code and two cells stored, the code read twice, two cells
  // read in the closure's body.
  EXPECT_EQ(marked, 7) << text;
}

// A truth-value list from liste.gefüllt becomes a block of bytes only where
// nothing but its own function's index reads, index writes, länge and
// wiederhole loops can see it; every other use keeps the list object.
TEST_F(CompilerTest, ByteListsOnlyWhereTheListStaysInItsFunction) {
  struct Case {
    std::string_view name, body;
    int bytes;  // fill calls of byte lists in the IR
  };
  const Case cases[] = {
      {"read, write, both lengths",
       "nimm p = liste.gefüllt(4, wahr)\np[0] = falsch\nsag(p[1])\n"
       "sag(länge(p) + liste.länge(p))\n",
       1},
      {"refilled in a function's loop",
       "funktion f(n) {\n  nimm p = liste.gefüllt(n, falsch)\n  für i = 0 bis 2 {\n"
       "    p = liste.gefüllt(n + i, wahr)\n  }\n  gib p[0]\n}\nsag(f(2))\n",
       2},
      {"passed to a function",
       "funktion g(l) {\n  gib l[0]\n}\nnimm p = liste.gefüllt(2, wahr)\nsag(g(p))\n", 0},
      {"returned", "funktion f() {\n  nimm p = liste.gefüllt(2, wahr)\n  gib p\n}\nsag(f())\n", 0},
      {"captured",
       "nimm p = liste.gefüllt(2, wahr)\nnimm f = funktion() {\n  gib p[0]\n}\nsag(f())\n", 0},
      {"read by a top-level function",
       "nimm p = liste.gefüllt(2, wahr)\nfunktion f() {\n  gib p[0]\n}\nsag(f())\n", 0},
      {"assigned", "nimm p = liste.gefüllt(2, wahr)\nnimm q = p\nsag(q[0])\n", 0},
      {"printed", "nimm p = liste.gefüllt(2, wahr)\nsag(p)\n", 0},
      {"iterated", "nimm p = liste.gefüllt(2, wahr)\nwiederhole x in p {\n  sag(x)\n}\n", 1},
      {"iterated and refilled",
       "funktion f() {\n  nimm p = liste.gefüllt(2, wahr)\n  wiederhole x in p {\n"
       "    p = liste.gefüllt(3, x)\n  }\n  gib länge(p)\n}\nsag(f())\n",
       2},
      {"iterated by its own name",
       "funktion f() {\n  nimm p = liste.gefüllt(2, wahr)\n  wiederhole p in [1] {\n"
       "    sag(p)\n  }\n}\nf()\n",
       0},
      {"refilled with a literal", "nimm p = liste.gefüllt(2, wahr)\np = [falsch]\nsag(p[0])\n", 0},
      {"given to a liste function", "nimm p = liste.gefüllt(2, wahr)\nliste.hänge_an(p, wahr)\n",
       0},
      {"ganz elements", "nimm p = liste.gefüllt(2, 0)\np[0] = 1\nsag(p[1])\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = ir("nutze liste\n" + std::string(c.body));
    int calls = 0;
    for (size_t at = text.find("call "); at != std::string::npos; at = text.find("call ", at + 1)) {
      std::string_view line(text.data() + at, text.find('\n', at) - at);
      if (line.find("llt_bytes") != std::string_view::npos) calls++;
    }
    EXPECT_EQ(calls, c.bytes);
  }
}

// A loop over text.zerlegt written in place takes its pieces one at a time;
// a list of pieces that anything else can reach is still made.
TEST_F(CompilerTest, SplitPiecesOnlyWhereTheLoopIsTheListsOnlyUser) {
  struct Case {
    std::string_view name, body;
    int pieceLoops, lists;  // calls of the piece cursor and of the list function
  };
  const Case cases[] = {
      {"in place", "wiederhole w in text.zerlegt(\"a b\", \" \") {\n  sag(w)\n}\n", 1, 0},
      {"nested, in a function",
       "funktion f(t) {\n  wiederhole z in text.zerlegt(t, \";\") {\n"
       "    wiederhole w in text.zerlegt(z, \",\") {\n      sag(w)\n    }\n  }\n}\nf(\"a,b;c\")\n",
       2, 0},
      {"through a variable",
       "nimm l = text.zerlegt(\"a b\", \" \")\nwiederhole w in l {\n  sag(w)\n}\nsag(l)\n", 0, 1},
      {"inside another call",
       "wiederhole w in liste.umgekehrt(text.zerlegt(\"a b\", \" \")) {\n  sag(w)\n}\n", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = ir("nutze liste\nnutze text\n" + std::string(c.body));
    int pieces = 0, lists = 0;
    for (size_t at = text.find("call "); at != std::string::npos; at = text.find("call ", at + 1)) {
      std::string_view line(text.data() + at, text.find('\n', at) - at);
      if (line.find("@brumo_text_zerlegt_teil(") != std::string_view::npos) pieces++;
      if (line.find("@brumo_text_zerlegt(") != std::string_view::npos) lists++;
    }
    EXPECT_EQ(pieces, c.pieceLoops);
    EXPECT_EQ(lists, c.lists);
  }
}

// m[k] = (m[k] ?? d) + e finds the entry once only when both sides name
// the same map and key of a map of ganz and d and e cost nothing.
TEST_F(CompilerTest, CountUpdateOnlyForTheSameEntryOfAMapOfGanz) {
  struct Case {
    std::string_view name, body;
    int slots;  // calls of the slot lookup in the IR
  };
  const Case cases[] = {
      {"count", "m[k] = (m[k] ?? 0) + 1\n", 1},
      {"names as default and addend", "nimm d = 3\nm[k] = (m[k] ?? d) + d\n", 1},
      {"another map read", "nimm n = {\"a\": 1}\nm[k] = (n[k] ?? 0) + 1\n", 0},
      {"another key read", "nimm j = \"b\"\nm[k] = (m[j] ?? 0) + 1\n", 0},
      {"an addend that is a call", "funktion f() {\n  gib 1\n}\nm[k] = (m[k] ?? 0) + f()\n", 0},
      {"subtracted", "m[k] = (m[k] ?? 0) - 1\n", 0},
      {"the addend first", "m[k] = 1 + (m[k] ?? 0)\n", 0},
      {"a map of komma", "nimm q = {\"a\": 1.5f}\nq[k] = (q[k] ?? 0.0f) + 1.0f\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text =
        ir("nimm m = {\"a\": 1}\nnimm k = \"a\"\n" + std::string(c.body) + "sag(m)\n");
    int slots = 0;
    for (size_t at = text.find("call "); at != std::string::npos; at = text.find("call ", at + 1)) {
      std::string_view line(text.data() + at, text.find('\n', at) - at);
      if (line.find("@brumo_map_slot_ganz(") != std::string_view::npos) slots++;
    }
    EXPECT_EQ(slots, c.slots);
  }
}

// Code generation reads every expression's type from the walker's records.
// Without them a strict build (the test runs') stops at the first with an
// internal error, whatever refusal the stand-in type leads to; any other
// build goes on with the stand-in.
TEST_F(CompilerTest, AMissingTypeRecordStopsAStrictBuild) {
  // Every stand-in (ganz) is right here, so only the strict build shows.
  const std::string source = "nimm x = 2\nsag(x * 3 + 1)\n";
  for (bool strict : {true, false}) {
    SCOPED_TRACE(strict ? "strict" : "lenient");
    auto pi = facts(source);
    ASSERT_NE(pi, nullptr);
    EXPECT_TRUE(Generate(*pi, "", strict).ok());
    pi = facts(source);
    pi->ExprTypes = infer::ExprTypeTable{};
    auto r = Generate(*pi, "", strict);
    if (strict) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().Error(),
                "t.brm:2:4  interner Fehler: Ausdruck *parser.CallExpression ohne Typ aus der "
                "Inferenz");
    } else {
      EXPECT_TRUE(r.ok()) << r.error().Error();
    }
  }
}

// Big inputs compile in one pass each; nesting as deep as the front end
// allows compiles without running out of stack.
TEST_F(CompilerTest, ManyFunctionsLongBodiesDeepNesting) {
  std::string many;
  for (int i = 0; i < 10000; i++) {
    many += "funktion f" + std::to_string(i) + "(x) {\n  gib x + " + std::to_string(i) + "\n}\n";
  }
  many += "sag(f9999(1))\n";
  EXPECT_TRUE(compile(many).ok());

  std::string longBody = "nimm s = 0\n";
  for (int i = 0; i < 20000; i++) longBody += "s += " + std::to_string(i % 7) + "\n";
  EXPECT_TRUE(compile(longBody).ok());

  constexpr int depth = 200;
  std::string deep = "nimm x = 1\n";
  for (int i = 0; i < depth; i++) deep += "wenn x > 0 {\n";
  deep += "sag(x)\n";
  for (int i = 0; i < depth; i++) deep += "}\n";
  EXPECT_TRUE(compile(deep).ok());
}

}  // namespace
}  // namespace brumo::llvm
