// Micro-benchmarks of the front end on a generated program of 10,000 lines:
// lexing, lexing and parsing, and printing the tree, in-process (no start-up
// and, after the first round, no fresh pages).
#include "internal/lexer/lexer.h"
#include "internal/parser/parser.h"
#include "internal/platform/platform.h"

#include <benchmark/benchmark.h>

#include <string>

namespace brumo::parser {
namespace {

// The same kind of block as bench/gen_program.py, repeated.
constexpr std::string_view block = R"(/// Rechnet etwas.
funktion rechne(a, b = 2, ...rest) {
  nimm summe = 0
  für j = 1 bis a schritt 1 {
    summe += j * b - (j div 3) % 7 ^ 2
    wenn summe > 1_000 und nicht fertig {
      springe
    } sonstwenn summe == 0.5f {
      weiter
    } sonst {
      summe = summe ?? 0
    }
  }
  // Ein Kommentar zwischen den Anweisungen.
  gib summe
}
klasse Konto erbt Basis {
  funktion neu(inhaber) { dies.inhaber = inhaber }
  funktion einzahlen(betrag) { dies.stand += betrag; gib dies }
}
nimm daten = {"name": "Eintrag {x}", "werte": [1, 2, 3, ...extra], wert: 3.14}
nimm [erster, zweiter, ...andere] = daten.werte[0..2]
prüfe daten["name"] {
  fall "a", "b" { sag "Treffer {erster + zweiter}" }
  standard { sag "kein Treffer" }
}
wiederhole schlüssel, wert in daten {
  sag schlüssel, wert, rechne(wert, 3)
}
versuche {
  neu Konto("Ana").einzahlen(5)
} fange fehler {
  sag fehler.nachricht
}
)";

// Builds the text once, in a function-local static, so later calls just return the same string.
// block holds 34 line ends, so the loop appends whole copies until 295 of them give 10,030 lines;
// a copy is never cut in two.
const std::string& source() {
  static const std::string text = [] {
    std::string s;
    size_t lines = 0;
    size_t perBlock = 0;
    for (char c : block) perBlock += c == '\n';
    while (lines < 10000) {
      s += block;
      lines += perBlock;
    }
    return s;
  }();
  return text;
}

void BM_Tokenize(benchmark::State& state) {
  lexer::InitKeywords();
  for (auto _ : state) {
    lexer::Lexer lex("b.brm", source());
    auto tokens = lex.Tokenize();
    // Keeps the compiler from dropping work whose result nothing else reads.
    benchmark::DoNotOptimize(tokens.ok());
  }
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

void BM_TokenizeAndParse(benchmark::State& state) {
  lexer::InitKeywords();
  for (auto _ : state) {
    lexer::Lexer lex("b.brm", source());
    auto tokens = lex.Tokenize();
    // *tokens is read without a check, so block must stay free of lexical errors when it is
    // edited. Freeing the tree at the end of a round counts towards the time as well.
    Parser p("b.brm", std::move(*tokens));
    auto program = p.Parse();
    benchmark::DoNotOptimize(program.ok());
  }
}
BENCHMARK(BM_TokenizeAndParse)->Unit(benchmark::kMillisecond);

void BM_PrintTree(benchmark::State& state) {
  lexer::InitKeywords();
  lexer::Lexer lex("b.brm", source());
  // Lexing and parsing run ahead of the loop and stay out of the measurement; every round prints
  // the same tree. **program is read unchecked, so block must also parse without errors.
  Parser p("b.brm", std::move(*lex.Tokenize()));
  auto program = p.Parse();
  size_t bytes = 0;
  for (auto _ : state) {
    // The callback only adds up chunk sizes, so no output device is timed.
    PrintTree(**program, [&bytes](std::string_view chunk) { bytes += chunk.size(); });
  }
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_PrintTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brumo::parser

int main(int argc, char** argv) {
  // Runs ahead of the benchmarks, which is why the program has a main of its own.
  brumo::platform::InitCollector();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
