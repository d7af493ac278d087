// Texts of brumo-ide's start.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::ide::msg {

// Holds the German texts for a failed start, to which the callers append the error's own text, and
// for wrong arguments.
inline constexpr auto StartFailed = brumo::base::FixedText("Fehler beim Start der Brumo IDE: ");
inline constexpr auto HostUsage =
    brumo::base::FixedText("Verwendung: brumo-ide-testhost [--port=<n>] [datei.brm]");

}  // namespace brumo::cmd::ide::msg
