// Texts of the toolchain service.
#pragma once

#include <string_view>

namespace brumo::ide::toolchain::msg {

inline constexpr std::string_view StatusUnknown = "Toolchain-Status unbekannt";
inline constexpr std::string_view InstallFailed = "Installation der Toolchain fehlgeschlagen";

}  // namespace brumo::ide::toolchain::msg
