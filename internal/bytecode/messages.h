// Every text of the bytecode compiler and its listings that a user sees.
#pragma once

#include <string_view>

namespace brumo::bytecode::msg {

inline constexpr std::string_view ErrorWithFile = "%s:%d:%d: %s";
inline constexpr std::string_view ErrorWithoutFile = "Zeile %d, Spalte %d: %s";

// Limits of the encoding.
inline constexpr std::string_view PoolFull =
    "Konstanten-Pool voll (>65535 Eintraege) — Funktion zu gross";
inline constexpr std::string_view TooManyLocals = "zu viele Locals in einer Funktion (>65535)";
inline constexpr std::string_view TooManyUpvalues = "zu viele Upvalues in einer Funktion (>255)";
inline constexpr std::string_view ClosureTooManyUpvalues =
    "Funktion %s hat zu viele Upvalues (>255)";
inline constexpr std::string_view UpvalueSourceTooBig =
    "Funktion %s: Upvalue-Quelle %d ueberschreitet u8";
inline constexpr std::string_view JumpOutOfRange = "Jump-Offset ausserhalb s16-Bereich: %d";
inline constexpr std::string_view TryBodyTooLong = "Try-Body zu lang";
inline constexpr std::string_view TooManyArgs = "Funktions-Aufruf hat zu viele Argumente (>255)";
inline constexpr std::string_view NewTooManyArgs = "neu %s: zu viele Argumente (>255)";
inline constexpr std::string_view SuperTooManyArgs = "super.%s: zu viele Argumente (>255)";
inline constexpr std::string_view ListTooBig = "Listen-Literal zu gross (>65535 Elemente)";
inline constexpr std::string_view MapTooBig = "Karten-Literal zu gross (>65535 Paare)";
inline constexpr std::string_view TooManyParts = "zu viele Interpolations-Teile (>65535)";
inline constexpr std::string_view TooManyMethods = "Klasse %s hat zu viele Methoden";
inline constexpr std::string_view TooManyFunctions =
    "Funktion %s hat zu viele verschachtelte Funktionen (>65536)";

// Declarations (the same texts as the interpreter's environments).
inline constexpr std::string_view RedeclareConst =
    "'%s' ist fest (deklariert in Zeile %d) und kann nicht erneut deklariert werden.\n"
    "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
    "        nutze von Anfang an `nimm`.";
inline constexpr std::string_view ConstOverVar =
    "'%s' wurde bereits in Zeile %d als nimm-Variable deklariert.\n"
    "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
    "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.";
inline constexpr std::string_view ConstReassign = "Konstante %q darf nicht neu zugewiesen werden";
inline constexpr std::string_view BuiltinReassign =
    "eingebaute Funktion %q darf nicht ueberschrieben werden";

// Statements and expressions.
inline constexpr std::string_view UnknownStatement = "unbekanntes Statement %T";
inline constexpr std::string_view UnknownPattern = "unbekanntes Destructuring-Pattern %T";
inline constexpr std::string_view UnknownExpression = "unbekannter Ausdruck %T";
inline constexpr std::string_view BreakOutsideLoop = "springe ausserhalb einer Schleife";
inline constexpr std::string_view ContinueOutsideLoop = "weiter ausserhalb einer Schleife";
inline constexpr std::string_view NumberLiteralKind = "interner Fehler: Number-Literal lieferte %T";
inline constexpr std::string_view AlsTextMissing =
    "interner Fehler: als_text Builtin nicht registriert";
inline constexpr std::string_view UnknownOperator = "unbekannter Operator %q";
inline constexpr std::string_view UnknownLogical = "unbekannter logischer Operator %q";
inline constexpr std::string_view UnknownUnary = "unbekannter unaerer Operator %q";
inline constexpr std::string_view BadAssignTarget = "ungueltiges Zuweisungs-Ziel %T";
inline constexpr std::string_view UnknownAugment = "unbekannter Augment-Operator %q";
inline constexpr std::string_view CoalesceAssignTarget =
    "?\?= unterstützt vorerst nur Identifier-Ziele";
inline constexpr std::string_view SuperOutsideMethod =
    "super darf nur in Methoden-Bodies verwendet werden";
inline constexpr std::string_view SuperNoParent = "super: Klasse %q hat keine Eltern-Klasse";

// Pool errors of values the compiler never passes.
inline constexpr std::string_view AddGanzNil = "addGanz: nil value";
inline constexpr std::string_view AddKommaNil = "addKomma: nil value";
inline constexpr std::string_view AddDezimalNil = "addDezimal: nil value";

// Listings.
inline constexpr std::string_view ListingHeader =
    "Function %s (arity %d, locals %d, upvalues %d)\n";
inline constexpr std::string_view DecodeErrorLine = "  %04d  <decode error: %s>\n";
inline constexpr std::string_view DecodeErrorOp = "<decode-error>";
inline constexpr std::string_view U8Cut = "u8-Operand abgeschnitten";
inline constexpr std::string_view U16Cut = "u16-Operand abgeschnitten";
inline constexpr std::string_view S16Cut = "s16-Operand abgeschnitten";
inline constexpr std::string_view TrailerCut = "MAKE_CLOSURE Trailer abgeschnitten";
inline constexpr std::string_view UnknownOpcode = "unbekannter Opcode 0x%02x";
inline constexpr std::string_view BuildClassComment = "%s erbt %s, doc=%s, %d Methoden";
inline constexpr std::string_view NoParent = "<none>";
inline constexpr std::string_view NoDoc = "<keine doc>";
inline constexpr std::string_view OutOfBounds = "<oob>";
inline constexpr std::string_view Temp = "<temp>";
inline constexpr std::string_view EmptyFlags = "<empty>";

}  // namespace brumo::bytecode::msg
