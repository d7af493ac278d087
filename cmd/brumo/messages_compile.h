// Texts of the compile command that users see.
#pragma once

#include <string_view>

namespace brumo::cmd::msg::compile {

inline constexpr std::string_view Usage = "Verwendung: brumo compile [--json] <datei.brm>";
inline constexpr std::string_view HelpJson = "Disassembly als JSON ausgeben";
inline constexpr std::string_view Failed = "compilation fehlgeschlagen";

}  // namespace brumo::cmd::msg::compile
