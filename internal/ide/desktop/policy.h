// What the desktop window lets its web view do: the pages it may show, the
// addresses it hands to the system browser, and the callers it answers.
#pragma once

#include <string_view>

namespace brumo::ide::desktop {

// The IDE's own page lives under this address; nothing else is shown.
inline constexpr std::string_view PageOrigin = "brumo://app/";

enum class Navigation {
  Allow,        // the IDE's own page
  OpenOutside,  // a web address: the system browser shows it
  Refuse,       // anything else (files dropped on the window, other schemes)
};

Navigation DecideNavigation(std::string_view uri);

// Whether a page at this address may call the back end.
bool FromIdePage(std::string_view uri);

}  // namespace brumo::ide::desktop
