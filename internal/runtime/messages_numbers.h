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

// Has no slot for a reason, unlike the dezimal and komma texts, which end in the reader's
// explanation.
inline constexpr auto InvalidGanzLiteral = brumo::base::FixedText("ungültige Ganzzahl %q");
inline constexpr auto InvalidDezimalLiteral =
    brumo::base::FixedText("ungültige Dezimal-Zahl %q: %v");
// The literal goes first and the reason after the colon. With ReadOutOfRange, 1e999 reads:
// ungültige Komma-Zahl "1e999": Wert außerhalb des komma-Bereichs.
inline constexpr auto InvalidKommaLiteral = brumo::base::FixedText("ungültige Komma-Zahl %q: %v");
// Names both operand kinds, left then right, and the conversions that resolve the clash; the user
// has to choose, since text and number could be joined either way.
inline constexpr auto PlusCannotJoin = brumo::base::FixedText(
    "+ kann %s und %s nicht verbinden — explizit umwandeln (als_text / als_ganz / als_komma / "
    "als_dezimal) oder Interpolation nutzen");
// The operator or subject comes first, then the two kinds. KommaDezimalMix takes the kinds first
// and the operator last, so the arguments cannot be copied from one call to the other.
inline constexpr auto ExpectsNumbers =
    brumo::base::FixedText("%s erwartet Zahlen, bekam %s und %s");
inline constexpr auto KommaDezimalMix = brumo::base::FixedText(
    "%s und %s können nicht direkt mit %q kombiniert werden — nutze als_dezimal(...) oder "
    "als_komma(...) für eine explizite Umwandlung");
// The doubled percent sign stands for a literal one, so the text has two slots, the left and right
// kind, and takes no operator argument.
inline constexpr auto ModuloKinds =
    brumo::base::FixedText("%% nur zwischen gleichen Zahl-Typen erlaubt — bekam %s und %s");
// Left and right side have separate texts, so a wrong operand can be located even if both look
// alike.
inline constexpr auto DivLeft =
    brumo::base::FixedText("div erwartet ganz auf der linken Seite, bekam %s");
inline constexpr auto DivRight =
    brumo::base::FixedText("div erwartet ganz auf der rechten Seite, bekam %s");
// A ganz can grow far beyond 64 bits, so the exponent sets the size of the result: 2 to the power
// 10^12 would need about 125 GB.
inline constexpr auto GanzExponentTooBig =
    brumo::base::FixedText("Exponent zu groß für ganz-Potenz");
inline constexpr auto CompareText =
    brumo::base::FixedText("Vergleich text %s %s ist nicht erlaubt");
inline constexpr auto CompareImpossible =
    brumo::base::FixedText("Vergleich nicht möglich für %s %s %s");
inline constexpr auto ExpectsBool = brumo::base::FixedText("%s erwartet wahrheit, bekam %s");
inline constexpr auto ExpectsGanz = brumo::base::FixedText("%s erwartet ganz, bekam %s");
// The slot is the subject of the sentence. A ganz may be larger than 9223372036854775807, which no
// longer works as a position.
inline constexpr auto TooBigForInt64 =
    brumo::base::FixedText("%s ist zu groß für eine int64-Position");
inline constexpr auto ExpectsNumber =
    brumo::base::FixedText("%s erwartet eine Zahl (ganz, komma oder dezimal), bekam %s");
inline constexpr auto CompareNumbersInternal =
    brumo::base::FixedText("interner Fehler in compareNumbers");
// Same word as SubjectNegation in the interp texts; change both together, or the same operation
// gets two names.
inline constexpr auto NegationSubject = brumo::base::FixedText("Negation");
// The slots are the variable's kind, the value's kind and the kind to declare instead. A ganz
// variable given a komma such as 1.5 would lose the fraction.
inline constexpr auto Verengung = brumo::base::FixedText(
    "Variable ist %s; ein %s-Wert würde Genauigkeit verlieren. Schreibe den Slot als %s (bei der "
    "ersten Zuweisung) oder wandle bewusst um");
// Unlike Verengung, it suggests no wider kind, because neither family contains the other without a
// change of meaning.
inline constexpr auto Wand = brumo::base::FixedText(
    "Variable ist %s; %s und %s sind verschiedene Zahlenfamilien (exakt gegen IEEE-Gleitkomma) "
    "und vermischen sich nicht");

// Results that would not fit in memory.
inline constexpr auto TextTooBig =
    brumo::base::FixedText("Text zu groß: das Ergebnis passt nicht in den Speicher");

// Reader failures that follow ": " in the literal messages (more in numbers).
inline constexpr auto ReadOutOfRange = brumo::base::FixedText("Wert außerhalb des komma-Bereichs");

// Money.
inline constexpr auto GeldOperatorUndefined =
    brumo::base::FixedText("%s ist für Geld nicht definiert");
// The verb comes first, then the two currencies, then the target currency for the suggested call.
// With "addiert", "EUR", "USD", "EUR" the hint asks for a rate into EUR.
inline constexpr auto GeldMixedCurrency = brumo::base::FixedText(
    "Geldbeträge in verschiedenen Währungen können nicht direkt %s werden — bekam %s und %s. "
    "Nutze geld.in_währung(geld_betrag, \"%s\", wechselkurs) für eine explizite Konvertierung.");
// The slot is a currency with the square sign right behind it, as in "EUR²".
inline constexpr auto GeldTimesGeld = brumo::base::FixedText(
    "Geld * Geld ergibt keine sinnvolle Einheit (%s² gibt's nicht). Wenn du ein Verhältnis "
    "willst, nutze geld / geld.");
// Here the verb is the second slot, after the kind of the other operand, and the currency for the
// suggested geld.neu call is the third.
inline constexpr auto GeldPlusNumber = brumo::base::FixedText(
    "Geld kann nicht direkt mit %s %s werden — Geldbeträge brauchen eine Währung. Nutze "
    "geld.neu(zahl, \"%s\") um die Zahl zu Geld zu machen.");
inline constexpr auto GeldKommaFactor = brumo::base::FixedText(
    "Geld %s komma ist nicht erlaubt — Geld nutzt exakte Dezimalrechnung. Konvertiere komma "
    "vorher mit als_dezimal(...).");
// The operator comes first, then the kind of the factor. A komma factor has its own text above,
// because it is a number and would make this advice misleading.
inline constexpr auto GeldBadFactor = brumo::base::FixedText(
    "Geld %s %s ist nicht definiert — der Faktor muss eine Zahl sein (ganz oder dezimal).");
inline constexpr auto NumberDividedByGeld = brumo::base::FixedText(
    "Zahl / Geld ist nicht definiert — wenn du Stück pro Geld berechnen willst, mach es als "
    "Quotient zweier Mengen mit gleicher Einheit.");
inline constexpr auto GeldCompareCurrency = brumo::base::FixedText(
    "Geldbeträge in verschiedenen Währungen können nicht verglichen werden — bekam %s und %s. "
    "Konvertiere zuerst mit geld.in_währung.");
// Both slots describe the operand that is not Geld, so the same word has to be passed twice.
// GeldComparedWithNonGeld works the same way.
inline constexpr auto NonGeldComparedWithGeld = brumo::base::FixedText(
    "%s kann nicht direkt mit Geld verglichen werden — Geldbeträge brauchen eine Währung. Mach "
    "%s zu Geld mit geld.neu(...).");
inline constexpr auto GeldComparedWithNonGeld = brumo::base::FixedText(
    "Geld kann nicht direkt mit %s verglichen werden — Geldbeträge brauchen eine Währung. Mach "
    "%s zu Geld mit geld.neu(...).");
// The verbs are past participles because they stand before "werden" in GeldMixedCurrency and
// GeldPlusNumber; an infinitive would break the sentence.
inline constexpr auto VerbAdd = brumo::base::FixedText("addiert");
inline constexpr auto VerbSub = brumo::base::FixedText("subtrahiert");
inline constexpr auto VerbDiv = brumo::base::FixedText("geteilt");

}  // namespace brumo::runtime::msg
