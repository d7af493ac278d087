// Every text of the liste module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::liste::msg {

inline constexpr std::string_view Doc =
    "Listen-Operationen — Prüfen, Hinzufügen/Entfernen, Transformieren, Aggregieren. Siehe "
    "docs/liste.md.";

// Arguments.
inline constexpr std::string_view ArgCount = "liste.%s erwartet %d Argument(e), bekam %d";
inline constexpr std::string_view SortArgCount = "liste.%s erwartet 1 oder 2 Argumente, bekam %d";
inline constexpr std::string_view FirstNotList =
    "liste.%s: erstes Argument muss liste sein, bekam %s";
inline constexpr std::string_view SecondNotList =
    "liste.%s: zweites Argument muss liste sein, bekam %s";
inline constexpr std::string_view IndexNotGanz = "liste.%s: Index muss ganz sein, bekam %s";
inline constexpr std::string_view IndexTooLarge = "liste.%s: Index zu groß";
inline constexpr std::string_view IndexOutOfRange =
    "liste.%s: Index %d außerhalb des Bereichs (Länge %d)";
inline constexpr std::string_view NNotGanz = "liste.%s: n muss ganz sein, bekam %s";
inline constexpr std::string_view NTooLarge = "liste.%s: n zu groß";
inline constexpr std::string_view NNegative = "liste.%s: n muss ≥ 0 sein, bekam %d";
inline constexpr std::string_view StartwertKind =
    "liste.gefüllt: startwert muss ganz, komma, wahrheit oder text sein, bekam %s — bei "
    "Referenztypen läge n-mal derselbe Verweis in der Liste; baue verschachtelte Strukturen mit "
    "einer Schleife";
inline constexpr std::string_view TooLarge =
    "liste.%s: Liste zu groß: das Ergebnis passt nicht in den Speicher";

// Callbacks.
inline constexpr std::string_view SecondNotFn =
    "liste.%s: zweites Argument muss eine Funktion sein, bekam %s";
inline constexpr std::string_view ThirdNotFn =
    "liste.%s: drittes Argument muss eine Funktion sein, bekam %s";
inline constexpr std::string_view CallbackParamKind =
    "liste.%s: Callback darf weder Rest- noch Pattern- noch Default-Parameter haben";
inline constexpr std::string_view CallbackParamCount =
    "liste.%s: Callback erwartet 1 oder 2 Parameter, hat %d";
// A callback's failure, and an aggregate's passed-on failure: member, text.
inline constexpr std::string_view Wrapped = "liste.%s: %v";
inline constexpr std::string_view FilterNotBool =
    "liste.%s: Filter muss wahrheit zurückgeben, bekam %s";

// Sorting.
inline constexpr std::string_view CompareParamKind =
    "liste.%s: Vergleichs-Funktion braucht genau 2 einfache Parameter";
inline constexpr std::string_view CompareParamCount =
    "liste.%s: Vergleichs-Funktion erwartet genau 2 Parameter (a, b), hat %d";
inline constexpr std::string_view CompareResult =
    "liste.%s: Vergleichs-Funktion muss ganz zurückgeben, bekam %s";
inline constexpr std::string_view SortPair =
    "Sortier-Vergleich zwischen %s und %s nicht definiert — gib eine eigene Vergleichs-Funktion "
    "mit";

// Aggregates.
inline constexpr std::string_view NotNumbers = "liste.%s: erwartet Zahlen, bekam %s";
inline constexpr std::string_view KommaDezimal =
    "dezimal und komma können nicht direkt kombiniert werden — nutze als_dezimal(...) oder "
    "als_komma(...)";
inline constexpr std::string_view MittelEmpty =
    "liste.mittel: Mittel einer leeren Liste nicht definiert";
inline constexpr std::string_view MittelNoDezimal =
    "liste.mittel: die Summe %s hat keinen dezimal-Wert";
inline constexpr std::string_view ExtremumEmpty = "liste.%s: %s einer leeren Liste nicht definiert";
inline constexpr std::string_view ElementNotNumber = "liste.%s: Element %d ist %s, erwartet Zahl";

}  // namespace brumo::stdlib::liste::msg
