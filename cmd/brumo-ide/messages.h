// Texts of brumo-ide's start.
#pragma once

#include <string_view>

namespace brumo::cmd::ide::msg {

inline constexpr std::string_view StartFailed = "Fehler beim Start der Brumo IDE: ";
inline constexpr std::string_view HostUsage =
    "Verwendung: brumo-ide-testhost [--port=<n>] [datei.brm]";

}  // namespace brumo::cmd::ide::msg
