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
  // Item labels at rest, (0.9, 0.4, 0.4, 0.5) over the light button: reddish glyphs.
  int reddish = 0;
  for (int y = 372; y < 394; ++y)
    for (int x = 80; x < 150; ++x)
      if (At(x, y).r > At(x, y).g + 25) ++reddish;
  EXPECT_GT(reddish, 10) << "label glyphs of item 3";

  // The 3D scene: the star sphere's blue picture around everything, and the green
  // background model below the camera, which disappears when the model is hidden.
  const Pixel sky = At(960, 400);
  EXPECT_GT(sky.b, 110);
  EXPECT_GT(sky.b, sky.r + 60);
  const Pixel model = At(450, 690);
  EXPECT_GT(model.g, model.r);
  EXPECT_GT(model.g, model.b);
  MenuScene.Background->Enable(0);
  MenuFrame(150, 300);
  Grab();
  const Pixel without = At(450, 690);
  EXPECT_GT(without.b, model.b + 60) << "the sky shows where the model was";
}
