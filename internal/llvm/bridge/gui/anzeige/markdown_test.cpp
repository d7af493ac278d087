#include "internal/llvm/bridge/gui/anzeige/markdown.h"

#include <gtest/gtest.h>

namespace brumo::llvm::bridge::gui::anzeige {
namespace {

TEST(Markdown, BoldAndItalicRunsWithoutTheirMarkers) {
  using L = MarkdownLauf;
  struct Case {
    std::string_view in;
    std::vector<MarkdownLauf> want;
  };
  const Case cases[] = {
      {"Text mit **fett** und *kursiv*.",
       {L{"Text mit ", false, false}, L{"fett", true, false}, L{" und ", false, false}, L{"kursiv", false, true},
        L{".", false, false}}},
      {"__fett__ _kursiv_ ***beides***",
       {L{"fett", true, false}, L{" ", false, false}, L{"kursiv", false, true}, L{" ", false, false},
        L{"beides", true, true}}},
      {"**fett mit *kursiv* darin**",
       {L{"fett mit ", true, false}, L{"kursiv", true, true}, L{" darin", true, false}}},
      // Markers without a partner, beside blanks, inside words or escaped
      // stay text.
      {"2 * 3 * 4", {L{"2 * 3 * 4", false, false}}},
      {"snake_case_name", {L{"snake_case_name", false, false}}},
      {"**offen", {L{"**offen", false, false}}},
      {"\\*kein\\* *ja*", {L{"*kein* ", false, false}, L{"ja", false, true}}},
      {"***fett** und kursiv*", {L{"fett", true, true}, L{" und kursiv", false, true}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(InlineLaeufe(c.in), c.want);
  }
}

}  // namespace
}  // namespace brumo::llvm::bridge::gui::anzeige
