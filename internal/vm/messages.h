// Every text of the bytecode machine that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::vm::msg {

// Holds message templates as compile-time constants whose placeholders are filled by position, as
// MakeIterator does through Errorf. The order and kind of the placeholders is therefore a contract
// with the callers: a reworded text must keep them or the calls must change too. Texts starting
// with "interner Fehler" report a broken state of the machine or its bytecode rather than an
// ordinary mistake in the program. A few entries are no whole messages but nouns and function
// names.
inline constexpr auto NotCallable = brumo::base::FixedText("%s ist nicht aufrufbar");
inline constexpr auto BadBytecodeField =
    brumo::base::FixedText("interner Fehler: VM-Funktion %q hat falsches Bytecode-Feld %T");
// The placeholders take the function's name, then the expected count, then the count received;
// TooManyArgs keeps the same order.
inline constexpr auto TooFewArgs =
    brumo::base::FixedText("Funktion %q: zu wenige Argumente (erwartet %d, bekam %d)");
inline constexpr auto TooManyArgs =
    brumo::base::FixedText("Funktion %q: zu viele Argumente (erwartet %d, bekam %d)");
// The compiler joins the pieces with nothing between them, so the blank at the end of a piece must
// stay or two words run together.
inline constexpr auto ReturnKindWall = brumo::base::FixedText(
    "Funktion %q: die Rückgabetypen mischen komma (IEEE-754) und dezimal (exakt) — vereinheitliche "
    "sie (überall komma oder überall dezimal, z.B. via als_komma(...)/als_dezimal(...))");
inline constexpr auto IpPastEnd =
    brumo::base::FixedText("interner Fehler: IP über Code-Ende hinaus in %q");
inline constexpr auto NoMethod = brumo::base::FixedText("Instanz von %s hat keine Methode %q");
inline constexpr auto UnknownClass = brumo::base::FixedText("unbekannte Klasse %q");
inline constexpr auto NotAClassValue = brumo::base::FixedText("Wert ist keine Klasse, sondern %s");
inline constexpr auto NoConstructor = brumo::base::FixedText(
    "Klasse %q hat keinen Konstruktor (funktion neu), darf also nicht mit Argumenten aufgerufen "
    "werden");
inline constexpr auto WantGanz = brumo::base::FixedText("%s erwartet ganz, bekam %s");
// The limit is a placeholder, so the text stays right when the limit changes.
inline constexpr auto StackTooDeep = brumo::base::FixedText(
    "Aufruf-Stack zu tief (>%d Frames) — möglicherweise unendliche Rekursion");
// The native stack used up before the frame limit: memory the program lacks.
inline constexpr auto StackExhausted =
    brumo::base::FixedText("Speicher erschöpft: das Programm braucht mehr Speicher als vorhanden");

inline constexpr auto UnknownVariable = brumo::base::FixedText("unbekannte Variable %q");
inline constexpr auto BuiltinMissing =
    brumo::base::FixedText("interner Fehler: Builtin %q nicht registriert");
inline constexpr auto ThisOutsideMethod =
    brumo::base::FixedText("dies darf nur in Methoden-Bodies verwendet werden");
inline constexpr auto SuperOutsideMethod =
    brumo::base::FixedText("super darf nur in Methoden-Bodies verwendet werden");
inline constexpr auto SuperNoParent =
    brumo::base::FixedText("super: Klasse %q hat keine Eltern-Klasse");
// The first name is the class whose parent was searched, not the parent itself; the method's name
// follows.
inline constexpr auto SuperNoMethod =
    brumo::base::FixedText("super: Eltern-Klasse von %q hat keine Methode %q");
inline constexpr auto CallNative =
    brumo::base::FixedText("interner Fehler: OpCallNative in Phase 7 nicht aktiv");
// IteratorNext shows the same rule from the other side: it hands out each map key as a String
// value.
inline constexpr auto MapKeyKind =
    brumo::base::FixedText("Karte: Schlüssel muss text sein, war %s");
inline constexpr auto SpreadKind = brumo::base::FixedText("spread (...) erwartet liste, bekam %s");
inline constexpr auto BuildClassFunction =
    brumo::base::FixedText("interner Fehler: BUILD_CLASS erwartete Funktion, bekam %s");
inline constexpr auto BuildClassName =
    brumo::base::FixedText("interner Fehler: BUILD_CLASS erwartete Methoden-Namen, bekam %s");
// The missing parent comes first, the class that names it second.
inline constexpr auto ParentNotFound =
    brumo::base::FixedText("Eltern-Klasse %q nicht gefunden für %q");
inline constexpr auto ParentNotClass = brumo::base::FixedText("%q ist keine Klasse, sondern %s");
inline constexpr auto TryPopEmpty =
    brumo::base::FixedText("interner Fehler: TRY_POP ohne TRY_PUSH");
inline constexpr auto IterNextKind =
    brumo::base::FixedText("interner Fehler: ITER_NEXT erwartet Iterator, bekam %T");
// The opcode is printed as at least two hex digits, so 7 reads 0x07.
inline constexpr auto UnknownOpcode = brumo::base::FixedText("unbekannter Opcode 0x%02x");
inline constexpr auto StepZero = brumo::base::FixedText("Schrittweite darf nicht 0 sein");

inline constexpr auto ListPattern =
    brumo::base::FixedText("Listen-Destructuring erwartet liste, bekam %s");
inline constexpr auto MapPattern =
    brumo::base::FixedText("Karten-Destructuring erwartet karte, bekam %s");

// These nouns have no placeholder and can fill the leading one of a text such as WantGanz:
// "Bereich-Start erwartet ganz, bekam text".
inline constexpr auto SubjectCondition = brumo::base::FixedText("Bedingung");
inline constexpr auto SubjectRangeStart = brumo::base::FixedText("Bereich-Start");
inline constexpr auto SubjectRangeEnd = brumo::base::FixedText("Bereich-Ende");

// Iterators.
inline constexpr auto IterOpenRange =
    brumo::base::FixedText("wiederhole: offene Bereiche werden nicht unterstützt");
// MakeIterator fills in the name of the instance's class, or the general type name when the
// instance has no class.
inline constexpr auto IterInstance = brumo::base::FixedText(
    "wiederhole nicht möglich für Instanz von %s (iteriere-Magic-Method noch nicht unterstützt)");
// The list names the five kinds MakeIterator accepts; a kind added there belongs here too.
inline constexpr auto IterKind =
    brumo::base::FixedText("wiederhole erwartet liste/karte/bereich/text/bytes, bekam %s");

// VM::makeClosure compares a function's name with its own literal of this spelling to leave a
// lambda's Name unset, so both must change together.
inline constexpr auto LambdaName = brumo::base::FixedText("<lambda>");
inline constexpr auto TopLevelName = brumo::base::FixedText("<top-level>");

}  // namespace brumo::vm::msg
