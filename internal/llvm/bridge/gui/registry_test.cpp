// Colour texts of the gui module: what parses and what is refused.
#include "internal/llvm/bridge/gui/registry.h"

#include <gtest/gtest.h>

namespace brumo::llvm::bridge::gui {
namespace {

TEST(GuiColor, HexTexts) {
  struct Case {
    std::string_view in;
    std::optional<guiColor> want;
  };
  const Case cases[] = {
      {"#00ff00", guiColor{0, 255, 0, 255}},
      {"  #A0b1C2  ", guiColor{0xa0, 0xb1, 0xc2, 255}},
      {"102030", guiColor{0x10, 0x20, 0x30, 255}},
      {"#10203040", guiColor{0x10, 0x20, 0x30, 0x40}},
      {"##102030", std::nullopt},  // one "#" only
      {"#fff", std::nullopt},
      {"#1020304", std::nullopt},
      {"#10203g", std::nullopt},
      {"", std::nullopt},
      {"# 102030", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(parseHexColor(c.in), c.want);
  }
}

TEST(GuiRegistry, IdentifiersCountFromOneAcrossKinds) {
  int64_t a = guiNew(guiKindButton, "a");
  int64_t b = guiNew(guiKindWindow, "b");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  std::lock_guard lock(guiMu());
  ASSERT_NE(guiGet(2), nullptr);
  EXPECT_EQ(guiGet(2)->kind, guiKindWindow);
  EXPECT_EQ(guiGet(2)->text, "b");
  EXPECT_EQ(guiGet(0), nullptr);
  EXPECT_EQ(guiGet(-1), nullptr);
  EXPECT_EQ(guiGet(3), nullptr);
}

}  // namespace
}  // namespace brumo::llvm::bridge::gui

// The program body that the try frames' entry names; these tests run none.
extern "C" void brumo_main_body(void) {}
