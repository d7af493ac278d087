// Texts of the toolchain service.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::toolchain::msg {

inline constexpr brumo::base::FixedText StatusUnknown = "Toolchain-Status unbekannt";
inline constexpr brumo::base::FixedText InstallFailed = "Installation der Toolchain fehlgeschlagen";

}  // namespace brumo::ide::toolchain::msg
