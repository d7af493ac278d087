// dezimal.h — exact decimal arithmetic on Dezimal objects: 16 places on
// division with ties away from zero, exact sums and products, powers.
#pragma once

#include "internal/runtime/numbers.h"

namespace brumo::runtime {

}  // namespace brumo::runtime
