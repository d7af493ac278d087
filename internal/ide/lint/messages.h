// Texts of the lint service.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::lint::msg {

inline constexpr auto TempFile = brumo::base::FixedText("temporäre Datei: %w");
inline constexpr auto CheckFailed = brumo::base::FixedText("brumo check fehlgeschlagen: %s");
inline constexpr auto BadJson =
    brumo::base::FixedText("ungültige JSON-Antwort von brumo check: %w");
inline constexpr auto NoObject = brumo::base::FixedText("kein JSON-Objekt");

}  // namespace brumo::ide::lint::msg
