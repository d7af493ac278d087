// Texts of the dispatcher that the front end sees.
#pragma once

#include <string_view>

namespace brumo::ide::msg {

inline constexpr std::string_view UnknownMethod = "unbekannte Methode: %s";
inline constexpr std::string_view ArgsNoList = "Argumente müssen eine Liste sein";
inline constexpr std::string_view ArgMissing = "Argument %d fehlt";
inline constexpr std::string_view ArgNotText = "Argument %d muss ein Text sein";
inline constexpr std::string_view ArgNotInt = "Argument %d muss eine ganze Zahl sein";

}  // namespace brumo::ide::msg
