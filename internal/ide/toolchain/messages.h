// Texts of the toolchain service.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::toolchain::msg {

// Holds the fallback texts for a child that leaves nothing better: no status line from verify, no
// error output from install.
inline constexpr auto StatusUnknown = brumo::base::FixedText("Toolchain-Status unbekannt");
inline constexpr auto InstallFailed =
    brumo::base::FixedText("Installation der Toolchain fehlgeschlagen");

}  // namespace brumo::ide::toolchain::msg
