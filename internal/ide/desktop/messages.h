// Texts of the desktop window.
#pragma once

#include <string_view>

namespace brumo::ide::desktop::msg {

inline constexpr std::string_view Title = "Brumo IDE";
inline constexpr std::string_view NoDisplay = "keine grafische Anzeige verfügbar";
inline constexpr std::string_view Cancel = "Abbrechen";
inline constexpr std::string_view Open = "Öffnen";
inline constexpr std::string_view Save = "Speichern";
inline constexpr std::string_view Choose = "Auswählen";

}  // namespace brumo::ide::desktop::msg
