// Texts users see from the value layer: comparisons, indexing, scopes,
// runtime errors, signals and destructuring.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::runtime::msg {

// Comparison for the modules.
inline constexpr auto ExpectedNumber = brumo::base::FixedText("erwartet Zahl, bekam %s");
// The two %s are the operands in the order they appear. This is the same pair of kinds that sets
// Wall in the return-kind scan; here the user is told to convert one side explicitly.
inline constexpr auto KommaDezimalCompare = brumo::base::FixedText(
    "%s und %s können nicht direkt verglichen werden — nutze als_dezimal(...) oder "
    "als_komma(...) für eine explizite Umwandlung");

// Deep and self-containing data.
inline constexpr auto DisplaySelfContaining =
    brumo::base::FixedText("Anzeige nicht möglich: %s enthält sich selbst");
// The %d is the nesting limit, not the measured depth of the value: the sentence says "deeper than
// %d levels".
inline constexpr auto DisplayTooDeep =
    brumo::base::FixedText("Anzeige nicht möglich: Wert ist tiefer als %d Ebenen verschachtelt");
// One limit covers both compared values, hence a single %d beside the plural wording.
inline constexpr auto CompareTooDeep = brumo::base::FixedText(
    "Vergleich nicht möglich: Werte sind tiefer als %d Ebenen verschachtelt");
inline constexpr auto CopySelfContaining =
    brumo::base::FixedText("Kopie nicht möglich: %s enthält sich selbst");
inline constexpr auto CopyTooDeep =
    brumo::base::FixedText("Kopie nicht möglich: Wert ist tiefer als %d Ebenen verschachtelt");

// Positions, indexing, slicing and spreading.
inline constexpr auto ListIndexWord = brumo::base::FixedText("Listen-Index");
// A bare noun without a placeholder, so it only makes sense inside a longer message. It matches
// the opening words of TextIndexOutOfRange; keep the two alike.
inline constexpr auto TextIndexWord = brumo::base::FixedText("Text-Index");
inline constexpr auto SliceStartWord = brumo::base::FixedText("Slice-Start");
inline constexpr auto SliceEndWord = brumo::base::FixedText("Slice-Ende");
// Index first, then length: index 5 in a list of 3 reads "Listen-Index 5 außerhalb der Länge 3".
// Both are %d, so swapped arguments would go unnoticed.
inline constexpr auto ListIndexOutOfRange =
    brumo::base::FixedText("Listen-Index %d außerhalb der Länge %d");
inline constexpr auto TextIndexOutOfRange =
    brumo::base::FixedText("Text-Index %d außerhalb der Länge %d");
// The %s describes the index that was given, not the map.
inline constexpr auto MapIndexNotText =
    brumo::base::FixedText("Karten-Index muss text sein, ist %s");
inline constexpr auto IndexReadImpossible =
    brumo::base::FixedText("Index-Zugriff auf %s nicht möglich");
inline constexpr auto IndexWriteImpossible =
    brumo::base::FixedText("Index-Zuweisung auf %s nicht möglich");
inline constexpr auto LengthUndefined = brumo::base::FixedText("Länge nicht definiert für %s");
// Here the length comes first and the bounds follow, unlike the index messages above, which end
// with the length. Bounds 2 and 9 on length 3 give "(Länge 3, Slice 2..9)".
inline constexpr auto SliceOutOfRange = brumo::base::FixedText(
    "Slice-Grenzen außerhalb des gültigen Bereichs (Länge %d, Slice %d..%d)");
inline constexpr auto SliceOnlyListText =
    brumo::base::FixedText("Slice nur auf liste oder text möglich, nicht auf %s");
// An open range has no end, so it could never be spread into a finite list.
inline constexpr auto SpreadOpenRange =
    brumo::base::FixedText("Spread (...) eines offenen Bereichs nicht möglich");
inline constexpr auto SpreadWrongKind =
    brumo::base::FixedText("Spread (...) erwartet liste oder bereich, bekam %s");
// Needs both bounds, so it fits closed ranges only; open ones have the text above.
inline constexpr auto SpreadTooLarge =
    brumo::base::FixedText("Spread (...) des Bereichs %d..%d braucht mehr Speicher als vorhanden");
inline constexpr auto ListTooBig =
    brumo::base::FixedText("Liste zu groß: das Ergebnis passt nicht in den Speicher");

// Scopes.
inline constexpr auto ConstRedeclared = brumo::base::FixedText(
    "'%s' ist fest (deklariert in Zeile %d) und kann nicht erneut deklariert werden.\n"
    "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
    "        nutze von Anfang an `nimm`.");
// The %d is the line of the earlier declaration, not of the refused one. The line breaks and the
// eight spaces after them are part of what users see.
inline constexpr auto VarToConst = brumo::base::FixedText(
    "'%s' wurde bereits in Zeile %d als nimm-Variable deklariert.\n"
    "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
    "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.");
// %q stands without quotes of its own, while the redeclaration texts write them around %s.
inline constexpr auto ConstAssign =
    brumo::base::FixedText("Konstante %q kann nicht überschrieben werden");
inline constexpr auto UnknownVariable = brumo::base::FixedText("unbekannte Variable %q");

// Runtime errors and signals.
inline constexpr auto RuntimeErrorLine = brumo::base::FixedText("%s: %s");
// Neither this nor the frame text ends in a line break; each starts with one, so head and frames
// can simply be appended to an error line.
inline constexpr auto StacktraceHead = brumo::base::FixedText("\nStacktrace:");
inline constexpr auto StacktraceFrame = brumo::base::FixedText("\n  in %s (%s:%d)");
inline constexpr auto BreakOutside = brumo::base::FixedText("springe außerhalb einer Schleife");
inline constexpr auto ContinueOutside = brumo::base::FixedText("weiter außerhalb einer Schleife");
inline constexpr auto ReturnOutside = brumo::base::FixedText("gib außerhalb einer Funktion");
inline constexpr auto Unhandled = brumo::base::FixedText("%s: unbehandelter Fehler: %s");
inline constexpr auto UnhandledVM = brumo::base::FixedText("unbehandelter wirf: %s");
// The field list in parentheses is fixed text and must be edited by hand whenever the available
// fields change.
inline constexpr auto FehlerNoField =
    brumo::base::FixedText("Fehler hat kein Feld %q (verfügbar: nachricht, zeile, spalte)");

// Destructuring.
inline constexpr auto ListDestructuring =
    brumo::base::FixedText("Listen-Destructuring erwartet liste, bekam %s");
inline constexpr auto MapDestructuring =
    brumo::base::FixedText("Karten-Destructuring erwartet karte, bekam %s");
// Takes a type through %T, where the two texts above take a %s.
inline constexpr auto UnknownPattern =
    brumo::base::FixedText("interner Fehler: unbekannter Pattern-Typ %T");

}  // namespace brumo::runtime::msg
