// The phases that keep a mission going and end it, on a running mission of the generated data
// set: the explosion light, the camera and its shake, the cooldowns and the wave timer, the
// mission clock and the start of the boss fight, the developer keys and the end-of-mission
// test with the boss sequence and the summary it leads to.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EndFixture.h"
#include "ITVMesh.h"
#include "core/Particles.h"
#include "uEndMission.h"
#include "uMenu.h"
#include "uMissionPhases.h"
#include "uScreens.h"
#include "uWaves.h"

using missiondriver::MissionTest;
using namespace endtest;

namespace {

constexpr double kFrameMs = 30;  // the driver's frame time

class MissionClockTest : public MissionTest {
protected:
  void Start(int mission = 0) {
    // Every secondary weapon owned, so that none is held at 100 by the frame.
    D().StartMission({.ship = 1, .upgrades = {5, 6, 7, 8, 9, 10, 11, 12, 13}, .mission = mission});
    ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
    ASSERT_EQ(ScreenState, Screen::MissionFrame);
  }
};

float BoomLightRange() { return tvcore::Current().lights.Get(mf->LightEngine->GetLight("boomlight"))->range; }

}  // namespace

// ---- Phase 20 ----

TEST_F(MissionClockTest, ExplosionLightFadesByFrameTimeAndStopsBelowZero) {
  Start();
  struct Case {
    double light;     // ExplosionLight before
    float range;      // the light's range after (set to 123 before)
    double after;     // ExplosionLight after
  };
  const Case cases[] = {
      {500, 500, 500 - 0.8 * kFrameMs},
      {10, 10, 10 - 0.8 * kFrameMs},  // the last step leaves it below 0
      {0, 123, 0},
      {-14, 123, -14},
  };
  for (const Case& c : cases) {
    mf->LightEngine->SetLightRange(mf->LightEngine->GetLight("boomlight"), 123);
    ExplosionLight = c.light;
    ExplosionLightAndParticles();
    EXPECT_FLOAT_EQ(BoomLightRange(), c.range) << "light " << c.light;
    EXPECT_DOUBLE_EQ(ExplosionLight, c.after) << "light " << c.light;
  }
}

// ---- Phase 21 ----

TEST_F(MissionClockTest, CameraFollowsTheShipWithZoomAndWithoutShake) {
  Start();
  struct Case {
    float xs, zs;
    double zoom;
  };
  const Case cases[] = {{-200, 0, 0}, {100, 300, 0}, {-200, -400, -200}, {300, 50, -73}};
  for (const Case& c : cases) {
    PlayerState.ShipMesh->SetPosition(c.xs, 150, c.zs);
    CameraZoom = c.zoom;
    CameraShake = 0;
    PlaceMissionCamera();
    const auto& w = tvcore::CurrentWorld();
    const std::string what = "ship " + std::to_string(c.xs) + "," + std::to_string(c.zs) + " zoom " +
                             std::to_string(c.zoom);
    EXPECT_FLOAT_EQ(w.Eye.x, -500) << what;
    EXPECT_FLOAT_EQ(w.Eye.y, static_cast<float>(c.zoom + 800)) << what;
    EXPECT_NEAR(w.Eye.z, -0.05 * c.zs, 1e-4) << what;
    EXPECT_FLOAT_EQ(w.Look.x, 0) << what;
    EXPECT_NEAR(w.Look.y, 0.3 * c.xs + c.zoom / 2 - 50, 1e-3) << what;
    EXPECT_NEAR(w.Look.z, 0.23 * c.zs, 1e-3) << what;
  }
}

TEST_F(MissionClockTest, ShakeMovesTheEyeByFiveToFourteenEitherWayAndDecays) {
  Start();
  PlayerState.ShipMesh->SetPosition(-200, 150, 100);
  CameraZoom = 0;
  int lowest = 100, highest = 0, negative = 0;
  for (int i = 0; i < 400; ++i) {
    CameraShake = 5;
    PlaceMissionCamera();
    const auto& w = tvcore::CurrentWorld();
    const double s = w.Eye.x + 500;
    // One offset s moves the eye along all three axes; the look-at point stays.
    ASSERT_NEAR(w.Eye.y, 800 + s, 1e-3);
    ASSERT_NEAR(w.Eye.z, s - 5, 1e-3);
    ASSERT_NEAR(w.Look.y, 0.3 * -200 - 50, 1e-3);
    const int m = static_cast<int>(std::lround(std::abs(s)));
    lowest = std::min(lowest, m);
    highest = std::max(highest, m);
    negative += s < 0 ? 1 : 0;
    ASSERT_DOUBLE_EQ(CameraShake, 5 - 0.02 * kFrameMs);
  }
  // Random(round(2 x 5)) + 5: 5..14, as often negative as positive.
  EXPECT_EQ(lowest, 5);
  EXPECT_EQ(highest, 14);
  EXPECT_GT(negative, 140);
  EXPECT_LT(negative, 260);

  // A small shake decays to 0, not below.
  CameraShake = 0.1;
  PlaceMissionCamera();
  EXPECT_EQ(CameraShake, 0);
}

// ---- Phase 24 ----

TEST_F(MissionClockTest, CooldownsDecayAndTheWaveTimerTicksEvenWhileTimeStands) {
  Start();
  struct Case {
    float frameMs;
    std::uint8_t timeStop;
    double timer, timerAfter;
    double cooldown, cooldownAfter;
  };
  const Case cases[] = {
      {30, 0, 5, 5 + 0.0035 * 30, 1, 1 - 0.0008 * 30},
      {30, 1, 5, 5, 0.01, 0},                // time stands still; a cooldown stops at 0
      {30, 0, 9.95, 0, 100, 100 - 0.024},    // past 10: a wave decision, the timer starts over
      {30, 1, 10.5, 0, 0, 0},                // tested while time stands still too
      {30, 0, 10, 10 + 0.0035 * 30 - 10.105, 2, 2 - 0.024},  // exactly 10 rises past it first
      {1000, 0, 1, 4.5, 2, 1.2},             // a stall of one second
      {1000, 0, 7, 0, 0.5, 0},
  };
  for (const Case& c : cases) {
    tvtest::SetFixedFrameTime(c.frameMs);
    mf->Engine->PresentFrame();
    TimeStop = c.timeStop;
    WaveTimer = c.timer;
    for (double& w : WeaponCooldowns) w = c.cooldown;
    CooldownsAndWaves();
    const std::string what = "frame " + std::to_string(c.frameMs) + " stop " + std::to_string(c.timeStop) +
                             " timer " + std::to_string(c.timer);
    EXPECT_NEAR(WaveTimer, c.timerAfter, 1e-9) << what;
    for (int k = 0; k <= 14; ++k) EXPECT_NEAR(WeaponCooldowns[k], c.cooldownAfter, 1e-9) << what << " entry " << k;
  }
  TimeStop = 0;
}

// ---- Phase 25 ----

TEST_F(MissionClockTest, ClockStopsAtSixtyOneMinutesInSixtyAndTheBossFightWaitsForTheLastEnemy) {
  Start(2);  // three minutes of waves
  ASSERT_EQ(MissionRecord.WaveMinutes, 3);
  struct Case {
    std::uint8_t music;
    std::int32_t seconds;
    int activeSlot;  // an enemy slot in use, 0 for none
    double hp;       // its hit points (-5000: a drifting wreck)
    std::uint8_t bossMode;
    std::int32_t secondsAfter;
    std::uint8_t bossModeAfter;
  };
  const Case cases[] = {
      {1, 180, 0, 0, 0, 180, 0},      // the wave time has not passed yet
      {1, 181, 7, 300, 0, 181, 0},    // an enemy is left
      {1, 185, 20, -5000, 0, 183, 0},  // a wreck still drifts: the clock stops at 183
      {1, 183, 1, 300, 0, 183, 0},
      {1, 181, 0, 0, 0, 180, 1},      // the last slot is free: back to 180, the boss fight
      {1, 185, 0, 0, 0, 180, 1},      // capped first, then the trigger
      {1, 190, 3, 300, 1, 183, 1},    // in the boss fight only the cap
      {1, 182, 0, 0, 1, 182, 1},
      {0, 181, 0, 0, 0, 180, 1},      // without music
  };
  for (const Case& c : cases) {
    const std::string what = "seconds " + std::to_string(c.seconds) + " slot " + std::to_string(c.activeSlot) +
                             " boss " + std::to_string(c.bossMode) + " music " + std::to_string(c.music);
    for (TEnemyRecord& e : Enemies) e.Active = 0;
    if (c.activeSlot) {
      Enemies[c.activeSlot].Active = 1;
      Enemies[c.activeSlot].HP = c.hp;
    }
    BossMode = c.bossMode;
    MissionSeconds = c.seconds;
    MusicOn = c.music;
    audio::TSongListItem& mission = mf->Music.Items(MusicItem::MissionMusic);
    audio::TSongListItem& boss = mf->Music.Items(MusicItem::BattleTheme);
    boss.Stop();
    mission.Play();
    mf->Sound.Items(SoundItem::EndMission).Stop();
    mf->Particles->SetEmitterPower(StarEmitter.Index, 7);

    ClockAndBossTrigger();

    EXPECT_EQ(MissionSeconds, c.secondsAfter) << what;
    EXPECT_EQ(BossMode, c.bossModeAfter) << what;
    const bool began = c.bossMode == 0 && c.bossModeAfter == 1;
    EXPECT_FLOAT_EQ(mf->Particles->State()->Sim.Get(StarEmitter.Index)->Power, began ? 0 : 7) << what;
    EXPECT_EQ(mf->Sound.Items(SoundItem::EndMission).Playing(), began) << what;
    EXPECT_EQ(boss.Playing(), began && c.music == 1) << what;
    EXPECT_EQ(mission.Playing(), !(began && c.music == 1)) << what;
  }
  MusicOn = 1;
  for (TEnemyRecord& e : Enemies) e.Active = 0;
}

// The clock through real frames: the one-second form timer counts, and the boss fight starts
// in the frame after the wave time has passed, with the clock set back to its end.
TEST_F(MissionClockTest, TheFormTimerDrivesTheClockIntoTheBossFight) {
  Start();
  const std::int32_t w = MissionRecord.WaveMinutes;
  ASSERT_EQ(w, 2);
  WaveTimer = 0;
  D().Frame();
  MissionSeconds = 60 * w - 2;
  const std::int32_t expected[] = {60 * w - 1, 60 * w, 60 * w};
  const std::uint8_t bossMode[] = {0, 0, 1};
  for (int s = 0; s < 3; ++s) {
    D().AdvanceClock(1000);
    D().Frame();
    EXPECT_EQ(MissionSeconds, expected[s]) << "second " << s;
    EXPECT_EQ(BossMode, bossMode[s]) << "second " << s;
  }
}

// A wave time as large or as small as the mission file's integer can be: the clock's bounds
// are worked out without overflowing, and the clock stops at the ends of its range, through
// the cap, the boss trigger, the wave decision, the first developer key and the form timer.
TEST_F(MissionClockTest, WaveTimeAtTheIntegerLimits) {
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t minutes;
    std::int32_t secondsAfter;  // after the cap and the trigger, from 1000
    std::uint8_t bossModeAfter;
    std::int32_t secondsAfterKey;  // after the first developer key, and a second later
  };
  for (const Case& c : {Case{kMost, 1000, 0, kMost}, Case{kLeast, kLeast, 1, kLeast}}) {
    SCOPED_TRACE("wave minutes " + std::to_string(c.minutes));
    Start();
    MissionRecord.WaveMinutes = c.minutes;
    for (TEnemyRecord& e : Enemies) e.Active = 0;
    MissionSeconds = 1000;
    ClockAndBossTrigger();
    EXPECT_EQ(MissionSeconds, c.secondsAfter);
    EXPECT_EQ(BossMode, c.bossModeAfter);
    SpawnWave();
    HoldKeys({kKeyT, kKeyP});
    MissionKeysAndEndTest();
    tvtest::ResetInput();
    EXPECT_EQ(MissionSeconds, c.secondsAfterKey);
    D().AdvanceClock(1000);
    D().Frame();
    EXPECT_EQ(MissionSeconds, c.secondsAfterKey);
    TearDown();
    SetUp();
  }
}

// ---- Phase 26: developer keys, pause and the end test ----

TEST_F(MissionClockTest, FirstDeveloperKeyEndsTheWaveTimeFourSecondsLater) {
  Start();
  const struct {
    std::vector<int> keys;
    std::int32_t after;
  } cases[] = {{{kKeyT}, 17}, {{kKeyP}, 17}, {{kKeyT, kKeyP}, 60 * 2 - 4}};
  for (const auto& c : cases) {
    tvtest::ResetInput();
    HoldKeys(c.keys);
    MissionSeconds = 17;
    MissionKeysAndEndTest();
    EXPECT_EQ(MissionSeconds, c.after) << c.keys.size() << " keys";
    EXPECT_EQ(ScreenState, Screen::MissionFrame);
  }
}

namespace {

// How a mission ends from one call of the end of phase 26.
struct TEndCase {
  const char* name;
  std::vector<int> keys;
  std::int32_t life;
  std::uint8_t bossMode, bossKilled;
  std::int32_t bossHP;
  bool sequence, summary;  // the boss sequence ran; the summary ran
  bool success;
  bool bossLine;           // the summary's third line says the boss is alive
};

}  // namespace

class MissionEndTest : public MissionClockTest, public ::testing::WithParamInterface<TEndCase> {};

TEST_P(MissionEndTest, EndTestRunsTheBossSequenceOrTheSummaryOnceAndLeaves) {
  const TEndCase& c = GetParam();
  Start();
  EnemiesSpawned = 30;
  EnemiesKilled = c.keys.empty() ? 30 : 3;  // the second developer key makes it 100 %
  MissionScore = 450;
  PlayerState.Life = c.life;
  BossMode = c.bossMode;
  BossKilled = c.bossKilled;
  BossHP = c.bossHP;
  const std::int32_t score = PilotProfiles.Score(1);
  const std::int32_t money = PilotProfiles.Money(1);
  HoldClick();
  HoldKeys(c.keys);

  TFrameLog log;
  MissionKeysAndEndTest();

  const int sequenceFrames = static_cast<int>(std::ceil(35.0 / (0.03 * kFrameMs) + 1e-9));  // d past 35
  const int summaryFrames = 84;  // 250 - 0.1 x 30 x 84 < 0
  if (!c.summary) {
    EXPECT_TRUE(log.frames.empty());
    EXPECT_EQ(ScreenState, Screen::MissionFrame);
    EXPECT_EQ(MissionLeft, 0);
    return;
  }
  EXPECT_EQ(EnemiesKilled, 30);
  EXPECT_EQ(log.Count(&TShownFrame::summary), summaryFrames);
  EXPECT_EQ(log.Count(&TShownFrame::flash), c.sequence ? 2 : 0);
  // The sequence's frames, the summary's, and the one loading frame of the one leave.
  EXPECT_EQ(static_cast<int>(log.frames.size()), (c.sequence ? sequenceFrames : 0) + summaryFrames + 1);
  EXPECT_EQ(log.Count(&TShownFrame::loading), 1);
  EXPECT_TRUE(log.frames.back().loading);
  const auto texts = log.SummaryTexts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[1], Text(c.success ? 63 : 64));
  EXPECT_EQ(texts[2] == Text(116), c.bossLine) << texts[2];
  // Points credited once.
  EXPECT_EQ(PilotProfiles.Score(1), score + 450);
  EXPECT_EQ(PilotProfiles.Money(1) - money, c.success ? (2 * 100 + 90 + 30) / 10 : 1);
  EXPECT_EQ(MissionLeft, 1);
  EXPECT_EQ(ScreenState, Screen::Briefing);
  EXPECT_EQ(MissionIndex, c.success ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, MissionEndTest,
    ::testing::Values(
        TEndCase{"LifeLeftNothingEnds", {}, 50, 0, 0, 0, false, false, false, false},
        TEndCase{"BossFightGoesOn", {}, 50, 1, 0, 800, false, false, false, false},
        TEndCase{"ShipLostBeforeTheBoss", {}, 0, 0, 0, 0, false, true, false, false},
        TEndCase{"ShipLostInTheBossFight", {}, 0, 1, 0, 800, false, true, false, true},
        TEndCase{"ShipAndBossLostTogether", {}, 0, 1, 1, 0, true, true, false, false},
        TEndCase{"BossDestroyed", {}, 40, 1, 1, 0, true, true, true, false},
        TEndCase{"BossKilledOutsideTheBossFight", {}, 40, 0, 1, 0, false, true, true, false},
        TEndCase{"DeveloperKeyBeforeTheBoss", {kKeyN, kKeyP}, 40, 0, 0, 0, true, true, true, false},
        TEndCase{"DeveloperKeyInTheBossFight", {kKeyN, kKeyP}, 40, 1, 0, 800, false, true, true, true},
        // The developer key leaves the mission; the end test of the same frame must not run
        // a second summary on the torn-down scene (points credited twice).
        TEndCase{"DeveloperKeyWithTheShipLost", {kKeyN, kKeyP}, 0, 1, 0, 800, false, true, false, true},
        TEndCase{"DeveloperKeyAndBossDestroyed", {kKeyN, kKeyP}, 40, 1, 1, 0, true, true, true, false}),
    [](const ::testing::TestParamInfo<TEndCase>& p) { return std::string(p.param.name); });

// The boss sequence: the camera shakes around the boss while it is drawn, a white flash in
// 15 <= d <= 17, the camera stands still for 15 <= d <= 16, the boss's smoke follows it and its
// animation stands.
TEST_F(MissionClockTest, BossSequenceShakesFlashesAndHidesTheBoss) {
  Start();
  BossMode = 1;
  BossKilled = 1;
  BossHP = 0;
  BossActor->SetPosition(400, 150, 60);
  BossActor->Enable(-1);
  PlayerState.ShipMesh->SetPosition(-120, 150, -30);
  HoldClick();
  TFrameLog log;
  MissionKeysAndEndTest();
  ASSERT_GT(log.frames.size(), 39u);
  // d after frame k is 0.9 k: the boss is drawn while d < 15 (frames 1..16), the flash covers
  // frames 17 and 18, the sequence ends with frame 39 (d 35.1).
  for (int k = 1; k <= 39; ++k) {
    const TShownFrame& f = log.frames[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(f.bossDrawn, k <= 16) << "frame " << k;
    EXPECT_EQ(f.flash, k == 17 || k == 18) << "frame " << k;
    EXPECT_FALSE(f.summary) << "frame " << k;
    if (k == 17) {
      // Not set for 15 <= d <= 16: where frame 16 left it.
      EXPECT_EQ(f.eye, log.frames[15].eye);
      continue;
    }
    // The eye: x from the ship, height and depth from the boss, on a circle of 70.
    EXPECT_NEAR(f.eye.y, 150 + 350, 1e-3) << "frame " << k;
    const double c = (f.eye.x + 120) / 70, s = (f.eye.z - 60) / 70;
    EXPECT_NEAR(c * c + s * s, 1, 1e-3) << "frame " << k;
    EXPECT_NEAR(f.look.y, 150 - 50, 1e-3) << "frame " << k;
    const double jx = f.look.x - (400 + 10 * c), jz = f.look.z - (60 + 10 * s);
    if (k <= 16) {
      // Whole shakes of 0..3 units.
      EXPECT_NEAR(jx, std::round(jx), 1e-2) << "frame " << k;
      EXPECT_GE(jx, -1e-2);
      EXPECT_LE(jx, 3 + 1e-2);
      EXPECT_GE(jz, -1e-2);
      EXPECT_LE(jz, 3 + 1e-2);
    } else {
      EXPECT_NEAR(jx, 0, 1e-2) << "frame " << k;
      EXPECT_NEAR(jz, 0, 1e-2) << "frame " << k;
    }
  }
  // The boss's animation stands and its smoke rises 50 over it.
  EXPECT_TRUE(log.frames[0].bossPaused);
  EXPECT_FLOAT_EQ(log.frames[0].bossSmoke.x, 400);
  EXPECT_FLOAT_EQ(log.frames[0].bossSmoke.y, 200);
  EXPECT_FLOAT_EQ(log.frames[0].bossSmoke.z, 60);
  // The orbit turns only while d < 15: frames 18..39 share one angle.
  EXPECT_EQ(log.frames[17].eye, log.frames[38].eye);
  EXPECT_NE(log.frames[0].eye, log.frames[15].eye);
  EXPECT_TRUE(log.frames[39].summary);
}

// Escape in the frame in which the ship is lost: the pause menu's leave ends the mission and the
// frame with it (no summary on the torn-down scene, no points); continue returns to the frame,
// whose end test then runs the summary.
TEST_F(MissionClockTest, PauseMenuLeaveEndsTheFrameAndContinueLeadsToTheEndTest) {
  struct Case {
    const char* name;
    int y;  // where the pointer clicks in the pause menu (H/2 + 110 < y < H/2 + 150)
    bool summary;
  };
  const Case cases[] = {{"leave", 384 + 140, false}, {"continue", 384 + 120, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    EnemiesSpawned = EnemiesKilled = 10;
    MissionScore = 300;
    PlayerState.Life = 0;
    const std::int32_t score = PilotProfiles.Score(1);
    HoldKeys({kEscape});
    // The pause menu's frames: the pointer moves onto the option, then the click.
    tvtest::QueueInput({tvtest::Mouse(512, c.y)});
    tvtest::QueueInput({tvtest::Button(1)});
    TFrameLog log;
    MissionKeysAndEndTest();
    EXPECT_EQ(log.Count(&TShownFrame::summary), c.summary ? 84 : 0);
    EXPECT_EQ(log.Count(&TShownFrame::loading), 1);
    EXPECT_EQ(ScreenState, Screen::Briefing);
    EXPECT_EQ(MissionLeft, 1);
    EXPECT_EQ(PilotProfiles.Score(1), score + (c.summary ? 300 : 0));
    EXPECT_EQ(StoredProfiles(D().Folder()).Score(1), score + (c.summary ? 300 : 0));
    TearDown();
    SetUp();
  }
}
