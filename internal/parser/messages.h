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
    "Doc-Kommentar (///) muss direkt vor einer Deklaration (funktion, klasse, nimm, fest, teile) stehen";
inline constexpr std::string_view BlockOpen = "Block wurde nicht geschlossen (} fehlt)";
inline constexpr std::string_view SwitchClauseExpected = "fall, standard oder } erwartet, aber %s gefunden";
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
inline constexpr std::string_view RestNotLast = "...rest muss der letzte Eintrag im Listen-Pattern sein";
inline constexpr std::string_view MapPatternDefault =
    "Standardwerte im Karten-Pattern ({name = 0}) sind in v1 nicht erlaubt — siehe docs/destructuring.md §3.4";
inline constexpr std::string_view MapPatternNested =
    "Verschachteltes Karten-Pattern (V3) ist in v1 nicht erlaubt — siehe docs/destructuring.md §3.4";
inline constexpr std::string_view MapPatternRename =
    "Umbenennen im Karten-Pattern ({name: n}) ist in v1 nicht erlaubt — siehe docs/destructuring.md §3.4";
inline constexpr std::string_view ListPatternParam =
    "Listen-Pattern in Funktionsparametern ist in v1 nicht erlaubt (V4) — siehe docs/destructuring.md §3.4";
inline constexpr std::string_view RestParamNotLast = "rest-Parameter (...) muss der letzte Parameter sein";
inline constexpr std::string_view ExportWhat =
    "nach 'teile' wird 'funktion', 'fest', 'nimm' oder 'klasse' erwartet, aber %s gefunden";
inline constexpr std::string_view ExportDestructuring =
    "teile mit Destrukturierung ist in v1 nicht erlaubt (V6) — siehe docs/destructuring.md §6";
inline constexpr std::string_view MethodDocBlankLine =
    "Doc-Kommentar (///) darf nicht durch eine Leerzeile von der Methode getrennt sein";
inline constexpr std::string_view MethodDocNotBeforeMethod =
    "Doc-Kommentar (///) in Klassen-Body muss vor einer Methode (funktion ...) stehen";
inline constexpr std::string_view MethodExpected = "Methode (funktion ...) oder } erwartet, aber %s gefunden";
inline constexpr std::string_view MethodNameExpected = "erwartet Methoden-Name, aber %s gefunden (%q)";

// Expressions.
inline constexpr std::string_view ExpressionExpected = "Ausdruck erwartet, aber %s gefunden (%q)";
inline constexpr std::string_view SuperNotCall =
    "super darf nur als Methoden-Aufruf verwendet werden (super.<name>(...))";
inline constexpr std::string_view SuperMethodName = "Methoden-Name nach 'super.' erwartet";
inline constexpr std::string_view SuperNeedsParen = "super.<name> muss aufgerufen werden — '(' fehlt";
inline constexpr std::string_view LogicalWithCoalesce =
    "%s und ?? ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) %s c oder a ?? (b %s c) schreiben";
inline constexpr std::string_view CoalesceWithLogical =
    "?? und %s ohne Klammern mischen ist nicht erlaubt — bitte (a ?? b) %s c oder a ?? (b %s c) schreiben";
inline constexpr std::string_view BadAssignTarget =
    "ungültiges Zuweisungs-Ziel (%s); erwartet wird ein Name, Index- oder Member-Ausdruck";
inline constexpr std::string_view MemberNameExpected = "erwartet Member-Name nach %s, aber %s gefunden (%q)";
inline constexpr std::string_view AssignInSwitchSubject =
    "`=` ist eine Zuweisung, kein Vergleich — meintest du `prüfe x`? Nach `prüfe` steht der Wert, der "
    "geprüft wird; die Vergleiche stehen in den `fall`-Zweigen (`prüfe x = 5` setzt x auf 5 und prüft "
    "dann 5 — egal, was vorher in x stand).";
inline constexpr std::string_view AssignInCaseValue =
    "`=` ist eine Zuweisung, kein Vergleich. Ein `fall`-Wert ist der Wert, mit dem verglichen wird "
    "(`fall y = 5` setzt y auf 5 und vergleicht dann gegen 5 — egal, was vorher in y stand).";
inline constexpr std::string_view AssignInCondition =
    "`=` ist eine Zuweisung, kein Vergleich — meintest du `==`? In einer Bedingung darf nichts "
    "zugewiesen werden (`wenn x = 5` setzt x auf 5, statt zu prüfen, ob x gleich 5 ist).";

// Literals.
inline constexpr std::string_view InterpolationOpen = "Interpolation in Text wurde nicht geschlossen (} fehlt)";
inline constexpr std::string_view InterpolationFailed = "Fehler in Interpolation {%s}: %v";
inline constexpr std::string_view TokensAfterExpression = "unerwartete Token nach Ausdruck: %s";

// Tree printer.
inline constexpr std::string_view UnknownNode = "%s%s<unbekannter Knoten: %T>\n";

}  // namespace brumo::parser::msg
