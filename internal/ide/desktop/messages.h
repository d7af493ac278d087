// Texts of the desktop window.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::desktop::msg {

inline constexpr brumo::base::FixedText Title = "Brumo IDE";
inline constexpr brumo::base::FixedText NoDisplay = "keine grafische Anzeige verfügbar";
inline constexpr brumo::base::FixedText Cancel = "Abbrechen";
inline constexpr brumo::base::FixedText Open = "Öffnen";
inline constexpr brumo::base::FixedText Save = "Speichern";
inline constexpr brumo::base::FixedText Choose = "Auswählen";

}  // namespace brumo::ide::desktop::msg
