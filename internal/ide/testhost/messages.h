// Texts of the test host.
#pragma once

#include <string_view>

namespace brumo::ide::testhost::msg {

inline constexpr std::string_view ListenFailed = "Test-Host: kein Port auf 127.0.0.1 frei";
inline constexpr std::string_view PostExpected = "POST erwartet";
inline constexpr std::string_view NotFound = "nicht gefunden";
inline constexpr std::string_view BadCall = "ungültiger Aufruf: {\"method\", \"args\"} erwartet";

}  // namespace brumo::ide::testhost::msg
