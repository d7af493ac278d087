// Texts of the module symbol index.
#pragma once

#include <string_view>

namespace brumo::ide::symbols::msg {

inline constexpr std::string_view BadModuleName = "ungültiger Modul-Name";
inline constexpr std::string_view LineTooLong = "Zeile %d ist länger als 1 MiB";

}  // namespace brumo::ide::symbols::msg
