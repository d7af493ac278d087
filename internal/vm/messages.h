// Every text of the bytecode machine that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::vm::msg {

inline constexpr brumo::base::FixedText NotCallable = "%s ist nicht aufrufbar";
inline constexpr brumo::base::FixedText BadBytecodeField =
    "interner Fehler: VM-Funktion %q hat falsches Bytecode-Feld %T";
inline constexpr brumo::base::FixedText TooFewArgs =
    "Funktion %q: zu wenige Argumente (erwartet %d, bekam %d)";
inline constexpr brumo::base::FixedText TooManyArgs =
    "Funktion %q: zu viele Argumente (erwartet %d, bekam %d)";
inline constexpr brumo::base::FixedText ReturnKindWall =
    "Funktion %q: die Rückgabetypen mischen komma (IEEE-754) und dezimal (exakt) — vereinheitliche "
    "sie (überall komma oder überall dezimal, z.B. via als_komma(...)/als_dezimal(...))";
inline constexpr brumo::base::FixedText IpPastEnd =
    "interner Fehler: IP über Code-Ende hinaus in %q";
inline constexpr brumo::base::FixedText NoMethod = "Instanz von %s hat keine Methode %q";
inline constexpr brumo::base::FixedText UnknownClass = "unbekannte Klasse %q";
inline constexpr brumo::base::FixedText NotAClassValue = "Wert ist keine Klasse, sondern %s";
inline constexpr brumo::base::FixedText NoConstructor =
    "Klasse %q hat keinen Konstruktor (funktion neu), darf also nicht mit Argumenten aufgerufen "
    "werden";
inline constexpr brumo::base::FixedText WantGanz = "%s erwartet ganz, bekam %s";
inline constexpr brumo::base::FixedText StackTooDeep =
    "Aufruf-Stack zu tief (>%d Frames) — möglicherweise unendliche Rekursion";

inline constexpr brumo::base::FixedText UnknownVariable = "unbekannte Variable %q";
inline constexpr brumo::base::FixedText BuiltinMissing =
    "interner Fehler: Builtin %q nicht registriert";
inline constexpr brumo::base::FixedText ThisOutsideMethod =
    "dies darf nur in Methoden-Bodies verwendet werden";
inline constexpr brumo::base::FixedText SuperOutsideMethod =
    "super darf nur in Methoden-Bodies verwendet werden";
inline constexpr brumo::base::FixedText SuperNoParent = "super: Klasse %q hat keine Eltern-Klasse";
inline constexpr brumo::base::FixedText SuperNoMethod =
    "super: Eltern-Klasse von %q hat keine Methode %q";
inline constexpr brumo::base::FixedText CallNative =
    "interner Fehler: OpCallNative in Phase 7 nicht aktiv";
inline constexpr brumo::base::FixedText MapKeyKind = "Karte: Schlüssel muss text sein, war %s";
inline constexpr brumo::base::FixedText SpreadKind = "spread (...) erwartet liste, bekam %s";
inline constexpr brumo::base::FixedText BuildClassFunction =
    "interner Fehler: BUILD_CLASS erwartete Funktion, bekam %s";
inline constexpr brumo::base::FixedText BuildClassName =
    "interner Fehler: BUILD_CLASS erwartete Methoden-Namen, bekam %s";
inline constexpr brumo::base::FixedText ParentNotFound = "Eltern-Klasse %q nicht gefunden für %q";
inline constexpr brumo::base::FixedText ParentNotClass = "%q ist keine Klasse, sondern %s";
inline constexpr brumo::base::FixedText TryPopEmpty = "interner Fehler: TRY_POP ohne TRY_PUSH";
inline constexpr brumo::base::FixedText IterNextKind =
    "interner Fehler: ITER_NEXT erwartet Iterator, bekam %T";
inline constexpr brumo::base::FixedText UnknownOpcode = "unbekannter Opcode 0x%02x";
inline constexpr brumo::base::FixedText StepZero = "Schrittweite darf nicht 0 sein";

inline constexpr brumo::base::FixedText ListPattern =
    "Listen-Destructuring erwartet liste, bekam %s";
inline constexpr brumo::base::FixedText MapPattern =
    "Karten-Destructuring erwartet karte, bekam %s";

inline constexpr brumo::base::FixedText SubjectCondition = "Bedingung";
inline constexpr brumo::base::FixedText SubjectRangeStart = "Bereich-Start";
inline constexpr brumo::base::FixedText SubjectRangeEnd = "Bereich-Ende";

// Iterators.
inline constexpr brumo::base::FixedText IterOpenRange =
    "wiederhole: offene Bereiche werden nicht unterstützt";
inline constexpr brumo::base::FixedText IterInstance =
    "wiederhole nicht möglich für Instanz von %s (iteriere-Magic-Method noch nicht unterstützt)";
inline constexpr brumo::base::FixedText IterKind =
    "wiederhole erwartet liste/karte/bereich/text/bytes, bekam %s";

inline constexpr brumo::base::FixedText LambdaName = "<lambda>";
inline constexpr brumo::base::FixedText TopLevelName = "<top-level>";

}  // namespace brumo::vm::msg
