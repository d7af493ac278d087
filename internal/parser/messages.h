// Texts of the parser and the tree printer that users see.
#pragma once

#include <string_view>

namespace brumo::parser::msg {

inline constexpr std::string_view Expected = "erwartet %s, aber %s gefunden (%q)";
inline constexpr std::string_view TerminatorExpected =
    "Zeilenumbruch oder ; nach Anweisung erwartet, aber %s gefunden";
inline constexpr std::string_view DocBlankLine =
    "Doc-Kommentar (///) darf nicht durch eine Leerzeile von der Deklaration getrennt sein";
inline constexpr std::string_view DocNotBeforeDecl =
    "Doc-Kommentar (///) muss direkt vor einer Deklaration (funktion, klasse, nimm, fest, teile) "
    "stehen";
inline constexpr std::string_view BlockOpen = "Block wurde nicht geschlossen (} fehlt)";
inline constexpr std::string_view SwitchClauseExpected =
    "fall, standard oder } erwartet, aber %s gefunden";
inline constexpr std::string_view NestingTooDeep =
    "Verschachtelung zu tief: mehr als %d Ebenen sind nicht erlaubt";

// What `expect` wanted, in "erwartet %s, ...".
inline constexpr std::string_view WantBlockStart = "{ am Block-Anfang";
inline constexpr std::string_view WantLoopVar = "Schleifen-Variable";
inline constexpr std::string_view WantAssignAfterLoopVar = "= nach Schleifen-Variable";
inline constexpr std::string_view WantBis = "bis nach Start-Wert";
inline constexpr std::string_view WantVarName = "Variablen-Name";
inline constexpr std::string_view WantSecondVarName = "zweiter Variablen-Name nach Komma";
inline constexpr std::string_view WantIn = "in nach Variablen-Name(n)";
inline constexpr std::string_view WantSwitchBrace = "{ nach prüfe-Ausdruck";
inline constexpr std::string_view WantModuleName = "Modul-Name";
inline constexpr std::string_view WantFange = "fange nach versuche-Block";
inline constexpr std::string_view WantCatchVar = "Fehler-Variable nach fange";
inline constexpr std::string_view WantAssignAfterPattern = "= nach Pattern";
inline constexpr std::string_view WantAssignAfterVarName = "= nach Variablen-Name";
inline constexpr std::string_view WantConstName = "Konstanten-Name";
inline constexpr std::string_view WantAssignAfterConstName = "= nach Konstanten-Name";
inline constexpr std::string_view WantRestName = "Name nach ... im Listen-Pattern";
inline constexpr std::string_view WantListPatternName = "Name im Listen-Pattern";
inline constexpr std::string_view WantListPatternClose = "] zum Schließen des Listen-Patterns";
inline constexpr std::string_view WantMapPatternName = "Name im Karten-Pattern";
inline constexpr std::string_view WantMapPatternClose = "} zum Schließen des Karten-Patterns";
inline constexpr std::string_view WantFunctionName = "Funktions-Name";
inline constexpr std::string_view WantParamsOpen = "( nach Funktions-Name";
inline constexpr std::string_view WantParamName = "Parameter-Name";
inline constexpr std::string_view WantParamsClose = ") nach Parameter-Liste";
inline constexpr std::string_view WantClassName = "Klassen-Name";
inline constexpr std::string_view WantParentName = "Eltern-Klassen-Name nach erbt";
inline constexpr std::string_view WantClassBrace = "{ nach Klassen-Kopf";
inline constexpr std::string_view WantGroupClose = ") zum Schließen der Klammer";
inline constexpr std::string_view WantListClose = "] zum Schließen der Liste";
inline constexpr std::string_view WantMapColon = ": nach Karten-Schlüssel";
inline constexpr std::string_view WantMapClose = "} zum Schließen der Karte";
inline constexpr std::string_view WantNewClass = "Klassen-Name nach neu";
inline constexpr std::string_view WantNewModuleClass = "Klassen-Name nach modul.";
inline constexpr std::string_view WantNewParen = "( nach Klassen-Name";
inline constexpr std::string_view WantArgsClose = ") nach Argument-Liste";
inline constexpr std::string_view WantSuperArgsClose = ") nach super-Argumenten";
inline constexpr std::string_view WantSliceClose = "] nach Slice";
inline constexpr std::string_view WantIndexClose = "] nach Index";

// Declarations, patterns, parameters, exports and classes.
inline constexpr std::string_view RestNotLast =
    "...rest muss der letzte Eintrag im Listen-Pattern sein";
inline constexpr std::string_view MapPatternDefault =
    "Standardwerte im Karten-Pattern ({name = 0}) sind in v1 nicht erlaubt — siehe "
    "docs/destructuring.md §3.4";
inline constexpr std::string_view MapPatternNested =
    "Verschachteltes Karten-Pattern (V3) ist in v1 nicht erlaubt — siehe docs/destructuring.md "
    "§3.4";
inline constexpr std::string_view MapPatternRename =
    "Umbenennen im Karten-Pattern ({name: n}) ist in v1 nicht erlaubt — siehe "
    "docs/destructuring.md §3.4";
inline constexpr std::string_view ListPatternParam =
    "Listen-Pattern in Funktionsparametern ist in v1 nicht erlaubt (V4) — siehe "
    "docs/destructuring.md §3.4";
inline constexpr std::string_view RestParamNotLast =
    "rest-Parameter (...) muss der letzte Parameter sein";
inline constexpr std::string_view ExportWhat =
    "nach 'teile' wird 'funktion', 'fest', 'nimm' oder 'klasse' erwartet, aber %s gefunden";
inline constexpr std::string_view ExportDestructuring =
    "teile mit Destrukturierung ist in v1 nicht erlaubt (V6) — siehe docs/destructuring.md §6";
inline constexpr std::string_view MethodDocBlankLine =
    "Doc-Kommentar (///) darf nicht durch eine Leerzeile von der Methode getrennt sein";
inline constexpr std::string_view MethodDocNotBeforeMethod =
    "Doc-Kommentar (///) in Klassen-Body muss vor einer Methode (funktion ...) stehen";
inline constexpr std::string_view MethodExpected =
    "Methode (funktion ...) oder } erwartet, aber %s gefunden";
inline constexpr std::string_view MethodNameExpected =
    "erwartet Methoden-Name, aber %s gefunden (%q)";

// Expressions.
inline constexpr std::string_view ExpressionExpected = "Ausdruck erwartet, aber %s gefunden (%q)";
inline constexpr std::string_view SuperNotCall =
    "super darf nur als Methoden-Aufruf verwendet werden (super.<name>(...))";
inline constexpr std::string_view SuperMethodName = "Methoden-Name nach 'super.' erwartet";
inline constexpr std::string_view SuperNeedsParen =
    "super.<name> muss aufgerufen werden — '(' fehlt";
inline constexpr std::string_view LogicalWithCoalesce =
    "%s und ?? ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) %s c oder a ?? (b %s c) "
    "schreiben";
inline constexpr std::string_view CoalesceWithLogical =
    "?? und %s ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) %s c oder a ?? (b %s c) "
    "schreiben";
inline constexpr std::string_view BadAssignTarget =
    "ungültiges Zuweisungs-Ziel (%s); erwartet wird ein Name, Index- oder Member-Ausdruck";
inline constexpr std::string_view MemberNameExpected =
    "erwartet Member-Name nach %s, aber %s gefunden (%q)";
inline constexpr std::string_view AssignInSwitchSubject =
    "`=` ist eine Zuweisung, kein Vergleich — meintest du `prüfe x`? Nach `prüfe` steht der Wert, "
    "der "
    "geprüft wird; die Vergleiche stehen in den `fall`-Zweigen (`prüfe x = 5` setzt x auf 5 und "
    "prüft "
    "dann 5 — egal, was vorher in x stand).";
inline constexpr std::string_view AssignInCaseValue =
    "`=` ist eine Zuweisung, kein Vergleich. Ein `fall`-Wert ist der Wert, mit dem verglichen wird "
    "(`fall y = 5` setzt y auf 5 und vergleicht dann gegen 5 — egal, was vorher in y stand).";
inline constexpr std::string_view AssignInCondition =
    "`=` ist eine Zuweisung, kein Vergleich — meintest du `==`? In einer Bedingung darf nichts "
    "zugewiesen werden (`wenn x = 5` setzt x auf 5, statt zu prüfen, ob x gleich 5 ist).";

// Literals.
inline constexpr std::string_view InterpolationOpen =
    "Interpolation in Text wurde nicht geschlossen (} fehlt)";
inline constexpr std::string_view InterpolationFailed = "Fehler in Interpolation {%s}: %v";
inline constexpr std::string_view TokensAfterExpression = "unerwartete Token nach Ausdruck: %s";

// Tree printer.
inline constexpr std::string_view UnknownNode = "%s%s<unbekannter Knoten: %T>\n";

// Tree printer: node labels, headings and lines.
inline constexpr std::string_view TreeUnknownPattern = "<pattern?>";
inline constexpr std::string_view TreeNoParams = "(keine)";
inline constexpr std::string_view TreeParamDefault = "%s=…";
inline constexpr std::string_view TreeDoc = "Doku: %q";
inline constexpr std::string_view TreeEmptyBlock = "└── (leer)\n";
inline constexpr std::string_view TreeIf = "If";
inline constexpr std::string_view TreeCondition = "Bedingung:";
inline constexpr std::string_view TreeThen = "Dann:";
inline constexpr std::string_view TreeElse = "Sonst:";
inline constexpr std::string_view TreeWhile = "While";
inline constexpr std::string_view TreeBody = "Body:";
inline constexpr std::string_view TreeFor = "For: %s";
inline constexpr std::string_view TreeStart = "Start:";
inline constexpr std::string_view TreeEnd = "Ende:";
inline constexpr std::string_view TreeStep = "Schritt:";
inline constexpr std::string_view TreeForEach = "ForEach: %s";
inline constexpr std::string_view TreeForEachPair = "ForEach: %s, %s";
inline constexpr std::string_view TreeIn = "In:";
inline constexpr std::string_view TreeSwitch = "Switch (prüfe)";
inline constexpr std::string_view TreeSubject = "Subject:";
inline constexpr std::string_view TreeCase = "Fall (%d Wert(e))";
inline constexpr std::string_view TreeCaseValue = "Wert %d:";
inline constexpr std::string_view TreeDefault = "Standard:";
inline constexpr std::string_view TreeTry = "Try (versuche/fange)";
inline constexpr std::string_view TreeTryBody = "Versuche:";
inline constexpr std::string_view TreeCatch = "Fange (%s):";
inline constexpr std::string_view TreeVarDecl = "VarDecl: nimm %s";
inline constexpr std::string_view TreeConstDecl = "ConstDecl: fest %s";
inline constexpr std::string_view TreeFunctionDecl = "FunctionDecl: funktion %s%s";
inline constexpr std::string_view TreeExported = " (geteilt)";
inline constexpr std::string_view TreeParams = "Params: %s";
inline constexpr std::string_view TreeClassDecl = "ClassDecl: klasse %s";
inline constexpr std::string_view TreeClassDeclParent = "ClassDecl: klasse %s erbt %s";
inline constexpr std::string_view TreeExport = "Export (teile)";
inline constexpr std::string_view TreeImport = "Import: nutze %s";
inline constexpr std::string_view TreeReturn = "Return (gib)";
inline constexpr std::string_view TreeThrow = "Throw (wirf)";
inline constexpr std::string_view TreeBreak = "Break (springe)";
inline constexpr std::string_view TreeContinue = "Continue (weiter)";
inline constexpr std::string_view TreeExpressionStatement = "Ausdruck";
inline constexpr std::string_view TreeBlock = "Block";
inline constexpr std::string_view TreeRangeBoth = "Range (start..end)";
inline constexpr std::string_view TreeRangeStart = "Range (start..)";
inline constexpr std::string_view TreeRangeEnd = "Range (..end)";
inline constexpr std::string_view TreeRangeOpen = "Range (..)";
inline constexpr std::string_view TreeNumber = "Number: %s";
inline constexpr std::string_view TreeString = "String: %q";
inline constexpr std::string_view TreeInterpolated = "InterpolatedString (%d Teile)";
inline constexpr std::string_view TreeTextPart = "Text: %q";
inline constexpr std::string_view TreeExpressionPart = "Ausdruck:";
inline constexpr std::string_view TreeTrue = "Boolean: wahr";
inline constexpr std::string_view TreeFalse = "Boolean: falsch";
inline constexpr std::string_view TreeNil = "Nil: nichts";
inline constexpr std::string_view TreeIdent = "Ident: %s";
inline constexpr std::string_view TreeThis = "This: dies";
inline constexpr std::string_view TreeList = "List (%d Elemente)";
inline constexpr std::string_view TreeMap = "Map (%d Einträge)";
inline constexpr std::string_view TreeMapEntry = "Eintrag";
inline constexpr std::string_view TreeMapKey = "Schlüssel:";
inline constexpr std::string_view TreeValue = "Wert:";
inline constexpr std::string_view TreeUnary = "UnaryOp(%s)";
inline constexpr std::string_view TreeBinary = "BinaryOp(%s)";
inline constexpr std::string_view TreeLogical = "LogicalOp(%s)";
inline constexpr std::string_view TreeMembership = "Membership (in)";
inline constexpr std::string_view TreeAssignment = "Assignment(%s)";
inline constexpr std::string_view TreeTarget = "Ziel:";
inline constexpr std::string_view TreeMember = "Member: .%s";
inline constexpr std::string_view TreeIndex = "Index";
inline constexpr std::string_view TreeIndexValue = "Index:";
inline constexpr std::string_view TreeSlice = "Slice";
inline constexpr std::string_view TreeSliceRange = "Bereich:";
inline constexpr std::string_view TreeCall = "Call (%d Argumente)";
inline constexpr std::string_view TreeArg = "Arg %d:";
inline constexpr std::string_view TreeNew = "New: neu %s (%d Argumente)";
inline constexpr std::string_view TreeSpread = "Spread (...)";
inline constexpr std::string_view TreeFunctionLiteral = "FunctionLiteral";
inline constexpr std::string_view TreeProgram = "Programm\n";
inline constexpr std::string_view TreeModuleDoc = "├── Doku (Modul): %q\n";

}  // namespace brumo::parser::msg
