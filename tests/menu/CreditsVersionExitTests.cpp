// The credits, version and exit screens run headless through the real game: the credits'
// objects, strip and scroll, the background turned towards the pointer, the end rule and the
// ending; the version panel and its back button; the exit screen's click and Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <tuple>
#include <string>
#include <vector>

#include "ITVMesh.h"
#include "Application.h"
#include "MediaFixtures.h"
#include "MenuHarness.h"
#include "Paths.h"
#include "TestFiles.h"
#include "core/EngineCore.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"

namespace {

constexpr int kCreditsItemY = 520, kVersionItemY = 310, kExitItemY = 675;
constexpr int kAway = 950;
// Used both for hovering and for clicking the credits' back button; these coordinates hold only at
// the 1024 x 768 display, since the box follows the display size.
constexpr int kCreditsBackX = 770, kCreditsBackY = 720;  // inside x 725..823, y 669..767

// The pilot profiles are stored at this program-relative path. Tests overwrite it with a marker
// and compare afterwards, so any save by the game shows as a change.
std::string ProfilesFile() { return rt::ProgramPath("Graphics\\i_spec7.dds"); }

class CreditsTest : public MenuTest {
protected:
  // Credits and menu themes long enough to be still playing when the test looks.
  void OpenCredits(bool music = true) {
    fixtures::WriteWma(Folder() + "music/menutheme.wma", 20);
    fixtures::WriteWma(Folder() + "music/creditstheme.wma", 20);
    StartToMainMenu();
    // MusicOn is set before the credits open because it decides whether the credits theme starts
    // at all.
    MusicOn = music ? 1 : 0;
    OpenFromMainMenu(kCreditsItemY);
    ASSERT_EQ(ScreenState, Screen::Credits);
  }
};

}  // namespace

TEST_F(CreditsTest, TheCreditsDrawFiveObjectsTwiceTheStripAndTheBackButton) {
  OpenCredits();
  MenuFrame(kAway, 100);
  const tvcore::Frame& frame = tvtest::LastFrame();
  // Each of these five objects must appear twice in the frame's draw list, in this order, while
  // RenderScene is never called.
  const std::vector<std::string> five = {"Menu_Tlo_TVM", "Menu_Statek1_TVM", "Menu_Statek2_TVM", "Menu_Statek3_TVM",
                                         "Spawacz"};
  std::vector<std::string> twice = five;
  twice.insert(twice.end(), five.begin(), five.end());
  EXPECT_EQ(DrawnObjects(frame), twice);
  const auto calls = frame.Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "RenderScene"), 0);

  // CreditsScroll has already taken this frame's step of 0.018 per ms, so one step is subtracted
  // to get the drawn value. The step is 0.54, which puts kFrameMs at 30. At width 1024 the start
  // is 300 - 1024 = -724.
  const double s = CreditsScroll - 0.018 * kFrameMs;  // the scroll this frame was drawn with
  EXPECT_NEAR(s, 300 - 1024, 1e-9) << "the first frame draws the strip where the item put it";
  const auto quads = Batch2D(frame);
  ASSERT_EQ(quads.size(), 3u);
  // The first quad is the strip's shadow: 2 px right and down, half-transparent black, reaching 4
  // * 1024 below the scroll.
  EXPECT_EQ(quads[0].textureKey, "cr");
  EXPECT_FLOAT_EQ(quads[0].x1, 122);
  EXPECT_FLOAT_EQ(quads[0].y1, static_cast<float>(2 - s));
  EXPECT_FLOAT_EQ(quads[0].x2, 634);
  EXPECT_FLOAT_EQ(quads[0].y2, static_cast<float>(4 * 1024 - s));
  EXPECT_EQ(quads[0].colours[0], Colour(0, 0, 0, 0.5));
  // The strip itself sits at x 120 with its top at -s, in nearly opaque white.
  EXPECT_FLOAT_EQ(quads[1].x1, 120);
  EXPECT_FLOAT_EQ(quads[1].y1, static_cast<float>(-s));
  EXPECT_EQ(quads[1].colours[0], Colour(1, 1, 1, 0.95));
  EXPECT_EQ(quads[2].textureKey, "p128x64");
  EXPECT_EQ(quads[2].x1, 724);
  EXPECT_EQ(quads[2].y1, 668);
  EXPECT_EQ(quads[2].x2, 852);
  EXPECT_EQ(quads[2].y2, 732);
  const auto texts = TextBatch(frame);
  ASSERT_EQ(texts.size(), 1u);
  // The back label is centred on x 784 by subtracting half of its measured width.
  EXPECT_EQ(texts[0].x, 784 - MeasureText(22, "Text 4") / 2);
  EXPECT_EQ(texts[0].y, 688);
}

TEST_F(CreditsTest, TheStripScrollsAndStartsAgainFromBelowTheLogosTurn) {
  OpenCredits();
  const double start = CreditsScroll;
  MenuFrame(kAway, 100);
  EXPECT_NEAR(CreditsScroll, start + 0.54, 1e-9);
  // Just past 1024 + 4096, the scroll resets to -1024 before this frame's 0.54 step is added, so
  // the strip enters again from below.
  CreditsScroll = 1024 + 4096 + 0.5;
  MenuFrame(kAway, 100);
  EXPECT_NEAR(CreditsScroll, -1024 + 0.54, 1e-9);
  // Comparing the sums of the three axes is enough to see that the logo turned during one frame.
  const TVVector before = MenuScene.CreditsLogo1->GetRotation();
  MenuFrame(kAway, 100);
  const TVVector after = MenuScene.CreditsLogo1->GetRotation();
  EXPECT_NE(before.x + before.y + before.z, after.x + after.y + after.z);
}

// A display size as large or as small as the configuration file's integers can be: the
// credits start their strip and lay out their back button without overflowing, and run on
// (the back button lies far off the pointer).
TEST_F(CreditsTest, DisplaySizeAtTheIntegerLimits) {
  // The expected start is computed as the double 300.0 - size, so neither extreme of the integer
  // wraps.
  for (const std::int32_t size : {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE("size " + std::to_string(size));
    fixtures::WriteWma(Folder() + "music/creditstheme.wma", 20);
    StartToMainMenu();
    GameConfig.SetWidth(size);
    GameConfig.SetHeight(size);
    OpenFromMainMenu(kCreditsItemY);
    ASSERT_EQ(ScreenState, Screen::Credits);
    EXPECT_DOUBLE_EQ(CreditsScroll, 300.0 - size);
    // Three clicks at the usual back position must not act, because at these sizes the box lies
    // far from that point.
    for (int k = 0; k < 3; ++k) MenuFrame(kCreditsBackX, kCreditsBackY, true);
    EXPECT_EQ(ScreenState, Screen::Credits);
    // One test runs both sizes, so each size gets a fresh game by calling TearDown and SetUp by
    // hand.
    TearDown();
    SetUp();
  }
}

TEST_F(CreditsTest, TheBackgroundTurnsAwayFromThePointersHalfTheCentreCountingAsLeft) {
  OpenCredits();
  auto near = [](const TVVector& a, const TVVector& b) {
    return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3 && std::abs(a.z - b.z) < 1e-3;
  };
  auto turnAt = [&](int x) {
    MenuFrame(x, 100);
    return MenuScene.Background->GetRotation();
  };
  // The pointer at x 100 turns the background away from its start. After one frame at 513 it is
  // back at the start, while 512 turns it like the left half.
  const TVVector start = MenuScene.Background->GetRotation();
  const TVVector left = turnAt(100);
  EXPECT_FALSE(near(left, start));
  EXPECT_TRUE(near(turnAt(513), start)) << "right of the centre turns back";
  EXPECT_TRUE(near(turnAt(512), left)) << "the centre turns like the left half";
  EXPECT_TRUE(near(turnAt(513), start));
}

TEST_F(CreditsTest, WhileTheThemePlaysOnlyAClickOnBackEndsTheCredits) {
  OpenCredits();
  // Music item 2 is the credits theme and item 0 is the menu theme, as the ending's checks show.
  ASSERT_TRUE(mf->Music.Items(2).Playing());
  // While the theme plays, resting on back only lights it to 0.7.
  Rest(kCreditsBackX, kCreditsBackY, 3);
  EXPECT_EQ(ScreenState, Screen::Credits);
  EXPECT_EQ(BackHighlight, 0.7);
  // The box follows the display size: x 725..823, y 669..767 at 1024 x 768.
  for (const auto& [x, y, inside] : {std::tuple{725, 669, true}, std::tuple{823, 767, true},
                                     std::tuple{724, 700, false}, std::tuple{824, 700, false},
                                     std::tuple{770, 668, false}}) {
    // The highlight is cleared before each point, so a value of 0.7 can come only from this
    // frame's hover. Both edges are inclusive.
    BackHighlight = 0;
    MenuFrame(x, y);
    EXPECT_EQ(BackHighlight == 0.7, inside) << x << ", " << y;
  }
  EXPECT_EQ(ScreenState, Screen::Credits);

  // The ending: profiles saved, the menu theme again, the strip, logos and strong glow gone.
  const testfiles::Bytes marker(716, 0xAA);
  testfiles::WriteBytes(ProfilesFile(), marker);
  // Sounds are stopped first so that sound 18 afterwards can only come from the click.
  StopAllSounds();
  MenuFrame(kCreditsBackX, kCreditsBackY, true);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  EXPECT_NE(testfiles::ReadBytes(ProfilesFile()), marker);
  EXPECT_TRUE(PlayingSounds().count(18));
  EXPECT_TRUE(mf->Music.Items(0).Playing());
  EXPECT_FALSE(mf->Music.Items(2).Playing());
  // The ending unloads the strip texture, disables both logos, sets the glow colour back to 1 and
  // zeroes the glow's strength and spread.
  EXPECT_EQ(mf->Globals->GetTexture("cr"), 0);
  EXPECT_FALSE(MenuScene.CreditsLogo1->IsEnabled());
  EXPECT_FALSE(MenuScene.CreditsLogo2->IsEnabled());
  EXPECT_FLOAT_EQ(GlowColour.r, 1);
  EXPECT_FLOAT_EQ(GlowColour.a, 1);
  EXPECT_FLOAT_EQ(mf->GlowEffect->glowStrength, 0);
  EXPECT_FLOAT_EQ(mf->GlowEffect->glowSpread, 0);
}

TEST_F(CreditsTest, TheEndingSavesTheProfilesFirst) {
  OpenCredits();
  // The profile file becomes a folder with something in it: the save fails, and nothing of the
  // ending after it happens.
  std::filesystem::remove(ProfilesFile());
  // A folder with content in it where the file should be makes the save fail. An error box
  // appears, and the strip, logo, theme and screen stay as they were, so the save comes before
  // every other step of the ending.
  std::filesystem::create_directories(ProfilesFile() + "/x");
  MenuFrame(kCreditsBackX, kCreditsBackY, true);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(ScreenState, Screen::Credits);
  EXPECT_NE(mf->Globals->GetTexture("cr"), 0);
  EXPECT_TRUE(MenuScene.CreditsLogo1->IsEnabled());
  EXPECT_TRUE(mf->Music.Items(2).Playing());
}

TEST_F(CreditsTest, OnceTheThemeHasEndedPointingAtBackEndsThem) {
  OpenCredits();
  Rest(kAway, 100, 2);
  // Once the theme has stopped, merely pointing at back, with no click, ends the credits.
  mf->Music.Items(2).Stop();  // the theme ran out
  Rest(kAway, 100, 2);
  EXPECT_EQ(ScreenState, Screen::Credits) << "the strip goes on scrolling";
  MenuFrame(kCreditsBackX, kCreditsBackY);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  EXPECT_TRUE(mf->Music.Items(0).Playing()) << "the menu theme from its beginning";
}

TEST_F(CreditsTest, WithTheMusicOffPointingAtBackEndsThemAndNoMusicStarts) {
  OpenCredits(false);
  EXPECT_FALSE(mf->Music.Items(2).Playing());
  // With the music off the credits theme never starts. The menu theme is stopped by hand, so
  // afterwards it shows that the ending started no music.
  mf->Music.Items(0).Stop();
  MenuFrame(kCreditsBackX, kCreditsBackY);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  EXPECT_FALSE(mf->Music.Items(0).Playing());
}

TEST_F(MenuTest, TheVersionScreenShowsItsPanelAndLeavesWithSoundAndSaveOnlyAtTheClick) {
  StartToMainMenu();
  OpenFromMainMenu(kVersionItemY);
  ASSERT_EQ(ScreenState, Screen::Version);
  // One resting frame gives a complete frame of the version screen to inspect.
  Rest(kAway, 100, 1);
  const tvcore::Frame& frame = tvtest::LastFrame();
  const auto quads = Batch2D(frame);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].textureKey, "p512x256");
  EXPECT_EQ(quads[0].y2, 356);
  EXPECT_EQ(quads[1].textureKey, "p128x64");
  const auto texts = TextBatch(frame);
  struct Expected {
    std::string text;
    float x, y;
    std::string font;
  };
  // The version "1.0" is drawn twice: a second copy 5 px right and down in half-transparent black.
  // An x of 0 marks entries whose x is not checked.
  const std::vector<Expected> expected = {{"Text 101:", 280, 150, "Font22"}, {"1.0", 275, 180, "Font42"},
                                          {"1.0", 280, 185, "Font42"},      {"Text 102", 280, 250, "Font22"},
                                          {"Text 103", 280, 270, "Font22"}, {"Text 104.", 280, 290, "Font22"},
                                          {"Text 4", 0, 666, "Font22"}};
  ASSERT_EQ(texts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Text(texts[i]), expected[i].text);
    if (expected[i].x != 0) {
      EXPECT_EQ(texts[i].x, expected[i].x);
    }
    EXPECT_EQ(texts[i].y, expected[i].y);
    EXPECT_EQ(texts[i].fontKey, expected[i].font);
  }
  EXPECT_EQ(texts[2].colour, Colour(0, 0, 0, 0.5));

  const testfiles::Bytes marker(716, 0xAA);
  testfiles::WriteBytes(ProfilesFile(), marker);
  StopAllSounds();
  // Three frames of hovering light the button without any sound or save; only the click below does
  // both.
  Rest(780, 680, 3);
  EXPECT_EQ(BackHighlight, 0.7);
  EXPECT_TRUE(PlayingSounds().empty());
  EXPECT_EQ(testfiles::ReadBytes(ProfilesFile()), marker);
  MenuFrame(780, 680, true);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  EXPECT_TRUE(PlayingSounds().count(18));
  EXPECT_NE(testfiles::ReadBytes(ProfilesFile()), marker);
}

TEST_F(MenuTest, TheExitScreenCentresItsLinesAndAClickAnywhereReturnsWithoutASound) {
  StartToMainMenu();
  OpenFromMainMenu(kExitItemY);
  ASSERT_EQ(ScreenState, Screen::Exit);
  Rest(kAway, 100, 1);
  const tvcore::Frame& frame = tvtest::LastFrame();
  const auto quads = Batch2D(frame);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].textureKey, "p128x128");
  EXPECT_EQ(quads[1].textureKey, "exit");
  EXPECT_EQ(quads[2].textureKey, "p512x128");
  EXPECT_EQ(quads[2].x1, 336);
  const auto texts = TextBatch(frame);
  ASSERT_EQ(texts.size(), 2u);
  // Both exit lines are centred on x 582 by half of their measured width, in sizes 22 and 16.
  EXPECT_EQ(texts[0].x, 582 - MeasureText(22, "Text 29") / 2);
  EXPECT_EQ(texts[0].y, 345);
  EXPECT_EQ(texts[1].x, 582 - MeasureText(16, "Text 30") / 2);
  EXPECT_EQ(texts[1].fontKey, "Font16");

  StopAllSounds();
  // MenuFrame returns the number of frames presented. A click anywhere returns to the main menu in
  // 1 + 10 frames: 300 ms of fade at 30 ms a frame. It plays no sound and does not end the
  // program.
  const int frames = MenuFrame(20, 20, true);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  EXPECT_EQ(frames, 1 + 10) << "the frame and a 300 ms fade";
  EXPECT_TRUE(PlayingSounds().empty());
  EXPECT_FALSE(app::Application->Terminated());
}

TEST_F(MenuTest, EscapeOnTheExitScreenClosesTheWindowAndNothingTouchesTheEngineAfterIt) {
  StartToMainMenu();
  OpenFromMainMenu(kExitItemY);
  ASSERT_EQ(ScreenState, Screen::Exit);
  Rest(kAway, 100, 1);
  // Escape is queued and applied, then IdlePass runs the loop. OnClose is replaced so it counts
  // the frames presented before it closes the form itself.
  tvtest::QueueInput({tvtest::Key(DIK_ESCAPE)});
  tvtest::ApplyNextInput();
  const std::int64_t before = tvcore::Current().clock.FramesPresented();
  int presentedBeforeClose = 0;
  mf->OnClose = [&] {
    presentedBeforeClose = static_cast<int>(tvcore::Current().clock.FramesPresented() - before);
    mf->FormClose();
  };
  IdlePass();
  // A fade of 400 ms at 30 ms a frame takes 14 frames, since 13 frames give only 390 ms.
  EXPECT_EQ(presentedBeforeClose, 1 + 14) << "the frame and a 400 ms fade before the close";
  EXPECT_TRUE(app::Application->Terminated());
  // After the close both the form's engine pointer and the core's current engine are gone.
  EXPECT_EQ(mf->Engine, nullptr);
  EXPECT_EQ(tvcore::CurrentOrNull(), nullptr) << "the engine is gone";
  // An engine call after the close would have raised (the error box, exit status 1).
  EXPECT_FALSE(EndedByError);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MenuTest, AClickAndEscapeInOneExitFrameReturnThenQuit) {
  StartToMainMenu();
  OpenFromMainMenu(kExitItemY);
  Rest(kAway, 100, 1);
  // Escape, a pointer move and a button press arrive in one input batch. The click's return to the
  // main menu still happens, and the quit follows it.
  tvtest::QueueInput({tvtest::Key(DIK_ESCAPE), tvtest::Mouse(20, 20), tvtest::Button(1, true)});
  tvtest::ApplyNextInput();
  IdlePass();
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  EXPECT_TRUE(app::Application->Terminated());
  EXPECT_FALSE(EndedByError);
}
