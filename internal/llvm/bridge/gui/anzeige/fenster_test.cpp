// The window, the embedded font and the event loop under a real X server
// (Xvfb with Mesa's software renderer, started by tests/mit_bildschirm.py).
#include "internal/llvm/bridge/gui/anzeige/schleife.h"
#include "internal/llvm/bridge/gui/anzeige/schrift.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cstdlib>
#include <thread>
#include <vector>

namespace brumo::llvm::bridge::gui::anzeige {
namespace {

TEST(Schrift, HasEuroGermanLettersAndSortMarks) {
  ImFontAtlas atlas;
  Fonts f = AddEmbeddedFonts(atlas);
  ASSERT_TRUE(atlas.Build());
  for (ImWchar c : {u'€', u'ä', u'ß', u'Ö', u'▲', u'▼'}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_NE(f.Regular->FindGlyphNoFallback(c), nullptr);
  }
}

using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
constexpr unsigned GlRgba = 0x1908, GlUnsignedByte = 0x1401;

// A window that draws a red square and a text, a timer thread that hands
// work to the main thread, and the loop that goes on while a second window
// is open after the first has closed, and ends when the last closes.
TEST(Schleife, DrawsHandsOverAndEndsWithTheLastWindow) {
  std::array<uint8_t, 4> red{}, corner{};
  int frames = 0, handedOver = 0;
  std::vector<int64_t> closed;
  Rueckrufe r;
  r.Zeichne = [&](Fenster&) {
    ++frames;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("inhalt", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(10, 10), ImVec2(30, 30),
                                              IM_COL32(255, 0, 0, 255));
    ImGui::SetCursorPos(ImVec2(40, 10));
    ImGui::TextUnformatted("Preis: 5 €");
    ImGui::End();
  };
  r.Gerendert = [&](Fenster& f) {
    if (f.ID != 1) return;
    auto read = reinterpret_cast<ReadPixels>(glfwGetProcAddress("glReadPixels"));
    int h = 0;
    glfwGetFramebufferSize(f.Glfw, nullptr, &h);
    read(20, h - 1 - 20, 1, 1, GlRgba, GlUnsignedByte, red.data());
    read(5, h - 1 - 5, 1, 1, GlRgba, GlUnsignedByte, corner.data());
  };
  // The second window closes only once the first is gone and the loop has
  // gone on without it.
  Fenster* second = nullptr;
  r.Geschlossen = [&](int64_t id) {
    closed.push_back(id);
    if (id == 1) Nach(20, [&] { glfwSetWindowShouldClose(second->Glfw, GLFW_TRUE); });
  };
  if (!StarteToolkit(r)) {
    // On the tests' own X server the toolkit must start.
    if (std::getenv("BRUMO_EIGENES_XVFB") != nullptr) FAIL() << "no display on the tests' own Xvfb";
    GTEST_SKIP() << "no display";
  }
  Fenster* f = OeffneFenster(1, "fenster_test", 120, 60, false);
  ASSERT_NE(f, nullptr);
  second = OeffneFenster(2, "fenster_test 2", 60, 30, false);
  ASSERT_NE(second, nullptr);
  std::thread timer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    AufHauptfaden([&] {
      ++handedOver;
      Nach(20, [f] { glfwSetWindowShouldClose(f->Glfw, GLFW_TRUE); });
    });
  });
  Schleife();
  timer.join();
  EXPECT_FALSE(Laeuft());
  EXPECT_EQ(closed, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(handedOver, 1);
  EXPECT_GT(frames, 0);
  EXPECT_EQ(red, (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_NE(corner, red);
}

}  // namespace
}  // namespace brumo::llvm::bridge::gui::anzeige
