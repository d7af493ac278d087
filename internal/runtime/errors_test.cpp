// Printed runtime errors, signals, the catchable set and scopes.
#include "internal/runtime/errors.h"
#include "internal/parser/ast.h"
#include "internal/runtime/environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brumo::runtime {
namespace {

// Checks the printed text and catchability of runtime errors and signals, the treatment of failed
// builtin calls, the Fehler value with its members, and the scope rules of Environment. The error
// tables hold finished errors, and the loop below each one compares Text() and IsCatchable() row
// by row. The table in DeclareDefineAssign works differently: its rows call shared scopes while
// the table is being initialized, so their order and the declarations before them decide the
// results. Positions come from one helper with a fixed file name, which is why positioned texts
// start with prog.brm.
static lexer::Position pos(int32_t line, int32_t column) { return {"prog.brm", line, column}; }

TEST(RuntimeError, PrintsPositionMessageAndTrace) {
  // Without frames the text ends after the message, with no Stacktrace heading.
  EvalError bare = Errorf(pos(3, 12), "Division durch Null");
  EXPECT_EQ(bare.Text(), "prog.brm:3:12: Division durch Null");

  EvalError traced = CatchableErrorf(pos(3, 12), "Division durch Null");
  // Frames are appended innermost first and printed in that order. A frame shows only file and
  // line, so the call site 3:5 appears as prog.brm:3.
  traced.Runtime()->Stacktrace.push_back(StackFrame{"f", pos(3, 5)});
  traced.Runtime()->Stacktrace.push_back(StackFrame{"<top-level>", pos(7, 1)});
  EXPECT_EQ(traced.Text(),
            "prog.brm:3:12: Division durch Null\n"
            "Stacktrace:\n"
            "  in f (prog.brm:3)\n"
            "  in <top-level> (prog.brm:7)");
}

TEST(EvalError, SignalsTextsAndCatchableSet) {
  struct Case {
    std::string name;
    EvalError err;
    std::string text;
    bool catchable;
  };
  // Of the four signals only wirf is catchable. The last row nests two prefixes around a runtime
  // error: they read from the outside in, "a: b: ", followed by the inner text with its own
  // position 2:3. Wrapping makes the result plain, so it is not catchable.
  const Case cases[] = {
      {"springe", EvalError::Break(), "springe außerhalb einer Schleife", false},
      {"weiter", EvalError::Continue(), "weiter außerhalb einer Schleife", false},
      {"gib", EvalError::Return(Value::SmallGanz(1)), "gib außerhalb einer Funktion", false},
      {"wirf", EvalError::Throw(NewList(std::vector<Value>{NewString("x")}), pos(4, 2)),
       "prog.brm:4:2: unbehandelter Fehler: [\"x\"]", true},
      {"nicht fangbar", Errorf(pos(1, 1), "m"), "prog.brm:1:1: m", false},
      {"fangbar", CatchableErrorf(pos(1, 1), "m"), "prog.brm:1:1: m", true},
      {"einfach", EvalError(base::Error("länge erwartet ...")), "länge erwartet ...", false},
      {"umhüllt", EvalError::Wrap("a: ", EvalError::Wrap("b: ", Errorf(pos(2, 3), "m"))),
       "a: b: prog.brm:2:3: m", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.err.Text(), c.text);
    EXPECT_EQ(c.err.IsCatchable(), c.catchable);
  }
}

TEST(WrapBuiltinError, OnlyThrowingBuiltinsBecomeCatchable) {
  struct Case {
    std::string builtin;
    EvalError err;
    std::string text;
    bool catchable;
  };
  const lexer::Position call = pos(9, 3);
  // The builtin's name decides what happens to a plain error. datei.lies qualifies by its dot,
  // frage and als_dezimal by being listed; länge and sag do neither, so their errors stay without
  // position and uncatchable.
  const Case cases[] = {
      {"datei.lies", base::Error("kaputt"), "prog.brm:9:3: kaputt", true},
      {"frage", base::Error("keine Eingabe"), "prog.brm:9:3: keine Eingabe", true},
      {"als_dezimal", base::Error("x"), "prog.brm:9:3: x", true},
      {"länge", base::Error("Länge nicht definiert für ganz"), "Länge nicht definiert für ganz",
       false},
      {"sag", base::Error("x"), "x", false},
      // Signals and runtime errors keep what they are.
      {"liste.sortiere", EvalError::Break(), "springe außerhalb einer Schleife", false},
      {"liste.sortiere", Errorf(pos(2, 2), "innen"), "prog.brm:2:2: innen", false},
      {"liste.sortiere", EvalError::Throw(Value::SmallGanz(42), pos(2, 2)),
       "prog.brm:2:2: unbehandelter Fehler: 42", true},
      // A value the machine threw in a callback reaches fange as an error.
      {"liste.sortiere", EvalError::ThrowFromVM(Value::SmallGanz(42), pos(2, 2)),
       "prog.brm:9:3: unbehandelter wirf: 42", true},
      {"sag", EvalError::ThrowFromVM(Value::SmallGanz(42), pos(2, 2)), "unbehandelter wirf: 42",
       true},
      // A wrapped plain error is plain: its whole text moves into the error.
      {"liste.sortiere", EvalError::Wrap("Fehler in Modul \"m\": ", base::Error("x")),
       "prog.brm:9:3: Fehler in Modul \"m\": x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.builtin);
    // The call sits at 9:3 and the inner errors at 2:2, so the expected text shows which position
    // survived.
    EvalError e = WrapBuiltinError(c.builtin, call, c.err);
    EXPECT_EQ(e.Text(), c.text);
    EXPECT_EQ(e.IsCatchable(), c.catchable);
  }
}

TEST(Fehler, ValueAndMembers) {
  EvalError err = CatchableErrorf(pos(5, 7), "Listen-Index 3 außerhalb der Länge 3");
  // The frame is there to be lost: the value made from this error displays its message alone.
  err.Runtime()->Stacktrace.push_back(StackFrame{"f", pos(1, 1)});
  Value f = NewFehlerWert(*err.Runtime());
  EXPECT_EQ(Display(f), "Listen-Index 3 außerhalb der Länge 3");
  // The position passed here is that of the member read and matters only for a failing read. zeile
  // therefore gives 5, from the error, and not 6.
  EXPECT_EQ(Display(*FehlerMember(*f.AsFehler(), "zeile", pos(6, 1))), "5");
  EXPECT_EQ(Display(*FehlerMember(*f.AsFehler(), "spalte", pos(6, 1))), "7");
  EXPECT_EQ(TypeName(*FehlerMember(*f.AsFehler(), "nachricht", pos(6, 1))), "text");
  auto bad = FehlerMember(*f.AsFehler(), "code", pos(6, 1));
  // Must stop the test here, because error() below is only meaningful on a failed result.
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().Text(),
            "prog.brm:6:1: Fehler hat kein Feld \"code\" (verfügbar: nachricht, zeile, spalte)");
  EXPECT_FALSE(bad.error().IsCatchable());
}

TEST(Environment, DeclareDefineAssign) {
  Environment* global = NewEnvironment();
  ASSERT_TRUE(global->DefineConst("Ganz", Nichts, lexer::Position{}).ok());
  ASSERT_TRUE(global->DeclareVar("x", Value::SmallGanz(1), pos(1, 1)).ok());
  // Declaring a variable again in the same scope is allowed and moves its recorded line from 1 to
  // 2.
  ASSERT_TRUE(global->DeclareVar("x", Value::SmallGanz(2), pos(2, 1)).ok());
  ASSERT_TRUE(global->DefineConst("k", Value::SmallGanz(1), pos(3, 1)).ok());
  global->Define("f", Nichts);
  Environment* inner = global->NewChild();
  EXPECT_TRUE(inner->DeclareVar("k", Value::SmallGanz(5), pos(4, 1)).ok());  // shadows

  const std::string constMsg =
      "' ist fest (deklariert in Zeile %) und kann nicht erneut deklariert werden.\n"
      "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
      "        nutze von Anfang an `nimm`.";
  // Completes a template: the opening quote and name go in front, then the first % becomes the
  // line. With "k" and "3" the text starts "'k' ist fest (deklariert in Zeile 3)". A name
  // containing % would be replaced in the wrong place.
  auto fill = [](std::string text, std::string name, std::string line) {
    text.insert(0, "'" + name);
    text.replace(text.find('%'), 1, line);
    return text;
  };
  const std::string varMsg =
      "' wurde bereits in Zeile % als nimm-Variable deklariert.\n"
      "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
      "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.";
  struct Case {
    std::string name;
    base::Result<void> r;
    std::string error;
  };
  // A braced list is evaluated from left to right, so these calls run in the order written. The
  // last one assigns through the inner scope to the global x.
  const Case cases[] = {
      {"nimm über fest", global->DeclareVar("k", Nichts, pos(9, 1)), fill(constMsg, "k", "3")},
      {"nimm über Typkonstante", global->DeclareVar("Ganz", Nichts, pos(9, 1)),
       fill(constMsg, "Ganz", "0")},
      {"fest über fest", global->DefineConst("k", Nichts, pos(9, 1)), fill(constMsg, "k", "3")},
      {"fest über nimm", global->DefineConst("x", Nichts, pos(9, 1)), fill(varMsg, "x", "2")},
      {"fest über Funktion", global->DefineConst("f", Nichts, pos(9, 1)), fill(varMsg, "f", "0")},
      {"Zuweisung an Konstante", inner->Assign("Ganz", Nichts),
       "Konstante \"Ganz\" kann nicht überschrieben werden"},
      {"unbekannt", inner->Assign("y", Nichts), "unbekannte Variable \"y\""},
      {"Zuweisung nach außen", inner->Assign("x", Value::SmallGanz(7)), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty expected text stands for success.
    EXPECT_EQ(c.r.ok() ? "" : c.r.error().Text(), c.error);
  }
  EXPECT_EQ(Display(*global->Get("x")), "7");
  // The shadowing k and the constant k keep separate values, and the refused declarations above
  // changed neither.
  EXPECT_EQ(Display(*inner->Get("k")), "5");
  EXPECT_EQ(Display(*global->Get("k")), "1");
  EXPECT_FALSE(inner->Get("y").has_value());
  // IsConst looks at the scope's own names only, although Assign from the same inner scope refuses
  // to overwrite Ganz.
  EXPECT_FALSE(inner->IsConst("Ganz"));
  EXPECT_TRUE(global->IsConst("Ganz"));
  // Names come in the order of first declaration; declaring x twice gives one entry.
  EXPECT_EQ(global->Names(), (std::vector<std::string_view>{"Ganz", "x", "k", "f"}));
  EXPECT_EQ(global->FindLocal("x")->DeclLine, 2);
}

TEST(Environment, ManyNamesKeepOrderAndLookup) {
  Environment* env = NewEnvironment();
  std::vector<std::string> names;
  for (int i = 0; i < 300; i++) names.push_back("n" + std::to_string(i));
  for (int i = 0; i < 300; i++) env->Define(names[i], Value::SmallGanz(i));
  // Defining a name again replaces its value in place: n7 changes from 7 to -7, while the count
  // stays at 300 and the order is kept.
  for (int i = 0; i < 300; i += 7) env->Define(names[i], Value::SmallGanz(-i));
  ASSERT_EQ(env->Names().size(), 300u);
  for (int i = 0; i < 300; i++) {
    EXPECT_EQ(env->Names()[i], names[i]);
    EXPECT_EQ(env->Get(names[i])->AsSmallGanz(), i % 7 == 0 ? -i : i);
  }
  EXPECT_FALSE(env->Get("n300").has_value());
}

}  // namespace
}  // namespace brumo::runtime
