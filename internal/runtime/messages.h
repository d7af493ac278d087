// Texts users see from the value layer: comparisons, indexing, scopes,
// runtime errors, signals and destructuring.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::runtime::msg {

// Comparison for the modules.
inline constexpr brumo::base::FixedText ExpectedNumber = "erwartet Zahl, bekam %s";
inline constexpr brumo::base::FixedText KommaDezimalCompare =
    "%s und %s können nicht direkt verglichen werden — nutze als_dezimal(...) oder "
    "als_komma(...) für eine explizite Umwandlung";

// Deep and self-containing data.
inline constexpr brumo::base::FixedText DisplaySelfContaining =
    "Anzeige nicht möglich: %s enthält sich selbst";
inline constexpr brumo::base::FixedText DisplayTooDeep =
    "Anzeige nicht möglich: Wert ist tiefer als %d Ebenen verschachtelt";
inline constexpr brumo::base::FixedText CompareTooDeep =
    "Vergleich nicht möglich: Werte sind tiefer als %d Ebenen verschachtelt";
inline constexpr brumo::base::FixedText CopySelfContaining =
    "Kopie nicht möglich: %s enthält sich selbst";
inline constexpr brumo::base::FixedText CopyTooDeep =
    "Kopie nicht möglich: Wert ist tiefer als %d Ebenen verschachtelt";

// Positions, indexing, slicing and spreading.
inline constexpr brumo::base::FixedText ListIndexWord = "Listen-Index";
inline constexpr brumo::base::FixedText TextIndexWord = "Text-Index";
inline constexpr brumo::base::FixedText SliceStartWord = "Slice-Start";
inline constexpr brumo::base::FixedText SliceEndWord = "Slice-Ende";
inline constexpr brumo::base::FixedText ListIndexOutOfRange =
    "Listen-Index %d außerhalb der Länge %d";
inline constexpr brumo::base::FixedText TextIndexOutOfRange =
    "Text-Index %d außerhalb der Länge %d";
inline constexpr brumo::base::FixedText MapIndexNotText = "Karten-Index muss text sein, ist %s";
inline constexpr brumo::base::FixedText IndexReadImpossible = "Index-Zugriff auf %s nicht möglich";
inline constexpr brumo::base::FixedText IndexWriteImpossible =
    "Index-Zuweisung auf %s nicht möglich";
inline constexpr brumo::base::FixedText LengthUndefined = "Länge nicht definiert für %s";
inline constexpr brumo::base::FixedText SliceOutOfRange =
    "Slice-Grenzen außerhalb des gültigen Bereichs (Länge %d, Slice %d..%d)";
inline constexpr brumo::base::FixedText SliceOnlyListText =
    "Slice nur auf liste oder text möglich, nicht auf %s";
inline constexpr brumo::base::FixedText SpreadOpenRange =
    "Spread (...) eines offenen Bereichs nicht möglich";
inline constexpr brumo::base::FixedText SpreadWrongKind =
    "Spread (...) erwartet liste oder bereich, bekam %s";
inline constexpr brumo::base::FixedText SpreadTooLarge =
    "Spread (...) des Bereichs %d..%d braucht mehr Speicher als vorhanden";
inline constexpr brumo::base::FixedText ListTooBig =
    "Liste zu groß: das Ergebnis passt nicht in den Speicher";

// Scopes.
inline constexpr brumo::base::FixedText ConstRedeclared =
    "'%s' ist fest (deklariert in Zeile %d) und kann nicht erneut deklariert werden.\n"
    "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
    "        nutze von Anfang an `nimm`.";
inline constexpr brumo::base::FixedText VarToConst =
    "'%s' wurde bereits in Zeile %d als nimm-Variable deklariert.\n"
    "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
    "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.";
inline constexpr brumo::base::FixedText ConstAssign =
    "Konstante %q kann nicht überschrieben werden";
inline constexpr brumo::base::FixedText UnknownVariable = "unbekannte Variable %q";

// Runtime errors and signals.
inline constexpr brumo::base::FixedText RuntimeErrorLine = "%s: %s";
inline constexpr brumo::base::FixedText StacktraceHead = "\nStacktrace:";
inline constexpr brumo::base::FixedText StacktraceFrame = "\n  in %s (%s:%d)";
inline constexpr brumo::base::FixedText BreakOutside = "springe außerhalb einer Schleife";
inline constexpr brumo::base::FixedText ContinueOutside = "weiter außerhalb einer Schleife";
inline constexpr brumo::base::FixedText ReturnOutside = "gib außerhalb einer Funktion";
inline constexpr brumo::base::FixedText Unhandled = "%s: unbehandelter Fehler: %s";
inline constexpr brumo::base::FixedText UnhandledVM = "unbehandelter wirf: %s";
inline constexpr brumo::base::FixedText FehlerNoField =
    "Fehler hat kein Feld %q (verfügbar: nachricht, zeile, spalte)";

// Destructuring.
inline constexpr brumo::base::FixedText ListDestructuring =
    "Listen-Destructuring erwartet liste, bekam %s";
inline constexpr brumo::base::FixedText MapDestructuring =
    "Karten-Destructuring erwartet karte, bekam %s";
inline constexpr brumo::base::FixedText UnknownPattern =
    "interner Fehler: unbekannter Pattern-Typ %T";

}  // namespace brumo::runtime::msg
