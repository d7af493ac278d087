// The texts users see from the zufall module.
#pragma once

#include <string_view>

namespace brumo::stdlib::zufall::msg {

inline constexpr std::string_view Doc = "Zufallszahlen, Listen-Auswahl und Mischen — siehe docs/zufall.md.";

inline constexpr std::string_view ZahlArity = "zufall.zahl() erwartet 0 Argumente, bekam %d";
inline constexpr std::string_view GanzArity = "zufall.ganz() erwartet 2 Argumente (min, max), bekam %d";
inline constexpr std::string_view GanzMinType = "zufall.ganz: min muss ganz sein, bekam %s";
inline constexpr std::string_view GanzMaxType = "zufall.ganz: max muss ganz sein, bekam %s";
inline constexpr std::string_view GanzRange = "zufall.ganz: Bereich zu groß für int64";
inline constexpr std::string_view GanzOrder = "zufall.ganz: min (%d) > max (%d)";
inline constexpr std::string_view DezimalArity =
    "zufall.dezimal() erwartet 2 Argumente (min, max), bekam %d";
inline constexpr std::string_view NotFinite = "zufall.%s: NaN/Inf nicht erlaubt";
inline constexpr std::string_view NotNumber = "zufall.%s: erwartet Zahl, bekam %s";
inline constexpr std::string_view DezimalOrder = "zufall.dezimal: min > max";
// A decimal result beyond what the number layer can hold (%v: its text).
inline constexpr std::string_view DezimalFailed = "zufall.dezimal: %v";
inline constexpr std::string_view ElementArity = "zufall.element() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view ElementType = "zufall.element: erwartet liste, bekam %s";
inline constexpr std::string_view ElementEmpty = "zufall.element: Liste ist leer";
inline constexpr std::string_view GemischtArity = "zufall.gemischt() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view GemischtType = "zufall.gemischt: erwartet liste, bekam %s";
inline constexpr std::string_view MischeArity = "zufall.mische() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view MischeType = "zufall.mische: erwartet liste, bekam %s";
inline constexpr std::string_view SaatArity = "zufall.setze_saat() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view SaatType = "zufall.setze_saat: Saat muss ganz sein, bekam %s";
inline constexpr std::string_view SaatRange = "zufall.setze_saat: Saat zu groß für int64";

}  // namespace brumo::stdlib::zufall::msg
