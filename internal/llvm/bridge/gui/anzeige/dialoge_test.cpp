// The dialogs of a window, drawn in ImGui frames without a display: what
// a closed dialog leaves behind.
#include "internal/llvm/bridge/gui/anzeige/anzeige_internal.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace brumo::llvm::bridge::gui::anzeige {
namespace {

// ImGui keeps every window it has seen until its context ends: a pop-up
// of its own per dialog would grow the program by each dialog shown.
TEST(Dialoge, ClosedDialogsLeaveNoPopUpBehind) {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(640, 480);
  io.DeltaTime = 1.0f / 60.0f;
  io.Fonts->Build();
  Fenster f;
  f.ID = guiNew(guiKindWindow, "Dialoge");
  auto frame = [&] {
    ImGui::NewFrame();
    {
      std::lock_guard lock(guiMu());
      ZeichneDialoge(f);
    }
    ImGui::Render();
  };
  auto show = [&](DialogKind kind, int64_t dialogID) {
    DialogRequest r;
    r.kind = kind;
    r.winID = f.ID;
    r.title = "Arbeit";
    r.message = "läuft";
    r.dialogID = dialogID;
    OeffneDialog(r);
    frame();
    frame();
  };
  frame();
  int windowsBefore = ctx->Windows.Size;
  constexpr int Dialogs = 20;
  for (int i = 0; i < Dialogs; ++i) {
    int64_t id = guiNew(guiKindDialog, {});
    show(DialogKind::Progress, id);
    EXPECT_NE(ImGui::GetTopMostPopupModal(), nullptr) << "dialog " << i << " is not shown";
    show(DialogKind::Close, id);
    EXPECT_EQ(ImGui::GetTopMostPopupModal(), nullptr) << "dialog " << i << " did not close";
  }
  // The dialogs take turns on two pop-ups.
  EXPECT_LE(ctx->Windows.Size, windowsBefore + 2);
  ImGui::DestroyContext(ctx);
}

}  // namespace
}  // namespace brumo::llvm::bridge::gui::anzeige
