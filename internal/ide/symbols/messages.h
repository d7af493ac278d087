// Texts of the module symbol index.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::symbols::msg {

inline constexpr brumo::base::FixedText BadModuleName = "ungültiger Modul-Name";
inline constexpr brumo::base::FixedText LineTooLong = "Zeile %d ist länger als 1 MiB";

}  // namespace brumo::ide::symbols::msg
