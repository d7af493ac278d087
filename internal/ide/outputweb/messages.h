// Texts of the live-output server.
#pragma once

#include <string_view>

namespace brumo::ide::outputweb::msg {

inline constexpr std::string_view StartFailed = "HTTP-Server konnte nicht starten: %w";
inline constexpr std::string_view PostExpected = "POST erwartet";
inline constexpr std::string_view BodyRead = "Body-Lesefehler: %s";
inline constexpr std::string_view BodyTooLarge = "Anfrage-Body ist zu groß";
inline constexpr std::string_view BadJson = "ungültiges JSON: %s";
inline constexpr std::string_view NoLine = "Feld \"line\" fehlt oder ist kein Text";
inline constexpr std::string_view NoInputWanted = "kein frage() offen";
inline constexpr std::string_view NoRunner = "kein Runner registriert";
inline constexpr std::string_view StdinWrite = "stdin-Schreibfehler: %s";
inline constexpr std::string_view ListenFailed = "kein Port auf 127.0.0.1 frei";

}  // namespace brumo::ide::outputweb::msg
