// Unicode normalisation form C, in time n log n in the length of a run of
// combining marks.
#pragma once

#include <string>
#include <string_view>

namespace brumo::base {

// Every code point lies below U+0300, the first combining mark: such text
// is its own NFC form. Invalid UTF-8 does not count.
bool BelowCombiningMarks(std::string_view s);

// Sets `out` to the NFC form of `s` (composition exclusions respected);
// false, with `out` unspecified, when `s` is not valid UTF-8.
bool Nfc(std::string_view s, std::string& out);

}  // namespace brumo::base
