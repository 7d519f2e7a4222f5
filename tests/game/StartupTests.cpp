// The start-up road of the game program: intro, engine set-up, logo, title, main menu; the
// engine options taken from the configuration; the failures of start-up.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Application.h"
#include "Canvas.h"
#include "Clock.h"
#include "GameHarness.h"
#include "MessageBox.h"
#include "ShortString.h"
#include "core/EngineCore.h"
#include "core/Fonts.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMissionState.h"
#include "uProfiles.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScanEnter = DIK_RETURN;
constexpr int kScanSpace = DIK_SPACE;
constexpr int kScanEscape = DIK_ESCAPE;
constexpr int kScanA = DIK_A;
constexpr int kScanLeft = DIK_LEFT;

// True when `expected` appears in `lines` in this order (other lines may come between).
// A trailing '*' in an expected line matches any line with that beginning.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    if (at == expected.size()) break;
    const std::string& want = expected[at];
    const bool match = !want.empty() && want.back() == '*' ? line.rfind(want.substr(0, want.size() - 1), 0) == 0
                                                             : line == want;
    if (match) ++at;
  }
  return at == expected.size();
}

const tvcore::QuadCmd* FindQuad(const tvcore::Frame& frame, const std::string& key) {
  static std::vector<tvcore::QuadCmd> quads;
  quads = frame.Quads();
  for (const auto& q : quads)
    if (q.textureKey == key) return &q;
  return nullptr;
}

}  // namespace

TEST_F(GameTest, StartUpRoadGoesFromTheIntroThroughLogoAndTitleToTheMainMenu) {
  CreateGame();
  ASSERT_NE(mf, nullptr);
  EXPECT_EQ(ScreenState, 0);
  EXPECT_EQ(IntroPlaying, 1);
  EXPECT_EQ(PilotSlot, 1);
  EXPECT_EQ(GameConfig.Width(), 1024);
  EXPECT_EQ(LanguageTexts[56].Str(), "Loading");
  EXPECT_EQ(mf->Caption(), "qem: skarvlin");
  EXPECT_STREQ(SDL_GetWindowTitle(mf->Handle()), "SKARVELIN") << "the task bar shows the application title";

  // The video runs; an arrow key types nothing and does not skip it.
  for (int i = 0; i < 3; ++i) IdlePass();
  tvtest::QueueInput({tvtest::Key(kScanLeft)});
  IdlePass();
  tvtest::QueueInput({tvtest::Key(kScanLeft, false)});
  IdlePass();
  IdlePass();
  EXPECT_EQ(ScreenState, 0);
  EXPECT_EQ(mf->Engine, nullptr);

  // A typed character ends the video; the next pass sets the engine up.
  tvtest::QueueInput({tvtest::TextInput("x")});
  RunUntilState(1, 5);
  ASSERT_EQ(ScreenState, 1);
  EXPECT_EQ(IntroPlaying, 0);
  EXPECT_EQ(mf->mp, nullptr);
  ASSERT_NE(mf->Engine, nullptr);
  EXPECT_EQ(SoundOn, 1);
  EXPECT_EQ(MusicOn, 1);

  const std::string rule(44, '-');
  EXPECT_TRUE(InOrder(gamefixture::LogLines(Folder()),
                      {rule, "s k a r v e l I n", rule, "Game Version : 1.0", "SKARVELIN : Initializing game engine...",
                       "SKARVELIN : Initializing joystick (found *", "SKARVELIN : Creating default materials...",
                       "SKARVELIN : Loading profiles...", "SOUND ENGINE : Initializing...",
                       "SKARVELIN : Loading music...", "SKARVELIN : Loading sounds...",
                       "SKARVELIN : Loading main menu..."}))
      << "log:\n" << testing::PrintToString(gamefixture::LogLines(Folder()));

  // The loading screen: the picture centred, the text from the screen's centre.
  // (It is the first frame this engine presented.)
  // Logo: a few frames, then Enter.
  tvtest::QueueIdle(20);
  tvtest::QueueInput({tvtest::Key(kScanEnter)});
  const int logoFrames = RunUntilState(2, 100);
  EXPECT_EQ(ScreenState, 2);
  EXPECT_LE(logoFrames, 23);
  EXPECT_TRUE(mf->Music.Items(0).Playing()) << "the menu theme starts when the logo is left";
  tvtest::QueueInput({tvtest::Key(kScanEnter, false)});

  // Title: a click counts after about 3.3 s.
  tvtest::QueueInput({tvtest::Button(1)});
  const int titleFrames = RunUntilState(100, 1000);
  EXPECT_EQ(ScreenState, 100);
  EXPECT_NEAR(titleFrames, 112, 2);
  EXPECT_TRUE(tvcore::Current().cursor.shown);
  EXPECT_EQ(MouseBtn1, 0);

  // A state without a routine draws nothing; the loop keeps running.
  ScreenState = 77;
  const auto presented = tvcore::Current().clock.FramesPresented();
  for (int i = 0; i < 5; ++i) IdlePass();
  EXPECT_EQ(tvcore::Current().clock.FramesPresented(), presented);
  EXPECT_FALSE(app::Application->Terminated());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(GameTest, LoadingScreenAndLogoFramesDrawTheirPictures) {
  CreateGame();
  FinishIntro();
  const auto& frames = tvtest::Frames();
  ASSERT_FALSE(frames.empty());
  // The loading screen is the first frame of the engine.
  const tvcore::Frame& loading = frames.front();
  const tvcore::QuadCmd* q = FindQuad(loading, "loading");
  ASSERT_NE(q, nullptr);
  EXPECT_FLOAT_EQ(q->x1, 512 - 128);
  EXPECT_FLOAT_EQ(q->y1, 384 - 32);
  EXPECT_FLOAT_EQ(q->x2, 512 + 128);
  EXPECT_FLOAT_EQ(q->y2, 384 + 32);
  EXPECT_EQ(q->colours[2], mf->Globals->MakeColour(1, 1, 1, 0.5f));
  auto texts = loading.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, U"Loading");
  EXPECT_FLOAT_EQ(texts[0].x, 512);
  EXPECT_FLOAT_EQ(texts[0].y, 384 + 30);
  EXPECT_EQ(texts[0].fontKey, "Font22");

  // One logo frame: the logo, then the title picture over it, both (0, 0)-(W, W).
  IdlePass();
  const tvcore::Frame& logo = tvtest::LastFrame();
  auto quads = logo.Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].textureKey, "velmuk");
  EXPECT_EQ(quads[1].textureKey, "play");
  for (const auto& quad : quads) {
    EXPECT_FLOAT_EQ(quad.x2, 1024);
    EXPECT_FLOAT_EQ(quad.y2, 1024);
  }
  const float f = static_cast<float>(LogoFade), t = static_cast<float>(LogoTint);
  ITVGlobals& g = *mf->Globals;
  EXPECT_EQ(quads[0].colours[0], g.MakeColour(1 - f / 2, 1 - f, 1 - f, f));
  EXPECT_EQ(quads[0].colours[1], g.MakeColour(1, 1 - t, 1 - t, f));
  EXPECT_EQ(quads[1].colours[0], g.MakeColour(1, 1, 1, 1 - f));
  EXPECT_EQ(quads[1].colours[3], g.MakeColour(1 - f, 1 - f, 1 - f, 1 - f));
  EXPECT_FALSE(tvcore::Current().cursor.shown);
}

TEST_F(GameTest, EnterSpaceOrEscapeLeaveTheLogoInItsFirstFrameOtherKeysDoNot) {
  struct Case {
    int scanCode;
    bool leaves;
  };
  for (const Case c : {Case{kScanEnter, true}, Case{kScanSpace, true}, Case{kScanEscape, true}, Case{kScanA, false}}) {
    SCOPED_TRACE(c.scanCode);
    TearDown();
    SetUp();
    CreateGame();
    FinishIntro();
    tvtest::QueueInput({tvtest::Key(c.scanCode)});
    IdlePass();
    EXPECT_EQ(ScreenState, c.leaves ? 2 : 1);
    EXPECT_EQ(LogoSoundsPlayed, 0);
  }
}

// Early in a run the clock is below the video's length; a skip must still go straight on to
// the engine set-up in the next idle pass. Keys that type a character on Windows skip,
// Enter, Escape, Backspace and Tab among them; keys that type nothing do not.
TEST_F(GameTest, ASkipEarlyInTheRunGoesStraightOnToTheEngineSetUp) {
  struct Case {
    const char* name;
    std::vector<tvtest::InputEvent> press;
    bool skips;
  };
  const Case cases[] = {
      {"click", {tvtest::Mouse(300, 200), tvtest::Button(1), tvtest::Button(1, false)}, true},
      {"Enter", {tvtest::Key(kScanEnter), tvtest::Key(kScanEnter, false)}, true},
      {"Escape", {tvtest::Key(kScanEscape), tvtest::Key(kScanEscape, false)}, true},
      {"Backspace", {tvtest::Key(DIK_BACK), tvtest::Key(DIK_BACK, false)}, true},
      {"Tab", {tvtest::Key(DIK_TAB), tvtest::Key(DIK_TAB, false)}, true},
      {"F1", {tvtest::Key(DIK_F1), tvtest::Key(DIK_F1, false)}, false},
      {"Left arrow", {tvtest::Key(kScanLeft), tvtest::Key(kScanLeft, false)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    app::SetClock([] { return std::uint64_t{100}; });  // 0.1 s after the program started

    CreateGame();
    ASSERT_NE(mf, nullptr);
    ASSERT_GT(mf->mp->Length(), 100);
    IdlePass();
    tvtest::QueueInput(c.press);
    IdlePass();  // the press arrives
    if (c.skips) {
      EXPECT_EQ(ScreenState, 1);
      EXPECT_NE(mf->Engine, nullptr);
    } else {
      for (int i = 0; i < 3; ++i) IdlePass();
      EXPECT_EQ(ScreenState, 0);
      EXPECT_EQ(IntroPlaying, 1);
    }
  }
}

// A tap of Enter on the logo and a quick click on the title fall between two frames; the
// next frame still sees them.
TEST_F(GameTest, QuickTapsAndClicksBetweenFramesCount) {
  CreateGame();
  FinishIntro();
  for (int i = 0; i < 5; ++i) IdlePass();
  tvtest::QueueInput({tvtest::Key(kScanEnter), tvtest::Key(kScanEnter, false)});
  RunUntilState(2, 3);
  ASSERT_EQ(ScreenState, 2);
  // The title takes a click after about 3.3 s (112 frames of 30 ms).
  for (int i = 0; i < 115; ++i) IdlePass();
  ASSERT_EQ(ScreenState, 2);
  tvtest::QueueInput({tvtest::Button(1), tvtest::Button(1, false)});
  RunUntilState(100, 3);
  EXPECT_EQ(ScreenState, 100);
  EXPECT_TRUE(boxes.empty());
}

// SIGTERM (or the window manager's close request) while a loop renders frames without
// processing window messages: the loop ends at its next frame and the program ends cleanly,
// without an error.
TEST_F(GameTest, SigtermEndsALoopThatRendersOnItsOwnCleanly) {
  struct sigaction current {};
  sigaction(SIGTERM, nullptr, &current);
  if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)
    GTEST_SKIP() << "SDL handles no SIGTERM in this process";
  CreateGame();
  FinishIntro();
  IdlePass();
  const auto presented = tvcore::Current().clock.FramesPresented();
  raise(SIGTERM);
  try {
    FadeTransition(60000);  // 2000 frames of 30 ms
  } catch (...) {
    app::Application->HandleException(std::current_exception());
  }
  EXPECT_LE(tvtest::LastFrame().number - presented, 2);
  EXPECT_TRUE(app::Application->Terminated());
  EXPECT_EQ(mf->Engine, nullptr) << "the main form was closed";
  EXPECT_FALSE(EndedByError);
  EXPECT_TRUE(boxes.empty());
  for (const std::string& line : gamefixture::LogLines(Folder()))
    EXPECT_EQ(line.find("CRITICAL ERROR"), std::string::npos) << line;
  SDL_FlushEvent(SDL_QUIT);  // the quit event stays queued for the message loop
}

TEST_F(GameTest, AClickLeavesTheLogoOnlyAfterThreeSeconds) {
  CreateGame();
  FinishIntro();
  tvtest::QueueInput({tvtest::Mouse(500, 400), tvtest::Button(1)});
  int frames = 0;
  while (ScreenState == 1 && frames < 200) {
    IdlePass();
    ++frames;
    if (frames == 99) {
      EXPECT_EQ(ScreenState, 1) << "held button before 3 s";
    }
  }
  EXPECT_EQ(ScreenState, 2);
  EXPECT_GE(frames, 100);
  EXPECT_LE(frames, 102);
  EXPECT_EQ(MouseBtn1, 0) << "the held button is cleared when the logo is left";
}

TEST_F(GameTest, TheThreeLogoSoundsStartOnceWhenTheFadePassesPointFour) {
  CreateGame();
  FinishIntro();
  // f grows by 0.03 per 30 ms frame: above 0.4 in frame 14.
  for (int frame = 1; frame <= 13; ++frame) IdlePass();
  EXPECT_EQ(LogoSoundsPlayed, 0);
  for (int item : {9, 3, 10}) EXPECT_FALSE(mf->Sound.Items(item).Playing()) << item;
  IdlePass();
  EXPECT_EQ(LogoSoundsPlayed, 1);
  for (int item : {9, 3, 10}) EXPECT_TRUE(mf->Sound.Items(item).Playing()) << item;
  for (int item : {9, 3, 10}) mf->Sound.Items(item).Stop();
  for (int frame = 0; frame < 30; ++frame) IdlePass();
  for (int item : {9, 3, 10}) EXPECT_FALSE(mf->Sound.Items(item).Playing()) << "started again: " << item;
}

TEST_F(GameTest, TheTitleEndsByTimeOrByAClickButNotByKeys) {
  struct Case {
    const char* name;
    bool holdButton;
    int expectedFrames;  // TitleElapsed grows by 0.027 per 30 ms frame
  };
  for (const Case c : {Case{"time", false, 371}, Case{"click", true, 112}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    CreateGame();
    FinishIntro();
    tvtest::QueueInput({tvtest::Key(kScanEnter)});
    IdlePass();
    ASSERT_EQ(ScreenState, 2);
    // Enter stays held through the title: keys do not end it.
    std::vector<tvtest::InputEvent> input{tvtest::Mouse(300, 300)};
    if (c.holdButton) input.push_back(tvtest::Button(1));
    tvtest::QueueInput(input);
    int frames = 0;
    while (ScreenState == 2 && frames < 1000) {
      IdlePass();
      ++frames;
    }
    EXPECT_EQ(ScreenState, 100);
    EXPECT_NEAR(frames, c.expectedFrames, 1);
    EXPECT_TRUE(tvcore::Current().cursor.shown);
  }
}

TEST_F(GameTest, FadeTransitionBlocksUntilTheFadeOutIsDoneThenStartsTheFadeIn) {
  CreateGame();
  FinishIntro();
  const auto before = tvcore::Current().clock.FramesPresented();
  tvtest::ClearFrames();
  FadeTransition(500);
  const auto presented = tvcore::Current().clock.FramesPresented() - before;
  EXPECT_EQ(presented, 17) << "500 ms at 30 ms a frame";
  for (const auto& frame : tvtest::Frames()) {
    // Nothing but the engine's cursor is drawn.
    for (const auto& quad : frame.Quads()) EXPECT_EQ(quad.textureKey, "kursor");
    EXPECT_TRUE(frame.Texts().empty());
    ASSERT_FALSE(frame.Calls().empty());
    EXPECT_EQ(frame.Calls().front(), "ClearFrame");
  }
  // The fade-in runs on while the next screen draws.
  EXPECT_FALSE(mf->FadeEffect->IsFadeDone());
  for (int i = 0; i < 17; ++i) {
    mf->Engine->ClearFrame(0);
    mf->Engine->PresentFrame();
  }
  EXPECT_TRUE(mf->FadeEffect->IsFadeDone());
}

TEST_F(GameTest, EngineSetUpMapsTheConfigurationOptions) {
  struct Case {
    const char* name;
    int antialias, display, detail;
    std::optional<std::vector<float>> antialiasCall;
    std::optional<float> windowedFlag;  // the InitDisplay flag, none: no display call
    std::optional<float> detailCall;
  };
  const std::vector<Case> cases{
      {"aa0", 0, 1, 0, std::vector<float>{0, 0}, -1.0f, 1.0f},
      {"aa1", 1, 1, 1, std::vector<float>{-1, 2}, -1.0f, 0.0f},
      {"aa2", 2, 1, 2, std::vector<float>{-1, 4}, -1.0f, -1.0f},
      {"aa3", 3, 1, 0, std::vector<float>{-1, 8}, -1.0f, 1.0f},
      {"aa4", 4, 0, 0, std::vector<float>{-1, 16}, 0.0f, 1.0f},
      {"out of range", 5, 2, 3, std::nullopt, std::nullopt, std::nullopt},
      {"far out of range", 255, 255, 255, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TGameConfig config = gamefixture::DefaultConfig();
    config.AntialiasLevel() = static_cast<std::uint8_t>(c.antialias);
    config.DisplayFlag() = static_cast<std::uint8_t>(c.display);
    config.DetailLevel() = static_cast<std::uint8_t>(c.detail);
    WriteConfig(config);
    CreateGame();
    FinishIntro();
    const auto& kept = tvcore::Current().kept;
    auto call = [&](const std::string& name) -> std::optional<std::vector<float>> {
      auto it = kept.find(name);
      if (it == kept.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(call("ITVEngine.SetAntialiasing"), c.antialiasCall);
    const auto display = call("ITVEngine.InitDisplay");
    EXPECT_EQ(display.has_value(), c.windowedFlag.has_value());
    if (display && c.windowedFlag) {
      ASSERT_GE(display->size(), 5u);
      EXPECT_EQ((*display)[0], 1024);
      EXPECT_EQ((*display)[1], 768);
      EXPECT_EQ((*display)[2], 32);
      EXPECT_EQ((*display)[4], *c.windowedFlag);
    }
    const auto detail = call("ITVScene.SetDetailLevel");
    EXPECT_EQ(detail.has_value(), c.detailCall.has_value());
    if (detail && c.detailCall) {
      EXPECT_EQ(detail->front(), *c.detailCall);
    }
  }
}

TEST_F(GameTest, LaterEngineSetUpsKeepTheSoundSwitchesAndTheJoystickLine) {
  CreateGame();
  FinishIntro();
  SoundOn = 0;
  MusicOn = 0;
  JoystickOn = 0;
  InitEngine();
  EXPECT_EQ(SoundOn, 0);
  EXPECT_EQ(MusicOn, 0);
  EXPECT_EQ(mf->Joystick, nullptr);
  const auto lines = gamefixture::LogLines(Folder());
  const auto joystickLines = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("SKARVELIN : Initializing joystick (found ", 0) == 0;
  });
  EXPECT_EQ(joystickLines, 2);
  EXPECT_EQ(mf->Text2D->GetFont("Font22") != 0, true);
  EXPECT_NE(mf->Globals->GetTexture("shiplogo"), 0);
}

TEST_F(GameTest, TheMissionRecordLoaderReplacesTheMissionPictureOfTheCurrentMission) {
  CreateGame();
  FinishIntro();
  auto& textures = tvcore::Current().textures;
  const int before = mf->Globals->GetTexture("loa1");
  ASSERT_NE(before, 0);
  EXPECT_NE(textures.Get(before)->file.find("loa1.dds"), std::string::npos);
  MissionIndex = 2;
  ASSERT_TRUE(LoadMissionPicture);
  LoadMissionPicture();
  const int after = mf->Globals->GetTexture("loa1");
  ASSERT_NE(after, 0);
  EXPECT_NE(textures.Get(after)->file.find("loa3.dds"), std::string::npos);
}

TEST_F(GameTest, AMissingConfigurationEndsTheProgramWithTheErrorBoxAndNoLogLine) {
  fs::remove(Folder() + "config.dat");
  CreateGame();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "SKARVELIN");
  EXPECT_EQ(boxes[0].text, "File not found.");
  EXPECT_TRUE(app::Application->Terminated());
  EXPECT_TRUE(EndedByError);
  EXPECT_FALSE(fs::exists(Folder() + "debugfile.txt"));
  EXPECT_FALSE(app::Application->OnIdle) << "the idle handler is never installed";

  // Without a display the box's text goes to standard error.
  if (!app::DisplayAvailable()) {
    TearDown();
    SetUp();
    fs::remove(Folder() + "config.dat");
    app::SetMessageBoxHook(nullptr);
    testing::internal::CaptureStderr();
    CreateGame();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("File not found."), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(Folder() + "debugfile.txt"));
  }
}

TEST_F(GameTest, AMissingTextureDuringEngineSetUpWritesTheCriticalErrorLineThenShowsTheBox) {
  fs::remove(Folder() + "graphics/loading.dds");
  CreateGame();
  ASSERT_TRUE(boxes.empty());
  mf->FormClick(5, 5);
  IdlePass();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "SKARVELIN");
  ASSERT_FALSE(boxes[0].logAtBox.empty());
  const std::string& last = boxes[0].logAtBox.back();
  const std::string prefix = "SKARVELIN : !!! CRITICAL ERROR !!! ( ";
  EXPECT_EQ(last.rfind(prefix, 0), 0u) << last;
  EXPECT_EQ(last.substr(last.size() - 2), " )");
  // The message in the line is the one in the box (which adds a full stop).
  const std::size_t sep = last.find(" : ", prefix.size());
  ASSERT_NE(sep, std::string::npos);
  std::string message = last.substr(sep + 3, last.size() - 2 - (sep + 3));
  EXPECT_EQ(app::WithFullStop(message), boxes[0].text);
  EXPECT_TRUE(app::Application->Terminated());
}

TEST_F(GameTest, TheTimersCountPlayTimeAndTheMissionClockWithRegenerationAndCaps) {
  CreateGame();
  EXPECT_FALSE(mf->Timer.Enabled());
  EXPECT_FALSE(mf->MissionTime.Enabled());
  EXPECT_EQ(mf->Timer.Interval(), 36000u);
  EXPECT_EQ(mf->MissionTime.Interval(), 1000u);

  PilotSlot = 2;
  PilotProfiles.PlayTime(2) = 7;
  mf->TimerTimer();
  EXPECT_EQ(PilotProfiles.PlayTime(2), 8);

  struct Case {
    const char* name;
    std::array<int, 4> upgrades;  // items 0..3: life regen, armour regen, life cap, armour cap
    std::uint8_t timeStop;
    int life, armour;
    int lifeAfter, armourAfter, secondsAfter;
  };
  const Case cases[] = {
      {"nothing owned", {0, 0, 0, 0}, 0, 50, 100, 50, 90, 11},
      {"regen without cap", {1, 1, 0, 0}, 0, 90, 89, 90, 90, 11},
      {"regen with caps", {1, 1, 1, 1}, 0, 90, 99, 91, 100, 11},
      {"upgrade value 2 is not owned", {2, 2, 2, 2}, 0, 95, 40, 90, 40, 11},
      {"time stopped", {1, 0, 0, 0}, 1, 10, 10, 11, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int j = 0; j < 4; ++j) PilotProfiles.Upgrades(2, j) = c.upgrades[static_cast<std::size_t>(j)];
    TimeStop = c.timeStop;
    MissionSeconds = 10;
    PlayerState.Life = c.life;
    PlayerState.Armour = c.armour;
    mf->MissionTimeTimer();
    EXPECT_EQ(PlayerState.Life, c.lifeAfter);
    EXPECT_EQ(PlayerState.Armour, c.armourAfter);
    EXPECT_EQ(MissionSeconds, c.secondsAfter);
  }
}

TEST_F(GameTest, WithoutKeyboardFocusNoFrameRuns) {
  CreateGame();
  FinishIntro();
  IdlePass();
  const double elapsed = LogoElapsed;
  const auto presented = tvcore::Current().clock.FramesPresented();
  mf->SetFocused(false);
  for (int i = 0; i < 10; ++i) {
    bool done = true;
    AppIdle(app::Application, done);
    EXPECT_TRUE(done);
  }
  EXPECT_EQ(LogoElapsed, elapsed);
  EXPECT_EQ(tvcore::Current().clock.FramesPresented(), presented);
  mf->SetFocused(true);
  IdlePass();
  EXPECT_GT(LogoElapsed, elapsed);
}

TEST_F(GameTest, MeasureTextRoundsSixTenthsOfTheWindowSystemWidth) {
  CreateGame();
  ASSERT_NE(mf, nullptr);
  EXPECT_EQ(MeasureText(22, ""), 0);
  const int wide = MeasureText(22, "WWWW"), narrow = MeasureText(22, "iiii");
  EXPECT_GT(wide, narrow);
  EXPECT_GT(MeasureText(42, "SKARVELIN"), MeasureText(22, "SKARVELIN"));

  // Measured widths of 11, 12, 13 and 14 pixels give 7, 7, 8 and 8.
  std::string face;
  int points = 0;
  app::SetTextWidthHook([&](const std::string& f, int p, std::string_view text) {
    face = f;
    points = p;
    return static_cast<int>(text.size());
  });
  const std::pair<int, int> cases[] = {{11, 7}, {12, 7}, {13, 8}, {14, 8}, {0, 0}, {1, 1}, {5, 3}};
  for (auto [width, expected] : cases) EXPECT_EQ(MeasureText(16, std::string(static_cast<std::size_t>(width), 'x')), expected) << width;
  EXPECT_EQ(face, "Astron Boy");
  EXPECT_EQ(points, 16);
}

TEST_F(GameTest, MeasuredWidthsAreTheWidthsTheEngineDraws) {
  // Centred texts stay centred: MeasureText of the window system's "Astron Boy" and the width
  // of the engine's "Astron Boy" font of the same size, drawn, agree to a pixel. Both are the
  // face that stands in for it, Play Bold.
  CreateGame();
  FinishIntro();
  ASSERT_TRUE(boxes.empty());
  const char* const texts[] = {"OK", "Pilots", "NAJLEPSI PILOCI", "Zmiany zaczną działać po wyjściu",
                               "Statek :  szybki przechwytywacz, specjalność: rozejm",
                               "WWWWWWWWWWiiiiiiiiii..........MMMMM", "Żółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ 0123456789"};
  for (int size : {14, 16, 22, 32, 42, 62}) {
    const std::string key = "Font" + std::to_string(size);
    auto& font = **tvcore::Current().fonts.Get(mf->Text2D->GetFont(key));
    EXPECT_NE(font.File().find("Play-Bold"), std::string::npos) << key << " is drawn in " << font.File();
    for (const char* utf8 : texts) {
      const std::string text = rt::Utf8ToCp1250(utf8);
      const float drawn = font.Measure(rt::Cp1250ToUtf32(text));
      EXPECT_NEAR(MeasureText(size, text), drawn, 1.0) << key << " \"" << utf8 << "\"";
    }
  }
}
