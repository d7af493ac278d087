// Texts of the lint service.
#pragma once

#include <string_view>

namespace brumo::ide::lint::msg {

inline constexpr std::string_view TempFile = "temporäre Datei: %w";
inline constexpr std::string_view CheckFailed = "brumo check fehlgeschlagen: %s";
inline constexpr std::string_view BadJson = "ungültige JSON-Antwort von brumo check: %w";
inline constexpr std::string_view NoObject = "kein JSON-Objekt";

}  // namespace brumo::ide::lint::msg
