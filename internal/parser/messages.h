// Texts of the parser and the tree printer that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::parser::msg {

// Takes three values: what was wanted, which is one of the Want texts below, then the two
// descriptions of what was found. With WantIn it begins "erwartet in nach Variablen-Name(n),
// aber".
inline constexpr auto Expected = brumo::base::FixedText("erwartet %s, aber %s gefunden (%q)");
// Names both ways to end a statement, a line break or a semicolon, and takes only what was found
// instead.
inline constexpr auto TerminatorExpected =
    brumo::base::FixedText("Zeilenumbruch oder ; nach Anweisung erwartet, aber %s gefunden");
// For a doc comment cut off from its declaration by a blank line. MethodDocBlankLine says the same
// for methods.
inline constexpr auto DocBlankLine = brumo::base::FixedText(
    "Doc-Kommentar (///) darf nicht durch eine Leerzeile von der Deklaration getrennt sein");
// The words in parentheses are the ones that may follow a doc comment. They are the four of
// ExportWhat plus `teile` itself, so a new kind of declaration touches both lists.
inline constexpr auto DocNotBeforeDecl = brumo::base::FixedText(
    "Doc-Kommentar (///) muss direkt vor einer Deklaration (funktion, klasse, nimm, fest, teile) "
    "stehen");
// Names the missing brace itself and takes no value.
inline constexpr auto BlockOpen = brumo::base::FixedText("Block wurde nicht geschlossen (} fehlt)");
// Lists what may stand between the branches of a `prüfe`: another `fall`, the `standard` branch or
// the closing brace.
inline constexpr auto SwitchClauseExpected =
    brumo::base::FixedText("fall, standard oder } erwartet, aber %s gefunden");
// The number is the limit, not the depth reached: with 100 it reads "mehr als 100 Ebenen", so
// level 100 itself still counts as allowed.
inline constexpr auto NestingTooDeep =
    brumo::base::FixedText("Verschachtelung zu tief: mehr als %d Ebenen sind nicht erlaubt");

// What `expect` wanted, in "erwartet %s, ...".
inline constexpr auto WantBlockStart = brumo::base::FixedText("{ am Block-Anfang");
// This text and the next two follow the head of a counting loop from left to right: the variable,
// `=`, the start value, `bis`.
inline constexpr auto WantLoopVar = brumo::base::FixedText("Schleifen-Variable");
inline constexpr auto WantAssignAfterLoopVar = brumo::base::FixedText("= nach Schleifen-Variable");
inline constexpr auto WantBis = brumo::base::FixedText("bis nach Start-Wert");
// From here to WantIn the texts follow the head of a loop over a collection: one name, perhaps a
// comma and a second name, then `in`.
inline constexpr auto WantVarName = brumo::base::FixedText("Variablen-Name");
inline constexpr auto WantSecondVarName =
    brumo::base::FixedText("zweiter Variablen-Name nach Komma");
// The "(n)" covers both forms of the head, with one name and with two.
inline constexpr auto WantIn = brumo::base::FixedText("in nach Variablen-Name(n)");
inline constexpr auto WantSwitchBrace = brumo::base::FixedText("{ nach prüfe-Ausdruck");
inline constexpr auto WantModuleName = brumo::base::FixedText("Modul-Name");
// Worded as a demand: a `versuche` block has to be followed by `fange`.
inline constexpr auto WantFange = brumo::base::FixedText("fange nach versuche-Block");
inline constexpr auto WantCatchVar = brumo::base::FixedText("Fehler-Variable nach fange");
// Three texts ask for the same `=`. They differ in what stands before it, a pattern, a variable's
// name or a constant's name, so that the message points at the right place.
inline constexpr auto WantAssignAfterPattern = brumo::base::FixedText("= nach Pattern");
inline constexpr auto WantAssignAfterVarName = brumo::base::FixedText("= nach Variablen-Name");
inline constexpr auto WantConstName = brumo::base::FixedText("Konstanten-Name");
inline constexpr auto WantAssignAfterConstName = brumo::base::FixedText("= nach Konstanten-Name");
// For the name that follows the three dots; WantListPatternName is for an ordinary entry.
// ListPattern keeps the two apart as well, in Rest and Names.
inline constexpr auto WantRestName = brumo::base::FixedText("Name nach ... im Listen-Pattern");
inline constexpr auto WantListPatternName = brumo::base::FixedText("Name im Listen-Pattern");
inline constexpr auto WantListPatternClose =
    brumo::base::FixedText("] zum Schließen des Listen-Patterns");
// The counterparts of the list pattern texts for a pattern in braces.
inline constexpr auto WantMapPatternName = brumo::base::FixedText("Name im Karten-Pattern");
inline constexpr auto WantMapPatternClose =
    brumo::base::FixedText("} zum Schließen des Karten-Patterns");
inline constexpr auto WantFunctionName = brumo::base::FixedText("Funktions-Name");
// The parameter texts go with the opening parenthesis, a single name and the closing parenthesis,
// in source order.
inline constexpr auto WantParamsOpen = brumo::base::FixedText("( nach Funktions-Name");
inline constexpr auto WantParamName = brumo::base::FixedText("Parameter-Name");
inline constexpr auto WantParamsClose = brumo::base::FixedText(") nach Parameter-Liste");
inline constexpr auto WantClassName = brumo::base::FixedText("Klassen-Name");
// Only a class head with `erbt` needs a parent name; ClassDecl leaves Parent empty otherwise.
inline constexpr auto WantParentName = brumo::base::FixedText("Eltern-Klassen-Name nach erbt");
inline constexpr auto WantClassBrace = brumo::base::FixedText("{ nach Klassen-Kopf");
// This and the other texts that ask for `)` are kept apart by what the parenthesis closes: a
// group, parameters, arguments or the arguments of `super`.
inline constexpr auto WantGroupClose = brumo::base::FixedText(") zum Schließen der Klammer");
inline constexpr auto WantListClose = brumo::base::FixedText("] zum Schließen der Liste");
// Key and value of a map entry are split by a colon, not by `=`.
inline constexpr auto WantMapColon = brumo::base::FixedText(": nach Karten-Schlüssel");
inline constexpr auto WantMapClose = brumo::base::FixedText("} zum Schließen der Karte");
// For the name right after `neu`. WantNewModuleClass is for the name after a module and a dot, the
// form that fills NewExpression::Module.
inline constexpr auto WantNewClass = brumo::base::FixedText("Klassen-Name nach neu");
inline constexpr auto WantNewModuleClass = brumo::base::FixedText("Klassen-Name nach modul.");
inline constexpr auto WantNewParen = brumo::base::FixedText("( nach Klassen-Name");
inline constexpr auto WantArgsClose = brumo::base::FixedText(") nach Argument-Liste");
inline constexpr auto WantSuperArgsClose = brumo::base::FixedText(") nach super-Argumenten");
// A slice and a plain index both end in `]`; the text tells which of the two was being read.
inline constexpr auto WantSliceClose = brumo::base::FixedText("] nach Slice");
inline constexpr auto WantIndexClose = brumo::base::FixedText("] nach Index");

// Declarations, patterns, parameters, exports and classes.
inline constexpr auto RestNotLast =
    brumo::base::FixedText("...rest muss der letzte Eintrag im Listen-Pattern sein");
// MapPattern stores nothing but its keys, so a default, a nested pattern or a new name has no
// place in the tree. This text and the next two turn the three forms down one by one. The braces
// are plain text, and the section number has to follow the document it names.
inline constexpr auto MapPatternDefault = brumo::base::FixedText(
    "Standardwerte im Karten-Pattern ({name = 0}) sind in v1 nicht erlaubt — siehe "
    "docs/destructuring.md §3.4");
inline constexpr auto MapPatternNested = brumo::base::FixedText(
    "Verschachteltes Karten-Pattern (V3) ist in v1 nicht erlaubt — siehe docs/destructuring.md "
    "§3.4");
inline constexpr auto MapPatternRename = brumo::base::FixedText(
    "Umbenennen im Karten-Pattern ({name: n}) ist in v1 nicht erlaubt — siehe "
    "docs/destructuring.md §3.4");
// FunctionParam::Pattern holds a MapPattern or null, so a list pattern has no place among the
// parameters.
inline constexpr auto ListPatternParam = brumo::base::FixedText(
    "Listen-Pattern in Funktionsparametern ist in v1 nicht erlaubt (V4) — siehe "
    "docs/destructuring.md §3.4");
// The parameter counterpart of RestNotLast.
inline constexpr auto RestParamNotLast =
    brumo::base::FixedText("rest-Parameter (...) muss der letzte Parameter sein");
// The four words stand for the four kinds ExportStatement::Inner can hold: FunctionDecl,
// ConstDecl, VarDecl and ClassDecl.
inline constexpr auto ExportWhat = brumo::base::FixedText(
    "nach 'teile' wird 'funktion', 'fest', 'nimm' oder 'klasse' erwartet, aber %s gefunden");
// Points to section 6, unlike the pattern texts above, which point to section 3.4.
inline constexpr auto ExportDestructuring = brumo::base::FixedText(
    "teile mit Destrukturierung ist in v1 nicht erlaubt (V6) — siehe docs/destructuring.md §6");
inline constexpr auto MethodDocBlankLine = brumo::base::FixedText(
    "Doc-Kommentar (///) darf nicht durch eine Leerzeile von der Methode getrennt sein");
// Inside a class body a doc comment belongs to a method, so this names only `funktion` where
// DocNotBeforeDecl lists every declaration.
inline constexpr auto MethodDocNotBeforeMethod = brumo::base::FixedText(
    "Doc-Kommentar (///) in Klassen-Body muss vor einer Methode (funktion ...) stehen");
inline constexpr auto MethodExpected =
    brumo::base::FixedText("Methode (funktion ...) oder } erwartet, aber %s gefunden");
// Worded like Expected with the wanted part already filled in, so it takes two values and not
// three.
inline constexpr auto MethodNameExpected =
    brumo::base::FixedText("erwartet Methoden-Name, aber %s gefunden (%q)");

// Expressions.
inline constexpr auto ExpressionExpected =
    brumo::base::FixedText("Ausdruck erwartet, aber %s gefunden (%q)");
// SuperCallExpression holds a method name and arguments, so `super` alone has no node. The next
// two texts cover a missing name after the dot and a missing parenthesis after the name. `<name>`
// is plain text, not a placeholder.
inline constexpr auto SuperNotCall = brumo::base::FixedText(
    "super darf nur als Methoden-Aufruf verwendet werden (super.<name>(...))");
inline constexpr auto SuperMethodName =
    brumo::base::FixedText("Methoden-Name nach 'super.' erwartet");
inline constexpr auto SuperNeedsParen =
    brumo::base::FixedText("super.<name> muss aufgerufen werden — '(' fehlt");
inline constexpr auto LogicalWithCoalesce = brumo::base::FixedText(
    "%s und ?? ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) %s c oder a ?? (b %s c) "
    "schreiben");
inline constexpr auto CoalesceWithLogical = brumo::base::FixedText(
    "?? und %s ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) %s c oder a ?? (b %s c) "
    "schreiben");
// The three targets listed are the ones Assignment::Target can hold: Identifier, IndexExpression
// and MemberExpression. The value in parentheses describes the rejected one.
inline constexpr auto BadAssignTarget = brumo::base::FixedText(
    "ungültiges Zuweisungs-Ziel (%s); erwartet wird ein Name, Index- oder Member-Ausdruck");
// The first value is what the name should have followed; the other two describe what was found
// instead.
inline constexpr auto MemberNameExpected =
    brumo::base::FixedText("erwartet Member-Name nach %s, aber %s gefunden (%q)");
// Assignment is an expression in this tree, so `x = 5` could stand wherever a value can. This text
// and the next two explain the mix-up for the three places where a comparison was probably meant.
// The pieces join into one line without breaks, so each needs its own space at the end.
inline constexpr auto AssignInSwitchSubject = brumo::base::FixedText(
    "`=` ist eine Zuweisung, kein Vergleich — meintest du `prüfe x`? Nach `prüfe` steht der Wert, "
    "der "
    "geprüft wird; die Vergleiche stehen in den `fall`-Zweigen (`prüfe x = 5` setzt x auf 5 und "
    "prüft "
    "dann 5 — egal, was vorher in x stand).");
// Suggests no `==`, because a `fall` holds just the value to compare with.
inline constexpr auto AssignInCaseValue = brumo::base::FixedText(
    "`=` ist eine Zuweisung, kein Vergleich. Ein `fall`-Wert ist der Wert, mit dem verglichen wird "
    "(`fall y = 5` setzt y auf 5 und vergleicht dann gegen 5 — egal, was vorher in y stand).");
// Here `==` is the likely intent, so the text offers it.
inline constexpr auto AssignInCondition = brumo::base::FixedText(
    "`=` ist eine Zuweisung, kein Vergleich — meintest du `==`? In einer Bedingung darf nichts "
    "zugewiesen werden (`wenn x = 5` setzt x auf 5, statt zu prüfen, ob x gleich 5 ist).");

// Literals.
inline constexpr auto InterpolationOpen =
    brumo::base::FixedText("Interpolation in Text wurde nicht geschlossen (} fehlt)");
// The first value stands inside the braces, as the interpolation does in the source; the second is
// the error found in it.
inline constexpr auto InterpolationFailed =
    brumo::base::FixedText("Fehler in Interpolation {%s}: %v");
// For an expression that is complete but has something left behind it.
inline constexpr auto TokensAfterExpression =
    brumo::base::FixedText("unerwartete Token nach Ausdruck: %s");

// Tree printer.
inline constexpr auto UnknownNode = brumo::base::FixedText("%s%s<unbekannter Knoten: %T>\n");

// Tree printer: node labels, headings and lines.
inline constexpr auto TreeUnknownPattern = brumo::base::FixedText("<pattern?>");
// Fits the place of the parameter list in TreeParams, giving "Params: (keine)".
inline constexpr auto TreeNoParams = brumo::base::FixedText("(keine)");
// Shows that a parameter has a default without printing the value: `n` becomes "n=…".
inline constexpr auto TreeParamDefault = brumo::base::FixedText("%s=…");
inline constexpr auto TreeDoc = brumo::base::FixedText("Doku: %q");
// Carries its own branch sign and line end, as most of the tree texts do not. TreeProgram,
// TreeModuleDoc and UnknownNode also end their own line.
inline constexpr auto TreeEmptyBlock = brumo::base::FixedText("└── (leer)\n");
inline constexpr auto TreeIf = brumo::base::FixedText("If");
// Texts that end in a colon are headings for a child of the node above; labels of nodes have no
// colon at the end.
inline constexpr auto TreeCondition = brumo::base::FixedText("Bedingung:");
inline constexpr auto TreeThen = brumo::base::FixedText("Dann:");
// IfStatement::Else may be null, and this heading has nothing to stand over then.
inline constexpr auto TreeElse = brumo::base::FixedText("Sonst:");
inline constexpr auto TreeWhile = brumo::base::FixedText("While");
inline constexpr auto TreeBody = brumo::base::FixedText("Body:");
inline constexpr auto TreeFor = brumo::base::FixedText("For: %s");
inline constexpr auto TreeStart = brumo::base::FixedText("Start:");
inline constexpr auto TreeEnd = brumo::base::FixedText("Ende:");
// ForStatement::Step is null when the source gives no `schritt`.
inline constexpr auto TreeStep = brumo::base::FixedText("Schritt:");
// For a loop with one name; TreeForEachPair takes two, for a ForEachStatement whose Value is not
// empty.
inline constexpr auto TreeForEach = brumo::base::FixedText("ForEach: %s");
inline constexpr auto TreeForEachPair = brumo::base::FixedText("ForEach: %s, %s");
inline constexpr auto TreeIn = brumo::base::FixedText("In:");
inline constexpr auto TreeSwitch = brumo::base::FixedText("Switch (prüfe)");
inline constexpr auto TreeSubject = brumo::base::FixedText("Subject:");
// "Wert(e)" serves one value as well as several, so the count needs no second text.
inline constexpr auto TreeCase = brumo::base::FixedText("Fall (%d Wert(e))");
inline constexpr auto TreeCaseValue = brumo::base::FixedText("Wert %d:");
inline constexpr auto TreeDefault = brumo::base::FixedText("Standard:");
inline constexpr auto TreeTry = brumo::base::FixedText("Try (versuche/fange)");
inline constexpr auto TreeTryBody = brumo::base::FixedText("Versuche:");
// The value is the name of the variable that receives the error.
inline constexpr auto TreeCatch = brumo::base::FixedText("Fange (%s):");
inline constexpr auto TreeVarDecl = brumo::base::FixedText("VarDecl: nimm %s");
inline constexpr auto TreeConstDecl = brumo::base::FixedText("ConstDecl: fest %s");
// The second value follows the name directly. TreeExported brings its own leading space, so a
// shared function reads "funktion f (geteilt)" and an empty value leaves no gap.
inline constexpr auto TreeFunctionDecl = brumo::base::FixedText("FunctionDecl: funktion %s%s");
inline constexpr auto TreeExported = brumo::base::FixedText(" (geteilt)");
inline constexpr auto TreeParams = brumo::base::FixedText("Params: %s");
// For a class without a parent; TreeClassDeclParent adds `erbt` and the parent's name as a second
// value.
inline constexpr auto TreeClassDecl = brumo::base::FixedText("ClassDecl: klasse %s");
inline constexpr auto TreeClassDeclParent = brumo::base::FixedText("ClassDecl: klasse %s erbt %s");
inline constexpr auto TreeExport = brumo::base::FixedText("Export (teile)");
inline constexpr auto TreeImport = brumo::base::FixedText("Import: nutze %s");
inline constexpr auto TreeReturn = brumo::base::FixedText("Return (gib)");
inline constexpr auto TreeThrow = brumo::base::FixedText("Throw (wirf)");
inline constexpr auto TreeBreak = brumo::base::FixedText("Break (springe)");
inline constexpr auto TreeContinue = brumo::base::FixedText("Continue (weiter)");
// Label of an expression used as a statement. TreeExpressionPart differs only by its colon and
// heads a part of an interpolated text.
inline constexpr auto TreeExpressionStatement = brumo::base::FixedText("Ausdruck");
inline constexpr auto TreeBlock = brumo::base::FixedText("Block");
// One text for each combination of RangeExpression::Start and End being present or null, down to
// the bare `..`.
inline constexpr auto TreeRangeBoth = brumo::base::FixedText("Range (start..end)");
inline constexpr auto TreeRangeStart = brumo::base::FixedText("Range (start..)");
inline constexpr auto TreeRangeEnd = brumo::base::FixedText("Range (..end)");
inline constexpr auto TreeRangeOpen = brumo::base::FixedText("Range (..)");
inline constexpr auto TreeNumber = brumo::base::FixedText("Number: %s");
inline constexpr auto TreeString = brumo::base::FixedText("String: %q");
inline constexpr auto TreeInterpolated = brumo::base::FixedText("InterpolatedString (%d Teile)");
inline constexpr auto TreeTextPart = brumo::base::FixedText("Text: %q");
inline constexpr auto TreeExpressionPart = brumo::base::FixedText("Ausdruck:");
// Two whole texts, since the words `wahr` and `falsch` are fixed and no value has to be filled in.
inline constexpr auto TreeTrue = brumo::base::FixedText("Boolean: wahr");
inline constexpr auto TreeFalse = brumo::base::FixedText("Boolean: falsch");
inline constexpr auto TreeNil = brumo::base::FixedText("Nil: nichts");
inline constexpr auto TreeIdent = brumo::base::FixedText("Ident: %s");
inline constexpr auto TreeThis = brumo::base::FixedText("This: dies");
// There is no label for a packed list; AsListLiteral gives its ordinary form, which this one fits.
inline constexpr auto TreeList = brumo::base::FixedText("List (%d Elemente)");
inline constexpr auto TreeMap = brumo::base::FixedText("Map (%d Einträge)");
// A MapPair is no node, so this label groups the key and the value that belong together.
inline constexpr auto TreeMapEntry = brumo::base::FixedText("Eintrag");
inline constexpr auto TreeMapKey = brumo::base::FixedText("Schlüssel:");
inline constexpr auto TreeValue = brumo::base::FixedText("Wert:");
// The operator labels take the operator's text, such as "-" or "nicht" here.
inline constexpr auto TreeUnary = brumo::base::FixedText("UnaryOp(%s)");
inline constexpr auto TreeBinary = brumo::base::FixedText("BinaryOp(%s)");
inline constexpr auto TreeLogical = brumo::base::FixedText("LogicalOp(%s)");
inline constexpr auto TreeMembership = brumo::base::FixedText("Membership (in)");
inline constexpr auto TreeAssignment = brumo::base::FixedText("Assignment(%s)");
inline constexpr auto TreeTarget = brumo::base::FixedText("Ziel:");
// The dot is part of the text, so the value is the bare member name.
inline constexpr auto TreeMember = brumo::base::FixedText("Member: .%s");
// Label of the whole index expression; TreeIndexValue, with the colon, heads the index inside it.
inline constexpr auto TreeIndex = brumo::base::FixedText("Index");
inline constexpr auto TreeIndexValue = brumo::base::FixedText("Index:");
inline constexpr auto TreeSlice = brumo::base::FixedText("Slice");
inline constexpr auto TreeSliceRange = brumo::base::FixedText("Bereich:");
inline constexpr auto TreeCall = brumo::base::FixedText("Call (%d Argumente)");
inline constexpr auto TreeArg = brumo::base::FixedText("Arg %d:");
// The class name comes first, then the number of arguments.
inline constexpr auto TreeNew = brumo::base::FixedText("New: neu %s (%d Argumente)");
inline constexpr auto TreeSpread = brumo::base::FixedText("Spread (...)");
inline constexpr auto TreeFunctionLiteral = brumo::base::FixedText("FunctionLiteral");
inline constexpr auto TreeProgram = brumo::base::FixedText("Programm\n");
// Uses the branch sign for an entry with more below it, where TreeEmptyBlock uses the one for a
// last entry.
inline constexpr auto TreeModuleDoc = brumo::base::FixedText("├── Doku (Modul): %q\n");

}  // namespace brumo::parser::msg
