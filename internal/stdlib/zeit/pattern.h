// The German date pattern language: "JJJJ", "MM", "TT", "hh", "mm", "ss",
// "Monatsname", "Mo", "Wochentag", "Wo", "\" before a literal character,
// everything else literal. Plain C++ for the module and the native runtime.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "internal/base/result.h"
#include "internal/stdlib/zeit/calendar.h"

namespace brumo::stdlib::zeit {

// The fields written by `pattern`. Never fails: characters that form no
// token and a trailing backslash are copied as they are.
std::string FormatZeit(const Fields& fields, std::string_view pattern);

// Reads `input` by `pattern`; fields the pattern does not set keep
// 1970-01-01 00:00:00. The result is UTC seconds since the epoch, or the
// German message of the first fault (positions count code points from 0).
base::Result<int64_t, std::string> ParseZeit(std::string_view input, std::string_view pattern);

}  // namespace brumo::stdlib::zeit
