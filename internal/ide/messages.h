// Texts of the dispatcher that the front end sees.
#pragma once

#include <string_view>

namespace brumo::ide::msg {

inline constexpr std::string_view UnknownMethod = "unbekannte Methode: %s";
inline constexpr std::string_view ArgsNoList = "Argumente müssen eine Liste sein";
inline constexpr std::string_view ArgMissing = "Argument %d fehlt";
inline constexpr std::string_view ArgNotText = "Argument %d muss ein Text sein";
inline constexpr std::string_view ArgNotInt = "Argument %d muss eine ganze Zahl sein";

// Refusals of the loopback servers.
inline constexpr std::string_view BadHost = "falscher Host";
inline constexpr std::string_view BadToken = "Zugriff verweigert";
inline constexpr std::string_view ForeignOrigin = "fremder Ursprung";
inline constexpr std::string_view NotJson = "Content-Type application/json erwartet";

}  // namespace brumo::ide::msg
