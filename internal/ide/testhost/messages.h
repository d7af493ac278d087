// Texts of the test host.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::testhost::msg {

// Holds the texts the test host answers with: an error of Start, two plain response bodies and the
// error of a malformed call.
inline constexpr auto ListenFailed =
    brumo::base::FixedText("Test-Host: kein Port auf 127.0.0.1 frei");
inline constexpr auto PostExpected = brumo::base::FixedText("POST erwartet");
inline constexpr auto NotFound = brumo::base::FixedText("nicht gefunden");
// Travels inside a JSON answer with status 200.
inline constexpr auto BadCall =
    brumo::base::FixedText("ungültiger Aufruf: {\"method\", \"args\"} erwartet");

}  // namespace brumo::ide::testhost::msg
