// Texts of the dispatcher that the front end sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::msg {

inline constexpr auto UnknownMethod = brumo::base::FixedText("unbekannte Methode: %s");
inline constexpr auto ArgsNoList = brumo::base::FixedText("Argumente müssen eine Liste sein");
inline constexpr auto ArgMissing = brumo::base::FixedText("Argument %d fehlt");
inline constexpr auto ArgNotText = brumo::base::FixedText("Argument %d muss ein Text sein");
inline constexpr auto ArgNotInt = brumo::base::FixedText("Argument %d muss eine ganze Zahl sein");

// Refusals of the loopback servers.
inline constexpr auto BadHost = brumo::base::FixedText("falscher Host");
inline constexpr auto BadToken = brumo::base::FixedText("Zugriff verweigert");
inline constexpr auto ForeignOrigin = brumo::base::FixedText("fremder Ursprung");
inline constexpr auto NotJson = brumo::base::FixedText("Content-Type application/json erwartet");

}  // namespace brumo::ide::msg
