// Pattern syntax that both engines accept before RE2 sees a pattern.
#pragma once

#include <string>
#include <string_view>

namespace brumo::base {

// RE2 writes named groups only as (?P<name>...): rewrites (?<name>...
// outside character classes and escapes, and leaves the lookbehinds (?<=
// and (?<! alone (RE2 rejects them with its own message).
std::string RewriteNamedGroups(std::string_view p);

}  // namespace brumo::base
