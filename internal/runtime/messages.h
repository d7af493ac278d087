// Texts users see from the value layer: comparisons, indexing, scopes,
// runtime errors, signals and destructuring.
#pragma once

#include <string_view>

namespace brumo::runtime::msg {

// Comparison for the modules.
inline constexpr std::string_view ExpectedNumber = "erwartet Zahl, bekam %s";
inline constexpr std::string_view KommaDezimalCompare =
    "%s und %s können nicht direkt verglichen werden — nutze als_dezimal(...) oder "
    "als_komma(...) für eine explizite Umwandlung";

// Deep and self-containing data.
inline constexpr std::string_view DisplaySelfContaining =
    "Anzeige nicht möglich: %s enthält sich selbst";
inline constexpr std::string_view DisplayTooDeep =
    "Anzeige nicht möglich: Wert ist tiefer als %d Ebenen verschachtelt";
inline constexpr std::string_view CompareTooDeep =
    "Vergleich nicht möglich: Werte sind tiefer als %d Ebenen verschachtelt";
inline constexpr std::string_view CopySelfContaining =
    "Kopie nicht möglich: %s enthält sich selbst";
inline constexpr std::string_view CopyTooDeep =
    "Kopie nicht möglich: Wert ist tiefer als %d Ebenen verschachtelt";

// Positions, indexing, slicing and spreading.
inline constexpr std::string_view ListIndexWord = "Listen-Index";
inline constexpr std::string_view TextIndexWord = "Text-Index";
inline constexpr std::string_view SliceStartWord = "Slice-Start";
inline constexpr std::string_view SliceEndWord = "Slice-Ende";
inline constexpr std::string_view ListIndexOutOfRange = "Listen-Index %d außerhalb der Länge %d";
inline constexpr std::string_view TextIndexOutOfRange = "Text-Index %d außerhalb der Länge %d";
inline constexpr std::string_view MapIndexNotText = "Karten-Index muss text sein, ist %s";
inline constexpr std::string_view IndexReadImpossible = "Index-Zugriff auf %s nicht möglich";
inline constexpr std::string_view IndexWriteImpossible = "Index-Zuweisung auf %s nicht möglich";
inline constexpr std::string_view LengthUndefined = "Länge nicht definiert für %s";
inline constexpr std::string_view SliceOutOfRange =
    "Slice-Grenzen außerhalb des gültigen Bereichs (Länge %d, Slice %d..%d)";
inline constexpr std::string_view SliceOnlyListText =
    "Slice nur auf liste oder text möglich, nicht auf %s";
inline constexpr std::string_view SpreadOpenRange =
    "Spread (...) eines offenen Bereichs nicht möglich";
inline constexpr std::string_view SpreadWrongKind =
    "Spread (...) erwartet liste oder bereich, bekam %s";
inline constexpr std::string_view SpreadTooLarge =
    "Spread (...) des Bereichs %d..%d braucht mehr Speicher als vorhanden";
inline constexpr std::string_view ListTooBig =
    "Liste zu groß: das Ergebnis passt nicht in den Speicher";

// Scopes.
inline constexpr std::string_view ConstRedeclared =
    "'%s' ist fest (deklariert in Zeile %d) und kann nicht erneut deklariert werden.\n"
    "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
    "        nutze von Anfang an `nimm`.";
inline constexpr std::string_view VarToConst =
    "'%s' wurde bereits in Zeile %d als nimm-Variable deklariert.\n"
    "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
    "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.";
inline constexpr std::string_view ConstAssign = "Konstante %q kann nicht überschrieben werden";
inline constexpr std::string_view UnknownVariable = "unbekannte Variable %q";

// Runtime errors and signals.
inline constexpr std::string_view RuntimeErrorLine = "%s: %s";
inline constexpr std::string_view StacktraceHead = "\nStacktrace:";
inline constexpr std::string_view StacktraceFrame = "\n  in %s (%s:%d)";
inline constexpr std::string_view BreakOutside = "springe außerhalb einer Schleife";
inline constexpr std::string_view ContinueOutside = "weiter außerhalb einer Schleife";
inline constexpr std::string_view ReturnOutside = "gib außerhalb einer Funktion";
inline constexpr std::string_view Unhandled = "%s: unbehandelter Fehler: %s";
inline constexpr std::string_view UnhandledVM = "unbehandelter wirf: %s";
inline constexpr std::string_view FehlerNoField =
    "Fehler hat kein Feld %q (verfügbar: nachricht, zeile, spalte)";

// Destructuring.
inline constexpr std::string_view ListDestructuring =
    "Listen-Destructuring erwartet liste, bekam %s";
inline constexpr std::string_view MapDestructuring =
    "Karten-Destructuring erwartet karte, bekam %s";
inline constexpr std::string_view UnknownPattern = "interner Fehler: unbekannter Pattern-Typ %T";

}  // namespace brumo::runtime::msg
