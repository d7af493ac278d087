// What the dezimal sources share: the catchable refusal of a result too
// large for memory, and the range of an exponent.
#pragma once

#include "internal/numbers/messages.h"
#include "internal/numbers/numbers.h"

#include <cstdint>
#include <limits>
#include <string>

namespace brumo::numbers {

inline NumberError TooBig() { return NumberError{std::string(msg::ResultTooBig), true}; }

// Whether an exponent fits the int32 of a dezimal.
inline bool FitsInt32(int64_t e) {
  return e >= std::numeric_limits<int32_t>::min() && e <= std::numeric_limits<int32_t>::max();
}

}  // namespace brumo::numbers
