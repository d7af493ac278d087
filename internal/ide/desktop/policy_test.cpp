// The desktop window's navigation and caller rules.
#include "internal/ide/desktop/policy.h"

#include <gtest/gtest.h>

namespace brumo::ide::desktop {
namespace {

TEST(DesktopPolicy, OnlyTheOwnPageStaysAndWebAddressesGoOutside) {
  struct Case {
    const char* uri;
    Navigation want;
  };
  const Case cases[] = {
      {"brumo://app/index.html", Navigation::Allow},
      {"brumo://app/", Navigation::Allow},
      {"https://brumo.invalid/doku", Navigation::OpenOutside},
      {"HTTP://example.invalid/", Navigation::OpenOutside},
      {"file:///home/ada/spiel.brm", Navigation::Refuse},
      {"file:///tmp/boese.html", Navigation::Refuse},
      {"brumo://andere/index.html", Navigation::Refuse},
      {"brumo://app.evil/index.html", Navigation::Refuse},
      {"javascript:alert(1)", Navigation::Refuse},
      {"data:text/html,<script>1</script>", Navigation::Refuse},
      {"about:blank", Navigation::Refuse},
      {"", Navigation::Refuse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(DecideNavigation(c.uri), c.want);
    EXPECT_EQ(FromIdePage(c.uri), c.want == Navigation::Allow);
  }
}

}  // namespace
}  // namespace brumo::ide::desktop
