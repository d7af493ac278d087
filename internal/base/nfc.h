// Unicode normalisation form C, in time n log n in the length of a run of
// combining marks.
#pragma once

#include <string>
#include <string_view>

namespace brumo::base {

// Sets `out` to the NFC form of `s` (composition exclusions respected);
// false, with `out` unspecified, when `s` is not valid UTF-8.
bool Nfc(std::string_view s, std::string& out);

}  // namespace brumo::base
