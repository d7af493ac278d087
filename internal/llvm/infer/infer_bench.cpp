// Micro-benchmark of the native type inference on a generated program of
// 10,000 lines that it accepts: functions calling each other, loops, lists
// and maps. Parsing is outside the timed loop.
#include "internal/lexer/lexer.h"
#include "internal/llvm/infer/infer.h"
#include "internal/parser/parser.h"
#include "internal/platform/platform.h"

#include <benchmark/benchmark.h>

#include <string>

namespace brumo::llvm::infer {
namespace {

// One block; @ stands for its number. Each function calls the one before it, so
// signatures depend on each other along the whole program.
constexpr std::string_view block = R"(funktion rechne@(a, b) {
  nimm summe = 0
  für j = 1 bis a {
    summe += j * b - j div 3
    wenn summe > 1000 und b != 0 {
      summe = summe % 7
    } sonst {
      summe -= 1
    }
  }
  gib summe + vorher@(a)
}
funktion vorher@(x) {
  gib x * 2
}
nimm werte@ = [1, 2, 3]
nimm karte@ = {"a": 1, "b": 2}
wiederhole w in werte@ {
  sag(rechne@(w, karte@["a"] ?? 0), "{w}")
}
nimm text@ = "x" + als_text(länge(werte@))
)";

const std::string& source() {
  static const std::string text = [] {
    std::string s;
    size_t lines = 0, perBlock = 0;
    for (char c : block) perBlock += c == '\n';
    for (int i = 0; lines < 10000; i++, lines += perBlock) {
      std::string number = std::to_string(i);
      for (char c : block) {
        if (c == '@') {
          s += number;
        } else {
          s += c;
        }
      }
    }
    return s;
  }();
  return text;
}

void BM_Infer(benchmark::State& state) {
  lexer::InitKeywords();
  lexer::Lexer lex("b.brm", source());
  parser::Parser p("b.brm", std::move(*lex.Tokenize()));
  auto program = p.Parse();
  if (!program) {
    state.SkipWithError(program.error().Error().c_str());
    return;
  }
  for (auto _ : state) {
    auto facts = Infer(**program);
    if (!facts) {
      state.SkipWithError(facts.error().Error().c_str());
      return;
    }
    benchmark::DoNotOptimize(facts->get());
  }
}
BENCHMARK(BM_Infer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brumo::llvm::infer

int main(int argc, char** argv) {
  brumo::platform::InitCollector();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
