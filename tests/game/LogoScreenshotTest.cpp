// The logo screen drawn by the OpenGL renderer on the offscreen video driver: real pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameHarness.h"
#include "uLogo.h"
#include "uMain.h"

namespace {

struct Pixel {
  int r, g, b;
};

Pixel At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  const std::size_t p = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[p], rgba[p + 1], rgba[p + 2]};
}

class LogoScreenshotTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    tvtest::UseRenderer(tvcore::RendererKind::GL);
  }
};

}  // namespace

TEST_F(LogoScreenshotTest, TheLogoShowsItsPictureTintedByItsCornerColours) {
  CreateGame();
  FinishIntro();
  // 120 frames of 30 ms: the fade-in of 3 s is over, the logo fully faded in (f = 1) and the
  // title picture over it transparent; the tint t is 0.216.
  for (int i = 0; i < 120 && ScreenState == 1; ++i) IdlePass();
  ASSERT_EQ(ScreenState, 1);
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(tvtest::ReadPixels(rgba, width, height));
  ASSERT_EQ(width, 1024);
  ASSERT_EQ(height, 768);

  // Left half of the logo picture is blue, the right half green; the corner colours keep
  // blue and green (1 - t) away from the dark first corner, and the red title is gone.
  const Pixel left = At(rgba, width, 100, 700);
  EXPECT_GT(left.b, 90);
  EXPECT_LT(left.r, 40);
  EXPECT_LT(left.g, 40);
  const Pixel right = At(rgba, width, 900, 700);
  EXPECT_GT(right.g, 120);
  EXPECT_LT(right.r, 40);
  EXPECT_LT(right.b, 40);
  // The first (top-left) corner colour has no green and blue: the picture is dark there.
  const Pixel corner = At(rgba, width, 4, 4);
  EXPECT_LT(corner.b, 30);
  EXPECT_LT(corner.g, 30);

  tvtest::SaveScreenshot(Folder() + "logo.png");
}
