// Texts of the platform layer that users see.
#pragma once

#include <string_view>

namespace brumo::platform::msg {

inline constexpr std::string_view OutOfMemory =
    "Speicher erschöpft: das Programm braucht mehr Speicher als vorhanden\n";

}  // namespace brumo::platform::msg
