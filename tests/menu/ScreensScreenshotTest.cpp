// The settings, high-score, help, credits, version and exit screens drawn by the OpenGL
// renderer on the offscreen video driver: real pixels of their panels, pictures and texts;
// and the campaign-end screen. The fixture's panel pictures are light (200) in their left
// half and dark (100) in their right half; the help picture is green, the credits strip light
// grey and the campaign picture brown (120, 60, 30).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "MenuHarness.h"
#include "uMain.h"
#include "uMenu.h"
#include "uProfiles.h"

namespace {

struct Pixel {
  int r, g, b;
};

constexpr int kAway = 950;

class ScreensScreenshotTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    tvtest::UseRenderer(tvcore::RendererKind::GL);
  }

  // Opens the screen of a main-menu item and lets its fade-in end.
  void Open(int itemY, std::uint8_t state) {
    StartToMainMenu();
    OpenFromMainMenu(itemY);
    ASSERT_EQ(ScreenState, state);
    Rest(kAway, 100, 25);
  }

  void Grab() {
    ASSERT_TRUE(tvtest::ReadPixels(rgba_, width_, height_));
    ASSERT_EQ(width_, 1024);
    ASSERT_EQ(height_, 768);
  }

  Pixel At(int x, int y) const {
    const std::size_t p = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {rgba_[p], rgba_[p + 1], rgba_[p + 2]};
  }

  // Pixels of the rectangle that pass `test`.
  int Count(int x1, int y1, int x2, int y2, const std::function<bool(Pixel)>& test) const {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        if (test(At(x, y))) ++n;
    return n;
  }

  static void ExpectGrey(Pixel p, int level, const char* what) {
    EXPECT_NEAR(p.r, level, 15) << what;
    EXPECT_NEAR(p.g, level, 15) << what;
    EXPECT_NEAR(p.b, level, 15) << what;
  }

  std::vector<std::uint8_t> rgba_;
  int width_ = 0, height_ = 0;
};

bool Reddish(Pixel p) { return p.r > p.g + 30; }

}  // namespace

TEST_F(ScreensScreenshotTest, SettingsShowTheLitTabThePanelValuesAndTheOkButton) {
  Open(450, Screen::Settings);
  Grab();
  ExpectGrey(At(455, 700), 200, "OK button, light half");
  ExpectGrey(At(570, 700), 100, "OK button, dark half");
  // The graphics tab lit (0.8 of its picture), the sound tab at rest (0.2 at half alpha over
  // its frame).
  ExpectGrey(At(205, 200), 160, "graphics tab");
  ExpectGrey(At(205, 390), 120, "sound tab");
  // The value texts in white over the panel's light half.
  EXPECT_GT(Count(380, 290, 480, 314, [](Pixel p) { return p.r > 222 && p.g > 222; }), 20);
}

TEST_F(ScreensScreenshotTest, TheHighScoreTableShowsTheCupRowsAndButtons) {
  Open(380, Screen::TopScore);
  Grab();
  ExpectGrey(At(322, 170), 100, "cup picture's dark half over the panel's light half");
  ExpectGrey(At(430, 700), 200, "submit button");
  ExpectGrey(At(670, 700), 100, "submit button's dark half");
  EXPECT_GT(Count(230, 260, 330, 282, Reddish), 10) << "the first row's name";
}

TEST_F(ScreensScreenshotTest, TheHelpPageShowsItsPictureAndTurnButtons) {
  Open(590, Screen::Help);
  Grab();
  const Pixel picture = At(300, 200);
  EXPECT_GT(picture.g, picture.r + 50) << "the green help picture";
  ExpectGrey(At(600, 480), 200, "next-page button");
  ExpectGrey(At(196, 480), 200, "previous-page button");
  EXPECT_GT(Count(650, 445, 700, 468, Reddish), 10) << "\">>>\"";
}

TEST_F(ScreensScreenshotTest, TheCreditsStripRisesFromTheBottom) {
  Open(520, Screen::Credits);
  Rest(kAway, 100, 100);  // the credits fade in over 3.5 s; the strip's top is near y 656 then
  Grab();
  EXPECT_GT(At(300, 740).r, 200) << "the strip";
  EXPECT_LT(At(300, 620).r, 180) << "above the strip: the scene";
  ExpectGrey(At(730, 725), 200, "back button");
  Rest(kAway, 100, 100);  // 54 units higher
  Grab();
  EXPECT_GT(At(300, 620).r, 200);
}

TEST_F(ScreensScreenshotTest, TheVersionPanelShowsTheVersionInWhite) {
  Open(310, Screen::Version);
  Grab();
  ExpectGrey(At(210, 345), 200, "panel");
  ExpectGrey(At(705, 345), 100, "panel's dark half");
  EXPECT_GT(Count(275, 180, 345, 228, [](Pixel p) { return p.r > 245 && p.g > 245 && p.b > 245; }), 30) << "\"1.0\"";
}

TEST_F(ScreensScreenshotTest, TheExitScreenShowsItsPictureAndQuestion) {
  Open(675, Screen::Exit);
  Grab();
  ExpectGrey(At(195, 420), 200, "exit picture");
  ExpectGrey(At(314, 420), 100, "exit picture's dark half");
  ExpectGrey(At(340, 420), 200, "question panel");
  EXPECT_GT(Count(500, 345, 590, 368, [](Pixel p) { return p.r > 212; }), 8) << "the question";
}

TEST_F(ScreensScreenshotTest, TheCampaignEndShowsItsPictureTheScoreAndTheButton) {
  StartToMainMenu();
  GivePilot(1, "ACE");
  PilotProfiles.Score(1) = 4321;
  PilotSlot = 1;
  ScreenState = Screen::CampaignEnd;
  Rest(kAway, 100, 25);
  Grab();
  // SKV_SCREENSHOT_DIR keeps the picture for a person to look at.
  if (const char* keep = std::getenv("SKV_SCREENSHOT_DIR")) tvtest::SaveScreenshot(std::string(keep) + "/campaignend.png");

  ExpectGrey(At(300, 90), 200, "panel's light half above the picture");
  ExpectGrey(At(650, 90), 100, "panel's dark half above the picture");
  const Pixel picture = At(680, 340);
  EXPECT_NEAR(picture.r, 120, 15) << "campaign picture";
  EXPECT_NEAR(picture.g, 60, 15) << "campaign picture";
  EXPECT_NEAR(picture.b, 30, 15) << "campaign picture";
  auto light = [](Pixel p) { return p.r > 200 && p.g > 190 && p.b > 180; };
  EXPECT_GT(Count(300, 140, 612, 185, light), 30) << "the title";
  EXPECT_GT(Count(250, 220, 662, 265, light), 30) << "the total score";
  EXPECT_GT(Count(240, 270, 520, 287, light), 10) << "the first campaign's note";
  ExpectGrey(At(730, 700), 200, "button");
  EXPECT_GT(Count(740, 666, 830, 690, Reddish), 10) << "the button's label";
}
