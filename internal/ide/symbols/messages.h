// Texts of the module symbol index.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::symbols::msg {

inline constexpr auto BadModuleName = brumo::base::FixedText("ungültiger Modul-Name");
inline constexpr auto LineTooLong = brumo::base::FixedText("Zeile %d ist länger als 1 MiB");

}  // namespace brumo::ide::symbols::msg
