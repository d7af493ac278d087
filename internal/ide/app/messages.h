// Texts of the application's own methods that the front end sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::app::msg {

inline constexpr auto NotWebAddress =
    brumo::base::FixedText("nur http- und https-Adressen werden geöffnet");

}  // namespace brumo::ide::app::msg
