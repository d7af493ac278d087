// Texts of the dispatcher that the front end sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::msg {

inline constexpr brumo::base::FixedText UnknownMethod = "unbekannte Methode: %s";
inline constexpr brumo::base::FixedText ArgsNoList = "Argumente müssen eine Liste sein";
inline constexpr brumo::base::FixedText ArgMissing = "Argument %d fehlt";
inline constexpr brumo::base::FixedText ArgNotText = "Argument %d muss ein Text sein";
inline constexpr brumo::base::FixedText ArgNotInt = "Argument %d muss eine ganze Zahl sein";

// Refusals of the loopback servers.
inline constexpr brumo::base::FixedText BadHost = "falscher Host";
inline constexpr brumo::base::FixedText BadToken = "Zugriff verweigert";
inline constexpr brumo::base::FixedText ForeignOrigin = "fremder Ursprung";
inline constexpr brumo::base::FixedText NotJson = "Content-Type application/json erwartet";

}  // namespace brumo::ide::msg
