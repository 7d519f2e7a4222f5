// The pilot screen, the briefing, the shop and the ship selection drawn by the OpenGL renderer
// on the offscreen video driver: real pixels of their panels, pictures and texts over the
// menu scene (or, for the ship selection, over the carousel alone).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <functional>
#include <vector>

#include "GameFixture.h"
#include "MenuHarness.h"
#include "uMain.h"
#include "uMenuBriefing.h"
#include "uProfiles.h"
#include "uScreens.h"

namespace {

struct Pixel {
  int r, g, b;
};

class FrontScreenshotTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    tvtest::UseRenderer(tvcore::RendererKind::GL);
  }

  // A pilot in slot 1 on the pilot screen, reached through the main menu.
  void EnterPilotScreen() {
    GivePilot(1, "ACE");
    PilotProfiles.Money(1) = 5000;
    PilotProfiles.Upgrades(1, 0) = 1;
    StoreProfiles();
    StartToMainMenu();
    MenuFrame(150, 240, true);
    MenuFrame(0, 0);
    ASSERT_EQ(ScreenState, Screen::PilotSelect);
  }
  void EnterBriefing() {
    EnterPilotScreen();
    MenuFrame(780, 670, true);
    MenuFrame(0, 0);
    ASSERT_EQ(ScreenState, Screen::Briefing);
  }

  Pixel At(int x, int y) const {
    const std::size_t p = (static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)) * 4;
    return {rgba_[p], rgba_[p + 1], rgba_[p + 2]};
  }

  void Grab(const char* name) {
    int w = 0, h = 0;
    ASSERT_TRUE(tvtest::ReadPixels(rgba_, w, h));
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    // SKV_SCREENSHOT_DIR keeps the pictures for a person to look at.
    const char* keep = std::getenv("SKV_SCREENSHOT_DIR");
    tvtest::SaveScreenshot((keep ? std::string(keep) + "/" : Folder()) + name);
  }

  // Pixels of the rectangle (x1, y1)-(x2, y2) that satisfy `test`.
  int Count(int x1, int y1, int x2, int y2, const std::function<bool(Pixel)>& test) const {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        if (test(At(x, y))) ++n;
    return n;
  }

  static bool Reddish(Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }

  std::vector<std::uint8_t> rgba_;
};

}  // namespace

TEST_F(FrontScreenshotTest, PilotScreenShowsItsPanelsRowsAndTheSelectedPilot) {
  EnterPilotScreen();
  for (int i = 0; i < 30; ++i) MenuFrame(900, 100);  // past the fade-in
  Grab("pilots.png");
  // The list panel's light half at 0.9 over the scene, above the first row.
  const Pixel panel = At(300, 207);
  EXPECT_NEAR(panel.r, 190, 25);
  EXPECT_NEAR(panel.g, 190, 25);
  // The first row's shading darkens the panel; the selected row's white outline.
  EXPECT_LT(At(300, 280).r, panel.r - 20);
  EXPECT_GT(At(400, 215).r, At(400, 218).r + 40) << "the white outline along the top of row 1";
  // The selected pilot's first line in bright red, the free rows' texts fainter.
  EXPECT_GT(Count(300, 230, 600, 252, Reddish), 15) << "ACE [1/t0]";
  // The scene shows beside the panels: the star sphere's blue.
  const Pixel sky = At(960, 400);
  EXPECT_GT(sky.b, sky.r + 40);
}

TEST_F(FrontScreenshotTest, BriefingShowsThePicturesAndRevealsItsLines) {
  EnterBriefing();
  SetFrameTime(250);
  for (int i = 0; i < 30; ++i) MenuFrame(0, 0);  // 7.5 s: line 1 complete, line 2 half in
  Grab("briefing.png");
  // Mission picture and ship picture: the fixture pictures' light left halves.
  EXPECT_NEAR(At(300, 250).r, 200, 15);
  EXPECT_NEAR(At(780, 250).g, 200, 15);
  // The dark text box under the lines, and line 1 in bright red on it.
  const Pixel box = At(700, 540);
  EXPECT_LT(box.r + box.g + box.b, 90);
  EXPECT_GT(Count(230, 412, 500, 432, Reddish), 15) << "briefing line 1";
  EXPECT_EQ(Count(230, 452, 500, 472, Reddish), 0) << "line 3 is not shown yet";
  // The title over the main panel.
  EXPECT_GT(Count(220, 132, 480, 150, Reddish), 15);
}

TEST_F(FrontScreenshotTest, ShopShowsTheLogoOwnedIconAndTooltip) {
  EnterBriefing();
  MenuFrame(700, 610, true);
  ASSERT_EQ(ScreenState, Screen::Shop);
  SetFrameTime(100);
  for (int i = 0; i < 10; ++i) MenuFrame(130, 320);  // the logo has switched; item 0 pointed at
  Grab("shop.png");
  // The logo's animation frame in orange.
  const Pixel logo = At(700, 200);
  EXPECT_NEAR(logo.r, 230, 20);
  EXPECT_NEAR(logo.g, 120, 20);
  EXPECT_LT(logo.b, 60);
  // The owned item 0 in its own blue; an item not owned stays dark.
  const Pixel owned = At(115, 310);
  EXPECT_GT(owned.b, owned.r + 60);
  const Pixel dark = At(330, 440);
  EXPECT_LT(dark.b, owned.b - 60);
  // The tooltip's black corner (right of the pointer's 32 x 32 cursor) and its light name.
  const Pixel tip = At(166, 347);
  EXPECT_LT(tip.r + tip.g + tip.b, 60);
  EXPECT_GT(Count(150, 352, 300, 370, [](Pixel p) { return p.r > 150 && p.g > 150 && p.b > 150; }), 10);
  // The money line on the black box under the logo.
  EXPECT_GT(Count(630, 442, 800, 462, [](Pixel p) { return p.r > 150; }), 10);
}

TEST_F(FrontScreenshotTest, ShipSelectionDrawsTheCarouselAloneWithTheInfoPanel) {
  EnterBriefing();
  MenuFrame(500, 610, true);
  ASSERT_EQ(ScreenState, Screen::ShipSelect);
  for (int i = 0; i < 30; ++i) MenuFrame(0, 0);  // past the fade-in
  Grab("ships.png");
  // The info panel's picture at full fade.
  const Pixel panel = At(500, 612);
  EXPECT_NEAR(panel.r, 60, 15);
  EXPECT_NEAR(panel.b, 90, 15);
  // The ship's name in light pink over the panel.
  EXPECT_GT(Count(412, 660, 640, 720, [](Pixel p) { return p.r > 200 && p.g > 160; }), 20);
  // No menu background and no star sphere: the frame is cleared around the carousel.
  const Pixel corner = At(960, 300);
  EXPECT_LT(corner.r + corner.g + corner.b, 40);
}
