// Every text of the bytecode compiler and its listings that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::bytecode::msg {

// Gathers the German texts for compile errors and the markers used in listings, as compile-time
// constants. The placeholders are filled at the place of use, so their number, order and kind must
// match the arguments passed there. The limits named in the texts repeat checks made elsewhere and
// have to change together with them. Most go through the project's formatter, which takes %q and
// %T; standard printf has neither.
inline constexpr auto ErrorWithFile = brumo::base::FixedText("%s:%d:%d: %s");
// Used when the position has no file name; it takes the same arguments without the first.
inline constexpr auto ErrorWithoutFile = brumo::base::FixedText("Zeile %d, Spalte %d: %s");

// Limits of the encoding.
inline constexpr auto PoolFull =
    brumo::base::FixedText("Konstanten-Pool voll (>65535 Eintraege) — Funktion zu gross");
// Raised once 65535 slots are taken, so the highest slot is 65534.
inline constexpr auto TooManyLocals =
    brumo::base::FixedText("zu viele Locals in einer Funktion (>65535)");
// Takes no function name because addUpvalue reports it directly; resolveLoad and resolveStore add
// the position.
inline constexpr auto TooManyUpvalues =
    brumo::base::FixedText("zu viele Upvalues in einer Funktion (>255)");
inline constexpr auto ClosureTooManyUpvalues =
    brumo::base::FixedText("Funktion %s hat zu viele Upvalues (>255)");
// A closure stores each source index in one byte, although the resolver keeps it as u16. Slot 255
// still fits, slot 256 does not.
inline constexpr auto UpvalueSourceTooBig =
    brumo::base::FixedText("Funktion %s: Upvalue-Quelle %d ueberschreitet u8");
// The number shown is the distance, not the target; 32767 is the last forward distance accepted.
inline constexpr auto JumpOutOfRange =
    brumo::base::FixedText("Jump-Offset ausserhalb s16-Bereich: %d");
inline constexpr auto TryBodyTooLong = brumo::base::FixedText("Try-Body zu lang");
// Calls carry their argument count in a u8 field, hence 255.
inline constexpr auto TooManyArgs =
    brumo::base::FixedText("Funktions-Aufruf hat zu viele Argumente (>255)");
inline constexpr auto NewTooManyArgs = brumo::base::FixedText("neu %s: zu viele Argumente (>255)");
inline constexpr auto SuperTooManyArgs =
    brumo::base::FixedText("super.%s: zu viele Argumente (>255)");
inline constexpr auto ListTooBig =
    brumo::base::FixedText("Listen-Literal zu gross (>65535 Elemente)");
// Counts pairs, not single values, so a map at the limit has twice as many keys and values
// together.
inline constexpr auto MapTooBig = brumo::base::FixedText("Karten-Literal zu gross (>65535 Paare)");
inline constexpr auto TooManyParts =
    brumo::base::FixedText("zu viele Interpolations-Teile (>65535)");
inline constexpr auto TooManyMethods = brumo::base::FixedText("Klasse %s hat zu viele Methoden");
// Allows 65536, one more than the constant pool, since a nested function's u16 index reserves no
// value as a sentinel.
inline constexpr auto TooManyFunctions =
    brumo::base::FixedText("Funktion %s hat zu viele verschachtelte Funktionen (>65536)");

// Declarations (the same texts as the interpreter's environments).
inline constexpr auto RedeclareConst = brumo::base::FixedText(
    "'%s' ist fest (deklariert in Zeile %d) und kann nicht erneut deklariert werden.\n"
    "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
    "        nutze von Anfang an `nimm`.");
// Takes the name and the line of the earlier declaration in the same scope. Declaring a constant
// over a variable of an outer scope does not lead here.
inline constexpr auto ConstOverVar = brumo::base::FixedText(
    "'%s' wurde bereits in Zeile %d als nimm-Variable deklariert.\n"
    "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
    "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.");
// Covers constants of the current function and of enclosing ones; resolveStore checks both before
// it emits anything.
inline constexpr auto ConstReassign =
    brumo::base::FixedText("Konstante %q darf nicht neu zugewiesen werden");
// Reached only after the search for locals and captured variables has failed, so a variable that
// shares a built-in's name can still be assigned.
inline constexpr auto BuiltinReassign =
    brumo::base::FixedText("eingebaute Funktion %q darf nicht ueberschrieben werden");

// Statements and expressions.
inline constexpr auto UnknownStatement = brumo::base::FixedText("unbekanntes Statement %T");
inline constexpr auto UnknownPattern =
    brumo::base::FixedText("unbekanntes Destructuring-Pattern %T");
inline constexpr auto UnknownExpression = brumo::base::FixedText("unbekannter Ausdruck %T");
inline constexpr auto BreakOutsideLoop =
    brumo::base::FixedText("springe ausserhalb einer Schleife");
inline constexpr auto ContinueOutsideLoop =
    brumo::base::FixedText("weiter ausserhalb einer Schleife");
inline constexpr auto NumberLiteralKind =
    brumo::base::FixedText("interner Fehler: Number-Literal lieferte %T");
inline constexpr auto AlsTextMissing =
    brumo::base::FixedText("interner Fehler: als_text Builtin nicht registriert");
inline constexpr auto UnknownOperator = brumo::base::FixedText("unbekannter Operator %q");
inline constexpr auto UnknownLogical = brumo::base::FixedText("unbekannter logischer Operator %q");
inline constexpr auto UnknownUnary = brumo::base::FixedText("unbekannter unaerer Operator %q");
inline constexpr auto BadAssignTarget = brumo::base::FixedText("ungueltiges Zuweisungs-Ziel %T");
inline constexpr auto UnknownAugment = brumo::base::FixedText("unbekannter Augment-Operator %q");
// The backslash keeps the two question marks and the equals sign from forming a trigraph, which
// older C++ standards replace with #. The text itself shows the plain operator.
inline constexpr auto CoalesceAssignTarget =
    brumo::base::FixedText("?\?= unterstützt vorerst nur Identifier-Ziele");
inline constexpr auto SuperOutsideMethod =
    brumo::base::FixedText("super darf nur in Methoden-Bodies verwendet werden");
inline constexpr auto SuperNoParent =
    brumo::base::FixedText("super: Klasse %q hat keine Eltern-Klasse");

// Pool errors of values the compiler never passes.
inline constexpr auto AddGanzNil = brumo::base::FixedText("addGanz: nil value");
// Returned for a value of any other kind too, not just for a missing one.
inline constexpr auto AddKommaNil = brumo::base::FixedText("addKomma: nil value");
inline constexpr auto AddDezimalNil = brumo::base::FixedText("addDezimal: nil value");

// Listings.
inline constexpr auto ListingHeader =
    brumo::base::FixedText("Function %s (arity %d, locals %d, upvalues %d)\n");
inline constexpr auto DecodeErrorLine = brumo::base::FixedText("  %04d  <decode error: %s>\n");
// Stands in the "op" key of the JSON, with the reason in "operands".
inline constexpr auto DecodeErrorOp = brumo::base::FixedText("<decode-error>");
// Decode returns a view of this text and of the cut messages after it. They have static storage,
// so the view outlives the decoded instruction.
inline constexpr auto U8Cut = brumo::base::FixedText("u8-Operand abgeschnitten");
inline constexpr auto U16Cut = brumo::base::FixedText("u16-Operand abgeschnitten");
inline constexpr auto S16Cut = brumo::base::FixedText("s16-Operand abgeschnitten");
inline constexpr auto TrailerCut = brumo::base::FixedText("MAKE_CLOSURE Trailer abgeschnitten");
// Passed to std::snprintf with a 64-byte buffer, so only standard conversions work here and a much
// longer text would be cut.
inline constexpr auto UnknownOpcode = brumo::base::FixedText("unbekannter Opcode 0x%02x");
// The order is class name, parent, doc text, method count. The first three arrive as finished
// text, with the markers below already put in.
inline constexpr auto BuildClassComment = brumo::base::FixedText("%s erbt %s, doc=%s, %d Methoden");
inline constexpr auto NoParent = brumo::base::FixedText("<none>");
inline constexpr auto NoDoc = brumo::base::FixedText("<keine doc>");
// Marks an index beyond its table, so a listing of damaged code can still be printed.
inline constexpr auto OutOfBounds = brumo::base::FixedText("<oob>");
inline constexpr auto Temp = brumo::base::FixedText("<temp>");
// Shown when neither of the two low flag bits is set.
inline constexpr auto EmptyFlags = brumo::base::FixedText("<empty>");

}  // namespace brumo::bytecode::msg
