// What the collector keeps alive while a loop's round builds a tree: the
// tree of the round before is garbage by then, although that round's calls
// left it in the stack bytes that the next round's frames take over.
#include "internal/lexer/lexer.h"
#include "internal/lexer/token.h"
#include "internal/parser/parser.h"
#include "internal/platform/asan.h"
#include "internal/platform/heap.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/treewalk/treewalk.h"

#define GC_THREADS
#include <gc.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brumo::runtime {
namespace {

std::vector<size_t> heapInUse;

// `messe()`: a full collection, then the bytes still in use.
base::Result<Value, EvalError> messe(Interpreter&, std::span<const Value>) {
  platform::CollectNow();
  heapInUse.push_back(GC_get_memory_use());
  return Value();
}

// One measurement with nothing built, one while a tree lives, then one at
// the start of each round's build, as the round's argument is evaluated.
constexpr const char* Program = R"(klasse Knoten {
  funktion neu(links, rechts) {
    dies.links = links
    dies.rechts = rechts
  }
}
funktion baue(tiefe) {
  wenn tiefe == 0 {
    gib neu Knoten(nichts, nichts)
  }
  gib neu Knoten(baue(tiefe - 1), baue(tiefe - 1))
}
funktion gemessen(tiefe) {
  messe()
  gib baue(tiefe)
}
funktion zähle(k) {
  wenn k.links == nichts {
    gib 1
  }
  gib 1 + zähle(k.links) + zähle(k.rechts)
}
messe()
nimm baum = baue(12)
messe()
baum = nichts
nimm summe = 0
für i = 1 bis 4 {
  summe += zähle(gemessen(12))
}
nimm runde = 0
solange runde < 4 {
  summe += zähle(gemessen(12))
  runde += 1
}
)";

TEST(Retention, LoopRoundsDoNotKeepTheTreeOfTheRoundBefore) {
#ifdef BRUMO_ASAN
  GTEST_SKIP() << "the sanitizer lays frames out on a stack of its own, so the words the "
                  "collector reads are not those of a plain build";
#endif
  InitNumbers();
  lexer::InitKeywords();
  Interpreter interp;
  treewalk::TreeWalker engine(interp);
  interp.Globals()->Define("messe", NewBuiltin("messe", messe, Value()));
  const std::string_view file = lexer::InternFileName("retention.brm");
  lexer::Lexer lex(file, Program);
  parser::Parser parse(file, lex);
  auto program = parse.Parse();
  ASSERT_TRUE(program) << program.error().Error();
  heapInUse.clear();
  auto run = engine.Run(**program);
  ASSERT_TRUE(run);
  ASSERT_EQ(heapInUse.size(), 2u + 8u);
  const size_t empty = heapInUse[0];
  const size_t tree = heapInUse[1] - empty;
  ASSERT_GT(tree, size_t{100} << 10);
  // The first round of each loop may still see what came before the loop.
  for (size_t round : {3, 4, 5, 7, 8, 9}) {
    SCOPED_TRACE(round);
    EXPECT_LT(heapInUse[round], empty + tree / 2);
  }
}

}  // namespace
}  // namespace brumo::runtime
