// Texts of the lint service.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::lint::msg {

inline constexpr brumo::base::FixedText TempFile = "temporäre Datei: %w";
inline constexpr brumo::base::FixedText CheckFailed = "brumo check fehlgeschlagen: %s";
inline constexpr brumo::base::FixedText BadJson = "ungültige JSON-Antwort von brumo check: %w";
inline constexpr brumo::base::FixedText NoObject = "kein JSON-Objekt";

}  // namespace brumo::ide::lint::msg
