// The mission frame's own phases through the real game on the generated data set: the start
// of the frame (form timers, the music restart rule), the unowned secondary weapons, the
// glow pass and the main pass with its scenery culling, as the null renderer records them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "MissionDriver.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMissionState.h"
#include "uProfiles.h"
#include "uWaves.h"

using missiondriver::MissionTest;
using missiondriver::TMissionDriver;
using missiondriver::TPasses;

namespace {

// Matches by key, so any object drawn under that key counts.
bool Drawn(const std::vector<tvcore::DrawObjectStep>& steps, const std::string& key) {
  return std::any_of(steps.begin(), steps.end(), [&](const auto& s) { return s.Key == key; });
}
// Matches the mesh's engine handle, which picks out one particular object.
bool Drawn(const std::vector<tvcore::DrawObjectStep>& steps, const std::shared_ptr<ITVMesh>& mesh) {
  return std::any_of(steps.begin(), steps.end(), [&](const auto& s) { return s.Object == mesh->GetHandle(); });
}

// Counts exact name matches in the frame's call list.
int CountCalls(const tvcore::Frame& frame, const std::string& name) {
  const auto calls = frame.Calls();
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// A shown copy of a template in the scene, standing for an object of a running mission.
std::shared_ptr<ITVMesh> ShownCopy(const std::shared_ptr<ITVMesh>& source, const std::string& key) {
  // Enable(-1) shows the copy, as the other tests use -1 to show and 0 to hide.
  std::shared_ptr<ITVMesh> copy = source->Duplicate(key, -1);
  copy->Enable(-1);
  return copy;
}

class MissionFrameTest : public MissionTest {
protected:
  // The ASSERTs only leave this helper, not the calling test. A failed start therefore still lets
  // the caller's following lines run, on a mission that did not start.
  void StartFirstMission(std::vector<int> upgrades = {}) {
    D().StartMission({.ship = 1, .upgrades = std::move(upgrades), .mission = 0});
    ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
    ASSERT_EQ(ScreenState, 200);
  }
};

}  // namespace

// ---- Phase 0: music ----

namespace {

enum class TItemState { Ended, Playing };
enum class TAfter { Restarted, Untouched, Stopped };

// One row holds the music switch, the boss mode, each piece's state before the pass, and the
// outcome expected for each piece.
struct TMusicCase {
  std::uint8_t musicOn, bossMode;
  TItemState mission, boss;
  TAfter missionAfter, bossAfter;
};

// Names for trace output; the final return covers values outside the enum.
const char* Name(TAfter a) {
  switch (a) {
    case TAfter::Restarted: return "restarted";
    case TAfter::Untouched: return "untouched";
    case TAfter::Stopped: return "stopped";
  }
  return "?";
}

// A silent WAV file of `seconds` (16-bit mono, 22050 Hz).
void WriteSilence(const std::string& path, double seconds) {
  // 16-bit mono at 22050 Hz gives a byte rate of 44100 and a block align of 2; format 1 is PCM.
  // For 0.6 s: 13230 samples, 26460 data bytes and a RIFF size of 36 + 26460 = 26496.
  const auto samples = static_cast<std::uint32_t>(seconds * 22050);
  const std::uint32_t data = samples * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&f](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&f](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + data);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(data);
  const std::string zeros(data, '\0');
  f.write(zeros.data(), data);
}

// Waits (at most 5 s) until the item's piece has played to its end.
bool WaitForEnd(audio::TSongListItem& item) {
  // Polls every 10 ms up to 500 times, about 5 s, and returns whether the piece stopped.
  for (int i = 0; i < 500 && item.Playing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !item.Playing();
}

}  // namespace

TEST_F(MissionFrameTest, TheMissionOrBossMusicRestartsOnlyOnceItHasEnded) {
  using enum TItemState;
  using enum TAfter;
  const TMusicCase cases[] = {
      {1, 0, Ended, Playing, Restarted, Untouched},
      {1, 0, Playing, Ended, Untouched, Untouched},
      {1, 1, Playing, Ended, Stopped, Restarted},
      // While the boss music still plays, the mission music is left alone, ended or not.
      {1, 1, Ended, Playing, Untouched, Untouched},
      {1, 1, Ended, Ended, Stopped, Restarted},
      // With music off nothing is touched, also in boss mode.
      {0, 0, Ended, Ended, Untouched, Untouched},
      {0, 1, Ended, Ended, Untouched, Untouched},
  };
  StartFirstMission();
  audio::TSongListItem& missionMusic = mf->Music.Items(MusicItem::MissionMusic);
  audio::TSongListItem& bossMusic = mf->Music.Items(MusicItem::BattleTheme);
  // Ended pieces are short silences played to their end; playing ones the real music, a
  // moment after it started.
  const std::string shortPiece = D().Folder() + "short.wav";
  WriteSilence(shortPiece, 0.6);
  const std::string missionPiece = missionMusic.FileName();
  const std::string bossPiece = bossMusic.FileName();
  constexpr double kPlayedFor = 0.3;

  // Each case reloads and restarts both items, so one case's state does not carry into the next.
  // MusicOn is 1 while the pieces start and takes the case's value only just before the pass.
  for (const TMusicCase& c : cases) {
    SCOPED_TRACE("music " + std::to_string(c.musicOn) + " boss " + std::to_string(c.bossMode) + " mission " +
                 (c.mission == Ended ? "ended" : "playing") + " boss " + (c.boss == Ended ? "ended" : "playing"));
    MusicOn = 1;
    missionMusic.LoadFromFile(c.mission == Ended ? shortPiece : missionPiece);
    bossMusic.LoadFromFile(c.boss == Ended ? shortPiece : bossPiece);
    missionMusic.Play();
    bossMusic.Play();
    // Both pieces have played 0.3 s when this sleep ends. The 0.6 s silence then needs about 0.3 s
    // more, which WaitForEnd waits out.
    std::this_thread::sleep_for(std::chrono::duration<double>(kPlayedFor));
    if (c.mission == Ended) {
      ASSERT_TRUE(WaitForEnd(missionMusic));
    }
    if (c.boss == Ended) {
      ASSERT_TRUE(WaitForEnd(bossMusic));
    }

    MusicOn = c.musicOn;
    BossMode = c.bossMode;
    D().Frame();

    // Classifies from the state after the pass. A stopped item at position 0 counts as Stopped; a
    // stopped one elsewhere counts as Untouched only if it had ended before. A playing item that
    // had ended was Restarted. One that was playing counts as Untouched if its position reached
    // 0.3 s; a position of 0.05, say, means it was Restarted.
    auto after = [](audio::TSongListItem& item, TItemState before) {
      if (!item.Playing()) {
        if (item.Position() == 0) return Stopped;
        return before == Ended ? Untouched : Stopped;
      }
      if (before == Ended) return Restarted;
      return item.Position() >= kPlayedFor ? Untouched : Restarted;
    };
    EXPECT_STREQ(Name(after(missionMusic, c.mission)), Name(c.missionAfter)) << "mission music";
    EXPECT_STREQ(Name(after(bossMusic, c.boss)), Name(c.bossAfter)) << "boss music";
  }
}

TEST_F(MissionFrameTest, EveryFrameSwitchesTheFormTimersOn) {
  StartFirstMission();
  // Both timers are switched off by hand, so only the pass can turn them back on.
  mf->Timer.SetEnabled(false);
  mf->MissionTime.SetEnabled(false);
  D().Frame();
  EXPECT_TRUE(mf->Timer.Enabled());
  EXPECT_TRUE(mf->MissionTime.Enabled());
  // The mission clock runs on the one-second timer between frames.
  const std::int32_t before = MissionSeconds;
  // 1000 ms on the application clock makes the one-second timer due, so the next pass adds exactly
  // one second.
  D().AdvanceClock(1000);
  D().Frame();
  EXPECT_EQ(MissionSeconds, before + 1);
}

// ---- Phase 1: unowned secondary weapons ----

TEST_F(MissionFrameTest, CooldownsOfUnownedSecondaryWeaponsAreHeldAt100) {
  // Weapons 2 and 5 (items 6 and 9) are owned; item 5 is not, so entry 0 is held too.
  StartFirstMission({6, 9});
  // Seven makes a held value of 100 stand out. Weapon k uses entry k-1 and upgrade item k+4, so
  // weapon 2 is item 6 and entry 1. The loop covers weapons 2..9, entries 1..8; entries 9..14 are
  // checked after it.
  WeaponCooldowns.fill(7);
  D().Frame();
  EXPECT_NEAR(WeaponCooldowns[0], 100, 0.5);
  for (int k = 2; k <= 9; ++k) {
    const bool owned = k == 2 || k == 5;
    // The frame's later phases may let the cooldowns run down a little after phase 1.
    if (owned) {
      EXPECT_LE(WeaponCooldowns[k - 1], 7) << "weapon " << k;
    } else {
      EXPECT_NEAR(WeaponCooldowns[k - 1], 100, 0.5) << "weapon " << k;
    }
  }
  // The specials' entries are no weapon's.
  for (int i = 9; i <= 14; ++i) EXPECT_LE(WeaponCooldowns[i], 7) << i;
}

TEST_F(MissionFrameTest, UpgradeItemFiveReleasesEntryZero) {
  // Items 5..13 own entry 0 and weapons 2..9, so no entry should be lifted to 100.
  StartFirstMission({5, 6, 7, 8, 9, 10, 11, 12, 13});
  WeaponCooldowns.fill(7);
  D().Frame();
  for (int i = 0; i <= 14; ++i) EXPECT_LE(WeaponCooldowns[i], 7) << i;
}

// ---- Phases 2, 3, 6: the passes ----

TEST_F(MissionFrameTest, TheFrameDrawsGlowPassMainPassHudAndPresentsInThatOrder) {
  StartFirstMission();
  D().Frame();
  const tvcore::Frame& frame = TMissionDriver::LastFrame();
  const std::vector<std::string> calls = frame.Calls();
  // Gives the index of the first call with that name, or the list's size when it is absent, so a
  // missing call sorts after all others.
  auto at = [&](const std::string& name) {
    return std::find(calls.begin(), calls.end(), name) - calls.begin();
  };
  EXPECT_LT(at("BeginSurface"), at("EndSurface"));
  EXPECT_LT(at("EndSurface"), at("UpdateGlow"));
  EXPECT_LT(at("UpdateGlow"), at("ClearFrame"));
  EXPECT_LT(at("ClearFrame"), at("RenderSky"));
  EXPECT_LT(at("RenderSky"), at("DrawGlow"));
  EXPECT_LT(at("DrawGlow"), at("Begin2D"));
  EXPECT_EQ(CountCalls(frame, "BeginSurface"), 1);
  EXPECT_EQ(CountCalls(frame, "ClearFrame"), 1);
  EXPECT_EQ(CountCalls(frame, "RenderSky"), 1);
  EXPECT_EQ(CountCalls(frame, "RenderExtraPass"), 0);

  const TPasses p = TMissionDriver::Passes(frame);
  EXPECT_EQ(p.glowParticles, 1);
  EXPECT_EQ(p.mainParticles, 1);
  // Ground first, then the ship; the scenery of the map near the ship follows.
  ASSERT_GE(p.main.size(), 2u);
  EXPECT_EQ(p.main[0].ObjectKind, tvcore::DrawObjectStep::Landscape);
  EXPECT_EQ(p.main[1].Key, "Statek_TVM");
  EXPECT_FALSE(Drawn(p.glow, "Statek_TVM"));
  int scenery = 0;
  // Map objects are indexed 1..1000. A used object counts when its mesh appears in the main pass,
  // and at least one must.
  for (int i = 1; i <= 1000; ++i)
    if (MapData.Objects[i].Used && Drawn(p.main, SceneryMeshes[i])) ++scenery;
  EXPECT_GT(scenery, 0);
}

TEST_F(MissionFrameTest, AnInvulnerableShipIsSeenOnlyThroughTheGlow) {
  StartFirstMission();
  Invulnerable = 1;
  D().Frame();
  TPasses p = TMissionDriver::Passes(TMissionDriver::LastFrame());
  EXPECT_TRUE(Drawn(p.glow, "Statek_TVM"));
  EXPECT_FALSE(Drawn(p.main, "Statek_TVM"));
  Invulnerable = 0;
  D().Frame();
  p = TMissionDriver::Passes(TMissionDriver::LastFrame());
  EXPECT_FALSE(Drawn(p.glow, "Statek_TVM"));
  EXPECT_TRUE(Drawn(p.main, "Statek_TVM"));
}

TEST_F(MissionFrameTest, OnlyShadowsOnExactlyOneAddsTheExtraPass) {
  StartFirstMission();
  // Values 0, 1, 2 and 255 show that the extra pass needs exactly 1, not any nonzero value.
  for (std::uint8_t shadows : {0, 1, 2, 255}) {
    GameConfig.ShadowsOn() = shadows;
    D().Frame();
    EXPECT_EQ(CountCalls(TMissionDriver::LastFrame(), "RenderExtraPass"), shadows == 1 ? 1 : 0) << int(shadows);
  }
}

TEST_F(MissionFrameTest, ShotsUpToSlot99AndBulletsUpToSlot100AreDrawnInBothPasses) {
  StartFirstMission();
  struct Slot {
    bool shot;
    int index;
    bool drawn;
  };
  // The slots probe the bounds: shots 1 and 99 are drawn, 100 and 150 are not; bullets 1 and 100
  // are drawn.
  const Slot slots[] = {{true, 1, true}, {true, 99, true}, {true, 100, false}, {true, 150, false},
                        {false, 1, true}, {false, 100, true}};
  std::vector<std::pair<Slot, std::shared_ptr<ITVMesh>>> meshes;
  for (const Slot& s : slots) {
    const std::string key = (s.shot ? "shot" : "bullet") + std::to_string(s.index);
    // Shot copies come from template 11 and bullet copies from template 1, each under its own key.
    auto mesh = ShownCopy(ShotTemplates[s.shot ? 11 : 1], key);
    // Far out to the side, where nothing meets them before they are drawn.
    mesh->SetPosition(0, 150, 390);
    if (s.shot) {
      Shots[s.index].Active = 1;
      Shots[s.index].Mesh = mesh;
    } else {
      PlayerState.Bullets[s.index].Active = 1;
      PlayerState.Bullets[s.index].Mesh = mesh;
    }
    meshes.emplace_back(s, mesh);
  }
  D().Frame();
  const TPasses p = TMissionDriver::Passes(TMissionDriver::LastFrame());
  for (const auto& [s, mesh] : meshes) {
    SCOPED_TRACE(mesh->GetName());
    EXPECT_EQ(Drawn(p.glow, mesh), s.drawn);
    EXPECT_EQ(Drawn(p.main, mesh), s.drawn);
  }
}

TEST_F(MissionFrameTest, EnemiesTheirDroppedPowerupsAndTheBossAreDrawnInTheMainPass) {
  StartFirstMission();
  // Enemies as the spawner makes them: one flying, one exploded (its body hidden) that still
  // shows the powerup it dropped.
  SpawnEnemy(1, 1, 800, 300, 0, 0);
  SpawnEnemy(20, 1, 800, -300, 0, 0);
  const std::shared_ptr<ITVMesh> body = Enemies[1].Body;
  const std::shared_ptr<ITVMesh> hiddenBody = Enemies[20].Body;
  hiddenBody->Enable(0);
  Enemies[20].Powerup->Enable(-1);
  Enemies[20].PowerupDropped = 1;
  const int dropped = Enemies[20].Powerup->GetHandle();
  const int notDropped = Enemies[1].Powerup->GetHandle();
  // Powerups are matched by handle directly.
  auto drawnActor = [](const std::vector<tvcore::DrawObjectStep>& steps, int handle) {
    return std::any_of(steps.begin(), steps.end(), [&](const auto& s) { return s.Object == handle; });
  };
  // The boss is shown here, yet it must be drawn only once BossMode is set.
  BossActor->Enable(-1);

  D().Frame();
  TPasses p = TMissionDriver::Passes(TMissionDriver::LastFrame());
  EXPECT_TRUE(Drawn(p.main, body));
  EXPECT_FALSE(Drawn(p.main, hiddenBody));
  EXPECT_TRUE(drawnActor(p.main, dropped));
  EXPECT_FALSE(drawnActor(p.main, notDropped));
  EXPECT_FALSE(Drawn(p.main, "Boss"));

  BossMode = 1;
  D().Frame();
  p = TMissionDriver::Passes(TMissionDriver::LastFrame());
  EXPECT_TRUE(Drawn(p.main, "Boss"));
}

TEST_F(MissionFrameTest, AShownBeamFlickersInTheGlowInEightOfTenFramesAndSolidInFive) {
  StartFirstMission();
  constexpr int kFrames = 300;
  int glow = 0, main = 0;
  for (int i = 0; i < kFrames; ++i) {
    // The beam is shown again before every pass, so each frame decides anew. Over 300 frames, the
    // glow share of 0.8 ± 0.07 allows 219..261 frames and the main share of 0.5 ± 0.07 allows
    // 129..171.
    PlayerState.BeamMesh->Enable(-1);
    D().Frame();
    const TPasses p = TMissionDriver::Passes(TMissionDriver::LastFrame());
    glow += Drawn(p.glow, PlayerState.BeamMesh);
    main += Drawn(p.main, PlayerState.BeamMesh);
  }
  EXPECT_NEAR(glow / double(kFrames), 0.8, 0.07);
  EXPECT_NEAR(main / double(kFrames), 0.5, 0.07);
}

TEST_F(MissionFrameTest, ScenerySwitchesOffAt2000FromTheShipInTheGroundPlane) {
  StartFirstMission();
  int object = 0;
  // The first used map object is taken; the test needs at least one.
  for (int i = 1; i <= 1000 && !object; ++i)
    if (MapData.Objects[i].Used) object = i;
  ASSERT_NE(object, 0);
  const std::shared_ptr<ITVMesh> mesh = SceneryMeshes[object];
  struct Case {
    float x, y, z;
    bool shown;
  };
  // The ship stands at (0, 10, 0) when the frame draws.
  const Case cases[] = {
      {2000, 10, 0, false},  {1999.9f, 10, 0, true},   {0, 10, -2000, false},
      {1200, 10, 1600, false}, {1200, 10, 1599.9f, true}, {0, 5000, 1999.9f, true},
      {-2500, 10, 0, false}, {0, 10, 0, true},
  };
  // Distance counts only in the x–z plane. (1200, 1600) is exactly 2000 and hidden, while (1200,
  // 1599.9) is about 1999.92 and shown. y 5000 with z 1999.9 stays shown because height is
  // ignored.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z));
    PlayerState.ShipMesh->SetPosition(0, 10, 0);
    mesh->SetPosition(c.x, c.y, c.z);
    mesh->Enable(c.shown ? 0 : -1);  // the frame decides, whatever the flag held
    D().Frame();
    EXPECT_EQ(mesh->IsEnabled(), c.shown);
    EXPECT_EQ(Drawn(TMissionDriver::Passes(TMissionDriver::LastFrame()).main, mesh), c.shown);
  }
}

TEST_F(MissionFrameTest, ASpaceMapDrawsTheSkyButNoGround) {
  // The campaign's first space map.
  int space = -1;
  // Probes missions 0..7 in order and takes the first whose map.dat starts with a nonzero byte.
  // SpaceMap is cleared on each probe.
  for (int m = 0; m < 8 && space < 0; ++m) {
    D().ToBriefing({.mission = m});
    MapData.SpaceMap = 0;
    std::ifstream map(D().Folder() + "models/" + MissionRecord.MapFolder + "/map.dat", std::ios::binary);
    if (map.get() != 0) space = m;
  }
  ASSERT_GE(space, 0) << "the data set has no space map";
  // A second briefing reloads the chosen mission's record before the start.
  D().ToBriefing({.mission = space});
  D().PressStart();
  ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
  ASSERT_NE(MapData.SpaceMap, 0);
  D().Frame();
  const tvcore::Frame& frame = TMissionDriver::LastFrame();
  EXPECT_EQ(CountCalls(frame, "RenderSky"), 1);
  const TPasses p = TMissionDriver::Passes(frame);
  // No landscape step may appear anywhere in the main pass, and the ship comes first.
  for (const auto& s : p.main) EXPECT_NE(s.ObjectKind, tvcore::DrawObjectStep::Landscape);
  ASSERT_FALSE(p.main.empty());
  EXPECT_EQ(p.main[0].Key, "Statek_TVM");
}
