// The version of the IDE, the same as brumo's.
#pragma once

#include <string_view>

namespace brumo::ide {

inline constexpr std::string_view Version = "0.10.2";

}  // namespace brumo::ide
