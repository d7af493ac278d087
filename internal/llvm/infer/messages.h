// Texts of the native type inference that users see. The continuation lines
// of some messages begin with eight blanks; hint blocks with an empty line
// and "Was du tun kannst:".
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::infer::msg {

// Forms outside the native subset: this prefix, then a detail.
inline constexpr auto Unsupported = brumo::base::FixedText("noch nicht im Phase-9.1-Subset: ");
// Reads on from the Unsupported prefix, which ends in a colon and a blank, so the detail starts
// without a blank of its own. The star is literal text: it stands before the percent sign and is
// no width specifier. Only the node's type name is filled in.
inline constexpr auto StatementForm = brumo::base::FixedText("Statement-Form *parser.%s");
inline constexpr auto ExpressionForm = brumo::base::FixedText("Ausdruck *parser.%s");
inline constexpr auto NestedFunction =
    brumo::base::FixedText("verschachtelte Funktion (nicht registriert)");
// Ends in a hyphen and has no placeholder: the word that completes it must follow with no blank
// between, or the German compound falls apart.
inline constexpr auto DestructuringPrefix = brumo::base::FixedText("Destructuring-");
// One text for two cases, a builtin the subset lacks and a name nobody declared, so a reader of
// the message cannot tell from it which one applied.
inline constexpr auto UnknownFunctionDetail =
    brumo::base::FixedText("Builtin '%s' oder unbekannte Funktion");
inline constexpr auto IndirectCallsDetail = brumo::base::FixedText("indirekte Calls");
inline constexpr auto PatternParam = brumo::base::FixedText("Pattern-Parameter");
inline constexpr auto RestParam = brumo::base::FixedText("Rest-Parameter ('...name')");
inline constexpr auto DefaultParam = brumo::base::FixedText("Default-Parameter");
// Module functions and constants have no native bindings in this build.
inline constexpr auto ModuleFunctionDetail = brumo::base::FixedText("Modul-Funktion %s.%s");
inline constexpr auto ModuleConstantDetail = brumo::base::FixedText("Modul-Konstante %s.%s");
// The backticks quote Brumo source. The placeholder takes the bare member name, because the `?.`
// is already in the text.
inline constexpr auto SafeAccessDetail = brumo::base::FixedText("Safe Member Access `?.%s`");

// Module calls and constants.
inline constexpr auto StdlibUnknownFunc =
    brumo::base::FixedText("Funktion `%s` existiert nicht im Modul `%s`");
// A tail for StdlibUnknownFunc, which is why it opens with a blank and a dash. Joined, an unknown
// `f` in module `m` with the near match `g` reads: Funktion `f` existiert nicht im Modul `m` —
// meinten Sie `m.g`? Here the module comes first again.
inline constexpr auto StdlibSuggestFunc = brumo::base::FixedText(" — meinten Sie `%s.%s`?");
// For functions with a lower bound only: module, function, minimum, then the count received.
// StdlibArityRange takes one number more, so the two cannot share an argument list.
inline constexpr auto StdlibArityVariadic =
    brumo::base::FixedText("Funktion `%s.%s` erwartet mindestens %d Argument(e), bekam %d");
// Takes minimum, maximum and received count in that order. With the values 1, 2 and 4 it ends in
// "erwartet 1 bis 2 Argument(e), bekam 4". Where minimum and maximum are equal, StdlibArity is the
// text that reads properly.
inline constexpr auto StdlibArityRange =
    brumo::base::FixedText("Funktion `%s.%s` erwartet %d bis %d Argument(e), bekam %d");
inline constexpr auto StdlibArity =
    brumo::base::FixedText("Funktion `%s.%s` erwartet %d Argument(e), bekam %d");
// The argument's position comes before the two types, and the expected type before the received
// one. The HOFunc texts further down name the received type first.
inline constexpr auto StdlibArgType =
    brumo::base::FixedText("Funktion `%s.%s` Argument %d: erwartet %s, bekam %s");
// The reason for the refusal is in the text: filling repeats one start value n times. With n = 3
// and a list as start value, all three slots would hold the same reference, and a change through
// one would show in the others. The four kinds it names are the ones the message allows; the
// placeholder is the type received.
inline constexpr auto GefuelltStartwert = brumo::base::FixedText(
    "liste.gefüllt: startwert muss ganz, komma, wahrheit oder text sein, bekam %s — bei "
    "Referenztypen läge n-mal derselbe Verweis in der Liste; baue verschachtelte Strukturen mit "
    "einer Schleife");
// The last placeholder follows "das Element ist", so it can take a type name or a whole noun
// phrase, not just a class name.
inline constexpr auto ClassListElement = brumo::base::FixedText(
    "Funktion `liste.%s`: die Liste enthält Objekte der Klasse %s, das Element ist %s — eine "
    "Liste von Objekten bleibt homogen (nur dieselbe Klasse)");
// Four values: the function, the class the list holds, the class of the appended list, and the
// held class once more for the closing hint. The first class must come back last, or the hint
// would allow the wrong one.
inline constexpr auto ClassListJoined = brumo::base::FixedText(
    "Funktion `liste.%s`: die Liste enthält Objekte der Klasse %s, die angehängte Liste Objekte "
    "der Klasse %s — eine Liste von Objekten hält nur %s oder eine Unterklasse davon");
// Seven values: function name, its parameter count, module, module function, required count, then
// the name again and a parameter list for the suggested signature. HOOneParam or HOTwoParams fits
// that last slot and has to agree with the required count. For a required count of 2 the hint
// becomes `funktion f(a, b) { ... }`. The braces are Brumo source; only percent signs mark
// placeholders.
inline constexpr auto HOFuncParamCount = brumo::base::FixedText(
    "Funktion `%s` hat %d Parameter — `%s.%s` braucht eine %d-Parameter-Funktion.\n\n"
    "Was du tun kannst:\n"
    "  - Funktions-Signatur auf `funktion %s(%s) { ... }` ändern\n"
    "  - Oder eine andere Funktion übergeben");
// The required type is needed twice, once in the statement and once in the hint, so six values go
// in: name, own type, module, module function, required type, required type.
inline constexpr auto HOFuncParamType = brumo::base::FixedText(
    "Funktion `%s` Parameter-Typ ist %s, aber `%s.%s` braucht Funktion mit Parameter-Typ %s.\n\n"
    "Was du tun kannst:\n"
    "  - Funktions-Parameter auf %s typisieren");
// The hint shows the whole parameter pair, so the required type of the first parameter is needed
// as well, though only the second one failed. The order at the end is the required second type,
// then the pair first and second.
inline constexpr auto HOFuncParam2Type = brumo::base::FixedText(
    "Funktion `%s` zweiter Parameter-Typ ist %s, aber `%s.%s` braucht Funktion mit zweitem "
    "Parameter-Typ %s.\n\n"
    "Was du tun kannst:\n"
    "  - Funktions-Parameter auf (%s, %s) typisieren");
// The type returned comes before the type required, and the required one is repeated in the hint
// about `gib`.
inline constexpr auto HOFuncReturnType = brumo::base::FixedText(
    "Funktion `%s` Rückgabe-Typ ist %s, aber `%s.%s` braucht Funktion mit Rückgabe-Typ %s.\n\n"
    "Was du tun kannst:\n"
    "  - `gib`-Anweisung anpassen damit %s zurückkommt");
// The function's name opens the text and returns inside the suggested declaration; module and
// module function stand between the two.
inline constexpr auto HONotTopLevel = brumo::base::FixedText(
    "`%s` ist keine bekannte Top-Level-Funktion — `%s.%s` braucht einen Funktions-Namen als "
    "Argument.\n\n"
    "Was du tun kannst:\n"
    "  - Funktion deklarieren: `funktion %s(x) { ... }`\n"
    "  - Sicherstellen dass die Deklaration auf Top-Level ist (nicht in einem Block)");
// Module and function name are needed three times, with the example's function name between the
// second and third pair: module, function, module, function, name, module, function.
// HONamePlaceholder suits that single slot, because the hint itself speaks of `funktion
// <name>(x)`.
inline constexpr auto HONotFunction = brumo::base::FixedText(
    "%s.%s erwartet eine Funktion als Argument — einen Top-Level-Funktions-Namen (`funktion "
    "verdoppelt(x) { ... }`) oder ein Funktions-Literal (`funktion(x) { ... }`), bekam einen "
    "anderen Ausdruck.\n\n"
    "Was du tun kannst:\n"
    "  - Funktion als Top-Level mit `funktion <name>(x) { ... }` deklarieren und den Namen "
    "übergeben: `%s.%s(l, %s)`\n"
    "  - Oder ein Funktions-Literal inline übergeben: `%s.%s(l, funktion(x) { ... })`");
inline constexpr auto HONamePlaceholder = brumo::base::FixedText("<name>");
// The two parameter lists are plain names without types, since they are shown inside a suggested
// `funktion` header that the user then fills in.
inline constexpr auto HOTwoParams = brumo::base::FixedText("a, b");
inline constexpr auto HOOneParam = brumo::base::FixedText("x");
// Worded as an internal error: the cause would be a literal missing from the registration, and
// nothing in the user's program can be changed to cure it.
inline constexpr auto HOClosureUnregistered =
    brumo::base::FixedText("interner Fehler: Closure '%s' nicht registriert");
// The counterpart of HOFuncParamCount for a function literal. A literal has no name, so the text
// starts from "Die übergebene Funktion" and the first value is the count. The closing slot is
// again the parameter list for the required count.
inline constexpr auto HOClosureParamCount = brumo::base::FixedText(
    "Die übergebene Funktion hat %d Parameter — `%s.%s` braucht eine %d-Parameter-Funktion "
    "`funktion(%s) { ... }`.");
inline constexpr auto HOClosureParamType = brumo::base::FixedText(
    "Die übergebene Funktion hat Parameter-Typ %s, aber `%s.%s` braucht eine Funktion mit "
    "Parameter-Typ %s.");
// Five values: the second type found, module, function, then the required pair. Only the second
// type is reported as found, so the reader compares it with the second member of the pair.
inline constexpr auto HOClosureParam2Type = brumo::base::FixedText(
    "Die übergebene Funktion hat zweiten Parameter-Typ %s, aber `%s.%s` braucht (%s, %s).");
inline constexpr auto HOClosureReturnType = brumo::base::FixedText(
    "Die übergebene Funktion gibt %s zurück, aber `%s.%s` braucht eine Funktion mit Rückgabe-Typ "
    "%s.");
// The second placeholder follows "braucht eine" and so needs a feminine noun phrase without an
// article. ListeHigherOrderDefault and GruppiertHint are both worded that way; a hint such as
// "Wert" would break the sentence.
inline constexpr auto ListeHigherOrder = brumo::base::FixedText(
    "liste.%s braucht eine %s — Closure-Support wird mit Phase 9.5.3.b nach dem GC-Lift (9.6) "
    "freigeschaltet.\n\n"
    "Was du tun kannst:\n"
    "  - Eigene `für`-Schleife schreiben (z.B. mit `liste.hänge_an(raus, x)` für "
    "gefiltert/abgebildet)\n"
    "  - Oder: Tree-Walker explizit nutzen via `brumo run <datei>.brm` im Terminal");
inline constexpr auto ListeHigherOrderDefault = brumo::base::FixedText("Callback-Funktion");
inline constexpr auto GruppiertHint =
    brumo::base::FixedText("Schlüssel-Funktion (element) → Gruppen-Schlüssel");
// %q is no conversion of the standard printf family, so this table needs a formatter that knows
// it. The texts put no quotes of their own around %q, while %s is mostly wrapped in quotes or
// backticks; exchanging one for the other changes how the name is shown.
inline constexpr auto StdlibNoConst = brumo::base::FixedText("Modul %q hat keine Konstante %q");
// Begins with a blank because it is appended to StdlibNoConst, and StdlibConstList may follow in
// turn with its own line break and eight blanks. In this order the question about the near match
// stays on the first line.
inline constexpr auto StdlibSuggestConst = brumo::base::FixedText(" (meintest du %q?)");
inline constexpr auto StdlibConstList =
    brumo::base::FixedText("\n        Verfügbare Konstanten in %s: %s");

// Declarations.
inline constexpr auto BindingNoName = brumo::base::FixedText("interner Fehler: %s ohne Name");
// A call without a value cannot give the variable a type. The text names both forms that lead
// here, a function without any `gib` and one with only `gib nichts`, since users tend to overlook
// the second.
inline constexpr auto NichtsFromCall = brumo::base::FixedText(
    "Variable %q kann nicht auf einen Aufruf gesetzt werden, der `nichts` zurückgibt — eine "
    "Funktion ohne `gib` (oder mit nur `gib nichts`) ist eine Prozedur und wird als eigene Zeile "
    "aufgerufen, nicht als Wert");
// A bare `nichts` says that a value is missing but not of which type, so no storage can be chosen
// for it. The two ways out each bring a type along: a map lookup has the map's value type, a
// concrete start value has its own.
inline constexpr auto NichtsBare = brumo::base::FixedText(
    "Variable %q: Typ aus bare `nichts` nicht ableitbar — bitte aus Map-Lookup (`m[\"k\"]`) oder "
    "mit konkretem Anfangswert initialisieren");
// Covers a name that is already `fest`, whatever declares it again. FestOverNimm is the opposite
// order, a `nimm` variable that a later `fest` would turn into a constant. Both take the name and
// the line of the earlier declaration.
inline constexpr auto FestRedeclared = brumo::base::FixedText(
    "'%s' ist fest (deklariert in Zeile %d) und kann nicht erneut deklariert werden.\n"
    "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
    "        nutze von Anfang an `nimm`.");
inline constexpr auto FestOverNimm = brumo::base::FixedText(
    "'%s' wurde bereits in Zeile %d als nimm-Variable deklariert.\n"
    "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
    "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.");
// A built function has one local per name for its whole body: a local
// declared in a block would hide the global also where the interpreters
// still read it (before the block has run).
inline constexpr auto BlockLocalHidesGlobal = brumo::base::FixedText(
    "Variable '%s' wird in einem Block deklariert und verdeckt die globale Variable '%s' — im "
    "Native-Build einen anderen Namen wählen.");
// Same clash as with a global, one function further out: the hidden variable belongs to the
// enclosing function. The name is needed twice here too.
inline constexpr auto BlockLocalHidesOuter = brumo::base::FixedText(
    "Variable '%s' wird in einem Block deklariert und verdeckt die Variable '%s' der "
    "umgebenden Funktion — im Native-Build einen anderen Namen wählen.");
// Narrower than the block case: it speaks of a name the function also uses outside the loop. There
// the one storage per name would have to stand for the global and for the loop variable at once. A
// name used solely inside the loop does not fit this text.
inline constexpr auto LoopVarHidesGlobal = brumo::base::FixedText(
    "Schleifenvariable '%s' verdeckt die globale Variable '%s', die die Funktion auch außerhalb "
    "der Schleife nennt — im Native-Build einen anderen Namen wählen.");
inline constexpr auto LoopVarHidesOuter = brumo::base::FixedText(
    "Schleifenvariable '%s' verdeckt die Variable '%s' der umgebenden Funktion, die die Funktion "
    "auch außerhalb der Schleife nennt — im Native-Build einen anderen Namen wählen.");
// Example: the outer level has `x`, an inner function reads `x`, and only afterwards the body
// declares its own `nimm x`. Until that line the inner function means the outer `x`, afterwards
// the new one; a single storage per name cannot be both.
inline constexpr auto DeclaredAfterClosure = brumo::base::FixedText(
    "Variable '%s' wird erst nach einer Funktion deklariert, die '%s' liest und bis dahin die "
    "äußere Variable dieses Namens sieht — im Native-Build einen anderen Namen wählen.");
// A catch block's locals end with the block, where a built function keeps
// one storage per name for its whole body.
inline constexpr auto CatchLocalHidesName = brumo::base::FixedText(
    "Variable '%s' wird im fange-Block deklariert und gilt nur dort, außerhalb meint '%s' eine "
    "andere Variable — im Native-Build einen anderen Namen wählen.");
// The name, the line of the first declaration, the old type, the new type. Unlike with `fest`,
// declaring the name again is allowed here as long as the type stays the same, which the second
// line says.
inline constexpr auto RedeclaredType = brumo::base::FixedText(
    "'%s' wurde in Zeile %d als %s deklariert, kann nicht mit %s re-deklariert werden.\n"
    "        nimm-Re-Deklaration im gleichen Scope muss den gleichen Typ behalten.");

// Statements.
inline constexpr auto ReturnTopLevel =
    brumo::base::FixedText("'gib' nur innerhalb von Funktionen erlaubt");
// Leaving a `versuche` body early is refused for `gib`, `springe` and `weiter` alike, each with a
// workaround of its own: carry the value or a flag out of the block and act on it after the
// block's end. Keep the three in step when that restriction changes.
inline constexpr auto ReturnInTry = brumo::base::FixedText(
    "'gib' im versuche-Body wird im LLVM-Pfad noch nicht unterstützt (E.1-Subset).\n"
    "Workaround: `nimm ergebnis = <wert>` im versuche; nach dem versuche-Block `gib ergebnis`.\n"
    "Kommt in eigener Sub-Phase mit Frame-Lifetime-Tracking.");
// Function, type delivered by this `gib`, type inferred for the function. The inferred type comes
// last, so the message reads from the offending line to the rule it breaks.
inline constexpr auto ReturnType = brumo::base::FixedText(
    "Funktion '%s' Rückgabewert: gib liefert %s, Funktion ist als %s inferiert");
inline constexpr auto BreakInTry = brumo::base::FixedText(
    "'springe' im versuche-Body wird im LLVM-Pfad noch nicht unterstützt (E.1-Subset).\n"
    "Workaround: nutze einen Bool-Flag (`nimm fertig = falsch`), setze ihn im versuche, prüfe nach "
    "dem versuche-Block.\n"
    "Kommt in eigener Sub-Phase mit Frame-Lifetime-Tracking.");
inline constexpr auto ContinueInTry = brumo::base::FixedText(
    "'weiter' im versuche-Body wird im LLVM-Pfad noch nicht unterstützt (E.1-Subset).\n"
    "Workaround: nutze einen Bool-Flag (`nimm überspringen = falsch`), setze ihn im versuche, "
    "prüfe nach dem versuche-Block für `weiter`.\n"
    "Kommt in eigener Sub-Phase mit Frame-Lifetime-Tracking.");
// The name and the line where the existing variable was introduced. CatchNameDeclared is the
// reverse order in the source: the `fange` name came first and a declaration of the same name
// follows.
inline constexpr auto CatchShadows = brumo::base::FixedText(
    "fange-Variable `%s` überlagert bestehende Variable (eingeführt bei Zeile %d). Wähle einen "
    "anderen Namen.");
// Name, name, line, where the line is that of the `fange`. The two uses, inside the block and
// outside, would be two variables, but a built program keeps one for each name.
inline constexpr auto CatchNameDeclared = brumo::base::FixedText(
    "Variable '%s' wird nach `fange %s` (Zeile %d) noch einmal deklariert: im fange-Block und "
    "außerhalb wären das zwei Variablen, ein gebautes Programm hat für einen Namen nur eine. "
    "Wähle einen anderen Namen.");
// Starts with the same words as UnknownVariable and adds where the name does exist. It takes the
// name twice and then the line of the `fange`, so the user learns that the block has ended and
// need not look for a typing error.
inline constexpr auto CatchVarOutside = brumo::base::FixedText(
    "unbekannte Variable: %s — `fange %s` (Zeile %d) gilt nur in seinem fange-Block");
// Points to two replacements: `wirf e` inside the `fange` block for throwing the caught error
// again, and `wirf neu` for a fresh one. A bare `wirf` names no value at all, so there is no type
// to report and no placeholder.
inline constexpr auto BareThrow = brumo::base::FixedText(
    "Bare `wirf` (ohne Argument) wird im LLVM-Pfad nicht unterstützt (E.2-Subset).\n"
    "Workaround: nutze `wirf e` im fange-Block für Re-Throw, oder `wirf neu MeinFehler(\"...\")` "
    "für neue Throws.\n"
    "Implicit Re-Throw kann in einer eigenen Sub-Phase nachgereicht werden falls Bedarf.");
// The reason stands in the last sentence: the thrown value travels through one slot that holds a
// single i64 handle. An instance fits that as it is, while a number or a text would need its type
// carried along. The interpreter does accept such values, so a program may run there and be
// refused here.
inline constexpr auto ThrowNonInstance = brumo::base::FixedText(
    "`wirf` braucht eine Klassen-Instanz, bekam %s.\n"
    "Workaround: definiere eine Klasse (z.B. `klasse MeinFehler { funktion neu(msg) { dies.msg = "
    "msg } }`) und wirf eine Instanz davon (`wirf neu MeinFehler(\"...\")`).\n"
    "Drift zu Tree-Walker (dort sind beliebige Werte werfbar) bewusst — der LLVM-Pfad hält die "
    "TLS-Slot-ABI auf single i64-Handle uniform.");
// Kept apart from IfCondition because a `beliebig` may well hold a Bool at run time. The hint
// therefore offers a test for `nichts` and a cast that throws on another kind, instead of only
// naming the wrong type.
inline constexpr auto BoxedCondition = brumo::base::FixedText(
    "BoxedValue (beliebig) kann nicht direkt als Bool-Bedingung verwendet werden — Brumo hat "
    "keinen Truthy-Cast.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Predicate (häufigster Use-Case): `wenn nicht wert.ist_nichts(bv) {...}`\n"
    "  - Cast zum Bool: `wenn wert.als_bool(bv) {...}` (wirft wenn bv nicht IVBool ist)");
inline constexpr auto IfCondition = brumo::base::FixedText(
    "Bedingung im 'wenn' liefert %s, erwartet Bool — Brumo hat keinen Truthy-Cast");
inline constexpr auto WhileCondition =
    brumo::base::FixedText("Bedingung im 'solange' liefert %s, erwartet Bool");
// A loop variable of another type than the variable of its name binds a
// variable of its own; refused where the old one is still in use.
inline constexpr auto LoopVarRetypedCaptured = brumo::base::FixedText(
    "Schleifenvariable %s ersetzt die Variable %s vom Typ %s (Zeile %d) durch eine vom Typ %s, "
    "aber eine Funktion in diesem Body greift auf %s zu — dort hätte der Name zwei Typen; "
    "bitte einen eigenen Namen wählen");
// The same opening as LoopVarRetypedCaptured, but it ends with the line of the later read, making
// seven values with two different line numbers: first the declaration, last the read. If the loop
// runs zero times the later read still means the old variable, after one round the new one, and
// the two differ in type.
inline constexpr auto LoopVarRetypedRead = brumo::base::FixedText(
    "Schleifenvariable %s ersetzt die Variable %s vom Typ %s (Zeile %d) durch eine vom Typ %s, "
    "aber %s wird in Zeile %d noch gelesen, wo je nach Zahl der Schleifenrunden noch die alte "
    "Variable gemeint sein kann — bitte einen eigenen Namen wählen");
// Start, end and step have a text each, so the message says which of the three has the wrong type.
// The one placeholder is the type found.
inline constexpr auto ForStart =
    brumo::base::FixedText("'für'-Startwert liefert %s, erwartet Ganz");
inline constexpr auto ForEnd = brumo::base::FixedText("'für'-Endwert liefert %s, erwartet Ganz");
inline constexpr auto ForStep = brumo::base::FixedText("'für'-Schritt liefert %s, erwartet Ganz");
// This and ListIterOneVar are mirror images: one variable over a map, or two over a list. Each
// shows the form that belongs to the collection in question.
inline constexpr auto MapIterTwoVars = brumo::base::FixedText(
    "Karten-Iteration braucht zwei Variablen: `wiederhole <schlüssel>, <wert> in karte`");
inline constexpr auto ListIterOneVar = brumo::base::FixedText(
    "`wiederhole k, v in …` ist die Karten-Form — für Listen bitte `wiederhole <item> in <liste>` "
    "(Einzel-Variable)");
inline constexpr auto ForEachNotList =
    brumo::base::FixedText("`wiederhole`-Collection erwartet eine Liste, hat aber %s");

// Names.
inline constexpr auto EmptyMapGlobal = brumo::base::FixedText(
    "Karte %s ist leer angelegt (`{}`) — der Value-Typ ist daraus nicht ableitbar, deshalb ist "
    "sie in Funktionen nicht sichtbar. Bitte mindestens ein Paar angeben, z.B. `nimm %s = "
    "{\"start\": 0}`");
inline constexpr auto UntypedGlobal = brumo::base::FixedText(
    "Global %s hat keinen ableitbaren Typ und ist deshalb in Funktionen nicht sichtbar — bitte "
    "mit einem konkreten Anfangswert anlegen");
// The shortest form, for a name with nothing more to say about it. EmptyMapGlobal, UntypedGlobal
// and CatchVarOutside serve names that do exist but cannot be used at this place.
inline constexpr auto UnknownVariable = brumo::base::FixedText("unbekannte Variable: %s");
// Field first, then the name of the `fange` variable twice for the narrowing example. The list of
// the three available fields is fixed text, so a field added to caught errors has to be added here
// as well.
inline constexpr auto CatchVarField = brumo::base::FixedText(
    "Fehler hat kein Feld %q (verfügbar: nachricht, zeile, spalte).\n"
    "Für Felder einer selbst geworfenen Klasse: Type-Narrowing `wenn typ(%s) == <Klasse> { "
    "%s.feld }` (eigene Sub-Phase).");

// A thrown object's own field read through the `fange` variable: a built
// program reads `zeile` and `spalte` as ganz and shows `nachricht` as text.
inline constexpr auto CaughtPositionField = brumo::base::FixedText(
    "`%s.%s` eines gefangenen Fehlers: das Feld %q der Klasse %s hat Typ %s — `zeile` und "
    "`spalte` liest ein gebautes Programm nur als ganze Zahl; nenne das Feld der Klasse anders");
// Here the field is always `nachricht` and is written into the text, which leaves variable, class
// and type. A caller cannot reuse the argument list of CaughtPositionField.
inline constexpr auto CaughtMessageField = brumo::base::FixedText(
    "`%s.nachricht` eines gefangenen Fehlers: das Feld \"nachricht\" der Klasse %s hat Typ %s, "
    "den ein gebautes Programm nicht als Text zeigt; nenne das Feld der Klasse anders");

// Literals and collections.
inline constexpr auto BadGanzLiteral = brumo::base::FixedText("ungültiger Ganz-Literal: ");
inline constexpr auto BadKommaLiteral = brumo::base::FixedText("ungültiger Komma-Literal: ");
inline constexpr auto BadDezimalLiteral = brumo::base::FixedText("ungültiger Dezimal-Literal: ");
// Offers two ways out with different results: an element in the literal gives a list of that
// element's type, filling the variable later through `liste.hänge_an` gives `liste<beliebig>`.
inline constexpr auto EmptyList = brumo::base::FixedText(
    "Element-Typ aus leerer Liste nicht ableitbar — gib mindestens ein Element an, oder befülle "
    "eine Variable damit über `liste.hänge_an(...)` (dann ist sie `liste<beliebig>`)");
// Position of the first odd element, its type, the type of those before it. In a list of two ganz
// followed by a text, the text is the element named and ganz the type of the previous ones.
inline constexpr auto MixedList = brumo::base::FixedText(
    "Liste hat gemischte Element-Typen — Element %d ist %s, vorherige sind %s. Phase 9.2.B "
    "erlaubt nur homogene Listen.");
inline constexpr auto ListElemClassUnknown = brumo::base::FixedText(
    "Element-Klasse einer Objekt-Liste nicht bestimmbar — Listen-Elemente müssen Instanzen einer "
    "bekannten Klasse sein (z.B. `neu Produkt(...)`)");
// MixedList would be of no help for objects, since both sides would read as the same kind of type;
// here the two placeholders are class names.
inline constexpr auto MixedClasses = brumo::base::FixedText(
    "Liste hat gemischte Klassen — Element %d ist %s, vorherige sind %s. Eine Objekt-Liste muss "
    "homogen sein (eine Klasse).");
// A phrase for the places that expect a class name when none is known. In MixedClasses it reads
// "Element ... ist eine unbekannte Klasse", so it carries its own article.
inline constexpr auto UnknownClassWords = brumo::base::FixedText("eine unbekannte Klasse");
// The number is the limit itself, not the depth found, because the text says "mehr als". With a
// limit of 8, eight levels are accepted and the ninth leads here.
inline constexpr auto ListTooDeep = brumo::base::FixedText(
    "Liste zu tief verschachtelt (mehr als %d Ebenen) — im Build nicht unterstützt");
inline constexpr auto ListElemUnsupported = brumo::base::FixedText(
    "Listen-Element-Typ %s wird im Build nicht unterstützt (unterstützt: "
    "ganz/wahrheit/komma/text und Listen davon in beliebiger Tiefe)");
inline constexpr auto EmptyMap = brumo::base::FixedText(
    "Value-Typ aus leerer Karte nicht ableitbar — bitte mindestens ein Paar angeben");
inline constexpr auto MapKeyText =
    brumo::base::FixedText("Karten-Schlüssel muss text sein, bekam %s");
inline constexpr auto MapValueUnsupported = brumo::base::FixedText(
    "Karten-Value-Typ %s noch nicht im Subset (homogen oder heterogen-boxable)");
// Names the entry as well as the type, since a map literal can mix boxable values and only one
// entry may be at fault. MapValueUnsupported speaks of the map's value type as a whole and has no
// entry number.
inline constexpr auto MapEntryUnsupported = brumo::base::FixedText(
    "Eintrag %d hat Value-Typ %s — nested-Container/Klasse als Karten-Value noch nicht im Subset. "
    "Workaround: json.geparst-Roundtrip oder explizit als beliebig boxen.");
inline constexpr auto IndexGanz = brumo::base::FixedText("Index muss Ganz sein, bekam %s");
inline constexpr auto IndexNotList =
    brumo::base::FixedText("Indexing nicht erlaubt auf %s — Phase 9.2.B unterstützt nur Listen");
// The method's name is used twice: once as it was written, without parentheses, and once as the
// call it probably should be.
inline constexpr auto MethodReference = brumo::base::FixedText(
    "Method-Reference `<...>.%s` ist im Phase-9.2.D.1-Subset nicht unterstützt — Method-Calls "
    "brauchen Klammern (`%s(...)`).");

// Calls.
inline constexpr auto BuiltinAtLeastOne =
    brumo::base::FixedText("Funktion '%s' erwartet mindestens 1 Argument, bekam %d");
inline constexpr auto BuiltinUpTo =
    brumo::base::FixedText("Funktion '%s' erwartet 0 bis %d Argument(e), bekam %d");
inline constexpr auto BuiltinExact =
    brumo::base::FixedText("Funktion '%s' erwartet %d Argument(e), bekam %d");
inline constexpr auto CallArity =
    brumo::base::FixedText("Funktion '%s': erwartet %d Argumente, bekam %d");
// Function, position, expected type, received type. Position and count are both %d, in this text
// and in CallArity, so check the order when switching between them.
inline constexpr auto CallArgument =
    brumo::base::FixedText("Funktion '%s' Argument %d: erwartet %s, bekam %s");
inline constexpr auto ThisOutsideMethod =
    brumo::base::FixedText("`dies` ist nur in Klassen-Methoden gültig (Phase 9.2.D.1)");
// Like HOClosureUnregistered but without a name to show, for a literal that has none.
inline constexpr auto LiteralNotRegistered =
    brumo::base::FixedText("interner Fehler: Funktions-Literal nicht registriert");
// These closure details differ from PatternParam, RestParam and DefaultParam only by the place
// they name. A closure, a method and a plain function can all carry such a parameter, and the
// suffix tells the user which header to look at.
inline constexpr auto ClosurePatternParam = brumo::base::FixedText("Pattern-Parameter in Closure");
inline constexpr auto ClosureRestParam = brumo::base::FixedText("Rest-Parameter in Closure");
inline constexpr auto ClosureDefaultParam = brumo::base::FixedText("Default-Parameter in Closure");
inline constexpr auto ClosureParamNoName =
    brumo::base::FixedText("interner Fehler: Closure-Parameter ohne Namen");
// A detail, not a full sentence: it names the form that is refused and puts the remedy in
// parentheses. The placeholder is the class.
inline constexpr auto ClosureInNeu = brumo::base::FixedText(
    "Funktion im Konstruktor `%s.neu` (Methode oder Funktion außerhalb von `neu` deklarieren)");
// Function values are compared by their full signature. The text covers a signature that differs
// and one that is unknown, because a call through the variable needs the parameter and return
// types fixed beforehand.
inline constexpr auto FunctionValueOtherSignature = brumo::base::FixedText(
    "Variable '%s' hält eine Funktion mit anderer oder unbekannter Signatur — nur Funktionen mit "
    "denselben Parametern und demselben Rückgabetyp zuweisen.");
inline constexpr auto IndirectNoSignature = brumo::base::FixedText(
    "Variable '%s' hält eine Funktion, aber ihre Signatur ist nicht bekannt — eine Funktion direkt "
    "zuweisen (`nimm %s = funktion(...) { ... }`) und so aufrufen.");

// Classes, as far as a program without class declarations meets them.
inline constexpr auto UnknownClass = brumo::base::FixedText(
    "Unbekannte Klasse %q (siehe Zeile %d) — keine `klasse %s {...}`-Deklaration gefunden");
// The module name appears twice with the class between: module, class, module. The text ends in a
// question because a missing import is a guess at the cause.
inline constexpr auto QualifiedNew = brumo::base::FixedText(
    "qualifizierte Konstruktion `neu %s.%s(...)` wurde nicht aufgelöst — Modul %q nicht "
    "importiert?");
// The interpreters call the module until the variable's declaration has
// run; a built function keeps one meaning of a name for its whole body.
inline constexpr auto ModuleBeforeVariable = brumo::base::FixedText(
    "'%s' ist hier das Modul `%s`, weiter unten (Zeile %d) aber eine Variable — für den "
    "Native-Build die Variable anders nennen.");
// In a built program a variable of the program hides a module of its name
// in every function; the interpreters only once its declaration has run.
inline constexpr auto GlobalHidesModule = brumo::base::FixedText(
    "'%s' ist in Funktionen die Variable '%s' des Programms, nicht das Modul `%s` — für den "
    "Native-Build die Variable anders nennen.");
inline constexpr auto MemberUnknownVariable = brumo::base::FixedText("Unbekannte Variable %q");
// Five values: variable, member, then the variable three more times for the suggestions. `sag` and
// `typ` are offered because they work without knowing the class, which is what a caught value
// lacks here.
inline constexpr auto MemberOnCatchVar = brumo::base::FixedText(
    "Member-Zugriff `%s.%s` auf fange-Variable: der konkrete Klassen-Typ ist im "
    "Phase-9.2.E.1-Subset unbekannt.\n"
    "Workaround: verwende `sag(%s)` (dispatcht via Magic-Method `als_text` ohne Klassen-Annahme), "
    "oder `typ(%s)` für den Klassen-Namen.\n"
    "Type-Narrowing (`wenn typ(%s) == <Klasse> { ... }`) kommt in eigener Sub-Phase.");
// The variable opens the text as source and returns as %q after the member, so the order is
// variable, member, variable, type.
inline constexpr auto MemberNotInstance = brumo::base::FixedText(
    "Member-Zugriff `%s.%s` — Variable %q hat Typ %s, kein Klassen-Instance");
inline constexpr auto MemberNonIdentifier = brumo::base::FixedText(
    "Member-Zugriff auf einen non-Identifier-Ausdruck ist im Phase-9.2.D.0-Subset nicht "
    "unterstützt — `p.feld` muss eine direkte Variable als Receiver haben");
inline constexpr auto AntwortNoField =
    brumo::base::FixedText("Antwort hat kein Feld %q (verfügbar: %s)");
// Fills the second slot of AntwortNoField. It is plain text that no compiler check ties to the
// real fields, so a new field must be added here by hand or the message will hide it from the
// user.
inline constexpr auto AntwortFields =
    brumo::base::FixedText("status, inhalt, bytes, header, dauer_ms, url, erfolgreich");
inline constexpr auto SuperOutsideMethod =
    brumo::base::FixedText("super darf nur in Klassen-Methoden-Bodies verwendet werden");

// The class model.
inline constexpr auto ClassDuplicate =
    brumo::base::FixedText("Klasse %q ist bereits deklariert (siehe vorherige Deklaration)");
// Method before class, followed by line and column of the earlier declaration. The texts written
// as `%s.%s` take the class first, so the order cannot be carried over.
inline constexpr auto MethodDuplicate = brumo::base::FixedText(
    "Methode `%s` in Klasse %s ist doppelt deklariert (frühere Deklaration: %d:%d)");
inline constexpr auto ClassNoNeu = brumo::base::FixedText(
    "Klasse %s hat keinen `neu`-Konstruktor. Phase 9.2.D.0 verlangt einen expliziten Konstruktor "
    "— schreibe `funktion neu() {}` für eine Klasse ohne Initial-Werte.");
// A class that names itself as parent is a cycle of length one. It has its own text because
// InheritCycle speaks of a chain, for example A inherits from B and B from A, which would send the
// user looking for a second class.
inline constexpr auto SelfInherit =
    brumo::base::FixedText("Klasse %s erbt von sich selbst — Self-Inheritance ist nicht erlaubt");
// Class, parent, parent: the missing parent is quoted in the sentence and bare in the example
// declaration.
inline constexpr auto UnknownParent = brumo::base::FixedText(
    "Klasse %s erbt von unbekannte Eltern-Klasse %q — keine `klasse %s {...}`-Deklaration "
    "gefunden");
inline constexpr auto InheritCycle = brumo::base::FixedText(
    "Klasse %s ist Teil eines Inheritance-Cycles — Single-Inheritance erlaubt nur azyklische "
    "Eltern-Ketten");
inline constexpr auto MethodFuncInfoTwice =
    brumo::base::FixedText("interner Fehler: doppelte FuncInfo-Registrierung für Methode %s");
inline constexpr auto MethodPatternParam = brumo::base::FixedText("Pattern-Parameter in Methode");
inline constexpr auto MethodRestParam = brumo::base::FixedText("Rest-Parameter in Methode");
inline constexpr auto MethodDefaultParam = brumo::base::FixedText("Default-Parameter in Methode");
inline constexpr auto MethodParamNoName =
    brumo::base::FixedText("interner Fehler: Methoden-Parameter ohne Namen");

// The constructor analysis.
inline constexpr auto NeuMissingInternal =
    brumo::base::FixedText("Klasse %s hat keinen `neu`-Konstruktor (intern)");
// Class, parameter, class. Both sources of a type are listed since either one is enough: a use in
// the body such as `p + 1`, or the argument of some `neu` call. A parameter that is neither used
// nor ever passed gives no type.
inline constexpr auto NeuParamUntyped = brumo::base::FixedText(
    "Konstruktor `%s.neu`-Parameter %q konnte nicht typisiert werden — Phase 9.2.D.0 leitet "
    "Konstruktor-Param-Typen entweder aus Body-Verwendung (`p + 1`, `wenn p`) oder aus dem "
    "Argument-Typ einer `neu %s(...)`-Aufrufstelle ab.");
inline constexpr auto NeuArity =
    brumo::base::FixedText("Konstruktor `%s.neu` erwartet %d Argumente, bekam %d");
// Inside `neu` the receiver already exists, so the test for `nichts` in `?.` could never be true.
// It takes the class and then the field.
inline constexpr auto SafeDiesInNeu = brumo::base::FixedText(
    "Klasse %s: `dies?.%s` ist im Konstruktor nicht sinnvoll — der Receiver ist nie nichts");
inline constexpr auto FieldUntypable = brumo::base::FixedText(
    "Klasse %s: Feld %q kann nicht typisiert werden (rhs ist nicht im Phase-9.2.D.0-Subset)");
// Class first, then field. FieldWriteType says nearly the same but takes the field first and the
// class second; both are strings, so mixing up the two orders goes unnoticed until someone reads
// the message.
inline constexpr auto FieldTypeConflict =
    brumo::base::FixedText("Klasse %s: Feld %q hat Typ %s, kann nicht %s annehmen");
// With `wenn x { dies.a = 1 }` an object built with x false would have no value in `a`. The text
// asks for an assignment outside the block, for instance a start value before the `wenn`, so that
// each path sets the field.
inline constexpr auto FieldConditional = brumo::base::FixedText(
    "Klasse %s: Feld %q wird nur conditional gesetzt — Phase 9.2.D.0 verlangt unconditional "
    "Initialisierung im `neu`-Body. Verschiebe das Assignment außerhalb des Block-Konstrukts.");

// Class checks of the walker.
inline constexpr auto NeuParamType =
    brumo::base::FixedText("Konstruktor `%s.neu`-Parameter %q erwartet %s, bekam %s");
inline constexpr auto FieldWriteType =
    brumo::base::FixedText("Feld `%s` in Klasse %s hat Typ %s, kann nicht %s annehmen");
// The class belongs to the type of whatever holds an instance: a variable,
// a field or the elements of a list hold one class and its subclasses.
inline constexpr auto VarClassMismatch = brumo::base::FixedText(
    "Variable %q hält eine Instanz von %s und kann keine Instanz von %s aufnehmen "
    "(nur %s oder eine Unterklasse davon)");
// The class is a compile-time fact here: if it cannot be determined the assignment is refused too,
// not let through. The field and list variants come in the same pairs, one for a known but wrong
// class and one for an unknown class.
inline constexpr auto VarClassUnknown = brumo::base::FixedText(
    "Variable %q hält eine Instanz von %s; die Klasse des zugewiesenen Werts ist nicht bekannt");
inline constexpr auto FieldClassMismatch = brumo::base::FixedText(
    "Feld `%s` in Klasse %s hält eine Instanz von %s und kann keine Instanz von %s aufnehmen "
    "(nur %s oder eine Unterklasse davon)");
inline constexpr auto FieldClassUnknown = brumo::base::FixedText(
    "Feld `%s` in Klasse %s hält eine Instanz von %s; die Klasse des zugewiesenen Werts ist "
    "nicht bekannt");
// Compares the element classes of two whole lists. Unlike the texts for single instances it does
// not offer a subclass, and so the held class is needed only once.
inline constexpr auto VarListClassMismatch = brumo::base::FixedText(
    "Variable %q hält eine Liste von %s und kann keine Liste von %s aufnehmen");
inline constexpr auto VarListClassUnknown = brumo::base::FixedText(
    "Variable %q hält eine Liste von %s; die Element-Klasse der zugewiesenen Liste ist nicht "
    "bekannt");
inline constexpr auto ListClassMismatch = brumo::base::FixedText(
    "Liste %s enthält Instanzen von %s und kann keine Instanz von %s aufnehmen "
    "(nur %s oder eine Unterklasse davon)");
inline constexpr auto ListClassUnknown = brumo::base::FixedText(
    "Liste %s enthält Instanzen von %s; die Klasse des zugewiesenen Werts ist nicht bekannt");
// An override is called through its parent's entry with the parent's
// arguments.
inline constexpr auto OverrideParamCount = brumo::base::FixedText(
    "Methode `%s.%s` überschreibt `%s.%s` mit %d Parametern, die Elternmethode hat %d — eine "
    "Überschreibung braucht dieselben Parameter");
// Adds the parameter's name and puts the override's type before the parent's. A call made through
// the parent's entry passes the parent's types, so an override that expects others would misread
// its arguments.
inline constexpr auto OverrideParamType = brumo::base::FixedText(
    "Methode `%s.%s` überschreibt `%s.%s`, aber Parameter %q hat Typ %s, in der Elternmethode %s "
    "— eine Überschreibung braucht dieselben Parametertypen");
// The result is read the way the parent's method declares it, hence the same rule for the return
// type: override first, parent second.
inline constexpr auto OverrideReturnType = brumo::base::FixedText(
    "Methode `%s.%s` überschreibt `%s.%s`, gibt aber %s zurück, die Elternmethode %s — eine "
    "Überschreibung braucht denselben Rückgabetyp");
inline constexpr auto MethodArity =
    brumo::base::FixedText("Methode `%s.%s` erwartet %d Argumente, bekam %d");
inline constexpr auto MethodParamType =
    brumo::base::FixedText("Methode `%s.%s`-Parameter %q erwartet %s, bekam %s");
// Class, unknown method, near match, list of known ones. UnknownMethod is the same sentence
// without the near match and so takes one value less; the field texts form the same pair.
inline constexpr auto UnknownMethodSuggest = brumo::base::FixedText(
    "Klasse %s hat keine Methode `%s`. Meintest du `%s`? Vorhandene Methoden: %s.");
inline constexpr auto UnknownMethod =
    brumo::base::FixedText("Klasse %s hat keine Methode `%s`. Vorhandene Methoden: %s.");
inline constexpr auto UnknownFieldSuggest = brumo::base::FixedText(
    "Klasse %s hat kein Feld `%s`. Meintest du `%s`? Vorhandene Felder: %s.");
inline constexpr auto UnknownField =
    brumo::base::FixedText("Klasse %s hat kein Feld `%s`. Vorhandene Felder: %s.");
// Fits the list slot when a class has no methods or fields, so that the sentence ends in
// "Vorhandene Methoden: (keine)." and not in an empty list.
inline constexpr auto NoNames = brumo::base::FixedText("(keine)");
inline constexpr auto ClassOfVarMissing =
    brumo::base::FixedText("interner Fehler: Klasse %q für Variable %q nicht gefunden");
inline constexpr auto ElemClassMissing =
    brumo::base::FixedText("interner Fehler: Element-Klasse %q der Liste %q nicht gefunden");

// Magic methods and the method finalisation.
inline constexpr auto MethodNoFuncInfo =
    brumo::base::FixedText("interner Fehler: keine FuncInfo für Methode %s");
// The magic methods are called without the class being known, as `sag` does with `als_text`, so
// their shape is fixed: `länge` and `als_text` take nothing, `gleicht` and `vergleicht_mit` take
// one value. The placeholders are the class and the parameter count found.
inline constexpr auto MagicLaengeArity = brumo::base::FixedText(
    "Magic-Method `%s.länge` muss die Signatur `länge() -> ganz` haben (bekam %d Parameter)");
inline constexpr auto MagicLaengeReturn =
    brumo::base::FixedText("Magic-Method `%s.länge` muss `ganz` zurückgeben, gibt aber %s zurück");
inline constexpr auto MagicGleichtArity = brumo::base::FixedText(
    "Magic-Method `%s.gleicht` muss die Signatur `gleicht(andere) -> bool` haben (bekam %d "
    "Parameter)");
inline constexpr auto MagicGleichtReturn = brumo::base::FixedText(
    "Magic-Method `%s.gleicht` muss `bool` zurückgeben, gibt aber %s zurück");
inline constexpr auto MagicAlsTextArity = brumo::base::FixedText(
    "Magic-Method `%s.als_text` muss die Signatur `als_text() -> text` haben (bekam %d "
    "Parameter)");
inline constexpr auto MagicAlsTextReturn = brumo::base::FixedText(
    "Magic-Method `%s.als_text` muss `text` zurückgeben, gibt aber %s zurück");
inline constexpr auto MagicVergleichtArity = brumo::base::FixedText(
    "Magic-Method `%s.vergleicht_mit` muss die Signatur `vergleicht_mit(andere) -> ganz` haben "
    "(bekam %d Parameter)");
inline constexpr auto MagicVergleichtReturn = brumo::base::FixedText(
    "Magic-Method `%s.vergleicht_mit` muss `ganz` zurückgeben, gibt aber %s zurück");
// Class, method, class, and what was passed. MagicArgClassUnknown is worded to complete "bekam
// hier" when no class can be named.
inline constexpr auto MagicArgClass = brumo::base::FixedText(
    "Magic-Method `%s.%s` nimmt nur Objekte der Klasse %s und ihrer Unterklassen, bekam hier %s");
inline constexpr auto MagicArgClassUnknown =
    brumo::base::FixedText("ein Objekt, dessen Klasse hier nicht bekannt ist");

// Safe member access.
inline constexpr auto SafeNeedsVariable = brumo::base::FixedText(
    "`?.%s` braucht eine direkte Variable als Receiver — Phase 9.2.D.4 unterstützt keine "
    "zusammengesetzten Safe-Member-Receivers");
// The value can be missing, but it is a number or a text, so there is no member to reach even when
// it is present. Variable, type, member is the order, as in SafeOtherType.
inline constexpr auto SafePrimitive = brumo::base::FixedText(
    "`%s` ist ein %s — primitive Nullable-Werte haben keine Felder oder Methoden. ?.%s ist nur "
    "auf ?Klasse-Werten erlaubt.");
// An object or nichts whose class the build does not know (a function's
// result takes its class only from `gib neu`): refused as the plain access
// `a.f` is, not as an internal error.
inline constexpr auto SafeNoClassName = brumo::base::FixedText(
    "Member-Zugriff `%s?.%s` — Variable %q hat Typ ?klasse, kein Klassen-Instance");
// The receiver's name is needed five times less one: receiver, receiver, receiver, member,
// receiver. The member stands fourth, inside the `%s.%s` of the first suggestion.
inline constexpr auto SafeNotNullable = brumo::base::FixedText(
    "?.feld auf nicht-nullable Receiver %s (Typ: klasse).\n"
    "  Wenn %s garantiert nicht nichts ist, nutze %s.%s direkt.\n"
    "  Wenn %s nullable sein soll, deklariere es als ?Klasse (z.B. funktion finde() { ... gib "
    "nichts }).");
inline constexpr auto SafeOtherType =
    brumo::base::FixedText("`%s` hat Typ %s — ?.%s ist nur auf ?Klasse-Werten erlaubt.");
// The result of `?.` must be able to be `nichts` whenever the receiver is. A field whose type has
// no nullable variant has no way to express that, so the access is refused; the method text
// applies the same rule to return types.
inline constexpr auto SafeFieldNoNullable =
    brumo::base::FixedText("?.%s: Feld-Typ %s hat keine nullable-Variante im Phase-9.2.D.4-Subset");
inline constexpr auto SafeMethodNoNullable = brumo::base::FixedText(
    "?.%s(): Methoden-Return-Typ %s hat keine nullable-Variante im Phase-9.2.D.4-Subset");

// super.
inline constexpr auto SuperNoParent = brumo::base::FixedText(
    "super: Klasse %s hat keine Eltern-Klasse — `erbt` fehlt in der Deklaration");
inline constexpr auto SuperNeuInMethod = brumo::base::FixedText(
    "super.neu darf nur im Konstruktor-Body (`funktion neu`) verwendet werden, nicht in regulären "
    "Methoden — gefunden in Klasse %s");
// Expected count, parent class, received count: the class stands between the two numbers.
inline constexpr auto SuperNeuArity = brumo::base::FixedText(
    "super.neu erwartet %d Argumente (Parent-Konstruktor `%s.neu`), bekam %d");
// Method, expected count, parent class, method, received count. The method is needed twice because
// the parent's full name is shown in parentheses.
inline constexpr auto SuperArity =
    brumo::base::FixedText("super.%s erwartet %d Argumente (`%s.%s`), bekam %d");
inline constexpr auto SuperParamType =
    brumo::base::FixedText("super.%s-Parameter %q erwartet %s, bekam %s");
// The class given is the one that contains the `super` call, not its parent, as the text says
// "Eltern-Klasse von". The list is that of the methods `super` can reach.
inline constexpr auto SuperUnknownSuggest = brumo::base::FixedText(
    "super: Eltern-Klasse von %s hat keine Methode `%s`. Meintest du `%s`? Vorhandene Methoden: "
    "%s.");
inline constexpr auto SuperUnknown = brumo::base::FixedText(
    "super: Eltern-Klasse von %s hat keine Methode `%s`. Vorhandene Methoden: %s.");

// Operators.
inline constexpr auto UnaryMinus = brumo::base::FixedText("Unäres '-' nicht auf %s definiert");
inline constexpr auto NichtNeedsBool = brumo::base::FixedText("'nicht' braucht Bool, bekam %s");
inline constexpr auto LogicalNeedsBool =
    brumo::base::FixedText("Operator '%s' braucht zwei Bool-Werte, bekam %s und %s");
inline constexpr auto NichtsCompare = brumo::base::FixedText(
    "Vergleich mit `nichts` braucht Nullable-Variable oder BoxedValue, hat aber %s");
inline constexpr auto ArithUndefined =
    brumo::base::FixedText("Operator '%s' nicht zwischen %s und %s definiert (Phase 9.2.A)");
// The operator is written into the text, so only the two operand types go in. ArithUndefined would
// need the operator as a first value.
inline constexpr auto DivUndefined = brumo::base::FixedText(
    "Operator '/' nicht zwischen %s und %s definiert (9.1.D: nur Komma/Komma)");
// The doubled percent sign is the escape for a single one in the finished text. Writing it once
// would start a conversion and shift both type arguments.
inline constexpr auto ModUndefined = brumo::base::FixedText(
    "Operator '%%' nur zwischen gleichen Zahl-Typen definiert (Ganz/Ganz, Komma/Komma oder "
    "Dezimal/Dezimal), bekam %s und %s");
inline constexpr auto IntDivUndefined =
    brumo::base::FixedText("Operator 'div' nur zwischen Ganz und Ganz definiert, bekam %s und %s");
inline constexpr auto OrderUndefined = brumo::base::FixedText(
    "Vergleich '%s' nicht zwischen %s und %s definiert (nur Ganz/Ganz, Komma/Komma oder "
    "text/text)");
inline constexpr auto GeldOpUndefined =
    brumo::base::FixedText("Operator '%s' nicht zwischen %s und %s definiert");
inline constexpr auto EqualityUndefined =
    brumo::base::FixedText("Vergleich '%s' nicht zwischen %s und %s definiert");
// Joined by hand: the detail holds a literal percent sign.
inline constexpr auto OperatorDetailHead = brumo::base::FixedText("Operator '");
// Contains a bare percent sign followed by a comma, which a formatter would take for a conversion.
// Head, operator and tail are therefore concatenated and never used as a format.
inline constexpr auto OperatorDetailTail =
    brumo::base::FixedText("' (Subset kennt +, -, *, /, div, %, Vergleichs-Ops)");
// The operator goes in three times: in the sentence and in both rewritten expressions. For `+` the
// first hint reads `als_dezimal(komma_wert) + dezimal_wert`.
inline constexpr auto KommaDezimalMix = brumo::base::FixedText(
    "Operator '%s' zwischen `dezimal` (exakt) und `komma` (IEEE-754) ist nicht erlaubt — die zwei "
    "Type-Domänen mischen sich nicht.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wenn du Genauigkeit brauchst: `als_dezimal(komma_wert) %s dezimal_wert`\n"
    "  - Wenn IEEE-754 reicht: `dezimal_wert %s als_komma(...)` (Vorsicht: 0.1+0.2 != 0.3 bei "
    "Komma)");
// Refused because of the unit, not the number type: an amount times an amount would be a squared
// currency. The hints cover what may have been meant, a ratio through `/` or scaling by a plain
// number.
inline constexpr auto GeldTimesGeld = brumo::base::FixedText(
    "Operator '*' zwischen zwei `Geld`-Werten ergibt keine sinnvolle Einheit (CHF² gibt's "
    "nicht).\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wenn du ein Verhältnis willst: `geld_a / geld_b` (gleiche Währung → Dezimal)\n"
    "  - Wenn du einen Geld-Betrag skalieren willst: `geld * faktor` mit Ganz oder Dezimal als "
    "Faktor");
inline constexpr auto GeldKomma = brumo::base::FixedText(
    "Operator '%s' zwischen `Geld` und `komma` ist nicht erlaubt — Geldbeträge nutzen exakte "
    "Dezimalrechnung.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Komma vorher casten: `geld_betrag %s als_dezimal(komma_wert)`");
// Operator, type of the number, operator. A number without a currency cannot be added to or
// compared with an amount, so the first hint gives it one, while the second turns the operation
// into a scaling.
inline constexpr auto GeldNumberOp = brumo::base::FixedText(
    "Operator '%s' zwischen `Geld` und %s ist nicht definiert — Geldbeträge brauchen eine "
    "Währung.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wenn beide Werte gleichbedeutend sein sollen: `geld.neu(zahl, \"<währung>\") %s "
    "geld_betrag`\n"
    "  - Wenn du den Geld-Betrag skalieren willst: `geld_betrag * faktor` (Ganz oder Dezimal, "
    "nicht "
    "Komma)\n"
    "  - Wenn du den Geld-Betrag in eine andere Währung umrechnen willst: `geld.in_währung(g, "
    "\"<ziel>\", kurs)`");
// Takes the operator and a finished hint. The BoxedHint texts hold the operator themselves and are
// filled first: for `+` and ganz, BoxedHintGanz becomes `wert.als_ganz(bv) + 5` and is then passed
// as the second value. Hand the filled hint over as a value; with the operator `%` it contains a
// percent sign and must not become part of a format.
inline constexpr auto BoxedDirectOp = brumo::base::FixedText(
    "BoxedValue (beliebig) kann nicht direkt mit `%s` verwendet werden.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Cast zuerst: %s\n"
    "  - Direct-Compare gegen nichts: `bv == nichts` / `bv != nichts` ist erlaubt (Predicate-Pfad "
    "ohne Cast)");
inline constexpr auto BoxedHintGanz = brumo::base::FixedText("`wert.als_ganz(bv) %s 5`");
inline constexpr auto BoxedHintKomma = brumo::base::FixedText("`wert.als_komma(bv) %s 3.5f`");
inline constexpr auto BoxedHintBool = brumo::base::FixedText("`wert.als_bool(bv) %s wahr`");
inline constexpr auto BoxedHintText = brumo::base::FixedText("`wert.als_text(bv) %s \"x\"`");
inline constexpr auto BoxedHintDezimal =
    brumo::base::FixedText("`als_dezimal(wert.als_dezimal(bv)) %s 1.5`");
// wert.dezimal boxes its number: build has no cast from beliebig to dezimal
// but through the number's text.
inline constexpr auto BoxedDezimalOp = brumo::base::FixedText(
    "`wert.dezimal` gibt einen beliebig-Wert (BoxedValue), und mit dem rechnet `build` nicht "
    "direkt mit `%s`: zur Dezimalzahl wird er nur über ihren Text.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - `als_dezimal(wert.als_dezimal(bv)) %s ...` (`wert.als_dezimal` gibt den Text der Zahl)\n"
    "  - Die Zahl gleich als dezimal anlegen: `als_dezimal(\"1.5\")`");
// For operands with no cast of their own to suggest, so the cast's name stays open as `<typ>`. The
// single placeholder is still the operator.
inline constexpr auto BoxedHintOther =
    brumo::base::FixedText("`wert.als_<typ>(bv) %s ...` (typ je nach erwartetem Wert)");
// Two placeholders, unlike the other hints: the cast expression that goes into `n`, then the
// operator applied to it.
inline constexpr auto BoxedHintArith = brumo::base::FixedText("`nimm n = %s` dann `n %s ...`");
inline constexpr auto BoxedCoalesce = brumo::base::FixedText(
    "`??` zwischen BoxedValue (beliebig) und Default-Typ %s wird nicht unterstützt — kein "
    "passender `wert.als_<typ>`-Cast.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Primitive Default-Werte sind erlaubt: `bv ?? 0` / `bv ?? \"\"` / `bv ?? wahr` / `bv ?? "
    "0.0f`\n"
    "  - Für Container/Klassen-Defaults explizit branchen: `wenn wert.ist_nichts(bv) { d } sonst { "
    "... }`");
// A `beliebig` may hold a map or a list, and the key's type is what tells them apart: text means a
// map, Ganz a list. Any other key type fits neither.
inline constexpr auto BoxedIndexKey = brumo::base::FixedText(
    "Index-Key auf BoxedValue (beliebig) muss text oder Ganz sein, bekam %s.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Karten-Pfad explicit: `wert.als_karte(bv)[\"<key>\"]`\n"
    "  - Listen-Pfad explicit: `wert.als_liste(bv)[<i>]`");
// The list of types that do work is fixed text, and SagMultiArg repeats it, because both go
// through the same conversion to text. Extend the two together when a type is added.
inline constexpr auto InterpolationType = brumo::base::FixedText(
    "String-Interpolation `{...}` mit Typ %s ist im Native-Pfad (brumo build) noch nicht "
    "unterstützt — heute gehen text, Ganz, Komma, Bool, bytes, Zeit, Dezimal, Geld, beliebig "
    "(BoxedValue) und ?Ganz/?Bool/?Komma/?text (Nullable).\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wert vorher in text wandeln: `nimm s = wert.als_text(<wert>)` und dann `\"{s}\"`\n"
    "  - Oder: Tree-Walker explizit nutzen via `brumo run <datei>.brm` im Terminal — dort "
    "funktioniert die Original-Form unverändert");
// An object or an antwort: neither wert.als_text nor als_text takes them.
inline constexpr auto InterpolationObject = brumo::base::FixedText(
    "String-Interpolation `{...}` mit Typ %s ist im Native-Pfad (brumo build) noch nicht "
    "unterstützt — setz seine Felder ein (`\"{x.name}\"`), bei einem Objekt auch den Text einer "
    "Methode (`\"{x.als_text()}\"`); `sag(x)` allein gibt ein Objekt aus");
inline constexpr auto SagMultiArg = brumo::base::FixedText(
    "sag mit mehreren Argumenten: Typ %s ist im Native-Pfad (brumo build) nicht als Teil-Argument "
    "unterstützt — der Mehrfach-Join geht über die Text-Konvertierung (wie Interpolation); heute "
    "gehen text, Ganz, Komma, Bool, bytes, Zeit, Dezimal, Geld, beliebig (BoxedValue) und "
    "?Ganz/?Bool/?Komma/?text.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Den Wert einzeln sagen: `sag <wert>` (volle sag-Unterstützung inkl. Listen/Karten)\n"
    "  - Oder: Tree-Walker explizit nutzen via `brumo run <datei>.brm` im Terminal");

// ?? and assignments.
inline constexpr auto MapDefaultMismatch =
    brumo::base::FixedText("Karten-Value-Typ stimmt nicht: Karte ist %s, Default liefert %s");
// The variable's type first, the default's second, in the same order as MapDefaultMismatch. Both
// speak of a default that does not match what stands on the left.
inline constexpr auto NullableDefaultMismatch = brumo::base::FixedText(
    "Nullable-Element-Typ stimmt nicht: Variable ist %s, Default liefert %s");
inline constexpr auto CoalesceNeedsNullable = brumo::base::FixedText(
    "`??` braucht einen Nullable-Wert links (z.B. eine Variable die `m[\"k\"]` hält), bekam aber "
    "%s");
inline constexpr auto AssignUnknown =
    brumo::base::FixedText("Zuweisung an unbekannte Variable: %s");
// The backslash in `?\?=` keeps two question marks and an equals sign from forming the trigraph
// for `#`, which compilers before C++17 replace even inside strings. The output is unchanged. The
// variable's name goes in five times, first as %q and then as %s in the source examples.
inline constexpr auto CoalesceAssignBoxed = brumo::base::FixedText(
    "`?\?=` auf BoxedValue-Variable %q ist noch nicht im Native-Subset.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Direct-Coalesce + Re-Assign: `%s = %s ?? <default>`\n"
    "  - Oder explizit branchen: `wenn wert.ist_nichts(%s) { %s = <default> }`");
inline constexpr auto CoalesceAssignNeedsNullable =
    brumo::base::FixedText("`?\?=` auf Variable braucht Nullable-Typ, Variable %q ist aber %s");
inline constexpr auto CoalesceAssignMapsOnly =
    brumo::base::FixedText("`?\?=` ist im 9.2.C.1-Subset nur auf Karten — Ziel hat Typ %s.");
inline constexpr auto CoalesceAssignSimple = brumo::base::FixedText(
    "`?\?=`-Default mit Funktions-Call oder zusammengesetztem Ausdruck ist nicht im 9.2.C.1-Subset "
    "(Short-Circuit-Garantie). Bitte erst in eine Variable speichern.");
inline constexpr auto CoalesceAssignMember = brumo::base::FixedText(
    "`?\?=` ist nur auf Karten-Indizes (`m[\"k\"] ?\?= 0`) oder Nullable-Variablen erlaubt.");
inline constexpr auto CompoundMapIndexDetail =
    brumo::base::FixedText("Compound-Assignment auf Karten-Index ist nicht im 9.2.C-Subset");
// A map of `beliebig` accepts many value types, so the only failure is a value that cannot be
// boxed. MapAssignMismatch is for typed maps and needs both types.
inline constexpr auto MapAssignBoxed = brumo::base::FixedText(
    "Karten-Value-Typ stimmt nicht: Karte ist beliebig, Zuweisung liefert %s — dieser Typ lässt "
    "sich nicht in ein `beliebig` packen");
inline constexpr auto MapAssignMismatch =
    brumo::base::FixedText("Karten-Value-Typ stimmt nicht: Karte ist %s, Zuweisung liefert %s");
inline constexpr auto IndexAssignTarget = brumo::base::FixedText(
    "Index-Zuweisung ist nur auf Listen und Karten erlaubt — Ziel hat Typ %s.");
inline constexpr auto ListIndexGanz =
    brumo::base::FixedText("Listen-Index muss ganz sein, bekam %s");
inline constexpr auto ListAnyWrite =
    brumo::base::FixedText("Wert vom Typ %s kann nicht in eine liste<beliebig> geschrieben werden");
// List type, then the type of the assigned value. The way out is a list of another kind, not
// another value, since `liste<beliebig>` is the one that takes mixed contents.
inline constexpr auto ListElemMismatch = brumo::base::FixedText(
    "Listen-Element-Typ stimmt nicht: Liste ist %s, Zuweisung liefert %s. Gemischte Inhalte "
    "brauchen liste<beliebig> (z.B. per liste.hänge_an aufgebaut).");
inline constexpr auto CompoundDivGanzDetail =
    brumo::base::FixedText("Compound '/=' nicht für Ganz definiert (9.1: nur +=, -=, *=)");
// A ganz element accepts ganz alone, while CompoundListKomma also lets ganz through: 2 can be
// added to a komma element, but adding 0.5 to a ganz element would lose the fraction.
inline constexpr auto CompoundListGanz =
    brumo::base::FixedText("Compound-Zuweisung auf liste<ganz>-Element braucht ganz, bekam %s");
inline constexpr auto CompoundListKomma = brumo::base::FixedText(
    "Compound-Zuweisung auf liste<komma>-Element braucht komma (oder ganz), bekam %s");
inline constexpr auto CompoundListOther = brumo::base::FixedText(
    "Compound-Zuweisung auf Listen-Elementen gibt es nur für ganz/komma — Element-Typ ist %s");
inline constexpr auto SafeMemberAssign = brumo::base::FixedText(
    "`?.` (Safe Member Access) ist im Phase-9.2.D.0-Subset nicht unterstützt — `?.feld` kommt in "
    "Phase 9.2.D.4.");
inline constexpr auto CompoundFieldDetail =
    brumo::base::FixedText("Compound-Assignment auf Klassen-Felder ist nicht im 9.2.D.0-Subset");
inline constexpr auto ConstAssign =
    brumo::base::FixedText("Konstante %q kann nicht überschrieben werden");
inline constexpr auto DivAssignGanz =
    brumo::base::FixedText("Operator '/=' nicht im Ganz-Subset (Phase 9.1: nur Komma/Komma)");
inline constexpr auto TextCompound =
    brumo::base::FixedText("Operator '%s' nicht für text definiert — nur '+=' (Verkettung)");
inline constexpr auto CompoundUndefined =
    brumo::base::FixedText("Operator '%s' nicht zwischen %s und %s definiert (Phase 9.1)");
// Name, new type, new type. For a variable started with 1 and later given 2.5 it says that a komma
// value would lose precision and that the slot should be komma from the first assignment on.
inline constexpr auto ReassignGanz = brumo::base::FixedText(
    "Variable %q ist ganz; ein %s-Wert würde Genauigkeit verlieren. Schreibe den Slot als %s (bei "
    "der ersten Zuweisung) oder wandle bewusst um");
// Name, its type, then the two number families that clash. This is no question of widening as in
// ReassignGanz: neither exact nor floating values may stand in for the other.
inline constexpr auto ReassignFamilies = brumo::base::FixedText(
    "Variable %q ist %s; %s und %s sind verschiedene Zahlenfamilien (exakt gegen "
    "IEEE-Gleitkomma) und vermischen sich nicht");
inline constexpr auto ReassignConflict = brumo::base::FixedText(
    "Variable %q: Typ-Konflikt zwischen %s und %s — kann nicht specialisiert werden");

// Built-in functions.
inline constexpr auto SagSingle = brumo::base::FixedText(
    "sag() im 9.5.4.b-Subset akzeptiert "
    "Ganz/Bool/Komma/text/bytes/Zeit/Antwort/Dezimal/Geld/beliebig/liste<X>/karte<X>/?X/Klasse, "
    "bekam %s");
// A typ result used as a text: the interpreters' type value is none.
inline constexpr auto TypAsText = brumo::base::FixedText(
    "typ() gibt einen Typ, keinen Text: mit `+`, als Schlüssel oder im Vergleich mit einem Text "
    "verhält er sich in `brumo run` anders — vergleiche mit der Klasse oder dem Typ "
    "(`typ(x) == Hund`, `typ(v) == Ganz`), oder nimm `als_text(typ(x))` für den Namen als Text");
inline constexpr auto TypArgument = brumo::base::FixedText(
    "typ() akzeptiert Klassen-Instanzen oder beliebig (BoxedValue), bekam %s");
// wert.als_ganz and its siblings check the kind of a beliebig and do not
// convert: digits in a text take the detour through wert.als_text.
inline constexpr auto Conversion = brumo::base::FixedText(
    "%s() akzeptiert text/Ganz/Komma/Dezimal/Bool, bekam %s — für beliebig (BoxedValue) nutze "
    "wert.%s(...); es prüft die Art und wandelt nicht um: für Ziffern in einem Text "
    "%s(wert.als_text(...))");
inline constexpr auto AlsText = brumo::base::FixedText(
    "als_text() akzeptiert interpolierbare Werte "
    "(Ganz/Bool/Komma/text/bytes/Zeit/Dezimal/Geld/beliebig/?X), bekam %s — nutze `\"{x}\"` für "
    "die gleiche Konvertierung");
// Differs from AlsText in its advice only. Interpolation refuses an object as well, so pointing
// there with `\"{x}\"` would lead from one error to the next; single fields or a method's text are
// named instead.
inline constexpr auto AlsTextObject = brumo::base::FixedText(
    "als_text() akzeptiert interpolierbare Werte "
    "(Ganz/Bool/Komma/text/bytes/Zeit/Dezimal/Geld/beliebig/?X), bekam %s — setz seine Felder "
    "ein (`\"{x.name}\"`), bei einem Objekt auch den Text einer Methode (`x.als_text()`)");
inline constexpr auto FragePrompt =
    brumo::base::FixedText("frage(prompt): erwartet text als Prompt, bekam %s");
// A `beliebig` has no length of its own because its kind is known only at run time. The three
// casts each say which length is meant: elements, pairs or the text.
inline constexpr auto LaengeBoxed = brumo::base::FixedText(
    "länge(<beliebig>) nicht definiert — beliebig ist kein Container. Cast zuerst: "
    "\"länge(wert.als_liste(v))\" oder \"länge(wert.als_karte(v))\" oder "
    "\"länge(wert.als_text(v))\"");
inline constexpr auto LaengeArgument = brumo::base::FixedText(
    "Funktion 'länge' Argument 1: erwartet text oder bytes oder liste oder karte oder Klasse, "
    "bekam %s");

// Signature solving.
// How messages name a function literal, as the interpreters' traces do.
inline constexpr std::string_view LambdaName = "<lambda>";
inline constexpr auto ParamLabel = brumo::base::FixedText("Funktion '%s' Parameter %q");
inline constexpr auto ReturnLabel = brumo::base::FixedText("Funktion '%s' Rückgabewert");
// One of the endings that follow ParamLabel or ReturnLabel, hence the leading colon. With the
// label for `f` it reads "Funktion 'f' Rückgabewert: bare `nichts` ...". A `nichts` beside a
// concrete value is not meant, as that value supplies the type.
inline constexpr auto BareNichtsOnly = brumo::base::FixedText(
    ": bare `nichts` als alleiniger Beitrag — Element-Typ nicht ableitbar. Bitte mindestens "
    "einen konkreten Wert übergeben.");
// Names return types only, so it belongs after ReturnLabel and not after ParamLabel.
inline constexpr auto KommaDezimalReturn = brumo::base::FixedText(
    ": komma (IEEE-754) und dezimal (exakt) mischen sich nicht "
    "— vereinheitliche die Rückgabetypen der Funktion (überall dasselbe: "
    "entweder alle `komma` oder alle `dezimal`, z.B. via als_komma(...)/als_dezimal(...))");
inline constexpr auto ConflictHead = brumo::base::FixedText(": widersprüchliche Typen — ");
inline constexpr auto ConflictItem = brumo::base::FixedText("%s (%d:%d, %s)");
// Falling off the end of a function yields `nichts`, so one such path makes the whole result
// nullable. The text is for result types that have no such form; the second placeholder is that
// type.
inline constexpr auto PathWithoutGib = brumo::base::FixedText(
    "Funktion '%s' Rückgabewert: ein Pfad endet ohne `gib` und liefert `nichts`, %s kann im "
    "Build nicht `nichts` sein — gib auf jedem Pfad einen Wert zurück");
// The 20 is part of the text and not a placeholder, so it must be changed together with the limit
// of the iteration it reports. Functions that call each other can keep changing each other's
// types, which is why the text points to recursion.
inline constexpr auto NoConvergence = brumo::base::FixedText(
    "Type-Inferenz konvergiert nicht nach 20 Iterationen — meist widersprüchliche rekursive "
    "Funktions-Signaturen");
inline constexpr auto ReturnClasses = brumo::base::FixedText(
    "Funktion '%s' Rückgabewert: widersprüchliche Klassen — %s. Cross-Klassen-Returns sind im "
    "LLVM-Pfad nicht erlaubt.");
// Function, position of the parameter, list of classes. The parameter is given by number here,
// while ParamLabel uses its name.
inline constexpr auto ParamClasses = brumo::base::FixedText(
    "Funktion '%s' Parameter %d: widersprüchliche Klassen an den Aufrufstellen — %s. Ein "
    "Klassen-Parameter muss über alle Aufrufe dieselbe Klasse sein (LLVM-Pfad, kein silent "
    "dispatch).");
// Class, limit, field. The number is the highest count allowed, as in ListTooDeep, and the field
// is one example, not the full list.
inline constexpr auto TooManyUnsureFields = brumo::base::FixedText(
    "Klasse %s: mehr als %d Felder können gelesen werden, bevor `neu` sie gesetzt hat (hier "
    "%q) — setze die Felder in `neu`, bevor eine Methode läuft oder `dies` weitergegeben wird");

// A write through a beliebig list or map that may be a typed one another
// name holds (placement.cpp).
inline constexpr auto WriteIntoTypedMap = brumo::base::FixedText(
    "in eine Karte schreiben, die hier `beliebig` ist, aber eine %s eines anderen Namens sein "
    "kann: im gebauten Programm hält jene Karte nur Werte ihrer Art, und was hier gesetzt wird, "
    "verdürbe sie — setze die Werte über den Namen der Karte, oder gib ihr Werte verschiedener "
    "Art schon dort, wo sie entsteht");
// For lists two things can go wrong: the `beliebig` view may be a copy, and then the change is
// missing from the original, or it shares the typed storage and a value of another kind spoils it.
// Changing the list through its own name avoids both.
inline constexpr auto WriteIntoTypedList = brumo::base::FixedText(
    "eine Liste ändern, die hier `beliebig` ist, aber eine %s eines anderen Namens sein kann: "
    "im gebauten Programm ist sie hier eine Kopie jener Liste oder hält nur Werte ihrer Art, und "
    "was hier geändert wird, fehlte jener oder verdürbe sie — ändere die Liste über ihren Namen");

// The driver.
inline constexpr auto DuplicateFunction =
    brumo::base::FixedText("Funktion '%s' doppelt deklariert");
inline constexpr auto ParamNoName = brumo::base::FixedText("interner Fehler: Parameter ohne Namen");

}  // namespace brumo::llvm::infer::msg
