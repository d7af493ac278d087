// The desktop window's rules for navigation and callers.
#include "internal/ide/desktop/policy.h"

#include <cctype>

namespace brumo::ide::desktop {

// Sorts an address by its beginning: shown, handed to the system browser, or refused. The own page
// is tested first and exactly; web schemes match in any letter case. Only text is lowered, so
// prefix must be in lower case.
static bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool FromIdePage(std::string_view uri) { return uri.substr(0, PageOrigin.size()) == PageOrigin; }

Navigation DecideNavigation(std::string_view uri) {
  if (FromIdePage(uri)) return Navigation::Allow;
  if (startsWithNoCase(uri, "https://") || startsWithNoCase(uri, "http://")) {
    return Navigation::OpenOutside;
  }
  return Navigation::Refuse;
}

}  // namespace brumo::ide::desktop
