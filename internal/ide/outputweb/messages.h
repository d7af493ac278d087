// Texts of the live-output server.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::outputweb::msg {

inline constexpr brumo::base::FixedText StartFailed = "HTTP-Server konnte nicht starten: %w";
inline constexpr brumo::base::FixedText PostExpected = "POST erwartet";
inline constexpr brumo::base::FixedText BodyRead = "Body-Lesefehler: %s";
inline constexpr brumo::base::FixedText BodyTooLarge = "Anfrage-Body ist zu groß";
inline constexpr brumo::base::FixedText BadJson = "ungültiges JSON: %s";
inline constexpr brumo::base::FixedText NoLine = "Feld \"line\" fehlt oder ist kein Text";
inline constexpr brumo::base::FixedText NoInputWanted = "kein frage() offen";
inline constexpr brumo::base::FixedText NoRunner = "kein Runner registriert";
inline constexpr brumo::base::FixedText StdinWrite = "stdin-Schreibfehler: %s";
inline constexpr brumo::base::FixedText ListenFailed = "kein Port auf 127.0.0.1 frei";

}  // namespace brumo::ide::outputweb::msg
