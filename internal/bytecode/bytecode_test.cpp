// Unit tests of the bytecode compiler: pool keys, jump patching at the
// edges of 16 bits, the resolver's slot rules, every encoding limit with
// its message, and the listing of code the compiler did not make.
#include "internal/bytecode/bytecode.h"
#include "internal/bytecode/compiler_internal.h"
#include "internal/bytecode/instruction.h"
#include "internal/lexer/lexer.h"
#include "internal/parser/parser.h"
#include "internal/runtime/numbers.h"

#include <gtest/gtest.h>

namespace brumo::bytecode {
namespace {

using runtime::Value;

TEST(Pool, KindsStayApartAndRepeatsShareAnIndex) {
  pool p;
  const uint16_t name = *p.addName("x");
  const uint16_t text = *p.addString("x");
  EXPECT_NE(name, text);
  EXPECT_EQ(*p.addName("x"), name);
  EXPECT_EQ(*p.addString("x"), text);
  const uint16_t ganz = *p.addGanz(Value::SmallGanz(1));
  const uint16_t komma = *p.addKomma(Value::Komma(1.0));
  EXPECT_NE(ganz, komma);
  // 0.0 and -0.0 differ in their bits, so they are two entries.
  EXPECT_NE(*p.addKomma(Value::Komma(0.0)), *p.addKomma(Value::Komma(-0.0)));
  EXPECT_EQ(*p.addGanz(Value::SmallGanz(1)), ganz);
  // The entries are name x, text x, ganz 1, komma 1.0, 0.0 and -0.0; the repeated adds made none.
  EXPECT_EQ(p.size(), 6u);
  EXPECT_FALSE(p.addGanz(Value::Komma(1.0)));
}

// The usable indices are 0 to 65534; 65535 stays free for NoParentSentinel in BUILD_CLASS.
TEST(Pool, FullAfter65535Entries) {
  pool p;
  for (int i = 0; i < 65535; ++i) ASSERT_TRUE(p.addGanz(Value::SmallGanz(i)));
  // A constant already in the full pool must still be found, so the lookup has to come before the
  // limit check.
  EXPECT_EQ(*p.addGanz(Value::SmallGanz(65534)), 65534);
  auto full = p.addGanz(Value::SmallGanz(65535));
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error().Text(), "Konstanten-Pool voll (>65535 Eintraege) — Funktion zu gross");
}

// An offset counts from the byte after the two-byte operand, so it is the distance minus 2: 32769
// gives 32767, the largest s16 value, and -32766 gives -32768, the smallest. One step further on
// either side must fail.
TEST(Emitter, JumpOffsetsAtTheEdgesOf16Bits) {
  struct Case {
    int64_t distance;  // target minus placeholder
    bool ok;
    std::string_view message;
  };
  const Case cases[] = {
      {2, true, ""},
      {32769, true, ""},
      {32770, false, "Jump-Offset ausserhalb s16-Bereich: 32768"},
      {-32766, true, ""},
      {-32767, false, "Jump-Offset ausserhalb s16-Bereich: -32769"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Function fn;
    emitter em(&fn);
    for (int i = 0; i < 40000; ++i) em.writeByte(1, OpPop);
    // Far enough in that the lowest target, 35000 - 32767 = 2233, does not turn negative. The
    // target 67769 lies past the 40000 bytes written, which patchJumpTo has to accept.
    const size_t placeholder = 35000;
    auto r = em.patchJumpTo(placeholder, static_cast<size_t>(35000 + c.distance));
    ASSERT_EQ(static_cast<bool>(r), c.ok);
    if (!c.ok) {
      EXPECT_EQ(r.error().Text(), c.message);
      continue;
    }
    // The operand is stored high byte first; the cast to int16_t brings back the sign.
    const auto raw = static_cast<int16_t>((fn.Code[placeholder] << 8) | fn.Code[placeholder + 1]);
    EXPECT_EQ(raw, c.distance - 2);
  }
}

TEST(Resolver, SlotRules) {
  Function fn;
  funcResolver r(nullptr, &fn);
  emitter em(&fn);
  const lexer::Position pos{"t.brm", 4, 1};
  r.beginScope();
  EXPECT_EQ(*r.declareLocal("x", false, pos), 0);
  // A second nimm in the same scope writes into the same slot.
  EXPECT_EQ(*r.declareLocal("x", false, pos), 0);
  EXPECT_EQ(fn.NumLocals, 1);
  auto constOverVar = r.declareLocal("x", true, pos);
  ASSERT_FALSE(constOverVar);
  EXPECT_EQ(constOverVar.error().Text(),
            "'x' wurde bereits in Zeile 4 als nimm-Variable deklariert.\n"
            "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
            "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.");
  EXPECT_EQ(*r.declareLocal("k", true, pos), 1);
  EXPECT_FALSE(r.declareLocal("k", false, pos));
  // An inner scope may hide an outer constant with a new slot.
  r.beginScope();
  EXPECT_EQ(*r.declareLocal("k", false, pos), 2);
  EXPECT_EQ(*r.declareAnonymousSlot("end"), 3);
  r.endScope(em, 1);
  // Slots are never reused.
  EXPECT_EQ(*r.declareLocal("y", false, pos), 4);
  // The inner k in slot 2 ended with its scope, so the name finds the outer constant again.
  EXPECT_EQ(r.resolveLocal("k")->Slot, 1);
  EXPECT_EQ(fn.LocalNames[3], "<end>");
  EXPECT_TRUE(fn.Code.empty());  // nothing was captured, so nothing closes
}

// inner uses v of outer, two functions up. The lookup has to pass through middle, which gets an
// upvalue of its own from outer's slot; inner then takes middle's upvalue, because an UpvalueInfo
// can refer only to the directly enclosing function.
TEST(Resolver, CapturesThroughTwoLevels) {
  Function outer, middle, inner;
  funcResolver ro(nullptr, &outer);
  funcResolver rm(&ro, &middle);
  funcResolver ri(&rm, &inner);
  const lexer::Position pos{"t.brm", 1, 1};
  ASSERT_TRUE(ro.declareLocal("a", false, pos));
  ASSERT_TRUE(ro.declareLocal("v", false, pos));
  auto up = ri.resolveUpvalue("v");
  // Two layers: the result says that the lookup did not fail, the optional inside it that the name
  // was found.
  ASSERT_TRUE(up && *up);
  EXPECT_EQ(**up, 0);
  ASSERT_EQ(middle.Upvalues.size(), 1u);
  EXPECT_TRUE(middle.Upvalues[0].IsLocal);
  EXPECT_EQ(middle.Upvalues[0].SourceIdx, 1);
  ASSERT_EQ(inner.Upvalues.size(), 1u);
  EXPECT_FALSE(inner.Upvalues[0].IsLocal);
  EXPECT_EQ(inner.Upvalues[0].SourceIdx, 0);
  EXPECT_EQ(**ri.resolveUpvalue("v"), 0);
  EXPECT_EQ(inner.Upvalues.size(), 1u);
  EXPECT_TRUE(ro.resolveLocal("v")->IsCaptured);
  // An unknown name is no error here: the result is a success that holds an empty optional.
  EXPECT_FALSE(*ri.resolveUpvalue("fehlt"));
}

// Runs source text through lexer, parser and compiler. programs keeps the parsed trees, because a
// Function points into its tree through Params and Body.
class CompileTest : public testing::Test {
 protected:
  void SetUp() override { lexer::InitKeywords(); }
  // The compile error's text, or "" when the program compiles.
  std::string compileError(const std::string& source) {
    text = std::string(source);
    lexer::Lexer lex("t.brm", text);
    auto tokens = lex.Tokenize();
    // The prefixes keep an earlier stage's error from passing for the compile error a case
    // expects.
    if (!tokens) return "lex: " + tokens.error().Error();
    parser::Parser p("t.brm", std::move(*tokens));
    auto program = p.Parse();
    if (!program) return "parse: " + program.error().Error();
    programs.push_back(std::move(*program));
    auto fn = Compile(*programs.back(), "t.brm");
    if (fn) return "";
    return fn.error().Error();
  }
  std::string text;
  std::vector<std::unique_ptr<parser::Program>> programs;
};

static std::string repeat(std::string_view piece, int n, std::string_view sep = "") {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i > 0) out += sep;
    out += piece;
  }
  return out;
}

// The separator follows the number and is left out after the last one, so a caller that puts the
// end of a key and its value into sep, as the map case does, has to write them once more itself.
static std::string numbered(std::string_view prefix, int n, std::string_view sep) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i > 0) out += sep;
    out += prefix;
    out += std::to_string(i);
  }
  return out;
}

// n numbers from `first`, joined by ", ".
static std::string from(int first, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i > 0 ? ", " : "") + std::to_string(first + i);
  return out;
}

// " nimm v0 = 0" … as lines.
static std::string locals(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += " nimm v" + std::to_string(i) + " = 0\n";
  return out;
}

// Several limits are tried at the largest size that fits and at one above it. The expected texts
// include the position, so a change in which node reports an error shows up here too.
TEST_F(CompileTest, LimitsOfTheEncoding) {
  // Each sag(1) statement takes 8 bytes, so 3700 of them make 29600, within the 32767 of a forward
  // jump, and 4700 make 37600. A piece a{x} is two interpolation parts, so 32767 of them and a
  // final a make 65535, while 32768 make 65536. The backslash in ?\?= keeps the characters from
  // being read as a trigraph.
  struct Case {
    std::string source;
    std::string want;  // "" when it must compile
  };
  // The repeated 1 takes a single pool entry, so the list cases meet the list limit and not the
  // pool's. The pool case needs distinct numbers: 40000 + 25533 = 65533, and the names x and y
  // fill it to 65535, which leaves no room for 1.5. Of the upvalue cases, v299 fails on a slot
  // number too large for one byte, while v0 to v255 have slots that fit and fail on the count at
  // the 256th.
  const Case cases[] = {
      {"f(" + repeat("1", 255, ", ") + ")", ""},
      {"f(" + repeat("1", 256, ", ") + ")",
       "t.brm:1:2: Funktions-Aufruf hat zu viele Argumente (>255)"},
      {"neu K(" + repeat("1", 256, ", ") + ")", "t.brm:1:1: neu K: zu viele Argumente (>255)"},
      {"klasse A {\n}\nklasse B erbt A {\n funktion m() {\n  super.m(" + repeat("1", 256, ", ") +
           ")\n }\n}",
       "t.brm:5:3: super.m: zu viele Argumente (>255)"},
      {"nimm x = [" + repeat("1", 65535, ",") + "]", ""},
      {"nimm x = [" + repeat("1", 65536, ",") + "]",
       "t.brm:1:10: Listen-Literal zu gross (>65535 Elemente)"},
      {"nimm x = {" + numbered("\"k", 65536, "\": 1, ") + "\": 1}",
       "t.brm:1:10: Karten-Literal zu gross (>65535 Paare)"},
      {"nimm x = [" + numbered("", 40000, ", ") + "]\nnimm y = [" + from(40000, 25533) +
           "]\nnimm z = 1.5",
       "t.brm:3:10: Konstanten-Pool voll (>65535 Eintraege) — Funktion zu gross"},
      {"funktion f() {\n" + locals(300) + "\n gib funktion() { gib v299 }\n}",
       "t.brm:303:6: Funktion <lambda>: Upvalue-Quelle 299 ueberschreitet u8"},
      {"funktion f() {\n" + locals(256) + "\n gib funktion() { gib [" + numbered("v", 256, ", ") +
           "] }\n}",
       "t.brm:259:1444: zu viele Upvalues in einer Funktion (>255)"},
      {"wenn wahr {\n" + repeat(" sag(1)\n", 3700) + "}", ""},
      {"wenn wahr {\n" + repeat(" sag(1)\n", 4700) + "}",
       "t.brm:1:1: Jump-Offset ausserhalb s16-Bereich: 37600"},
      {"versuche {\n" + repeat(" sag(1)\n", 4700) + "} fange e {\n}",
       "t.brm:1:1: Try-Body zu lang"},
      {"funktion f() {\n" + locals(65535) + "}", ""},
      {"funktion f() {\n" + locals(65536) + "}",
       "t.brm:65537:2: zu viele Locals in einer Funktion (>65535)"},
      {"nimm x = 1\nsag(\"" + repeat("a{x}", 32767) + "a\")", ""},
      {"nimm x = 1\nsag(\"" + repeat("a{x}", 32768) + "\")",
       "t.brm:2:5: zu viele Interpolations-Teile (>65535)"},
      {"springe", "t.brm:1:1: springe ausserhalb einer Schleife"},
      {"solange wahr {\n nimm f = funktion() { weiter }\n}",
       "t.brm:2:24: weiter ausserhalb einer Schleife"},
      {"super.m()", "t.brm:1:1: super darf nur in Methoden-Bodies verwendet werden"},
      {"klasse K {\n funktion m() {\n  super.m()\n }\n}",
       "t.brm:3:3: super: Klasse \"K\" hat keine Eltern-Klasse"},
      {"funktion f() {\n fest k = 1\n k = 2\n}",
       "t.brm:3:4: Konstante \"k\" darf nicht neu zugewiesen werden"},
      {"sag = 1", "t.brm:1:5: eingebaute Funktion \"sag\" darf nicht ueberschrieben werden"},
      {"nimm m = {}\nm.x ?\?= 1", "t.brm:2:5: ?\?= unterstützt vorerst nur Identifier-Ziele"},
      {"wenn wahr {\n fest a = 1\n fest a = 2\n}",
       "t.brm:3:2: 'a' ist fest (deklariert in Zeile 2) und kann nicht erneut deklariert werden.\n"
       "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
       "        nutze von Anfang an `nimm`."},
      {"nutze liste\nnutze liste",
       "t.brm:2:1: 'liste' ist fest (deklariert in Zeile 1) und kann nicht erneut deklariert "
       "werden.\n"
       "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
       "        nutze von Anfang an `nimm`."},
      {"nimm x = 1e400f",
       "t.brm:1:10: ungültige Komma-Zahl \"1e400\": Wert außerhalb des komma-Bereichs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.substr(0, 60));
    EXPECT_EQ(compileError(c.source), c.want);
  }
}

TEST_F(CompileTest, LargeProgramsCompileAndKeepTheLineTable) {
  // 100000 lines of top-level statements: linear work only.
  std::string source;
  // The remainders keep the constants few, 500 variable names and 1000 numbers, far below the pool
  // limit however many lines there are.
  for (int i = 0; i < 100000; ++i)
    source += "nimm v" + std::to_string(i % 500) + " = " + std::to_string(i % 1000) + "\n";
  source += "sag(v1)\n";
  text = std::string(source);
  lexer::Lexer lex("t.brm", text);
  auto tokens = lex.Tokenize();
  ASSERT_TRUE(tokens);
  parser::Parser p("t.brm", std::move(*tokens));
  auto program = p.Parse();
  ASSERT_TRUE(program);
  auto fn = Compile(**program, "t.brm");
  ASSERT_TRUE(fn) << fn.error().Error();
  EXPECT_EQ((*fn)->Code.size(), (*fn)->LineTable.size());
  EXPECT_EQ((*fn)->LineTable[(*fn)->LineTable.size() - 2], 65535);  // lines beyond 16 bits
  // Moving the pointer leaves the tree in place, and the fixture outlives fn, whose functions
  // point into that tree.
  programs.push_back(std::move(*program));
}

// Bytes that are no whole instruction end the listing with the reason, at
// the offset where the instruction starts.
TEST(Listing, CutAndUnknownInstructionsEndIt) {
  struct Case {
    std::vector<uint8_t> code;
    std::string_view lastLine;
  };
  // The closure case announces two captured variables, which need 8 bytes in all, but has 7. In
  // the try and class cases the first operands are whole and only the last is cut. The final two
  // cases are complete: 0xFFFD reads as -3, and the slice flags 5 print in binary with only start
  // named, since the flag value 4 has no name.
  const Case cases[] = {
      {{OpLoadConst, 0}, "  0000  <decode error: u16-Operand abgeschnitten>"},
      {{OpLoadNil, OpJumpIfFalse, 0}, "  0001  <decode error: s16-Operand abgeschnitten>"},
      {{OpCall}, "  0000  <decode error: u8-Operand abgeschnitten>"},
      {{OpCallMethod, 0, 0}, "  0000  <decode error: u8-Operand abgeschnitten>"},
      {{OpTryPush, 0, 3, 0}, "  0000  <decode error: u16-Operand abgeschnitten>"},
      {{OpBuildClass, 0, 0, 0, 1, 0, 2, 0}, "  0000  <decode error: u16-Operand abgeschnitten>"},
      {{OpMakeClosure, 0, 0, 2, 1, 0, 1},
       "  0000  <decode error: MAKE_CLOSURE Trailer abgeschnitten>"},
      {{OpLoadTrue, OpPop, 0xEE}, "  0002  <decode error: unbekannter Opcode 0xee>"},
      {{OpInvalid}, "  0000  <decode error: unbekannter Opcode 0x00>"},
      {{OpIterNext, 0xFF, 0xFD, 2}, "  0000  ITER_NEXT            -3 2"},
      {{OpBuildSlice, 5}, "  0000  BUILD_SLICE          0b101        ; start"},
  };
  for (const Case& c : cases) {
    Function fn;
    fn.Name = "f";
    fn.Code = c.code;
    std::string listing = Disassemble(fn);
    SCOPED_TRACE(listing);
    ASSERT_FALSE(listing.empty());
    // Drops the final line break; otherwise rfind would stop at it and give an empty last line.
    listing.pop_back();
    EXPECT_EQ(listing.substr(listing.rfind('\n') + 1), c.lastLine);
  }
}

// Every opcode the table knows decodes from its own bytes to its full
// length, and one byte short of it to no instruction.
TEST(Instructions, LengthsFollowTheLayouts) {
  for (int op = 0; op < 256; ++op) {
    SCOPED_TRACE(op);
    // Operands of 1 everywhere: a closure with one captured variable.
    std::vector<uint8_t> code(16, 1);
    code[0] = static_cast<uint8_t>(op);
    const Instruction ins = Decode(code, 0);
    // OpInvalid and the numbers from opCount up are the only bytes Decode may refuse here, so the
    // opcodes between them have no gap.
    if (op == OpInvalid || op >= opCount) {
      EXPECT_FALSE(ins.Valid());
      continue;
    }
    ASSERT_TRUE(ins.Valid());
    code.resize(ins.Length - 1);
    // A one-byte instruction leaves nothing to decode, so the shortened form is tried only for
    // longer ones.
    if (!code.empty()) {
      EXPECT_FALSE(Decode(code, 0).Valid());
    }
  }
  // With two captured variables, the opcode byte, a two-byte operand, the count byte and two bytes
  // for each variable make 1 + 2 + 1 + 4 = 8.
  const std::vector<uint8_t> closure = {OpMakeClosure, 0, 0, 2, 1, 0, 0, 3};
  EXPECT_EQ(Decode(closure, 0).Length, 8u);
}

}  // namespace
}  // namespace brumo::bytecode
