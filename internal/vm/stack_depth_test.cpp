// The stack-depth check against compiled code: every path through every
// function the compiler makes agrees on the depth, so no frame of compiled
// code falls back to the room reserved for code of unknown shape.
#include "internal/bytecode/bytecode.h"
#include "internal/lexer/lexer.h"
#include "internal/parser/parser.h"
#include "internal/vm/vm_internal.h"

#include <gtest/gtest.h>

namespace brumo::vm {
namespace {

// Nearly every instruction, with branches joining after them.
constexpr std::string_view everyShape = R"(nutze text
fest GRENZE = 3
nimm g = 1
g = g + 1
klasse Tier {
  funktion neu(name) { dies.name = name }
  funktion laut() { gib "?" }
}
klasse Hund erbt Tier {
  funktion laut() { gib super.laut() + "!" }
}
funktion rest(a, b = 2, ...r) {
  nimm x = a ?? b
  x ??= 1
  gib [a, b, ...r]
}
funktion zähler() {
  nimm n = 0
  gib funktion() {
    n += 1
    gib n
  }
}
nimm k = {"a": 1, "b": -2}
nimm l = [1, 2, 3][1..]
nimm w = 1..3
wiederhole i, v in l { sag(i, v) }
wiederhole v in k { sag(v) }
versuche {
  wirf "x"
} fange e {
  sag("{e} {g}")
}
nimm h = neu Hund("rex")
sag(h.laut(), h?.name, nicht wahr, 2 ^ 3, 7 div 2, 7 % 2, 1 / 2, 1 in l, 1 != 2, -g)
sag(länge(l), text.großgeschrieben("a"), l[1], rest(1, 2, 3, 4), zähler()(), falsch oder wahr)
nimm [p, q] = [1, 2]
nimm {a} = k
l[0] = nichts
für j = 1 bis 2 { wenn j > 1 { springe } sonst { weiter } }
nimm fs = []
für m = 1 bis 2 { füge_hinzu(fs, funktion() { gib m * 2 - 1 < 3 == wahr }) }
nimm drucke = sag
)";

void expectKnownDepth(const bytecode::Function& fn) {
  SCOPED_TRACE(fn.Name);
  const size_t fallback = 2 * fn.Code.size() + 8;
  EXPECT_LT(StackNeedSlow(fn), fallback);
  for (const auto& nested : fn.NestedFunctions) expectKnownDepth(*nested);
  for (const auto& d : fn.DefaultValues) {
    if (d != nullptr) expectKnownDepth(*d);
  }
}

TEST(StackDepth, EveryCompiledFunctionHasOneDepthPerInstruction) {
  lexer::InitKeywords();
  std::string text(everyShape);
  lexer::Lexer lex("t.brm", text);
  auto tokens = lex.Tokenize();
  ASSERT_TRUE(tokens);
  parser::Parser p("t.brm", std::move(*tokens));
  auto program = p.Parse();
  ASSERT_TRUE(program) << program.error().Error();
  auto fn = bytecode::Compile(**program, "t.brm");
  ASSERT_TRUE(fn) << fn.error().Error();
  expectKnownDepth(**fn);
}

// Two paths that reach one instruction with different depths are no code
// of the compiler's: the frame gets the room that holds any code.
TEST(StackDepth, DisagreeingPathsGetTheFallback) {
  using namespace bytecode;
  Function fn;
  // LOAD_TRUE; JUMP_IF_TRUE +1; LOAD_NIL; RETURN_NIL: the return is reached
  // with depth 0 and with depth 1.
  fn.Code = {OpLoadTrue, OpJumpIfTrue, 0, 1, OpLoadNil, OpReturnNil};
  EXPECT_EQ(StackNeedSlow(fn), 2 * fn.Code.size() + 8);
  fn.StackNeed = -1;
  fn.Code = {OpLoadTrue, OpJumpIfTrue, 0, 0, OpLoadNil, OpReturn};
  EXPECT_EQ(StackNeedSlow(fn), 3u);
}

}  // namespace
}  // namespace brumo::vm
