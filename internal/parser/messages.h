// Texts of the parser and the tree printer that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::parser::msg {

inline constexpr brumo::base::FixedText Expected = "erwartet %s, aber %s gefunden (%q)";
inline constexpr brumo::base::FixedText TerminatorExpected =
    "Zeilenumbruch oder ; nach Anweisung erwartet, aber %s gefunden";
inline constexpr brumo::base::FixedText DocBlankLine =
    "Doc-Kommentar (///) darf nicht durch eine Leerzeile von der Deklaration getrennt sein";
inline constexpr brumo::base::FixedText DocNotBeforeDecl =
    "Doc-Kommentar (///) muss direkt vor einer Deklaration (funktion, klasse, nimm, fest, teile) "
    "stehen";
inline constexpr brumo::base::FixedText BlockOpen = "Block wurde nicht geschlossen (} fehlt)";
inline constexpr brumo::base::FixedText SwitchClauseExpected =
    "fall, standard oder } erwartet, aber %s gefunden";
inline constexpr brumo::base::FixedText NestingTooDeep =
    "Verschachtelung zu tief: mehr als %d Ebenen sind nicht erlaubt";

// What `expect` wanted, in "erwartet %s, ...".
inline constexpr brumo::base::FixedText WantBlockStart = "{ am Block-Anfang";
inline constexpr brumo::base::FixedText WantLoopVar = "Schleifen-Variable";
inline constexpr brumo::base::FixedText WantAssignAfterLoopVar = "= nach Schleifen-Variable";
inline constexpr brumo::base::FixedText WantBis = "bis nach Start-Wert";
inline constexpr brumo::base::FixedText WantVarName = "Variablen-Name";
inline constexpr brumo::base::FixedText WantSecondVarName = "zweiter Variablen-Name nach Komma";
inline constexpr brumo::base::FixedText WantIn = "in nach Variablen-Name(n)";
inline constexpr brumo::base::FixedText WantSwitchBrace = "{ nach prüfe-Ausdruck";
inline constexpr brumo::base::FixedText WantModuleName = "Modul-Name";
inline constexpr brumo::base::FixedText WantFange = "fange nach versuche-Block";
inline constexpr brumo::base::FixedText WantCatchVar = "Fehler-Variable nach fange";
inline constexpr brumo::base::FixedText WantAssignAfterPattern = "= nach Pattern";
inline constexpr brumo::base::FixedText WantAssignAfterVarName = "= nach Variablen-Name";
inline constexpr brumo::base::FixedText WantConstName = "Konstanten-Name";
inline constexpr brumo::base::FixedText WantAssignAfterConstName = "= nach Konstanten-Name";
inline constexpr brumo::base::FixedText WantRestName = "Name nach ... im Listen-Pattern";
inline constexpr brumo::base::FixedText WantListPatternName = "Name im Listen-Pattern";
inline constexpr brumo::base::FixedText WantListPatternClose =
    "] zum Schließen des Listen-Patterns";
inline constexpr brumo::base::FixedText WantMapPatternName = "Name im Karten-Pattern";
inline constexpr brumo::base::FixedText WantMapPatternClose = "} zum Schließen des Karten-Patterns";
inline constexpr brumo::base::FixedText WantFunctionName = "Funktions-Name";
inline constexpr brumo::base::FixedText WantParamsOpen = "( nach Funktions-Name";
inline constexpr brumo::base::FixedText WantParamName = "Parameter-Name";
inline constexpr brumo::base::FixedText WantParamsClose = ") nach Parameter-Liste";
inline constexpr brumo::base::FixedText WantClassName = "Klassen-Name";
inline constexpr brumo::base::FixedText WantParentName = "Eltern-Klassen-Name nach erbt";
inline constexpr brumo::base::FixedText WantClassBrace = "{ nach Klassen-Kopf";
inline constexpr brumo::base::FixedText WantGroupClose = ") zum Schließen der Klammer";
inline constexpr brumo::base::FixedText WantListClose = "] zum Schließen der Liste";
inline constexpr brumo::base::FixedText WantMapColon = ": nach Karten-Schlüssel";
inline constexpr brumo::base::FixedText WantMapClose = "} zum Schließen der Karte";
inline constexpr brumo::base::FixedText WantNewClass = "Klassen-Name nach neu";
inline constexpr brumo::base::FixedText WantNewModuleClass = "Klassen-Name nach modul.";
inline constexpr brumo::base::FixedText WantNewParen = "( nach Klassen-Name";
inline constexpr brumo::base::FixedText WantArgsClose = ") nach Argument-Liste";
inline constexpr brumo::base::FixedText WantSuperArgsClose = ") nach super-Argumenten";
inline constexpr brumo::base::FixedText WantSliceClose = "] nach Slice";
inline constexpr brumo::base::FixedText WantIndexClose = "] nach Index";

// Declarations, patterns, parameters, exports and classes.
inline constexpr brumo::base::FixedText RestNotLast =
    "...rest muss der letzte Eintrag im Listen-Pattern sein";
inline constexpr brumo::base::FixedText MapPatternDefault =
    "Standardwerte im Karten-Pattern ({name = 0}) sind in v1 nicht erlaubt — siehe "
    "docs/destructuring.md §3.4";
inline constexpr brumo::base::FixedText MapPatternNested =
    "Verschachteltes Karten-Pattern (V3) ist in v1 nicht erlaubt — siehe docs/destructuring.md "
    "§3.4";
inline constexpr brumo::base::FixedText MapPatternRename =
    "Umbenennen im Karten-Pattern ({name: n}) ist in v1 nicht erlaubt — siehe "
    "docs/destructuring.md §3.4";
inline constexpr brumo::base::FixedText ListPatternParam =
    "Listen-Pattern in Funktionsparametern ist in v1 nicht erlaubt (V4) — siehe "
    "docs/destructuring.md §3.4";
inline constexpr brumo::base::FixedText RestParamNotLast =
    "rest-Parameter (...) muss der letzte Parameter sein";
inline constexpr brumo::base::FixedText ExportWhat =
    "nach 'teile' wird 'funktion', 'fest', 'nimm' oder 'klasse' erwartet, aber %s gefunden";
inline constexpr brumo::base::FixedText ExportDestructuring =
    "teile mit Destrukturierung ist in v1 nicht erlaubt (V6) — siehe docs/destructuring.md §6";
inline constexpr brumo::base::FixedText MethodDocBlankLine =
    "Doc-Kommentar (///) darf nicht durch eine Leerzeile von der Methode getrennt sein";
inline constexpr brumo::base::FixedText MethodDocNotBeforeMethod =
    "Doc-Kommentar (///) in Klassen-Body muss vor einer Methode (funktion ...) stehen";
inline constexpr brumo::base::FixedText MethodExpected =
    "Methode (funktion ...) oder } erwartet, aber %s gefunden";
inline constexpr brumo::base::FixedText MethodNameExpected =
    "erwartet Methoden-Name, aber %s gefunden (%q)";

// Expressions.
inline constexpr brumo::base::FixedText ExpressionExpected =
    "Ausdruck erwartet, aber %s gefunden (%q)";
inline constexpr brumo::base::FixedText SuperNotCall =
    "super darf nur als Methoden-Aufruf verwendet werden (super.<name>(...))";
inline constexpr brumo::base::FixedText SuperMethodName = "Methoden-Name nach 'super.' erwartet";
inline constexpr brumo::base::FixedText SuperNeedsParen =
    "super.<name> muss aufgerufen werden — '(' fehlt";
inline constexpr brumo::base::FixedText LogicalWithCoalesce =
    "%s und ?? ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) %s c oder a ?? (b %s c) "
    "schreiben";
inline constexpr brumo::base::FixedText CoalesceWithLogical =
    "?? und %s ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) %s c oder a ?? (b %s c) "
    "schreiben";
inline constexpr brumo::base::FixedText BadAssignTarget =
    "ungültiges Zuweisungs-Ziel (%s); erwartet wird ein Name, Index- oder Member-Ausdruck";
inline constexpr brumo::base::FixedText MemberNameExpected =
    "erwartet Member-Name nach %s, aber %s gefunden (%q)";
inline constexpr brumo::base::FixedText AssignInSwitchSubject =
    "`=` ist eine Zuweisung, kein Vergleich — meintest du `prüfe x`? Nach `prüfe` steht der Wert, "
    "der "
    "geprüft wird; die Vergleiche stehen in den `fall`-Zweigen (`prüfe x = 5` setzt x auf 5 und "
    "prüft "
    "dann 5 — egal, was vorher in x stand).";
inline constexpr brumo::base::FixedText AssignInCaseValue =
    "`=` ist eine Zuweisung, kein Vergleich. Ein `fall`-Wert ist der Wert, mit dem verglichen wird "
    "(`fall y = 5` setzt y auf 5 und vergleicht dann gegen 5 — egal, was vorher in y stand).";
inline constexpr brumo::base::FixedText AssignInCondition =
    "`=` ist eine Zuweisung, kein Vergleich — meintest du `==`? In einer Bedingung darf nichts "
    "zugewiesen werden (`wenn x = 5` setzt x auf 5, statt zu prüfen, ob x gleich 5 ist).";

// Literals.
inline constexpr brumo::base::FixedText InterpolationOpen =
    "Interpolation in Text wurde nicht geschlossen (} fehlt)";
inline constexpr brumo::base::FixedText InterpolationFailed = "Fehler in Interpolation {%s}: %v";
inline constexpr brumo::base::FixedText TokensAfterExpression =
    "unerwartete Token nach Ausdruck: %s";

// Tree printer.
inline constexpr brumo::base::FixedText UnknownNode = "%s%s<unbekannter Knoten: %T>\n";

// Tree printer: node labels, headings and lines.
inline constexpr brumo::base::FixedText TreeUnknownPattern = "<pattern?>";
inline constexpr brumo::base::FixedText TreeNoParams = "(keine)";
inline constexpr brumo::base::FixedText TreeParamDefault = "%s=…";
inline constexpr brumo::base::FixedText TreeDoc = "Doku: %q";
inline constexpr brumo::base::FixedText TreeEmptyBlock = "└── (leer)\n";
inline constexpr brumo::base::FixedText TreeIf = "If";
inline constexpr brumo::base::FixedText TreeCondition = "Bedingung:";
inline constexpr brumo::base::FixedText TreeThen = "Dann:";
inline constexpr brumo::base::FixedText TreeElse = "Sonst:";
inline constexpr brumo::base::FixedText TreeWhile = "While";
inline constexpr brumo::base::FixedText TreeBody = "Body:";
inline constexpr brumo::base::FixedText TreeFor = "For: %s";
inline constexpr brumo::base::FixedText TreeStart = "Start:";
inline constexpr brumo::base::FixedText TreeEnd = "Ende:";
inline constexpr brumo::base::FixedText TreeStep = "Schritt:";
inline constexpr brumo::base::FixedText TreeForEach = "ForEach: %s";
inline constexpr brumo::base::FixedText TreeForEachPair = "ForEach: %s, %s";
inline constexpr brumo::base::FixedText TreeIn = "In:";
inline constexpr brumo::base::FixedText TreeSwitch = "Switch (prüfe)";
inline constexpr brumo::base::FixedText TreeSubject = "Subject:";
inline constexpr brumo::base::FixedText TreeCase = "Fall (%d Wert(e))";
inline constexpr brumo::base::FixedText TreeCaseValue = "Wert %d:";
inline constexpr brumo::base::FixedText TreeDefault = "Standard:";
inline constexpr brumo::base::FixedText TreeTry = "Try (versuche/fange)";
inline constexpr brumo::base::FixedText TreeTryBody = "Versuche:";
inline constexpr brumo::base::FixedText TreeCatch = "Fange (%s):";
inline constexpr brumo::base::FixedText TreeVarDecl = "VarDecl: nimm %s";
inline constexpr brumo::base::FixedText TreeConstDecl = "ConstDecl: fest %s";
inline constexpr brumo::base::FixedText TreeFunctionDecl = "FunctionDecl: funktion %s%s";
inline constexpr brumo::base::FixedText TreeExported = " (geteilt)";
inline constexpr brumo::base::FixedText TreeParams = "Params: %s";
inline constexpr brumo::base::FixedText TreeClassDecl = "ClassDecl: klasse %s";
inline constexpr brumo::base::FixedText TreeClassDeclParent = "ClassDecl: klasse %s erbt %s";
inline constexpr brumo::base::FixedText TreeExport = "Export (teile)";
inline constexpr brumo::base::FixedText TreeImport = "Import: nutze %s";
inline constexpr brumo::base::FixedText TreeReturn = "Return (gib)";
inline constexpr brumo::base::FixedText TreeThrow = "Throw (wirf)";
inline constexpr brumo::base::FixedText TreeBreak = "Break (springe)";
inline constexpr brumo::base::FixedText TreeContinue = "Continue (weiter)";
inline constexpr brumo::base::FixedText TreeExpressionStatement = "Ausdruck";
inline constexpr brumo::base::FixedText TreeBlock = "Block";
inline constexpr brumo::base::FixedText TreeRangeBoth = "Range (start..end)";
inline constexpr brumo::base::FixedText TreeRangeStart = "Range (start..)";
inline constexpr brumo::base::FixedText TreeRangeEnd = "Range (..end)";
inline constexpr brumo::base::FixedText TreeRangeOpen = "Range (..)";
inline constexpr brumo::base::FixedText TreeNumber = "Number: %s";
inline constexpr brumo::base::FixedText TreeString = "String: %q";
inline constexpr brumo::base::FixedText TreeInterpolated = "InterpolatedString (%d Teile)";
inline constexpr brumo::base::FixedText TreeTextPart = "Text: %q";
inline constexpr brumo::base::FixedText TreeExpressionPart = "Ausdruck:";
inline constexpr brumo::base::FixedText TreeTrue = "Boolean: wahr";
inline constexpr brumo::base::FixedText TreeFalse = "Boolean: falsch";
inline constexpr brumo::base::FixedText TreeNil = "Nil: nichts";
inline constexpr brumo::base::FixedText TreeIdent = "Ident: %s";
inline constexpr brumo::base::FixedText TreeThis = "This: dies";
inline constexpr brumo::base::FixedText TreeList = "List (%d Elemente)";
inline constexpr brumo::base::FixedText TreeMap = "Map (%d Einträge)";
inline constexpr brumo::base::FixedText TreeMapEntry = "Eintrag";
inline constexpr brumo::base::FixedText TreeMapKey = "Schlüssel:";
inline constexpr brumo::base::FixedText TreeValue = "Wert:";
inline constexpr brumo::base::FixedText TreeUnary = "UnaryOp(%s)";
inline constexpr brumo::base::FixedText TreeBinary = "BinaryOp(%s)";
inline constexpr brumo::base::FixedText TreeLogical = "LogicalOp(%s)";
inline constexpr brumo::base::FixedText TreeMembership = "Membership (in)";
inline constexpr brumo::base::FixedText TreeAssignment = "Assignment(%s)";
inline constexpr brumo::base::FixedText TreeTarget = "Ziel:";
inline constexpr brumo::base::FixedText TreeMember = "Member: .%s";
inline constexpr brumo::base::FixedText TreeIndex = "Index";
inline constexpr brumo::base::FixedText TreeIndexValue = "Index:";
inline constexpr brumo::base::FixedText TreeSlice = "Slice";
inline constexpr brumo::base::FixedText TreeSliceRange = "Bereich:";
inline constexpr brumo::base::FixedText TreeCall = "Call (%d Argumente)";
inline constexpr brumo::base::FixedText TreeArg = "Arg %d:";
inline constexpr brumo::base::FixedText TreeNew = "New: neu %s (%d Argumente)";
inline constexpr brumo::base::FixedText TreeSpread = "Spread (...)";
inline constexpr brumo::base::FixedText TreeFunctionLiteral = "FunctionLiteral";
inline constexpr brumo::base::FixedText TreeProgram = "Programm\n";
inline constexpr brumo::base::FixedText TreeModuleDoc = "├── Doku (Modul): %q\n";

}  // namespace brumo::parser::msg
