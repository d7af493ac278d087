// Every text of the liste module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::liste::msg {

// Supplies the liste module's user-visible texts as compile-time constants, grouped into argument
// checks, callbacks, sorting and aggregates. Code that reports a failure fills the placeholders
// from left to right, so their order and number are a contract with that code. Where a text begins
// with "liste.%s", the first value is the member name, which lets several members share it. Texts
// for a single member, such as those for gefüllt and mittel, spell the name out.
inline constexpr auto Doc = brumo::base::FixedText(
    "Listen-Operationen — Prüfen, Hinzufügen/Entfernen, Transformieren, Aggregieren. Siehe "
    "docs/liste.md.");

// Arguments.
inline constexpr auto ArgCount =
    brumo::base::FixedText("liste.%s erwartet %d Argument(e), bekam %d");
// Kept apart from ArgCount because two counts are valid: no single expected number could be filled
// in, only the received one.
inline constexpr auto SortArgCount =
    brumo::base::FixedText("liste.%s erwartet 1 oder 2 Argumente, bekam %d");
inline constexpr auto FirstNotList =
    brumo::base::FixedText("liste.%s: erstes Argument muss liste sein, bekam %s");
inline constexpr auto SecondNotList =
    brumo::base::FixedText("liste.%s: zweites Argument muss liste sein, bekam %s");
inline constexpr auto IndexNotGanz =
    brumo::base::FixedText("liste.%s: Index muss ganz sein, bekam %s");
inline constexpr auto IndexTooLarge = brumo::base::FixedText("liste.%s: Index zu groß");
// Takes member, index and length in that order; "entfernt", 7 and 3 would read "liste.entfernt:
// Index 7 außerhalb des Bereichs (Länge 3)".
inline constexpr auto IndexOutOfRange =
    brumo::base::FixedText("liste.%s: Index %d außerhalb des Bereichs (Länge %d)");
inline constexpr auto NNotGanz = brumo::base::FixedText("liste.%s: n muss ganz sein, bekam %s");
inline constexpr auto NTooLarge = brumo::base::FixedText("liste.%s: n zu groß");
// Zero counts as a valid n, so the text fits values from -1 downwards.
inline constexpr auto NNegative = brumo::base::FixedText("liste.%s: n muss ≥ 0 sein, bekam %d");
inline constexpr auto StartwertKind = brumo::base::FixedText(
    "liste.gefüllt: startwert muss ganz, komma, wahrheit oder text sein, bekam %s — bei "
    "Referenztypen läge n-mal derselbe Verweis in der Liste; baue verschachtelte Strukturen mit "
    "einer Schleife");
inline constexpr auto TooLarge =
    brumo::base::FixedText("liste.%s: Liste zu groß: das Ergebnis passt nicht in den Speicher");

// Callbacks.
inline constexpr auto SecondNotFn =
    brumo::base::FixedText("liste.%s: zweites Argument muss eine Funktion sein, bekam %s");
inline constexpr auto ThirdNotFn =
    brumo::base::FixedText("liste.%s: drittes Argument muss eine Funktion sein, bekam %s");
inline constexpr auto CallbackParamKind = brumo::base::FixedText(
    "liste.%s: Callback darf weder Rest- noch Pattern- noch Default-Parameter haben");
inline constexpr auto CallbackParamCount =
    brumo::base::FixedText("liste.%s: Callback erwartet 1 oder 2 Parameter, hat %d");
// A callback's failure, and an aggregate's passed-on failure: member, text.
inline constexpr auto Wrapped = brumo::base::FixedText("liste.%s: %v");
inline constexpr auto FilterNotBool =
    brumo::base::FixedText("liste.%s: Filter muss wahrheit zurückgeben, bekam %s");

// Sorting.
inline constexpr auto CompareParamKind =
    brumo::base::FixedText("liste.%s: Vergleichs-Funktion braucht genau 2 einfache Parameter");
inline constexpr auto CompareParamCount = brumo::base::FixedText(
    "liste.%s: Vergleichs-Funktion erwartet genau 2 Parameter (a, b), hat %d");
inline constexpr auto CompareResult =
    brumo::base::FixedText("liste.%s: Vergleichs-Funktion muss ganz zurückgeben, bekam %s");
// Has no placeholder for the member: both values describe the two sides of the comparison that has
// no defined order.
inline constexpr auto SortPair = brumo::base::FixedText(
    "Sortier-Vergleich zwischen %s und %s nicht definiert — gib eine eigene Vergleichs-Funktion "
    "mit");

// Aggregates.
inline constexpr auto NotNumbers = brumo::base::FixedText("liste.%s: erwartet Zahlen, bekam %s");
inline constexpr auto KommaDezimal = brumo::base::FixedText(
    "dezimal und komma können nicht direkt kombiniert werden — nutze als_dezimal(...) oder "
    "als_komma(...)");
inline constexpr auto MittelEmpty =
    brumo::base::FixedText("liste.mittel: Mittel einer leeren Liste nicht definiert");
inline constexpr auto MittelNoDezimal =
    brumo::base::FixedText("liste.mittel: die Summe %s hat keinen dezimal-Wert");
// The second value is the noun for the wanted result, so minimum would read "liste.minimum:
// Minimum einer leeren Liste nicht definiert".
inline constexpr auto ExtremumEmpty =
    brumo::base::FixedText("liste.%s: %s einer leeren Liste nicht definiert");
// Needs three values: the member, the position of the element as a number, and what the element is
// instead of a number.
inline constexpr auto ElementNotNumber =
    brumo::base::FixedText("liste.%s: Element %d ist %s, erwartet Zahl");

}  // namespace brumo::stdlib::liste::msg
