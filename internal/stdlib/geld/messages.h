// The texts users see from the geld module.
#pragma once

#include <string_view>

namespace brumo::stdlib::geld::msg {

inline constexpr std::string_view Doc =
    "Geldbeträge mit Währung — exakte Dezimalrechnung. Operatoren +, -, *, /, ==, < direkt "
    "nutzbar; Mischen verschiedener Währungen ist Fehler. Siehe docs/geld.md.";

inline constexpr std::string_view Arity = "geld.%s erwartet %d Argument(e), bekam %d";
inline constexpr std::string_view NotGeld = "geld.%s: erstes Argument muss Geld sein, bekam %s";
inline constexpr std::string_view InWaehrungNotGeld =
    "geld.in_währung: erstes Argument muss Geld sein, bekam %s";
inline constexpr std::string_view GerundetNotGeld =
    "geld.gerundet_auf: erstes Argument muss Geld sein, bekam %s";
inline constexpr std::string_view FormatiertNotGeld =
    "geld.formatiert: erstes Argument muss Geld sein, bekam %s";
inline constexpr std::string_view AmountNotNumber = "geld.%s: Betrag muss Zahl sein, bekam %s";
inline constexpr std::string_view AmountNotFinite = "geld.%s: NaN/Inf nicht erlaubt";
inline constexpr std::string_view AmountUnreadable = "geld.%s: %v";
inline constexpr std::string_view CurrencyNotText = "geld.neu: Währung muss text sein, bekam %s";
inline constexpr std::string_view TargetNotText =
    "geld.in_währung: Zielwährung muss text sein, bekam %s";
inline constexpr std::string_view RateKomma =
    "geld.in_währung: Wechselkurs darf nicht komma sein — Geld-Konvertierung verlangt exakte "
    "dezimal-Werte. Konvertiere mit als_dezimal(...)";
inline constexpr std::string_view RateNotNumber =
    "geld.in_währung: Wechselkurs muss eine Zahl (ganz oder dezimal) sein, bekam %s";
inline constexpr std::string_view StepFailed = "geld.gerundet_auf: Schritt — %v";
inline constexpr std::string_view StepNotPositive = "geld.gerundet_auf: Schritt muss > 0 sein, bekam %s";
inline constexpr std::string_view OptionsNotMap =
    "geld.formatiert: zweites Argument muss karte sein, bekam %s";
inline constexpr std::string_view TrennerNotText =
    "geld.formatiert: Option \"trenner\" muss text sein, bekam %s";
inline constexpr std::string_view DezimalZeichenNotText =
    "geld.formatiert: Option \"dezimal_zeichen\" muss text sein, bekam %s";
inline constexpr std::string_view StellenNotGanz =
    "geld.formatiert: Option \"nachkommastellen\" muss ganz sein, bekam %s";
inline constexpr std::string_view StellenTooBig = "geld.formatiert: \"nachkommastellen\" zu groß";
inline constexpr std::string_view StellenNegative =
    "geld.formatiert: \"nachkommastellen\" muss ≥ 0 sein, bekam %d";
inline constexpr std::string_view PositionNotText =
    "geld.formatiert: Option \"währung_position\" muss text sein, bekam %s";
inline constexpr std::string_view PositionInvalid =
    "geld.formatiert: \"währung_position\" muss \"vorne\" oder \"hinten\" sein, bekam %q";
inline constexpr std::string_view SymbolNotText =
    "geld.formatiert: Option \"symbol\" muss text sein, bekam %s";
inline constexpr std::string_view LueckeNotText =
    "geld.formatiert: Option \"währung_lücke\" muss text sein, bekam %s";
// A product or quotient the number layer refuses (%v: its text), and a
// text of more fraction digits than memory holds.
inline constexpr std::string_view NumberFailed = "geld.%s: %v";
inline constexpr std::string_view StellenNoMemory =
    "geld.formatiert: %d Nachkommastellen passen nicht in den Speicher";

}  // namespace brumo::stdlib::geld::msg
