// Reading points in time out of the text of DATE, DATETIME and TIMESTAMP
// columns, and writing them in the form "2024-01-02 00:00:00 +0000 UTC".
// Value-free: plain texts in and out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brumo::stdlib::db {

// Whether a column's declared type marks it as holding points in time.
bool IsTimeColumnType(std::string_view declaredType);

// The text in the display form of a point in time when it reads as one in
// any of the accepted forms; nullopt when it fits none.
std::optional<std::string> NormalizeTimeText(std::string_view text);

}  // namespace brumo::stdlib::db
