// Texts of the platform layer that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::platform::msg {

inline constexpr auto OutOfMemory = brumo::base::FixedText(
    "Speicher erschöpft: das Programm braucht mehr Speicher als vorhanden\n");

}  // namespace brumo::platform::msg
