// The texts users see from the geld module.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::geld::msg {

inline constexpr brumo::base::FixedText Doc =
    "Geldbeträge mit Währung — exakte Dezimalrechnung. Operatoren +, -, *, /, ==, < direkt "
    "nutzbar; Mischen verschiedener Währungen ist Fehler. Siehe docs/geld.md.";

inline constexpr brumo::base::FixedText Arity = "geld.%s erwartet %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText NotGeld =
    "geld.%s: erstes Argument muss Geld sein, bekam %s";
inline constexpr brumo::base::FixedText InWaehrungNotGeld =
    "geld.in_währung: erstes Argument muss Geld sein, bekam %s";
inline constexpr brumo::base::FixedText GerundetNotGeld =
    "geld.gerundet_auf: erstes Argument muss Geld sein, bekam %s";
inline constexpr brumo::base::FixedText FormatiertNotGeld =
    "geld.formatiert: erstes Argument muss Geld sein, bekam %s";
inline constexpr brumo::base::FixedText AmountNotNumber =
    "geld.%s: Betrag muss Zahl sein, bekam %s";
inline constexpr brumo::base::FixedText AmountNotFinite = "geld.%s: NaN/Inf nicht erlaubt";
inline constexpr brumo::base::FixedText AmountUnreadable = "geld.%s: %v";
inline constexpr brumo::base::FixedText CurrencyNotText =
    "geld.neu: Währung muss text sein, bekam %s";
inline constexpr brumo::base::FixedText TargetNotText =
    "geld.in_währung: Zielwährung muss text sein, bekam %s";
inline constexpr brumo::base::FixedText RateKomma =
    "geld.in_währung: Wechselkurs darf nicht komma sein — Geld-Konvertierung verlangt exakte "
    "dezimal-Werte. Konvertiere mit als_dezimal(...)";
inline constexpr brumo::base::FixedText RateNotNumber =
    "geld.in_währung: Wechselkurs muss eine Zahl (ganz oder dezimal) sein, bekam %s";
inline constexpr brumo::base::FixedText StepFailed = "geld.gerundet_auf: Schritt — %v";
inline constexpr brumo::base::FixedText StepNotPositive =
    "geld.gerundet_auf: Schritt muss > 0 sein, bekam %s";
inline constexpr brumo::base::FixedText OptionsNotMap =
    "geld.formatiert: zweites Argument muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText TrennerNotText =
    "geld.formatiert: Option \"trenner\" muss text sein, bekam %s";
inline constexpr brumo::base::FixedText DezimalZeichenNotText =
    "geld.formatiert: Option \"dezimal_zeichen\" muss text sein, bekam %s";
inline constexpr brumo::base::FixedText StellenNotGanz =
    "geld.formatiert: Option \"nachkommastellen\" muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText StellenTooBig =
    "geld.formatiert: \"nachkommastellen\" zu groß";
inline constexpr brumo::base::FixedText StellenNegative =
    "geld.formatiert: \"nachkommastellen\" muss ≥ 0 sein, bekam %d";
inline constexpr brumo::base::FixedText PositionNotText =
    "geld.formatiert: Option \"währung_position\" muss text sein, bekam %s";
inline constexpr brumo::base::FixedText PositionInvalid =
    "geld.formatiert: \"währung_position\" muss \"vorne\" oder \"hinten\" sein, bekam %q";
inline constexpr brumo::base::FixedText SymbolNotText =
    "geld.formatiert: Option \"symbol\" muss text sein, bekam %s";
inline constexpr brumo::base::FixedText LueckeNotText =
    "geld.formatiert: Option \"währung_lücke\" muss text sein, bekam %s";
// A product or quotient the number layer refuses (%v: its text), and a
// text of more fraction digits than memory holds.
inline constexpr brumo::base::FixedText NumberFailed = "geld.%s: %v";
inline constexpr brumo::base::FixedText StellenNoMemory =
    "geld.formatiert: %d Nachkommastellen passen nicht in den Speicher";

}  // namespace brumo::stdlib::geld::msg
