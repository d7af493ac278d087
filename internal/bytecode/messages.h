// Every text of the bytecode compiler and its listings that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::bytecode::msg {

inline constexpr brumo::base::FixedText ErrorWithFile = "%s:%d:%d: %s";
inline constexpr brumo::base::FixedText ErrorWithoutFile = "Zeile %d, Spalte %d: %s";

// Limits of the encoding.
inline constexpr brumo::base::FixedText PoolFull =
    "Konstanten-Pool voll (>65535 Eintraege) — Funktion zu gross";
inline constexpr brumo::base::FixedText TooManyLocals =
    "zu viele Locals in einer Funktion (>65535)";
inline constexpr brumo::base::FixedText TooManyUpvalues =
    "zu viele Upvalues in einer Funktion (>255)";
inline constexpr brumo::base::FixedText ClosureTooManyUpvalues =
    "Funktion %s hat zu viele Upvalues (>255)";
inline constexpr brumo::base::FixedText UpvalueSourceTooBig =
    "Funktion %s: Upvalue-Quelle %d ueberschreitet u8";
inline constexpr brumo::base::FixedText JumpOutOfRange = "Jump-Offset ausserhalb s16-Bereich: %d";
inline constexpr brumo::base::FixedText TryBodyTooLong = "Try-Body zu lang";
inline constexpr brumo::base::FixedText TooManyArgs =
    "Funktions-Aufruf hat zu viele Argumente (>255)";
inline constexpr brumo::base::FixedText NewTooManyArgs = "neu %s: zu viele Argumente (>255)";
inline constexpr brumo::base::FixedText SuperTooManyArgs = "super.%s: zu viele Argumente (>255)";
inline constexpr brumo::base::FixedText ListTooBig = "Listen-Literal zu gross (>65535 Elemente)";
inline constexpr brumo::base::FixedText MapTooBig = "Karten-Literal zu gross (>65535 Paare)";
inline constexpr brumo::base::FixedText TooManyParts = "zu viele Interpolations-Teile (>65535)";
inline constexpr brumo::base::FixedText TooManyMethods = "Klasse %s hat zu viele Methoden";
inline constexpr brumo::base::FixedText TooManyFunctions =
    "Funktion %s hat zu viele verschachtelte Funktionen (>65536)";

// Declarations (the same texts as the interpreter's environments).
inline constexpr brumo::base::FixedText RedeclareConst =
    "'%s' ist fest (deklariert in Zeile %d) und kann nicht erneut deklariert werden.\n"
    "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
    "        nutze von Anfang an `nimm`.";
inline constexpr brumo::base::FixedText ConstOverVar =
    "'%s' wurde bereits in Zeile %d als nimm-Variable deklariert.\n"
    "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
    "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.";
inline constexpr brumo::base::FixedText ConstReassign =
    "Konstante %q darf nicht neu zugewiesen werden";
inline constexpr brumo::base::FixedText BuiltinReassign =
    "eingebaute Funktion %q darf nicht ueberschrieben werden";

// Statements and expressions.
inline constexpr brumo::base::FixedText UnknownStatement = "unbekanntes Statement %T";
inline constexpr brumo::base::FixedText UnknownPattern = "unbekanntes Destructuring-Pattern %T";
inline constexpr brumo::base::FixedText UnknownExpression = "unbekannter Ausdruck %T";
inline constexpr brumo::base::FixedText BreakOutsideLoop = "springe ausserhalb einer Schleife";
inline constexpr brumo::base::FixedText ContinueOutsideLoop = "weiter ausserhalb einer Schleife";
inline constexpr brumo::base::FixedText NumberLiteralKind =
    "interner Fehler: Number-Literal lieferte %T";
inline constexpr brumo::base::FixedText AlsTextMissing =
    "interner Fehler: als_text Builtin nicht registriert";
inline constexpr brumo::base::FixedText UnknownOperator = "unbekannter Operator %q";
inline constexpr brumo::base::FixedText UnknownLogical = "unbekannter logischer Operator %q";
inline constexpr brumo::base::FixedText UnknownUnary = "unbekannter unaerer Operator %q";
inline constexpr brumo::base::FixedText BadAssignTarget = "ungueltiges Zuweisungs-Ziel %T";
inline constexpr brumo::base::FixedText UnknownAugment = "unbekannter Augment-Operator %q";
inline constexpr brumo::base::FixedText CoalesceAssignTarget =
    "?\?= unterstützt vorerst nur Identifier-Ziele";
inline constexpr brumo::base::FixedText SuperOutsideMethod =
    "super darf nur in Methoden-Bodies verwendet werden";
inline constexpr brumo::base::FixedText SuperNoParent = "super: Klasse %q hat keine Eltern-Klasse";

// Pool errors of values the compiler never passes.
inline constexpr brumo::base::FixedText AddGanzNil = "addGanz: nil value";
inline constexpr brumo::base::FixedText AddKommaNil = "addKomma: nil value";
inline constexpr brumo::base::FixedText AddDezimalNil = "addDezimal: nil value";

// Listings.
inline constexpr brumo::base::FixedText ListingHeader =
    "Function %s (arity %d, locals %d, upvalues %d)\n";
inline constexpr brumo::base::FixedText DecodeErrorLine = "  %04d  <decode error: %s>\n";
inline constexpr brumo::base::FixedText DecodeErrorOp = "<decode-error>";
inline constexpr brumo::base::FixedText U8Cut = "u8-Operand abgeschnitten";
inline constexpr brumo::base::FixedText U16Cut = "u16-Operand abgeschnitten";
inline constexpr brumo::base::FixedText S16Cut = "s16-Operand abgeschnitten";
inline constexpr brumo::base::FixedText TrailerCut = "MAKE_CLOSURE Trailer abgeschnitten";
inline constexpr brumo::base::FixedText UnknownOpcode = "unbekannter Opcode 0x%02x";
inline constexpr brumo::base::FixedText BuildClassComment = "%s erbt %s, doc=%s, %d Methoden";
inline constexpr brumo::base::FixedText NoParent = "<none>";
inline constexpr brumo::base::FixedText NoDoc = "<keine doc>";
inline constexpr brumo::base::FixedText OutOfBounds = "<oob>";
inline constexpr brumo::base::FixedText Temp = "<temp>";
inline constexpr brumo::base::FixedText EmptyFlags = "<empty>";

}  // namespace brumo::bytecode::msg
