// The pause menu through the real game with the mission driver: the loop runs its own frames
// over a standing mission and reads the scripted input after each of them (one list of input
// events per pause frame). Its click bands, its lit options, the overlay's fade, the orbiting
// camera on ground and space maps, the boss fight's freeze, continue (the mission as it stood)
// and leave (profiles saved, the briefing through LeaveMission, once, without a summary).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ITVActor.h"
#include "ITVGraphicEffect.h"
#include "ITVMesh.h"
#include "MissionDriver.h"
#include "Scene3DHelpers.h"
#include "core/EngineCore.h"
#include "core/World3D.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMissionState.h"
#include "uPause.h"
#include "uProfiles.h"

using missiondriver::MissionTest;
using missiondriver::TMissionDriver;
using missiondriver::TOptions;
using tvtest::InputEvent;

namespace {

constexpr int kMid = 768 / 2;  // the display's middle; the options hang below it

using TScript = std::vector<std::vector<InputEvent>>;

double Alpha(TVColour c) { return ((c >> 24) & 0xFF) / 255.0; }

std::string Narrow(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// A click of the first button with the pointer at (x, y).
std::vector<InputEvent> ClickAt(int x, int y) { return {tvtest::Mouse(x, y), tvtest::Button(1)}; }
std::vector<InputEvent> Release() { return {tvtest::Button(1, false)}; }
std::vector<InputEvent> ClickContinue() { return ClickAt(512, kMid + 120); }
std::vector<InputEvent> ClickLeave() { return ClickAt(512, kMid + 140); }

enum class TOutcome { Continued, Left };

class PauseMenuTest : public MissionTest {
protected:
  // 100 ms frames: the overlay's hold and fade take whole frames.
  TOptions Options() const override {
    TOptions o;
    o.frameMs = 100;
    return o;
  }

  void Start(int mission = 0, int skin = 0) {
    D().StartMission({.ship = 2, .skin = skin, .mission = mission});
    ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
    ASSERT_EQ(ScreenState, 200);
    // Mission frames until the fade-in is over: the pointer is recentred, no movement is
    // pending, and the pause's frames hold nothing but its own drawing.
    for (int i = 0; i < 40 && !mf->FadeEffect->IsFadeDone(); ++i) D().Frame();
    ASSERT_TRUE(mf->FadeEffect->IsFadeDone());
  }

  // Runs the pause menu on `script` and returns the number of frames presented until it
  // returned. A loop that wants more frames than the script gives ends on a continue click in
  // the frame after the script's last (and shows it in the count).
  int Pause(const TScript& script) {
    for (const auto& frame : script) tvtest::QueueInput(frame);
    tvtest::QueueInput(ClickContinue());
    const std::int64_t before = tvcore::Current().clock.FramesPresented();
    PauseMenuLoop();
    const int presented = static_cast<int>(tvcore::Current().clock.FramesPresented() - before);
    // What the loop left of the script is consumed here, and the button released.
    while (tvtest::PendingInput() > 0) tvtest::ApplyNextInput();
    tvtest::QueueInput(Release());
    tvtest::ApplyNextInput();
    return presented;
  }

  static TOutcome Outcome() {
    if (ScreenState == 200 && MissionLeft == 0) return TOutcome::Continued;
    EXPECT_EQ(ScreenState, 120);
    EXPECT_EQ(MissionLeft, 1);
    return TOutcome::Left;
  }
};

}  // namespace

TEST_F(PauseMenuTest, OnlyClicksInsideTheTwoBandsEndThePauseWhateverTheirX) {
  struct Case {
    int x, dy;  // the pointer at (x, middle + dy)
    bool acts;
    TOutcome outcome;
  };
  const Case cases[] = {
      {512, 110, false, TOutcome::Continued},
      {512, 111, true, TOutcome::Continued},
      {0, 120, true, TOutcome::Continued},
      {1023, 130, true, TOutcome::Continued},
      {512, 131, true, TOutcome::Left},
      {3, 149, true, TOutcome::Left},
      {512, 150, false, TOutcome::Continued},
      {512, 65, false, TOutcome::Continued},  // on the title
      {512, 200, false, TOutcome::Continued},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("click at (" + std::to_string(c.x) + ", middle + " + std::to_string(c.dy) + ")");
    if (ScreenState != 200) Start();
    // A click that does nothing leaves the loop to the continue click of the next frame; a
    // leave adds LeaveMission's loading frame.
    const int frames = Pause({ClickAt(c.x, kMid + c.dy)});
    EXPECT_EQ(frames, c.acts && c.outcome == TOutcome::Continued ? 1 : 2);
    EXPECT_EQ(Outcome(), c.outcome);
    if (HasFailure()) return;
  }
}

TEST_F(PauseMenuTest, ContinueReturnsToTheMissionAsItStood) {
  Start();
  MissionScore = 4321;
  PlayerState.Life = 37;
  PlayerState.Heat = 44;
  EnemiesKilled = 5;
  LevelTitleAlpha = 0.5;
  const std::int32_t seconds = MissionSeconds;
  const TVVector ship = PlayerState.ShipMesh->GetPosition();
  // The one-second clock is due, but the loop runs no timers.
  D().AdvanceClock(5000);

  const int frames = Pause({{tvtest::Mouse(300, 200)}, {}, {tvtest::Mouse(310, 400)}, ClickContinue()});
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(Outcome(), TOutcome::Continued);
  EXPECT_EQ(MissionScore, 4321);
  EXPECT_EQ(PlayerState.Life, 37);
  EXPECT_EQ(PlayerState.Heat, 44);
  EXPECT_EQ(EnemiesKilled, 5);
  EXPECT_EQ(LevelTitleAlpha, 0.5);
  EXPECT_EQ(MissionSeconds, seconds);
  const TVVector after = PlayerState.ShipMesh->GetPosition();
  EXPECT_EQ(after.x, ship.x);
  EXPECT_EQ(after.z, ship.z);
  // The pause's theme stopped and the mission music plays again from its beginning.
  EXPECT_FALSE(mf->Music.Items(MusicItem::CreditsTheme).Playing());
  EXPECT_TRUE(mf->Music.Items(MusicItem::MissionMusic).Playing());
  EXPECT_FALSE(mf->Music.Items(MusicItem::BattleTheme).Playing());

  // The mission goes on: its frames run, and its clock takes the seconds that were due
  // during the pause as one tick.
  D().Frame();
  EXPECT_EQ(ScreenState, 200);
  EXPECT_EQ(MissionSeconds, seconds + 1);
}

TEST_F(PauseMenuTest, LeaveSavesTheProfilesAndReturnsToTheBriefingOnceWithoutASummary) {
  // The profile file holds damage skin 2; the mission start set it to 0 in memory only.
  Start(0, 2);
  ASSERT_EQ(PilotProfiles.Skin(PilotSlot), 0);
  const std::int32_t score = PilotProfiles.Score(PilotSlot);
  const std::int32_t mission = PilotProfiles.MissionStore(PilotSlot);
  MissionScore = 900;
  tvtest::ClearFrames();

  const int frames = Pause({{tvtest::Mouse(512, kMid + 20)}, ClickLeave()});
  EXPECT_EQ(Outcome(), TOutcome::Left);
  // Two pause frames, then LeaveMission's one loading frame.
  EXPECT_EQ(frames, 3);
  int loadingFrames = 0;
  for (const tvcore::Frame& f : tvtest::Frames()) {
    const auto quads = f.Quads();
    loadingFrames += std::any_of(quads.begin(), quads.end(), [](const auto& q) { return q.textureKey == "loading"; });
  }
  EXPECT_EQ(loadingFrames, 1);
  EXPECT_FALSE(mf->Music.Items(MusicItem::CreditsTheme).Playing());
  EXPECT_FALSE(mf->Music.Items(MusicItem::MissionMusic).Playing());

  // What the file holds now: the profiles as they stood, the mission's score not credited.
  PilotProfiles.Skin(PilotSlot) = 7;
  LoadProfiles();
  EXPECT_EQ(PilotProfiles.Skin(PilotSlot), 0);
  EXPECT_EQ(PilotProfiles.Score(PilotSlot), score);
  EXPECT_EQ(PilotProfiles.MissionStore(PilotSlot), mission);

  // The briefing runs; a new mission starts from it with a fresh state.
  D().Frame();
  EXPECT_EQ(ScreenState, 120);
  D().PressStart();
  EXPECT_EQ(ScreenState, 200);
  EXPECT_EQ(MissionLeft, 0);
  EXPECT_EQ(MissionScore, 0);
}

TEST_F(PauseMenuTest, TheOptionsLightUpByThePointerOfThePreviousFrame) {
  struct Case {
    int dy;
    bool continueLit, leaveLit;
  };
  const Case cases[] = {
      {100, false, false}, {101, true, false}, {129, true, false}, {130, false, false},
      {131, false, true},  {149, false, true}, {150, false, false}, {-200, false, false},
  };
  Start();
  TScript script;
  for (const Case& c : cases) script.push_back({tvtest::Mouse(700, kMid + c.dy)});
  script.push_back(ClickContinue());
  tvtest::ClearFrames();
  ASSERT_EQ(Pause(script), static_cast<int>(std::size(cases)) + 1);

  const std::string title = LanguageText(57);
  const std::string cont = LanguageText(58);
  const std::string leave = LanguageText(62);
  const auto& frames = tvtest::Frames();
  ASSERT_EQ(frames.size(), std::size(cases) + 1);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE("pointer at middle + " + std::to_string(c.dy));
    // Frame k + 1 shows the pointer that the reads after frame k found.
    const auto texts = frames[k + 1].Texts();
    ASSERT_EQ(texts.size(), 3u);
    struct Row {
      const std::string& text;
      const char* font;
      int size;
      double y;
    };
    const Row rows[] = {{title, "Font42", 42, kMid + 65.0}, {cont, "Font22", 22, kMid + 110.0},
                        {leave, "Font22", 22, kMid + 140.0}};
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(Narrow(texts[r].text), rows[r].text);
      EXPECT_EQ(texts[r].fontKey, rows[r].font);
      // Centred on its own width.
      EXPECT_EQ(texts[r].x, 512 - MeasureText(rows[r].size, rows[r].text) / 2);
      EXPECT_EQ(texts[r].y, rows[r].y);
    }
    EXPECT_EQ(texts[0].colour, mf->Globals->MakeColour(0.5f, 0.1f, 0.1f, 0.9f));
    const TVColour lit = mf->Globals->MakeColour(1, 1, 1, 0.9f);
    const TVColour unlit = mf->Globals->MakeColour(1, 0.2f, 0.2f, 0.9f);
    EXPECT_EQ(texts[1].colour, c.continueLit ? lit : unlit);
    EXPECT_EQ(texts[2].colour, c.leaveLit ? lit : unlit);
  }
}

TEST_F(PauseMenuTest, TheOverlayFadesWhileTheMouseRestsAndReturnsWhenItMoves) {
  Start();
  // 14 frames at rest, then movement after frame 15, then the click after frame 16 (the null
  // renderer keeps the last 16 frames).
  TScript script(14);
  script.push_back({tvtest::Mouse(600, 300)});
  script.push_back(ClickContinue());
  tvtest::ClearFrames();
  ASSERT_EQ(Pause(script), 16);
  const auto& frames = tvtest::Frames();
  ASSERT_EQ(frames.size(), 16u);
  // 100 ms frames: the hold of 10 falls by 2 a frame and is gone after the fifth; then the
  // alpha falls by 0.1 a frame, to nothing after 1.4 s.
  const double expected[16] = {0.9, 0.9, 0.9, 0.9, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0, 0, 0.9};
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE("pause frame " + std::to_string(k + 1));
    const auto boxes = frames[k].Boxes();
    const auto texts = frames[k].Texts();
    // The overlay's quads; the pointer is drawn as a quad of its own.
    std::vector<tvcore::QuadCmd> quads;
    for (const auto& q : frames[k].Quads())
      if (q.textureKey == "vs" || q.textureKey == "p256x128") quads.push_back(q);
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_EQ(quads.size(), 2u);
    ASSERT_EQ(texts.size(), 3u);
    for (TVColour c : boxes[0].colours) EXPECT_NEAR(Alpha(c), expected[k], 0.5 / 255 + 1e-9);
    EXPECT_NEAR(Alpha(quads[1].colours[2]), expected[k], 0.5 / 255 + 1e-9);
    EXPECT_NEAR(Alpha(texts[2].colour), expected[k], 0.5 / 255 + 1e-9);
  }
  // The bars, the small logo and the panel where they belong.
  const auto boxes = frames[0].Boxes();
  EXPECT_EQ(boxes[0].x1, -1);
  EXPECT_EQ(boxes[0].y2, 70);
  EXPECT_EQ(boxes[1].y1, 768);
  EXPECT_EQ(boxes[1].y2, 768 - 70);
  const auto quads = frames[0].Quads();
  ASSERT_GE(quads.size(), 2u);
  EXPECT_EQ(quads[0].textureKey, "vs");
  EXPECT_EQ(quads[0].x2, 133);
  EXPECT_EQ(quads[1].textureKey, "p256x128");
  EXPECT_EQ(quads[1].x1, 512 - 128);
  EXPECT_EQ(quads[1].y1, kMid + 56);
}

TEST_F(PauseMenuTest, TheCameraOrbitsTheStandingShipWiderAndLowerOnASpaceMap) {
  int space = -1;
  for (int m = 0; m < 8 && space < 0; ++m) {
    D().ToBriefing({.mission = m});
    if (MissionRecord.MapFolder == "orbit") space = m;
  }
  ASSERT_GE(space, 0);
  struct Case {
    int mission;
    double radius, height;
    bool ground;
  };
  const Case cases[] = {{0, 70, 200, true}, {space, 170, 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission));
    Start(c.mission);
    ASSERT_EQ(MapData.SpaceMap != 0, !c.ground);
    const TVVector ship = PlayerState.ShipMesh->GetPosition();
    tvtest::ClearFrames();
    TScript script(9);
    script.push_back(ClickContinue());
    ASSERT_EQ(Pause(script), 10);
    // The tenth frame's camera: the angle advanced by 0.00008 x 100 in each of nine frames.
    const double a = 9 * 0.00008 * 100;
    const tvcore::World3D& world = tvcore::CurrentWorld();
    EXPECT_NEAR(world.Eye.x, ship.x + c.radius * std::cos(a), 1e-3);
    EXPECT_NEAR(world.Eye.y, ship.y + c.height, 1e-3);
    EXPECT_NEAR(world.Eye.z, ship.z + c.radius * std::sin(a), 1e-3);
    EXPECT_NEAR(world.Look.x, ship.x + 10 * std::cos(a), 1e-3);
    EXPECT_NEAR(world.Look.y, ship.y, 1e-3);
    EXPECT_NEAR(world.Look.z, ship.z + 10 * std::sin(a), 1e-3);

    // The scene stands: the ship has not moved; terrain only on a ground map.
    const TVVector after = PlayerState.ShipMesh->GetPosition();
    EXPECT_EQ(after.x, ship.x);
    EXPECT_EQ(after.z, ship.z);
    const auto passes = TMissionDriver::Passes(tvtest::Frames().front());
    const bool terrain = std::any_of(passes.main.begin(), passes.main.end(), [](const auto& s) {
      return s.ObjectKind == tvcore::DrawObjectStep::Landscape;
    });
    EXPECT_EQ(terrain, c.ground);
    EXPECT_TRUE(std::any_of(passes.main.begin(), passes.main.end(),
                            [](const auto& s) { return s.Key == "Statek_TVM"; }));
    EXPECT_EQ(passes.skies, 1);
  }
}

TEST_F(PauseMenuTest, APauseInTheBossFightFreezesTheBossAndContinueRestartsItsMusic) {
  Start();
  // The boss has entered: shown, animated, drawn by the mission frame.
  BossMode = 1;
  ASSERT_TRUE(BossActor);
  BossActor->Enable(-1);
  const auto bosses = TMissionDriver::Objects("Boss");
  const auto boss = std::find_if(bosses.begin(), bosses.end(), [](auto* o) { return o->Kind == tvcore::kKindActor; });
  ASSERT_NE(boss, bosses.end());
  mf->Music.Items(MusicItem::BattleTheme).Play();
  D().Frame();
  const float before = (*boss)->Clock.Seconds;
  ASSERT_GT(before, 0);

  // The boss stands still while the pause runs: of the four 100 ms frames since `before`,
  // only the mission's (counted when the pause sets the speed) moves its animation clock.
  ASSERT_EQ(Pause({{}, {}, ClickContinue()}), 3);
  const float during = (*boss)->Clock.Seconds;
  EXPECT_FLOAT_EQ(during, before + 0.1f);
  EXPECT_FLOAT_EQ((*boss)->Clock.Speed, 1.0f);
  EXPECT_TRUE(mf->Music.Items(MusicItem::BattleTheme).Playing());
  EXPECT_FALSE(mf->Music.Items(MusicItem::MissionMusic).Playing());
  EXPECT_FALSE(mf->Music.Items(MusicItem::CreditsTheme).Playing());
  // Back in the mission it moves on at speed 1 (the engine counts a frame's time at the next
  // frame's drawing).
  D().Frames(2);
  EXPECT_GT((*boss)->Clock.Seconds, during);
  BossMode = 0;
}

// Escape in the mission frame: the pause runs inside that frame. After a leave the frame ends
// at once: its end test does not run on the torn-down mission, even with the ship's life gone
// (which would start the summary and credit the points); after a continue the mission goes on.
TEST_F(PauseMenuTest, EscapeInTheMissionFramePausesItAndALeaveEndsThatFrameAtOnce) {
  Start();
  const std::int32_t score = PilotProfiles.Score(PilotSlot);

  // Continue: the pass presents the mission frame and two pause frames.
  tvtest::QueueInput({tvtest::Key(DIK_ESCAPE)});
  tvtest::QueueInput({tvtest::Key(DIK_ESCAPE, false), tvtest::Mouse(512, kMid + 20)});
  tvtest::QueueInput(ClickContinue());
  EXPECT_EQ(D().Frame(), 3);
  EXPECT_EQ(ScreenState, 200);
  EXPECT_EQ(MissionLeft, 0);
  // The pass's own (empty) input frame is still queued: used up here, the button released.
  while (tvtest::PendingInput() > 0) tvtest::ApplyNextInput();
  D().Frame({tvtest::Button(1, false)});
  EXPECT_EQ(ScreenState, 200);

  // Leave with the ship's life gone.
  MissionScore = 700;
  PlayerState.Life = 0;
  tvtest::ClearFrames();
  tvtest::QueueInput({tvtest::Key(DIK_ESCAPE)});
  tvtest::QueueInput({tvtest::Key(DIK_ESCAPE, false), tvtest::Mouse(512, kMid + 20)});
  tvtest::QueueInput(ClickLeave());
  D().Frame();
  EXPECT_EQ(ScreenState, 120);
  EXPECT_EQ(MissionLeft, 1);
  int loadingFrames = 0;
  for (const tvcore::Frame& f : tvtest::Frames()) {
    const auto quads = f.Quads();
    loadingFrames += std::any_of(quads.begin(), quads.end(), [](const auto& q) { return q.textureKey == "loading"; });
  }
  EXPECT_EQ(loadingFrames, 1) << "the mission was left more than once";
  LoadProfiles();
  EXPECT_EQ(PilotProfiles.Score(PilotSlot), score) << "the left mission's points were credited";
}
