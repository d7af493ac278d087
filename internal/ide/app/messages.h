// Texts of the application's own methods that the front end sees.
#pragma once

#include <string_view>

namespace brumo::ide::app::msg {

inline constexpr std::string_view NotWebAddress = "nur http- und https-Adressen werden geöffnet";

}  // namespace brumo::ide::app::msg
