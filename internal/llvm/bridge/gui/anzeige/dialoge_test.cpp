// The dialogs of a window, drawn in ImGui frames without a display: what
// a closed dialog leaves behind.
#include "internal/llvm/bridge/gui/anzeige/anzeige_internal.h"
#include "internal/platform/asan.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <malloc.h>

#include <cstddef>
#include <cstdio>

#ifdef BRUMO_ASAN
// The sanitizer's allocator keeps its own count (mallinfo2 knows none);
// gcc ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace brumo::llvm::bridge::gui::anzeige {
namespace {

// Heap bytes in use by the process.
size_t bytesInUse() {
#ifdef BRUMO_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// An ImGui context without a display and one window record whose dialogs
// it draws.
class DialogFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(640, 480);
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->Build();
    f.ID = guiNew(guiKindWindow, "Dialoge");
    frame();
  }
  void TearDown() override { ImGui::DestroyContext(ctx); }

  void frame() {
    ImGui::NewFrame();
    {
      std::lock_guard lock(guiMu());
      ZeichneDialoge(f);
    }
    ImGui::Render();
  }

  // Sends the request for the dialog and draws the two frames that show
  // or close it.
  void request(DialogKind kind, int64_t dialogID) {
    DialogRequest r;
    r.kind = kind;
    r.winID = f.ID;
    r.title = "Arbeit";
    r.message = "läuft";
    r.dialogID = dialogID;
    OeffneDialog(r);
    frame();
    frame();
  }

  // A dialog of the kind shown and closed again, as dialog_warten or
  // dialog_fortschritt and dialog_schließe make it.
  int64_t showAndClose(DialogKind kind) {
    int64_t id = guiNew(guiKindDialog, {});
    request(kind, id);
    EXPECT_NE(ImGui::GetTopMostPopupModal(), nullptr) << "dialog " << id << " is not shown";
    request(DialogKind::Close, id);
    EXPECT_EQ(ImGui::GetTopMostPopupModal(), nullptr) << "dialog " << id << " did not close";
    return id;
  }

  ImGuiContext* ctx = nullptr;
  Fenster f;
};

// ImGui keeps every window it has seen until its context ends: a pop-up
// of its own per dialog would grow the program by each dialog shown.
TEST_F(DialogFrames, ClosedDialogsLeaveNoPopUpBehind) {
  int windowsBefore = ctx->Windows.Size;
  for (int i = 0; i < 20; ++i) showAndClose(DialogKind::Progress);
  // The dialogs take turns on two pop-ups.
  EXPECT_LE(ctx->Windows.Size, windowsBefore + 2);
}

// A program that shows a progress dialog per piece of work keeps running
// for thousands of them: what each one leaves once closed is measured
// over many.
TEST_F(DialogFrames, ClosedDialogsLeaveAlmostNothing) {
  // The first dialogs make what every later one reuses (pop-ups, lists).
  // (A waiting dialog's record is the same; its moving bar needs the loop.)
  for (int i = 0; i < 50; ++i) showAndClose(DialogKind::Progress);
  constexpr int Dialogs = 2000;
  size_t before = bytesInUse();
  for (int i = 0; i < Dialogs; ++i) showAndClose(DialogKind::Progress);
  size_t after = bytesInUse();
  double perDialog = after > before ? static_cast<double>(after - before) / Dialogs : 0.0;
  std::printf("%d closed dialogs: %zu bytes more in use, %.1f per dialog\n", Dialogs,
              after > before ? after - before : size_t{0}, perDialog);
  EXPECT_LT(perDialog, 64.0);
}

}  // namespace
}  // namespace brumo::llvm::bridge::gui::anzeige
