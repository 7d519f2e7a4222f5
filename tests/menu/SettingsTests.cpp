// The settings screen run headless through the real game: its three pages, stepping the
// graphics options with wrap-around and the switch delay, the sound switches, the language,
// and the OK sequence that saves the configuration and sets the engine and the menu scene up
// anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MediaFixtures.h"
#include "MenuHarness.h"
#include "TestFiles.h"
#include "core/EngineCore.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"

namespace {

constexpr int kSettingsItemY = 450;
constexpr int kRowX = 600;
constexpr int kAway = 950;  // a point on no button

// Graphics rows k = 1..6: a point inside the row's box, the option, its highest value.
struct Row {
  int k;
  int y;
  std::uint8_t& (TGameConfig::*option)();
  int top;
};
const Row kRows[] = {
    {1, 290, &TGameConfig::DisplayFlag, 1},  {2, 350, &TGameConfig::AntialiasLevel, 4},
    {3, 410, &TGameConfig::FilterLevel, 4},  {4, 470, &TGameConfig::ShadowsOn, 1},
    {5, 530, &TGameConfig::LightingOption, 1}, {6, 590, &TGameConfig::DetailLevel, 2},
};

// Tabs and switches.
constexpr int kTabX = 250;
constexpr int kGraphicsTabY = 190, kSoundTabY = 380, kLanguageTabY = 560;
constexpr int kSwitchX = 450;
constexpr int kSoundEffectsY = 300, kMusicY = 420, kJoystickY = 560;
constexpr int kPolishY = 290;
constexpr int kOkX = 510, kOkY = 680;

// Frames at the harness's 30 ms until a switch delay of 1 has run out: it falls by 0.12 a
// frame and the row acts again in the tenth frame after the change.
constexpr int kDelayFrames = 9;

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class SettingsTest : public MenuTest {
protected:
  void TearDown() override {
    tvtest::LimitDisplay(-1, -1);
    MenuTest::TearDown();
  }

  void OpenSettings() {
    StartToMainMenu();
    OpenFromMainMenu(kSettingsItemY);
    ASSERT_EQ(ScreenState, Screen::Settings);
    Rest(kAway, 100, 1);
  }

  // A click of one frame, then the button let go over the same point.
  void Click(int x, int y) {
    MenuFrame(x, y, true);
    PointAt(x, y, false);
  }

  // Clicks that change a row or a switch, each once the delay of the one before has run out.
  void Step(int x, int y, int times) {
    for (int i = 0; i < times; ++i) {
      Click(x, y);
      Rest(kAway, 100, kDelayFrames);
    }
  }

  // The value texts of the graphics page as drawn in the last frame (the 12th text on).
  std::vector<std::string> GraphicsValues() {
    const auto texts = TextBatch(tvtest::LastFrame());
    std::vector<std::string> values;
    for (std::size_t i = 12; i < texts.size(); ++i) values.push_back(Text(texts[i]));
    return values;
  }
};

}  // namespace

TEST_F(SettingsTest, TheGraphicsPageDrawsTabsPanelOkAndTheValuesOfTheSixOptions) {
  OpenSettings();
  Rest(kAway, 100, 1);
  const tvcore::Frame& frame = tvtest::LastFrame();

  const auto quads = Batch2D(frame);
  std::vector<std::string> keys;
  for (const auto& q : quads) keys.push_back(q.textureKey);
  const std::vector<std::string> expectedKeys = {"p128x128", "set_3", "p128x128", "set_2",  "p128x128",
                                                 "set_1",    "p512x512", "set_tlo", "p128x64"};
  ASSERT_EQ(keys, expectedKeys);
  // The graphics tab is held lit (0.5), the other two rest.
  EXPECT_EQ(quads[1].colours[0], Colour(0.8, 0.8, 0.8, 1.0));
  EXPECT_EQ(quads[3].colours[0], Colour(0.2, 0.2, 0.2, 0.5));
  EXPECT_EQ(quads[4].colours[0], Colour(1, 1, 1, 0.9));
  EXPECT_EQ(quads[4].colours[1], Colour(1, 1, 1, 1));
  EXPECT_EQ(quads[5].y1, 506);
  EXPECT_EQ(quads[7].colours[0], Colour(1, 1, 1, 0.2));
  EXPECT_EQ(quads[7].colours[3], Colour(1, 1, 1, 0.3));
  EXPECT_EQ(quads[8].x1, 448);
  EXPECT_EQ(quads[8].y2, 712);

  const auto texts = TextBatch(frame);
  ASSERT_EQ(texts.size(), 18u);
  EXPECT_EQ(Text(texts[0]), "Text 20");
  EXPECT_EQ(texts[0].x, 509 - MeasureText(22, "Text 20") / 2);
  EXPECT_EQ(texts[0].y, 670);
  EXPECT_EQ(texts[0].colour, Colour(0.7, 0.3, 0.3, 0.8));
  const std::vector<std::string> notes = {"Text 48", "Text 49", "Text 48", "Text 49", "Text 42"};
  for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(Text(texts[i + 1]), notes[i]);
  EXPECT_EQ(texts[3].x, 377);
  EXPECT_EQ(texts[3].colour, Colour(0, 0, 0, 1));
  EXPECT_EQ(texts[5].fontKey, "Font42");
  for (int k = 1; k <= 6; ++k) {
    const auto& label = texts[static_cast<std::size_t>(5 + k)];
    EXPECT_EQ(Text(label), "Text " + std::to_string(30 + k));
    EXPECT_EQ(label.y, 210 + 60 * k);
    EXPECT_EQ(label.fontKey, "Font16");
    const auto& value = texts[static_cast<std::size_t>(11 + k)];
    EXPECT_EQ(value.x, 380);
    EXPECT_EQ(value.y, 230 + 60 * k);
    EXPECT_EQ(value.colour, Colour(1, 1, 1, 0.6));
  }
  // The fixture's options: window 1, antialiasing 0, filter 1, shadows 0, lighting 1, detail 0.
  const std::vector<std::string> values = {"> Text 40 <", "> Text 41 <", "> 2x <",
                                           "> Text 41 <", "> Text 40 <", "> Text 45 <"};
  EXPECT_EQ(GraphicsValues(), values);
}

TEST_F(SettingsTest, TheSoundAndLanguagePagesDrawTheirTexts) {
  OpenSettings();
  Click(kTabX, kSoundTabY);
  EXPECT_EQ(SettingsPage, 1);
  Rest(kAway, 100, 1);
  auto texts = TextBatch(tvtest::LastFrame());
  struct Expected {
    std::string text;
    float x, y;
  };
  const std::vector<Expected> sound = {{"Text 20", 0, 670},         {"Text 43", 375, 200},
                                       {"Text 38", 380, 270},       {"> Text 40 <", 385, 300},
                                       {"Text 37", 380, 390},       {"> Text 40 <", 385, 420},
                                       {"Text 112", 380, 510},      {"> Text 114 <", 385, 540}};
  ASSERT_EQ(texts.size(), sound.size());
  for (std::size_t i = 1; i < sound.size(); ++i) {
    EXPECT_EQ(Text(texts[i]), sound[i].text) << i;
    EXPECT_EQ(texts[i].x, sound[i].x) << i;
    EXPECT_EQ(texts[i].y, sound[i].y) << i;
  }
  EXPECT_EQ(texts[3].colour, Colour(0.7, 0.7, 0.7, 1));

  Click(kTabX, kLanguageTabY);
  Rest(kSwitchX, 340, 2);  // hovering "english" lights it from the next frame on
  texts = TextBatch(tvtest::LastFrame());
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(Text(texts[1]), "Text 44");
  EXPECT_EQ(Text(texts[2]), "[ POLISH ]");
  EXPECT_EQ(texts[2].x, 390);
  EXPECT_EQ(texts[2].y, 280);
  EXPECT_EQ(texts[2].colour, Colour(1, 0.7, 0.7, 0.6));
  EXPECT_EQ(Text(texts[3]), "[ ENGLISH ]");
  EXPECT_EQ(texts[3].y, 340);
  EXPECT_EQ(texts[3].colour, Colour(1, 0.94, 0.94, 1.0));
}

TEST_F(SettingsTest, EachOptionStepsUpAndWrapsToZeroAfterItsTop) {
  OpenSettings();
  for (const Row& row : kRows) {
    SCOPED_TRACE("row " + std::to_string(row.k));
    std::uint8_t& option = (GameConfig.*row.option)();
    option = 0;
    std::vector<int> seen;
    for (int i = 0; i <= row.top; ++i) {
      StopAllSounds();
      Step(kRowX, row.y, 1);
      seen.push_back(option);
      EXPECT_TRUE(PlayingSounds().count(17)) << "the option click";
    }
    std::vector<int> expected;
    for (int v = 1; v <= row.top; ++v) expected.push_back(v);
    expected.push_back(0);
    EXPECT_EQ(seen, expected);
  }
  // 255 goes on to 0, like every step past the top.
  GameConfig.AntialiasLevel() = 255;
  Step(kRowX, 350, 1);
  EXPECT_EQ(GameConfig.AntialiasLevel(), 0);
  // Antialiasing 4, one click: 0, shown as the "off" text.
  GameConfig.AntialiasLevel() = 4;
  Step(kRowX, 350, 1);
  EXPECT_EQ(GameConfig.AntialiasLevel(), 0);
  EXPECT_EQ(GraphicsValues()[1], "> Text 41 <");
}

TEST_F(SettingsTest, AHeldClickStepsOnceAndThenAgainEvery270MsAtThirtyMsFrames) {
  OpenSettings();
  // One click lasting five frames steps once.
  for (int i = 0; i < 5; ++i) MenuFrame(kRowX, 350, true);
  EXPECT_EQ(GameConfig.AntialiasLevel(), 1);
  EXPECT_NEAR(SettingsClickDelay, 1 - 4 * 0.12, 1e-9);
  Rest(kAway, 100, kDelayFrames);
  EXPECT_EQ(SettingsClickDelay, 0);

  // Held on: the delay of 1 falls by 0.004 per ms and the row steps in the frame it is 0.
  GameConfig.AntialiasLevel() = 0;
  std::vector<int> stepFrames;
  for (int frame = 1; frame <= 20; ++frame) {
    const int before = GameConfig.AntialiasLevel();
    MenuFrame(kRowX, 350, true);
    if (GameConfig.AntialiasLevel() != before) stepFrames.push_back(frame);
  }
  EXPECT_EQ(stepFrames, (std::vector<int>{1, 10, 19}));
}

TEST_F(SettingsTest, AValueOutOfRangeFromTheFileShowsNoTextAndBecomesZeroWhenThePointerRestsOnIt) {
  TGameConfig config = gamefixture::DefaultConfig();
  config.DetailLevel() = 7;
  WriteConfig(config);
  OpenSettings();
  EXPECT_EQ(GraphicsValues().size(), 5u) << "no value text on row 6";
  StopAllSounds();
  MenuFrame(kRowX, 590);  // resting, no click
  EXPECT_EQ(GameConfig.DetailLevel(), 0);
  EXPECT_FALSE(PlayingSounds().count(17));
  EXPECT_EQ(SettingsClickDelay, 0);
  MenuFrame(kRowX, 590);
  EXPECT_EQ(GraphicsValues().back(), "> Text 45 <");
}

TEST_F(SettingsTest, SwitchesClickBeforeTheyChangeAndTheMenuThemeFollowsTheMusicSwitch) {
  // A menu theme long enough to be still playing when the test looks.
  fixtures::WriteWma(Folder() + "music/menutheme.wma", 20);
  OpenSettings();
  Click(kTabX, kSoundTabY);
  ASSERT_EQ(SettingsPage, 1);
  Rest(kAway, 100, kDelayFrames);

  // Sound effects off: the click still sounds. On again: silent, the effects were off.
  ASSERT_EQ(SoundOn, 1);
  StopAllSounds();
  Click(kSwitchX, kSoundEffectsY);
  EXPECT_EQ(SoundOn, 0);
  EXPECT_TRUE(PlayingSounds().count(17));
  Rest(kAway, 100, kDelayFrames);
  StopAllSounds();
  Click(kSwitchX, kSoundEffectsY);
  EXPECT_EQ(SoundOn, 1);
  EXPECT_FALSE(PlayingSounds().count(17));
  Rest(kAway, 100, kDelayFrames);

  // Music off stops the menu theme at once; on starts it again.
  ASSERT_EQ(MusicOn, 1);
  mf->Music.Items(0).Play();
  Click(kSwitchX, kMusicY);
  EXPECT_EQ(MusicOn, 0);
  EXPECT_FALSE(mf->Music.Items(0).Playing());
  Rest(kAway, 100, kDelayFrames);
  Click(kSwitchX, kMusicY);
  EXPECT_EQ(MusicOn, 1);
  EXPECT_TRUE(mf->Music.Items(0).Playing());
  Rest(kAway, 100, kDelayFrames);

  // The joystick switch; a button held on through the delay changes it only once.
  ASSERT_EQ(JoystickOn, 0);
  for (int i = 0; i < kDelayFrames; ++i) MenuFrame(kSwitchX, kJoystickY, true);
  EXPECT_EQ(JoystickOn, 1);
  PointAt(kSwitchX, kJoystickY, false);
  Rest(kAway, 100, kDelayFrames);
  Click(kSwitchX, kJoystickY);
  EXPECT_EQ(JoystickOn, 0);
  Rest(kAway, 100, 1);
  const auto texts = TextBatch(tvtest::LastFrame());
  EXPECT_EQ(Text(texts[3]), "> Text 40 <");
  EXPECT_EQ(Text(texts[5]), "> Text 40 <");
  EXPECT_EQ(Text(texts[7]), "> Text 114 <");
}

TEST_F(SettingsTest, ChoosingPolishOverEnglishKeepsTheOldLastLetterAndReloadsTheTexts) {
  std::ostringstream polish;
  polish << "SKARVELIN polish texts\r\n";
  for (int k = 1; k <= 120; ++k) polish << "[" << k << "]\r\nTekst " << k << "\r\n";
  std::ofstream(Folder() + "lang/polish.dat", std::ios::binary) << polish.str();
  OpenSettings();
  Click(kTabX, kLanguageTabY);
  StopAllSounds();
  // No delay: held for two frames, the choice is made twice.
  MenuFrame(kSwitchX, kPolishY, true);
  EXPECT_TRUE(PlayingSounds().count(17));
  StopAllSounds();
  MenuFrame(kSwitchX, kPolishY, true);
  EXPECT_TRUE(PlayingSounds().count(17));
  PointAt(kSwitchX, kPolishY, false);

  const std::vector<std::uint8_t> field(GameConfig.Bytes.begin(), GameConfig.Bytes.begin() + 8);
  EXPECT_EQ(field, (std::vector<std::uint8_t>{6, 'p', 'o', 'l', 'i', 's', 'h', 'h'}));
  EXPECT_EQ(GameConfig.Language().Str(), "polish");
  EXPECT_EQ(LanguageTexts[20].Str(), "Tekst 20");
  Rest(kAway, 100, 1);
  EXPECT_EQ(Text(TextBatch(tvtest::LastFrame())[0]), "Tekst 20") << "the OK label in the new language";

  Click(kOkX, kOkY);
  const auto saved = FileBytes(Folder() + "config.dat");
  ASSERT_EQ(saved.size(), 48u);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), GameConfig.Bytes.begin()));
  EXPECT_EQ(saved[7], 'h');
}

TEST_F(SettingsTest, OkSavesTheConfigurationThenSetsUpANewEngineWithTheMenuScene) {
  OpenSettings();
  Step(kRowX, 350, 2);  // antialiasing 2: 4 samples
  Click(kTabX, kSoundTabY);
  Rest(kAway, 100, kDelayFrames);
  Click(kSwitchX, kMusicY);  // music off: it stays off through the new set-up
  Rest(kAway, 100, kDelayFrames);
  ASSERT_EQ(EngineRunCount, 1);
  StopAllSounds();

  Click(kOkX, kOkY);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  EXPECT_EQ(SettingsPage, 0);
  EXPECT_EQ(EngineRunCount, 2);
  EXPECT_EQ(MusicOn, 0);
  EXPECT_TRUE(PlayingSounds().count(18)) << "the OK click";
  const auto saved = FileBytes(Folder() + "config.dat");
  ASSERT_EQ(saved.size(), 48u);
  EXPECT_EQ(saved[17], 2);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), GameConfig.Bytes.begin()));

  // The new engine took the new option and draws the menu scene again.
  EXPECT_EQ(tvcore::Current().kept.at("ITVEngine.SetAntialiasing"), (std::vector<float>{-1, 4}));
  const auto lines = gamefixture::LogLines(Folder());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "s k a r v e l I n"), 2);
  MenuFrame(kAway, 100);
  const auto drawn = DrawnObjects(tvtest::LastFrame());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Menu_Tlo_TVM"), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Menu_Statek3_TVM"), drawn.end());
  EXPECT_EQ(Batch2D(tvtest::LastFrame()).size(), 11u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsTest, TheSaveComesFirstAFailedSaveEndsTheGameOnTheOldEngine) {
  OpenSettings();
  // config.dat becomes a folder with something in it: the save cannot replace it.
  std::filesystem::remove(Folder() + "config.dat");
  std::filesystem::create_directories(Folder() + "config.dat/x");
  Click(kOkX, kOkY);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(EngineRunCount, 1) << "no new engine after a failed save";
  EXPECT_EQ(ScreenState, Screen::Settings);
  EXPECT_TRUE(EndedByError);
}

TEST_F(SettingsTest, OkWithOptionsTheDisplayLacksStartsTheEngineWithTheNearestOnesAndLogsThem) {
  // A machine whose display gives at most 4 samples and filter level 2.
  tvtest::LimitDisplay(4, 2);
  OpenSettings();
  Step(kRowX, 350, 3);  // antialiasing 3: 8x
  Step(kRowX, 410, 3);  // filter 1 -> 4: 16x
  Click(kOkX, kOkY);
  ASSERT_TRUE(boxes.empty());
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  const auto saved = FileBytes(Folder() + "config.dat");
  ASSERT_EQ(saved.size(), 48u);
  EXPECT_EQ(saved[17], 3) << "the player's choice is kept";
  EXPECT_EQ(saved[18], 4);
  EXPECT_EQ(mf->Engine->GetAntialiasing(), 4);
  EXPECT_EQ(tvcore::Current().scene.textureFilter, 2);
  const auto lines = gamefixture::LogLines(Folder());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SKARVELIN : Antialiasing 8x not supported, using 4x..."),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SKARVELIN : Texture filter 16x not supported, using 4x..."),
            lines.end());
  // The menu goes on drawing on the engine made from those options.
  MenuFrame(kAway, 100);
  EXPECT_FALSE(DrawnObjects(tvtest::LastFrame()).empty());
}
