// The workspace's text search, and the lower-casing it and the listings
// share.
#pragma once

#include <string>

#include "internal/base/result.h"
#include "internal/ide/context.h"

namespace brumo::ide::workspace {

// The text with every code point lower-cased (invalid bytes as U+FFFD).
std::string LowerText(const std::string& text);

// Searches the folder (already absolute) for the query, case ignored.
base::Result<Json> SearchFolder(const std::string& folder, const std::string& query);

}  // namespace brumo::ide::workspace
