// Texts of the live-output server.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::outputweb::msg {

inline constexpr auto StartFailed = brumo::base::FixedText("HTTP-Server konnte nicht starten: %w");
inline constexpr auto PostExpected = brumo::base::FixedText("POST erwartet");
inline constexpr auto BodyRead = brumo::base::FixedText("Body-Lesefehler: %s");
inline constexpr auto BodyTooLarge = brumo::base::FixedText("Anfrage-Body ist zu groß");
inline constexpr auto BadJson = brumo::base::FixedText("ungültiges JSON: %s");
inline constexpr auto NoLine = brumo::base::FixedText("Feld \"line\" fehlt oder ist kein Text");
inline constexpr auto NoInputWanted = brumo::base::FixedText("kein frage() offen");
inline constexpr auto NoRunner = brumo::base::FixedText("kein Runner registriert");
inline constexpr auto StdinWrite = brumo::base::FixedText("stdin-Schreibfehler: %s");
inline constexpr auto ListenFailed = brumo::base::FixedText("kein Port auf 127.0.0.1 frei");

}  // namespace brumo::ide::outputweb::msg
