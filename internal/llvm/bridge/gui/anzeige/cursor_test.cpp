/*
 * Checks single pixels of the generated cursor images, without a window or graphics context. One
 * test samples the built-in pipette where its overlapping shapes meet, the other runs a sparse,
 * mostly transparent picture through the halo step.
 */
#include "internal/llvm/bridge/gui/anzeige/cursor_bild.h"

#include <gtest/gtest.h>

#include <array>

namespace brumo::llvm::bridge::gui::anzeige {
namespace {

std::array<uint8_t, 4> px(const Pixelbild& b, int x, int y) {
  const uint8_t* p = &b.Pix[(y * b.Width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(Cursor, PipetteHasLightOutlineDarkBodyAndLightTip) {
  Pixelbild b = PipettenBild();
  ASSERT_EQ(b.Width, 24);
  ASSERT_EQ(b.Height, 24);
  const std::array<uint8_t, 4> outline{245, 245, 245, 255}, body{25, 25, 30, 255},
      clear{0, 0, 0, 0};
  EXPECT_EQ(px(b, 3, 20), outline);  // the tip, the hot spot
  EXPECT_EQ(px(b, 17, 6), body);     // the bulb's centre
  EXPECT_EQ(px(b, 9, 14), body);     // on the stem
  // Five pixels above the centre: the outline disc of radius 5 still reaches it, the body disc of
  // radius 4 does not.
  EXPECT_EQ(px(b, 17, 1), outline);  // the bulb's rim
  EXPECT_EQ(px(b, 23, 23), clear);
  EXPECT_EQ(px(b, 0, 0), clear);
}

TEST(Cursor, HaloAroundOpaquePixelsAndLargeImagesCutNotScaled) {
  Pixelbild src;
  src.Width = src.Height = 64;
  src.Pix.assign(64 * 64 * 4, 0);
  auto set = [&](int x, int y, uint8_t a) {
    uint8_t* p = &src.Pix[(y * 64 + x) * 4];
    p[0] = p[1] = p[2] = 0;
    p[3] = a;
  };
  set(10, 10, 255);
  set(20, 20, 60);   // a quarter opaque or less: no halo
  set(40, 40, 255);  // outside the 28 × 28 cursor
  Pixelbild out = MitHalo(src, 28);
  ASSERT_EQ(out.Width, 28);
  EXPECT_EQ(px(out, 10, 10), (std::array<uint8_t, 4>{0, 0, 0, 255}));
  EXPECT_EQ(px(out, 11, 9), (std::array<uint8_t, 4>{250, 250, 250, 255}));
  // Two columns from the opaque pixel, so beyond the one-pixel reach of its halo.
  EXPECT_EQ(px(out, 12, 10)[3], 0);
  EXPECT_EQ(px(out, 21, 20)[3], 0);
  // The faint pixel is still copied with its own alpha; only its halo is left out.
  EXPECT_EQ(px(out, 20, 20)[3], 60);
}

}  // namespace
}  // namespace brumo::llvm::bridge::gui::anzeige
