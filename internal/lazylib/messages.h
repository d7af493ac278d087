// Texts of the lazily loaded libraries that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::lazylib::msg {

// The library's file name, then the loader's reason.
inline constexpr auto CannotLoad =
    brumo::base::FixedText("Die Bibliothek %s lässt sich nicht laden: %s");

}  // namespace brumo::lazylib::msg
