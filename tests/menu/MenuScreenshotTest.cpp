// The main menu drawn by the OpenGL renderer on the offscreen video driver: the real pixels
// of the item buttons, a lit label and the 3D menu scene behind them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameFixture.h"
#include "ITVMesh.h"
#include "MenuHarness.h"
#include "uMain.h"
#include "uMenu.h"

namespace {

struct Pixel {
  int r, g, b;
};

class MenuScreenshotTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    tvtest::UseRenderer(tvcore::RendererKind::GL);
  }

  Pixel At(int x, int y) const {
    const std::size_t p = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {rgba_[p], rgba_[p + 1], rgba_[p + 2]};
  }

  void Grab() {
    ASSERT_TRUE(tvtest::ReadPixels(rgba_, width_, height_));
    ASSERT_EQ(width_, 1024);
    ASSERT_EQ(height_, 768);
  }

  std::vector<std::uint8_t> rgba_;
  int width_ = 0, height_ = 0;
};

}  // namespace

TEST_F(MenuScreenshotTest, TheItemsAndTheLitLabelShowOverTheMenuScene) {
  StartToMainMenu();
  // Item 2 hovered, its label lit; the fades of the start-up are long over.
  for (int i = 0; i < 120; ++i) MenuFrame(150, 300);
  Grab();
  tvtest::SaveScreenshot(Folder() + "menu.png");

  // Item buttons: the panel picture's light left half, opaque over the item panel.
  for (int y : {218, 358, 428, 568}) {
    const Pixel p = At(60, y);
    EXPECT_NEAR(p.r, 200, 12) << y;
    EXPECT_NEAR(p.g, 200, 12) << y;
    EXPECT_NEAR(p.b, 200, 12) << y;
  }
  // The hovered item's button is shifted 4.5 units right: at x 53 it shows the button of
  // item 2 but the panel under item 3.
  EXPECT_GT(At(53, 286).r, At(53, 356).r - 1);

  // The lit label of item 2, (0.9, 0.9, 0.9, 1), is drawn in light glyphs over the grey
  // button between x 100 and 200, y 298 and 322.
  int bright = 0;
  for (int y = 298; y < 322; ++y)
    for (int x = 100; x < 200; ++x)
      if (At(x, y).r > 215 && At(x, y).g > 215) ++bright;
  EXPECT_GT(bright, 20) << "label glyphs";

  // The 3D scene: the green background model under the translucent product logo in the
  // middle of the screen; without it the same pixels change.
  const Pixel withScene = At(600, 420);
  EXPECT_GT(withScene.g, withScene.r + 15);
  EXPECT_GT(withScene.g, withScene.b + 15);
  MenuScene.Background->Enable(0);
  MenuFrame(150, 300);
  Grab();
  const Pixel without = At(600, 420);
  EXPECT_GT(std::abs(withScene.g - without.g), 30);
}
