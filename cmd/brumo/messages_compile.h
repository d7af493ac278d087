// Texts of the compile command that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg::compile {

inline constexpr brumo::base::FixedText Usage = "Verwendung: brumo compile [--json] <datei.brm>";
inline constexpr brumo::base::FixedText HelpJson = "Disassembly als JSON ausgeben";
inline constexpr brumo::base::FixedText Failed = "compilation fehlgeschlagen";

}  // namespace brumo::cmd::msg::compile
