// Unit tests of the tree walk: the order it visits in, and what each hook
// does to it.
#include "internal/parser/walk.h"

#include "internal/lexer/lexer.h"
#include "internal/parser/parser.h"

#include <gtest/gtest.h>

#include <string>

namespace brumo::parser {
namespace {

// Checks the tree walks by parsing short programs and comparing what a walk meets, written out as
// one string, with an exact expected string. The fixture's parse keeps the latest tree in the
// fixture, and the tests run Walk, ForEachNode, Rewrite or ForEachNestedStatement over its
// top-level statements. Small visitors and lambdas turn each hook or callback into text, so a
// change in order, a lost child or an extra call shows as a differing string. The last test needs
// no tree and checks IsNestingStatement on node kinds directly.
class WalkTest : public testing::Test {
 protected:
  void SetUp() override { lexer::InitKeywords(); }

  // Lexes and parses source into the fixture's program. The reference it gives refers to that
  // member, so the next call, which replaces the program, ends its use: take nodes from one tree
  // at a time.
  const Program& parse(std::string_view source) {
    text = std::string(source);
    lexer::Lexer lex("t.brm", text);
    auto tokens = lex.Tokenize();
    if (!tokens) ADD_FAILURE() << tokens.error().Error();
    // The parser receives a pointer to lex, so lex must live through Parse; declared before p, it
    // is also destroyed after it. The tokens are moved out and not read again here.
    Parser p("t.brm", std::move(*tokens), 0, &lex);
    auto parsed = p.Parse();
    if (!parsed) ADD_FAILURE() << parsed.error().Error();
    program = std::move(*parsed);
    return *program;
  }

  // A member, not a local of parse, so the source text lives on beside the tree made from it.
  std::string text;
  std::unique_ptr<Program> program;
};

// Writes each hook's call as it comes: a node's kind text on Pre, "/" and
// the kind on Post, "{" and "}" around a body with a scope of its own.
// Nodes whose kind text is in `skip` keep their children; the walk stops at
// the first node of kind `stop`.
template <bool Defaults>
struct Trace : Visitor {
  // Hides the flag of Visitor. The walker reads it in an if constexpr, so it has to be a template
  // argument here and cannot be set per row like skip and stop.
  static constexpr bool WalkDefaults = Defaults;
  std::string out;
  std::string_view skip;
  std::string_view stop;

  // The kind is written before stop and skip are looked at, so the node that ends or cuts the walk
  // still appears. With stop "Ident", "wenn a { b }" gives "If Ident ": neither /Ident nor /If
  // follows, since a stopped walk calls no Post on its way out.
  Visit Pre(const Node& n) {
    out += std::string(n.nodeKind()) + " ";
    if (n.nodeKind() == stop) return Visit::Stop;
    if (!skip.empty() && n.nodeKind() == skip) return Visit::Skip;
    return Visit::Children;
  }
  void Post(const Node& n) { out += "/" + std::string(n.nodeKind()) + " "; }
  // The owner is not written, so a function body and a catch block both show as a plain brace; the
  // kind written before tells them apart.
  void EnterBody(const Node&) { out += "{ "; }
  void LeaveBody(const Node&) { out += "} "; }
};

TEST_F(WalkTest, VisitsInSourceOrderWithItsHooks) {
  // One row: a program, the visitor's settings, the exact trace and what Walk must return. Each
  // hook writes a space after its word, so a want that is not empty ends in one.
  struct Case {
    std::string_view name, source;
    bool defaults;
    std::string_view skip, stop, want;
    bool finished;
  };
  const Case cases[] = {
      {"statements and operands", "nimm a = 1 + x\nsag a", false, "", "",
       "VarDecl BinaryOp Number /Number Ident /Ident /BinaryOp /VarDecl ExpressionStatement Call "
       "Ident /Ident Ident "
       "/Ident /Call /ExpressionStatement ",
       true},
      {"defaults stay out unless asked", "funktion f(a = g(), b) {\n  gib a\n}", false, "", "",
       "FunctionDecl { Block Return Ident /Ident /Return /Block } /FunctionDecl ", true},
      {"defaults before the body", "funktion f(a = 1) {\n  gib a\n}", true, "", "",
       "FunctionDecl Number /Number { Block Return Ident /Ident /Return /Block } /FunctionDecl ",
       true},
      {"a catch block has a scope, the try block not", "versuche {\n  x\n} fange e {\n  y\n}",
       false, "", "",
       "Try Block ExpressionStatement Ident /Ident /ExpressionStatement /Block { Block "
       "ExpressionStatement Ident /Ident "
       "/ExpressionStatement /Block } /Try ",
       true},
      {"skipped children, no Post", "nimm a = [1, 2]\nsag 3", false, "List", "",
       "VarDecl List /VarDecl ExpressionStatement Call Ident /Ident Number /Number /Call "
       "/ExpressionStatement ",
       true},
      {"a stop ends the walk", "wenn a { b }\nsag 1", false, "", "Ident", "If Ident ", false},
      {"switch cases, map pairs and text parts",
       "prüfe x {\n  fall 1, 2 { {\"k\": v} }\n  standard { \"a{y}b\" }\n}", false, "", "",
       "Switch Ident /Ident Number /Number Number /Number Block ExpressionStatement Map String "
       "/String "
       "Ident /Ident /Map /ExpressionStatement /Block Block ExpressionStatement InterpolatedString "
       "Ident /Ident /InterpolatedString "
       "/ExpressionStatement /Block /Switch ",
       true},
      {"methods are function nodes", "klasse K {\n  funktion neu() {\n  }\n}", false, "", "",
       "Class FunctionDecl { Block /Block } /FunctionDecl /Class ", true},
      {"function literals and patterns", "nimm [p, q] = h(funktion(z) {\n  gib z\n})", false, "",
       "",
       "VarDecl ListPattern /ListPattern Call Ident /Ident FunctionLiteral { Block Return Ident "
       "/Ident "
       "/Return /Block } /FunctionLiteral /Call /VarDecl ",
       true},
  };
  // Each row parses anew and uses a fresh Trace, so no text carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Program& p = parse(c.source);
    bool finished;
    std::string out;
    // Trace<true> and Trace<false> are different types, so each needs its own branch; the text is
    // copied out for the shared checks below.
    if (c.defaults) {
      Trace<true> t;
      t.skip = c.skip;
      t.stop = c.stop;
      finished = Walk(p.Statements, t);
      out = t.out;
    } else {
      Trace<false> t;
      t.skip = c.skip;
      t.stop = c.stop;
      finished = Walk(p.Statements, t);
      out = t.out;
    }
    EXPECT_EQ(out, c.want);
    EXPECT_EQ(finished, c.finished);
  }
}

TEST_F(WalkTest, PlainWalkLeavesOutWhatTheCallbackRefuses) {
  const Program& p = parse("funktion f() {\n  gib g(1)\n}\nsag f()");
  std::string seen;
  for (const StatementPtr& s : p.Statements) {
    // False for the FunctionDecl drops only what lies below it: the Return, the inner call of g
    // and its number never appear, while the next statement is walked in full.
    ForEachNode(s.get(), [&](const Node* n) {
      seen += std::string(n->nodeKind()) + " ";
      return n->Kind != NodeKind::FunctionDecl;
    });
  }
  EXPECT_EQ(seen, "FunctionDecl ExpressionStatement Call Ident Call Ident ");
}

// A rewriting walk offers each expression child's owning pointer once,
// also an interpolated text's repeated name, and walks what it then holds.
TEST_F(WalkTest, RewriteReplacesExpressionsWhereTheyAreOwned) {
  struct Renamer : Visitor {
    int offered = 0;
    std::string walked;
    // Only identifiers named x are counted and exchanged; other expressions, such as the name sag,
    // pass unchanged.
    Visit Replace(ExpressionPtr& e) {
      auto* id = As<Identifier>(e.get());
      if (id == nullptr || id->Name != "x") return Visit::Children;
      offered++;
      // The position is read from the old node before the assignment to e destroys it; id must not
      // be used after that.
      auto y = std::make_unique<Identifier>(id->Pos());
      y->Name = "y";
      e = std::move(y);
      return Visit::Children;
    }
    // Runs after Replace on the node now in the slot, so walked shows y where the source has x.
    Visit Pre(Node& n) {
      if (auto* id = As<Identifier>(n)) walked += id->Name + " ";
      return Visit::Children;
    }
  };
  parse("sag x + f(x)\nnimm t = \"{x}-{x}\"\nwenn x { gib [x] }");
  Renamer r;
  for (StatementPtr& s : program->Statements) EXPECT_TRUE(Rewrite(s.get(), r));
  // Two in the first statement, one for the text that names x twice, one in the condition and one
  // in the list make 5.
  EXPECT_EQ(r.offered, 5);
  EXPECT_EQ(r.walked, "sag y f y y y y ");
  std::string read;
  for (const StatementPtr& s : program->Statements) {
    ForEachNode(s.get(), [&](const Node* n) {
      if (auto* id = As<Identifier>(n)) read += id->Name + " ";
      return true;
    });
  }
  // The reading walk meets the text's expression at both places, hence one y more than in walked.
  EXPECT_EQ(read, "sag y f y y y y y ");
}

// Every nested statement, depth first, as a statement walk reaches it
// through ForEachNestedStatement; the walk stops at the first statement of
// kind `stop`.
TEST_F(WalkTest, NestedStatementsInSourceOrder) {
  struct Case {
    std::string_view name, source, stop, want;
    bool stopped;
  };
  const Case cases[] = {
      {"branches and the else of sonstwenn",
       "wenn a {\n  x\n} sonstwenn b {\n  gib 1\n} sonst {\n  y\n}", "",
       "If Block ExpressionStatement If Block Return Block ExpressionStatement ", false},
      {"loops and a block without statements",
       "solange a {\n  für i = 1 bis 2 {\n  }\n}\nwiederhole e in l {\n  z\n}", "",
       "While Block For Block ForEach Block ExpressionStatement ", false},
      {"switch cases, then the standard block",
       "prüfe x {\n  fall 1 { a }\n  fall 2 { b }\n  standard { c }\n}", "",
       "Switch Block ExpressionStatement Block ExpressionStatement Block ExpressionStatement ",
       false},
      {"try, then catch; a function body is not nested",
       "versuche {\n  funktion f() {\n    gib 1\n  }\n} fange e {\n  wirf e\n}", "",
       "Try Block FunctionDecl Block Throw ", false},
      {"the first true ends the walk", "wenn a {\n  gib 1\n  gib 2\n}\nsag 3", "Return",
       "If Block Return ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Program& p = parse(c.source);
    std::string seen;
    // A lambda cannot name itself, so it receives itself as self. A true from any depth passes up
    // through every ForEachNestedStatement and ends the descent.
    auto visit = [&](auto& self, const Statement& s) -> bool {
      seen += std::string(s.nodeKind()) + " ";
      if (s.nodeKind() == c.stop) return true;
      return ForEachNestedStatement(s, [&](const Statement& x) { return self(self, x); });
    };
    bool stopped = false;
    // The top-level list has no parent statement to walk it, so this loop must break by itself;
    // otherwise "sag 3" would be added after the Return.
    for (const StatementPtr& s : p.Statements) {
      if (visit(visit, *s)) {
        stopped = true;
        break;
      }
    }
    EXPECT_EQ(seen, c.want);
    EXPECT_EQ(stopped, c.stopped);
  }
}

TEST(IsNestingStatement, OnlyStatementsThatRunTheirBodiesInPlace) {
  for (NodeKind k :
       {NodeKind::Block, NodeKind::IfStatement, NodeKind::WhileStatement, NodeKind::ForStatement,
        NodeKind::ForEachStatement, NodeKind::SwitchStatement, NodeKind::TryStatement}) {
    EXPECT_TRUE(IsNestingStatement(k)) << TypeName(k);
  }
  // Function and class bodies run at another time, an export wraps one declaration, a return holds
  // no statement, and a function literal is an expression.
  for (NodeKind k : {NodeKind::FunctionDecl, NodeKind::ClassDecl, NodeKind::ExportStatement,
                     NodeKind::ReturnStatement, NodeKind::FunctionLiteral}) {
    EXPECT_FALSE(IsNestingStatement(k)) << TypeName(k);
  }
}

}  // namespace
}  // namespace brumo::parser
