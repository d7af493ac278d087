// The texts of number arithmetic, money arithmetic and number literals.
#pragma once

#include "internal/base/fixed_text.h"
#include "internal/numbers/messages.h"

#include <string_view>

namespace brumo::runtime::msg {

// The number core's own texts, named here too for the value-level operators.
using numbers::msg::DezimalExponentRange;
using numbers::msg::DivisionByZero;
using numbers::msg::ModuloByZero;
using numbers::msg::PowNegativeBaseFraction;
using numbers::msg::ReadEmpty;
using numbers::msg::ReadInvalidSyntax;
using numbers::msg::ResultTooBig;

inline constexpr brumo::base::FixedText InvalidGanzLiteral = "ungültige Ganzzahl %q";
inline constexpr brumo::base::FixedText InvalidDezimalLiteral = "ungültige Dezimal-Zahl %q: %v";
inline constexpr brumo::base::FixedText InvalidKommaLiteral = "ungültige Komma-Zahl %q: %v";
inline constexpr brumo::base::FixedText PlusCannotJoin =
    "+ kann %s und %s nicht verbinden — explizit umwandeln (als_text / als_ganz / als_komma / "
    "als_dezimal) oder Interpolation nutzen";
inline constexpr brumo::base::FixedText ExpectsNumbers = "%s erwartet Zahlen, bekam %s und %s";
inline constexpr brumo::base::FixedText KommaDezimalMix =
    "%s und %s können nicht direkt mit %q kombiniert werden — nutze als_dezimal(...) oder "
    "als_komma(...) für eine explizite Umwandlung";
inline constexpr brumo::base::FixedText ModuloKinds =
    "%% nur zwischen gleichen Zahl-Typen erlaubt — bekam %s und %s";
inline constexpr brumo::base::FixedText DivLeft =
    "div erwartet ganz auf der linken Seite, bekam %s";
inline constexpr brumo::base::FixedText DivRight =
    "div erwartet ganz auf der rechten Seite, bekam %s";
inline constexpr brumo::base::FixedText GanzExponentTooBig = "Exponent zu groß für ganz-Potenz";
inline constexpr brumo::base::FixedText CompareText = "Vergleich text %s %s ist nicht erlaubt";
inline constexpr brumo::base::FixedText CompareImpossible = "Vergleich nicht möglich für %s %s %s";
inline constexpr brumo::base::FixedText ExpectsBool = "%s erwartet wahrheit, bekam %s";
inline constexpr brumo::base::FixedText ExpectsGanz = "%s erwartet ganz, bekam %s";
inline constexpr brumo::base::FixedText TooBigForInt64 = "%s ist zu groß für eine int64-Position";
inline constexpr brumo::base::FixedText ExpectsNumber =
    "%s erwartet eine Zahl (ganz, komma oder dezimal), bekam %s";
inline constexpr brumo::base::FixedText CompareNumbersInternal =
    "interner Fehler in compareNumbers";
inline constexpr brumo::base::FixedText UnknownNumberOperator =
    "interner Fehler: unbekannter Operator %q";
inline constexpr brumo::base::FixedText NegationSubject = "Negation";
inline constexpr brumo::base::FixedText Verengung =
    "Variable ist %s; ein %s-Wert würde Genauigkeit verlieren. Schreibe den Slot als %s (bei der "
    "ersten Zuweisung) oder wandle bewusst um";
inline constexpr brumo::base::FixedText Wand =
    "Variable ist %s; %s und %s sind verschiedene Zahlenfamilien (exakt gegen IEEE-Gleitkomma) "
    "und vermischen sich nicht";

// Results that would not fit in memory.
inline constexpr brumo::base::FixedText TextTooBig =
    "Text zu groß: das Ergebnis passt nicht in den Speicher";

// Reader failures that follow ": " in the literal messages (more in numbers).
inline constexpr brumo::base::FixedText ReadOutOfRange = "Wert außerhalb des komma-Bereichs";

// Money.
inline constexpr brumo::base::FixedText GeldOperatorUndefined = "%s ist für Geld nicht definiert";
inline constexpr brumo::base::FixedText GeldMixedCurrency =
    "Geldbeträge in verschiedenen Währungen können nicht direkt %s werden — bekam %s und %s. "
    "Nutze geld.in_währung(geld_betrag, \"%s\", wechselkurs) für eine explizite Konvertierung.";
inline constexpr brumo::base::FixedText GeldTimesGeld =
    "Geld * Geld ergibt keine sinnvolle Einheit (%s² gibt's nicht). Wenn du ein Verhältnis "
    "willst, nutze geld / geld.";
inline constexpr brumo::base::FixedText GeldPlusNumber =
    "Geld kann nicht direkt mit %s %s werden — Geldbeträge brauchen eine Währung. Nutze "
    "geld.neu(zahl, \"%s\") um die Zahl zu Geld zu machen.";
inline constexpr brumo::base::FixedText GeldKommaFactor =
    "Geld %s komma ist nicht erlaubt — Geld nutzt exakte Dezimalrechnung. Konvertiere komma "
    "vorher mit als_dezimal(...).";
inline constexpr brumo::base::FixedText GeldBadFactor =
    "Geld %s %s ist nicht definiert — der Faktor muss eine Zahl sein (ganz oder dezimal).";
inline constexpr brumo::base::FixedText NumberDividedByGeld =
    "Zahl / Geld ist nicht definiert — wenn du Stück pro Geld berechnen willst, mach es als "
    "Quotient zweier Mengen mit gleicher Einheit.";
inline constexpr brumo::base::FixedText GeldCompareCurrency =
    "Geldbeträge in verschiedenen Währungen können nicht verglichen werden — bekam %s und %s. "
    "Konvertiere zuerst mit geld.in_währung.";
inline constexpr brumo::base::FixedText NonGeldComparedWithGeld =
    "%s kann nicht direkt mit Geld verglichen werden — Geldbeträge brauchen eine Währung. Mach "
    "%s zu Geld mit geld.neu(...).";
inline constexpr brumo::base::FixedText GeldComparedWithNonGeld =
    "Geld kann nicht direkt mit %s verglichen werden — Geldbeträge brauchen eine Währung. Mach "
    "%s zu Geld mit geld.neu(...).";
inline constexpr brumo::base::FixedText VerbAdd = "addiert";
inline constexpr brumo::base::FixedText VerbSub = "subtrahiert";
inline constexpr brumo::base::FixedText VerbDiv = "geteilt";

}  // namespace brumo::runtime::msg
