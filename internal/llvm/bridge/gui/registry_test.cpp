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

// A closed dialog's record gives back its memory, and its identifier still
// names the record as it was; a record that holds more than every shown
// dialog's keeps it.
TEST(GuiRegistry, ClosedDialogsKeepTheirIdentifiers) {
  auto shown = [](bool progress) {
    int64_t id = guiNew(guiKindDialog, {});
    std::lock_guard lock(guiMu());
    guiWidget* w = guiGet(id);
    w->dlg = guiDialogShown();
    if (progress) w->progDlg = guiDialogShown();
    return id;
  };
  auto given = [](int64_t id) {
    return guiState().guiReg[static_cast<size_t>(id - 1)].rec == nullptr;
  };
  int64_t wait = shown(false), progress = shown(true), notShown = guiNew(guiKindDialog, {});
  int64_t tip = shown(true), button = guiNew(guiKindButton, "b");
  std::lock_guard lock(guiMu());
  guiGet(tip)->tooltip = "bleibt";
  for (int64_t id : {wait, progress, notShown, tip, button}) guiRetireDialog(id);
  EXPECT_TRUE(given(wait));
  EXPECT_TRUE(given(progress));
  EXPECT_FALSE(given(notShown)) << "never shown: no dialog closed";
  EXPECT_FALSE(given(tip)) << "what the program stored stays";
  EXPECT_FALSE(given(button));
  EXPECT_EQ(guiGet(tip)->tooltip, "bleibt");

  struct Case {
    int64_t id;
    bool progress;
  };
  for (Case c : {Case{wait, false}, Case{progress, true}}) {
    SCOPED_TRACE(c.id);
    guiWidget* w = guiGet(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->id, c.id);
    EXPECT_EQ(w->kind, guiKindDialog);
    EXPECT_EQ(w->dlg, guiDialogShown());
    EXPECT_EQ(w->progDlg, c.progress ? guiDialogShown() : nullptr);
  }
  // Made again by a use, given back again; one that the program changed in
  // the meantime stays.
  EXPECT_FALSE(given(wait));
  guiGet(progress)->text = "geändert";
  guiRetireRevived();
  EXPECT_TRUE(given(wait));
  EXPECT_FALSE(given(progress));
  EXPECT_EQ(guiGet(progress)->text, "geändert");
  EXPECT_EQ(guiGet(guiState().guiNextID + 1), nullptr);
}

}  // namespace
}  // namespace brumo::llvm::bridge::gui

// The program body that the try frames' entry names; these tests run none.
extern "C" void brumo_main_body(void) {}
