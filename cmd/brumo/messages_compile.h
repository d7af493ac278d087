// Texts of the compile command that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg::compile {

inline constexpr auto Usage =
    brumo::base::FixedText("Verwendung: brumo compile [--json] <datei.brm>");
inline constexpr auto HelpJson = brumo::base::FixedText("Disassembly als JSON ausgeben");
inline constexpr auto Failed = brumo::base::FixedText("compilation fehlgeschlagen");

}  // namespace brumo::cmd::msg::compile
