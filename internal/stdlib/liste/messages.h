// Every text of the liste module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::liste::msg {

inline constexpr brumo::base::FixedText Doc =
    "Listen-Operationen — Prüfen, Hinzufügen/Entfernen, Transformieren, Aggregieren. Siehe "
    "docs/liste.md.";

// Arguments.
inline constexpr brumo::base::FixedText ArgCount = "liste.%s erwartet %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText SortArgCount =
    "liste.%s erwartet 1 oder 2 Argumente, bekam %d";
inline constexpr brumo::base::FixedText FirstNotList =
    "liste.%s: erstes Argument muss liste sein, bekam %s";
inline constexpr brumo::base::FixedText SecondNotList =
    "liste.%s: zweites Argument muss liste sein, bekam %s";
inline constexpr brumo::base::FixedText IndexNotGanz = "liste.%s: Index muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText IndexTooLarge = "liste.%s: Index zu groß";
inline constexpr brumo::base::FixedText IndexOutOfRange =
    "liste.%s: Index %d außerhalb des Bereichs (Länge %d)";
inline constexpr brumo::base::FixedText NNotGanz = "liste.%s: n muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText NTooLarge = "liste.%s: n zu groß";
inline constexpr brumo::base::FixedText NNegative = "liste.%s: n muss ≥ 0 sein, bekam %d";
inline constexpr brumo::base::FixedText StartwertKind =
    "liste.gefüllt: startwert muss ganz, komma, wahrheit oder text sein, bekam %s — bei "
    "Referenztypen läge n-mal derselbe Verweis in der Liste; baue verschachtelte Strukturen mit "
    "einer Schleife";
inline constexpr brumo::base::FixedText TooLarge =
    "liste.%s: Liste zu groß: das Ergebnis passt nicht in den Speicher";

// Callbacks.
inline constexpr brumo::base::FixedText SecondNotFn =
    "liste.%s: zweites Argument muss eine Funktion sein, bekam %s";
inline constexpr brumo::base::FixedText ThirdNotFn =
    "liste.%s: drittes Argument muss eine Funktion sein, bekam %s";
inline constexpr brumo::base::FixedText CallbackParamKind =
    "liste.%s: Callback darf weder Rest- noch Pattern- noch Default-Parameter haben";
inline constexpr brumo::base::FixedText CallbackParamCount =
    "liste.%s: Callback erwartet 1 oder 2 Parameter, hat %d";
// A callback's failure, and an aggregate's passed-on failure: member, text.
inline constexpr brumo::base::FixedText Wrapped = "liste.%s: %v";
inline constexpr brumo::base::FixedText FilterNotBool =
    "liste.%s: Filter muss wahrheit zurückgeben, bekam %s";

// Sorting.
inline constexpr brumo::base::FixedText CompareParamKind =
    "liste.%s: Vergleichs-Funktion braucht genau 2 einfache Parameter";
inline constexpr brumo::base::FixedText CompareParamCount =
    "liste.%s: Vergleichs-Funktion erwartet genau 2 Parameter (a, b), hat %d";
inline constexpr brumo::base::FixedText CompareResult =
    "liste.%s: Vergleichs-Funktion muss ganz zurückgeben, bekam %s";
inline constexpr brumo::base::FixedText SortPair =
    "Sortier-Vergleich zwischen %s und %s nicht definiert — gib eine eigene Vergleichs-Funktion "
    "mit";

// Aggregates.
inline constexpr brumo::base::FixedText NotNumbers = "liste.%s: erwartet Zahlen, bekam %s";
inline constexpr brumo::base::FixedText KommaDezimal =
    "dezimal und komma können nicht direkt kombiniert werden — nutze als_dezimal(...) oder "
    "als_komma(...)";
inline constexpr brumo::base::FixedText MittelEmpty =
    "liste.mittel: Mittel einer leeren Liste nicht definiert";
inline constexpr brumo::base::FixedText MittelNoDezimal =
    "liste.mittel: die Summe %s hat keinen dezimal-Wert";
inline constexpr brumo::base::FixedText ExtremumEmpty =
    "liste.%s: %s einer leeren Liste nicht definiert";
inline constexpr brumo::base::FixedText ElementNotNumber =
    "liste.%s: Element %d ist %s, erwartet Zahl";

}  // namespace brumo::stdlib::liste::msg
