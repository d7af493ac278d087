// Texts of the test host.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::testhost::msg {

inline constexpr brumo::base::FixedText ListenFailed = "Test-Host: kein Port auf 127.0.0.1 frei";
inline constexpr brumo::base::FixedText PostExpected = "POST erwartet";
inline constexpr brumo::base::FixedText NotFound = "nicht gefunden";
inline constexpr brumo::base::FixedText BadCall =
    "ungültiger Aufruf: {\"method\", \"args\"} erwartet";

}  // namespace brumo::ide::testhost::msg
