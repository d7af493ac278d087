// The texts users see from the geld module.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::geld::msg {

// Holds the German texts a script author sees when a geld call goes wrong, after one text that
// describes the module itself. Most are format strings whose placeholders are filled in the order
// they stand, so a caller must pass matching arguments in that order. Where the text starts with
// "geld.%s", the first argument is the member's name; the others have the name written in and
// start with the offending type or value, or take nothing. Changing a placeholder therefore means
// changing the places that use the text as well.
inline constexpr auto Doc = brumo::base::FixedText(
    "Geldbeträge mit Währung — exakte Dezimalrechnung. Operatoren +, -, *, /, ==, < direkt "
    "nutzbar; Mischen verschiedener Währungen ist Fehler. Siehe docs/geld.md.");

// Takes the member name, the expected count and then the received count. Swapping the two counts
// would still format, but report them the wrong way round.
inline constexpr auto Arity = brumo::base::FixedText("geld.%s erwartet %d Argument(e), bekam %d");
inline constexpr auto NotGeld =
    brumo::base::FixedText("geld.%s: erstes Argument muss Geld sein, bekam %s");
// Filling NotGeld with the name "in_währung" gives this same wording, and likewise for the
// gerundet_auf and formatiert texts below. Reword all four together so that the members keep
// reporting alike.
inline constexpr auto InWaehrungNotGeld =
    brumo::base::FixedText("geld.in_währung: erstes Argument muss Geld sein, bekam %s");
inline constexpr auto GerundetNotGeld =
    brumo::base::FixedText("geld.gerundet_auf: erstes Argument muss Geld sein, bekam %s");
inline constexpr auto FormatiertNotGeld =
    brumo::base::FixedText("geld.formatiert: erstes Argument muss Geld sein, bekam %s");
inline constexpr auto AmountNotNumber =
    brumo::base::FixedText("geld.%s: Betrag muss Zahl sein, bekam %s");
inline constexpr auto AmountNotFinite = brumo::base::FixedText("geld.%s: NaN/Inf nicht erlaubt");
// Everything after the colon comes from the argument, so that text has to make sense to a user by
// itself.
inline constexpr auto AmountUnreadable = brumo::base::FixedText("geld.%s: %v");
inline constexpr auto CurrencyNotText =
    brumo::base::FixedText("geld.neu: Währung muss text sein, bekam %s");
inline constexpr auto TargetNotText =
    brumo::base::FixedText("geld.in_währung: Zielwährung muss text sein, bekam %s");
// Takes no arguments. It names the way out, als_dezimal, because a komma is a number too and the
// general text below would not tell the user what is wrong with it.
inline constexpr auto RateKomma = brumo::base::FixedText(
    "geld.in_währung: Wechselkurs darf nicht komma sein — Geld-Konvertierung verlangt exakte "
    "dezimal-Werte. Konvertiere mit als_dezimal(...)");
inline constexpr auto RateNotNumber = brumo::base::FixedText(
    "geld.in_währung: Wechselkurs muss eine Zahl (ganz oder dezimal) sein, bekam %s");
inline constexpr auto StepFailed = brumo::base::FixedText("geld.gerundet_auf: Schritt — %v");
// Zero is refused along with negative steps, since an amount cannot be rounded to multiples of 0.
inline constexpr auto StepNotPositive =
    brumo::base::FixedText("geld.gerundet_auf: Schritt muss > 0 sein, bekam %s");
inline constexpr auto OptionsNotMap =
    brumo::base::FixedText("geld.formatiert: zweites Argument muss karte sein, bekam %s");
inline constexpr auto TrennerNotText =
    brumo::base::FixedText("geld.formatiert: Option \"trenner\" muss text sein, bekam %s");
inline constexpr auto DezimalZeichenNotText =
    brumo::base::FixedText("geld.formatiert: Option \"dezimal_zeichen\" muss text sein, bekam %s");
inline constexpr auto StellenNotGanz =
    brumo::base::FixedText("geld.formatiert: Option \"nachkommastellen\" muss ganz sein, bekam %s");
// Has no placeholder, unlike StellenNegative, which repeats the number through %d.
inline constexpr auto StellenTooBig =
    brumo::base::FixedText("geld.formatiert: \"nachkommastellen\" zu groß");
inline constexpr auto StellenNegative =
    brumo::base::FixedText("geld.formatiert: \"nachkommastellen\" muss ≥ 0 sein, bekam %d");
inline constexpr auto PositionNotText =
    brumo::base::FixedText("geld.formatiert: Option \"währung_position\" muss text sein, bekam %s");
// The placeholder takes the rejected text itself, whereas PositionNotText takes a type name. The
// two accepted words are spelled out here and must match those the option really accepts.
inline constexpr auto PositionInvalid = brumo::base::FixedText(
    "geld.formatiert: \"währung_position\" muss \"vorne\" oder \"hinten\" sein, bekam %q");
inline constexpr auto SymbolNotText =
    brumo::base::FixedText("geld.formatiert: Option \"symbol\" muss text sein, bekam %s");
inline constexpr auto LueckeNotText =
    brumo::base::FixedText("geld.formatiert: Option \"währung_lücke\" muss text sein, bekam %s");
// A product or quotient the number layer refuses (%v: its text), and a
// text of more fraction digits than memory holds.
inline constexpr auto NumberFailed = brumo::base::FixedText("geld.%s: %v");
inline constexpr auto StellenNoMemory =
    brumo::base::FixedText("geld.formatiert: %d Nachkommastellen passen nicht in den Speicher");

}  // namespace brumo::stdlib::geld::msg
