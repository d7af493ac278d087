/*
 * Checks key naming, shortcut parsing and matching, and the double-tap rule without opening a
 * window; GLFW contributes only its constants. The first two tests run tables of cases and trace
 * each one, so that a failure shows which entry broke. The last test feeds a single DoubleTap a
 * sequence of taps, where every result depends on the taps before it, so their order must stay.
 */
#include "internal/llvm/bridge/gui/anzeige/tasten.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace brumo::llvm::bridge::gui::anzeige {
namespace {

TEST(Tasten, ProgramNamesOfKeys) {
  struct Case {
    int key;
    std::string_view want;
  };
  const Case cases[] = {
      {GLFW_KEY_UP, "hoch"},
      {GLFW_KEY_PAGE_DOWN, "bild_runter"},
      {GLFW_KEY_KP_ENTER, "eingabe"},
      {GLFW_KEY_BACKSPACE, "rücktaste"},
      {GLFW_KEY_SPACE, "leer"},
      {GLFW_KEY_F5, "F5"},
      {GLFW_KEY_A, "A"},
      {GLFW_KEY_LEFT_SHIFT, "LeftShift"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // Running both functions in a chain also checks that their spellings of the toolkit names
    // agree.
    EXPECT_EQ(ProgramKeyName(ToolkitKeyName(c.key)), c.want);
  }
}

TEST(Tasten, ShortcutCombinations) {
  struct Case {
    std::string_view combo;
    std::optional<Shortcut> want;
  };
  const Case cases[] = {
      {"strg+umschalt+s", Shortcut{ModControl | ModShift, "S"}},
      {" Ctrl + Alt + f5 ", Shortcut{ModControl | ModAlt, "F5"}},
      {"steuerung+meta+x", Shortcut{ModControl | ModSuper, "X"}},
      {"hyper+x", Shortcut{0, "X"}},  // an unknown modifier word is ignored
      {"q", Shortcut{0, "Q"}},
      {"strg+", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo);
    EXPECT_EQ(ParseShortcut(c.combo), c.want);
  }
  auto s = ParseShortcut("strg+s");
  // Num Lock is ignored, while the next two lines show that an extra Shift or a missing Control
  // prevents the match.
  EXPECT_TRUE(ShortcutMatches(*s, "S", GLFW_MOD_CONTROL | GLFW_MOD_NUM_LOCK));
  EXPECT_FALSE(ShortcutMatches(*s, "S", GLFW_MOD_CONTROL | GLFW_MOD_SHIFT));
  EXPECT_FALSE(ShortcutMatches(*s, "S", 0));
}

TEST(Tasten, DoubleTapWithinTimeAndDistance) {
  DoubleTap d;
  EXPECT_FALSE(d.Tap(1000, 10, 10));
  EXPECT_TRUE(d.Tap(1350, 13, 7));   // 350 ms and 3 px apart
  EXPECT_FALSE(d.Tap(1400, 13, 7));  // a third quick tap starts a new pair
  EXPECT_FALSE(d.Tap(1850, 13, 7));  // 450 ms later: two single taps
  // Only 150 ms after the previous tap, so the distance alone decides here.
  EXPECT_FALSE(d.Tap(2000, 18, 7));  // 5 px away
}

}  // namespace
}  // namespace brumo::llvm::bridge::gui::anzeige
