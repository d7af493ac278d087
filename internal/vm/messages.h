// Every text of the bytecode machine that a user sees.
#pragma once

#include <string_view>

namespace brumo::vm::msg {

inline constexpr std::string_view NotCallable = "%s ist nicht aufrufbar";
inline constexpr std::string_view BadBytecodeField =
    "interner Fehler: VM-Funktion %q hat falsches Bytecode-Feld %T";
inline constexpr std::string_view TooFewArgs =
    "Funktion %q: zu wenige Argumente (erwartet %d, bekam %d)";
inline constexpr std::string_view TooManyArgs =
    "Funktion %q: zu viele Argumente (erwartet %d, bekam %d)";
inline constexpr std::string_view ReturnKindWall =
    "Funktion %q: die Rückgabetypen mischen komma (IEEE-754) und dezimal (exakt) — vereinheitliche "
    "sie (überall komma oder überall dezimal, z.B. via als_komma(...)/als_dezimal(...))";
inline constexpr std::string_view IpPastEnd = "interner Fehler: IP über Code-Ende hinaus in %q";
inline constexpr std::string_view NoMethod = "Instanz von %s hat keine Methode %q";
inline constexpr std::string_view UnknownClass = "unbekannte Klasse %q";
inline constexpr std::string_view NotAClassValue = "Wert ist keine Klasse, sondern %s";
inline constexpr std::string_view NoConstructor =
    "Klasse %q hat keinen Konstruktor (funktion neu), darf also nicht mit Argumenten aufgerufen "
    "werden";
inline constexpr std::string_view WantGanz = "%s erwartet ganz, bekam %s";
inline constexpr std::string_view StackTooDeep =
    "Aufruf-Stack zu tief (>%d Frames) — möglicherweise unendliche Rekursion";

inline constexpr std::string_view UnknownVariable = "unbekannte Variable %q";
inline constexpr std::string_view BuiltinMissing = "interner Fehler: Builtin %q nicht registriert";
inline constexpr std::string_view ThisOutsideMethod =
    "dies darf nur in Methoden-Bodies verwendet werden";
inline constexpr std::string_view SuperOutsideMethod =
    "super darf nur in Methoden-Bodies verwendet werden";
inline constexpr std::string_view SuperNoParent = "super: Klasse %q hat keine Eltern-Klasse";
inline constexpr std::string_view SuperNoMethod =
    "super: Eltern-Klasse von %q hat keine Methode %q";
inline constexpr std::string_view CallNative =
    "interner Fehler: OpCallNative in Phase 7 nicht aktiv";
inline constexpr std::string_view MapKeyKind = "Karte: Schlüssel muss text sein, war %s";
inline constexpr std::string_view SpreadKind = "spread (...) erwartet liste, bekam %s";
inline constexpr std::string_view BuildClassFunction =
    "interner Fehler: BUILD_CLASS erwartete Funktion, bekam %s";
inline constexpr std::string_view BuildClassName =
    "interner Fehler: BUILD_CLASS erwartete Methoden-Namen, bekam %s";
inline constexpr std::string_view ParentNotFound = "Eltern-Klasse %q nicht gefunden für %q";
inline constexpr std::string_view ParentNotClass = "%q ist keine Klasse, sondern %s";
inline constexpr std::string_view TryPopEmpty = "interner Fehler: TRY_POP ohne TRY_PUSH";
inline constexpr std::string_view IterNextKind =
    "interner Fehler: ITER_NEXT erwartet Iterator, bekam %T";
inline constexpr std::string_view UnknownOpcode = "unbekannter Opcode 0x%02x";
inline constexpr std::string_view StepZero = "Schrittweite darf nicht 0 sein";

inline constexpr std::string_view ListPattern = "Listen-Destructuring erwartet liste, bekam %s";
inline constexpr std::string_view MapPattern = "Karten-Destructuring erwartet karte, bekam %s";

inline constexpr std::string_view SubjectCondition = "Bedingung";
inline constexpr std::string_view SubjectRangeStart = "Bereich-Start";
inline constexpr std::string_view SubjectRangeEnd = "Bereich-Ende";

// Iterators.
inline constexpr std::string_view IterOpenRange =
    "wiederhole: offene Bereiche werden nicht unterstützt";
inline constexpr std::string_view IterInstance =
    "wiederhole nicht möglich für Instanz von %s (iteriere-Magic-Method noch nicht unterstützt)";
inline constexpr std::string_view IterKind =
    "wiederhole erwartet liste/karte/bereich/text/bytes, bekam %s";

inline constexpr std::string_view LambdaName = "<lambda>";
inline constexpr std::string_view TopLevelName = "<top-level>";

}  // namespace brumo::vm::msg
