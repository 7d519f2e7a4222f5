// The mission-wide state: what a mission start, a mission leave and the program start do to
// every variable and record field, and the tables' index ranges.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "TV3D.h"
#include "TestSeams.h"
#include "uMissionState.h"
#include "uProfiles.h"
#include "uRunState.h"

namespace {

// One row of the reset table: how to spoil the value, how to read it back, and what a start
// and a leave leave in it (nullopt: kept, the spoilt value stays). Program start clears all.
struct TResetRow {
  std::string name;
  std::function<void(double)> set;
  std::function<double()> get;
  std::optional<double> start;
  std::optional<double> leave;
};

constexpr std::optional<double> kKept = std::nullopt;

std::vector<TResetRow> ResetTable() {
  std::vector<TResetRow> rows;
  // Deducing T from the variable lets one row builder cover every variable type: the setter casts
  // the double to T and the getter casts back. Whole numbers survive the round trip, and the
  // table's values are always whole.
  auto row = [&rows](std::string name, auto& var, std::optional<double> start, std::optional<double> leave) {
    using T = std::remove_reference_t<decltype(var)>;
    // Each lambda holds a reference to the global itself, so the row reads and writes the live
    // variable. An index such as Enemies[20] is evaluated once, here, and goes through the table's
    // range check.
    rows.push_back({std::move(name), [&var](double v) { var = static_cast<T>(v); },
                    [&var] { return static_cast<double>(var); }, start, leave});
  };
  row("BossMode", BossMode, 0, 0);
  row("BossSpawned", BossSpawned, 0, 0);
  row("BossKilled", BossKilled, 0, 0);
  row("BossHP", BossHP, 0, 0);
  row("BossMaxHP", BossMaxHP, 0, 0);
  row("AnyEnemyAlive", AnyEnemyAlive, 0, 0);
  // Kept by both events, so a new start or a leave never clears the boss's slot. Only
  // ResetRunState clears it.
  row("BossEnemySlot", BossEnemySlot, kKept, kKept);
  // LeaveMission itself sets it, after its resets.
  row("MissionLeft", MissionLeft, 0, kKept);
  row("TimeStop", TimeStop, 0, kKept);
  row("EnemyFireFrozen", EnemyFireFrozen, 0, 0);
  row("Invulnerable", Invulnerable, kKept, 0);
  row("CameraZoom", CameraZoom, 0, kKept);
  row("CameraShake", CameraShake, kKept, kKept);
  row("MissionScore", MissionScore, 0, kKept);
  row("EnemiesSpawned", EnemiesSpawned, 0, kKept);
  row("EnemiesKilled", EnemiesKilled, 0, kKept);
  row("PowerupsCollected", PowerupsCollected, 0, kKept);
  row("DamageTaken", DamageTaken, 0, kKept);
  row("LevelTitleAlpha", LevelTitleAlpha, 1.0, kKept);
  row("WaveTimer", WaveTimer, kKept, kKept);
  row("MoveInputX", MoveInputX, 512, kKept);
  row("MoveInputY", MoveInputY, 368, kKept);
  row("MissionSeconds", MissionSeconds, 0, kKept);
  row("LastKillPoints", LastKillPoints, kKept, kKept);
  row("ShipVelX", ShipVelX, kKept, kKept);
  row("ShipVelY", ShipVelY, kKept, kKept);
  row("ExplosionLight", ExplosionLight, kKept, kKept);
  row("SelectedSecondary", SelectedSecondary, kKept, kKept);
  row("EnemyTypeCount", EnemyTypeCount, kKept, kKept);
  // The first and last index of each table stand for the whole range: 0 and 14 here, then 1 and
  // 1000 below.
  row("WeaponCooldowns[0]", WeaponCooldowns[0], kKept, 0);
  row("WeaponCooldowns[14]", WeaponCooldowns[14], kKept, 0);
  row("TurretReload[1]", TurretReload[1], kKept, 0);
  row("TurretReload[1000]", TurretReload[1000], kKept, 0);
  row("HudMessages[10].R", HudMessages[10].R, kKept, kKept);
  row("PlayerState.Heat", PlayerState.Heat, 0, kKept);
  row("PlayerState.WeaponLevel", PlayerState.WeaponLevel, 1, kKept);
  row("PlayerState.FireCooldown", PlayerState.FireCooldown, kKept, kKept);
  row("PlayerState.Roll", PlayerState.Roll, kKept, kKept);
  row("PlayerState.SpeedFactor", PlayerState.SpeedFactor, kKept, kKept);
  row("PlayerState.Bullets[1].Active", PlayerState.Bullets[1].Active, 0, 0);
  row("PlayerState.Bullets[100].Active", PlayerState.Bullets[100].Active, 0, 0);
  row("PlayerState.Bullets[7].VX", PlayerState.Bullets[7].VX, 0, kKept);
  row("PlayerState.Bullets[7].VZ", PlayerState.Bullets[7].VZ, kKept, kKept);
  row("PlayerState.TrailEmitters[7]", PlayerState.TrailEmitters[7], kKept, kKept);
  row("Enemies[1].Active", Enemies[1].Active, kKept, 0);
  row("Enemies[20].Active", Enemies[20].Active, kKept, 0);
  row("Enemies[20].HP", Enemies[20].HP, kKept, kKept);
  row("Shots[1].Active", Shots[1].Active, kKept, 0);
  row("Shots[100].Active", Shots[100].Active, kKept, 0);
  // A leave clears only shot slots 1..100. Slots 101..200 keep their spoilt values.
  row("Shots[101].Active", Shots[101].Active, kKept, kKept);
  row("Shots[200].Active", Shots[200].Active, kKept, kKept);
  row("MapData.SpaceMap", MapData.SpaceMap, kKept, kKept);
  row("MapData.Objects[1].Used", MapData.Objects[1].Used, kKept, 0);
  row("MapData.Objects[1000].Used", MapData.Objects[1000].Used, kKept, 0);
  row("MapData.Objects[1000].RotY", MapData.Objects[1000].RotY, kKept, kKept);
  row("StarEmitter.Index", StarEmitter.Index, kKept, kKept);
  return rows;
}

class MissionStateTest : public ::testing::Test {
protected:
  // The run state is cleared first so that nothing a previous test left in the globals reaches
  // this one. The null renderer is chosen before the engine and scene are created.
  void SetUp() override {
    ResetRunState();
    tvtest::UseRenderer(tvcore::RendererKind::Null);
    engine_ = CoTVEngine();
    scene_ = CoTVScene();
  }
  // ResetRunState runs before the scene and engine are released, so the global mesh and actor
  // references are dropped first.
  void TearDown() override {
    ResetRunState();
    scene_.reset();
    engine_.reset();
    tvtest::UseRenderer(tvcore::RendererKind::Default);
  }

  // A mesh that stands for an engine object of the mission.
  std::shared_ptr<ITVMesh> Mesh() { return scene_->CreateMesh("m"); }

  // Every row of the table gets a value of its own, none of them 0 or a reset value.
  static void SpoilAll(const std::vector<TResetRow>& rows) {
    // Row i gets i + 3, so the values are 3, 4, 5 and so on. No row is spoilt to 0 or 1, so a
    // reset is never mistaken for a kept value. Because every value is distinct, a setter that
    // writes the wrong variable shows up.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].set(static_cast<double>(i + 3));
  }

  std::shared_ptr<ITVEngine> engine_;
  std::shared_ptr<ITVScene> scene_;
};

TEST_F(MissionStateTest, StartAndLeaveSetResetOrKeepEveryVariableAsTheirTableSays) {
  const std::vector<TResetRow> rows = ResetTable();
  // Each event starts from a freshly spoilt table, so the leave pass does not see values left by
  // the start pass.
  for (TMissionReset event : {TMissionReset::Start, TMissionReset::Leave}) {
    const bool start = event == TMissionReset::Start;
    SCOPED_TRACE(start ? "start" : "leave");
    SpoilAll(rows);
    ResetMissionState(event);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // If the expected value is nullopt, the spoilt value must survive. For example, MissionLeft
      // is row 7: a start must leave 0 in it, and a leave must leave 10.
      const std::optional<double> expected = start ? rows[i].start : rows[i].leave;
      EXPECT_EQ(rows[i].get(), expected.value_or(static_cast<double>(i + 3))) << rows[i].name;
    }
  }
}

TEST_F(MissionStateTest, ProgramStartClearsEveryVariableAndReleasesTheEngineObjects) {
  const std::vector<TResetRow> rows = ResetTable();
  SpoilAll(rows);
  PlayerState.ShipMesh = Mesh();
  PlayerState.Bullets[3].Mesh = Mesh();
  Enemies[4].Body = Mesh();
  // These engine references are set outside the table because they are pointers. ResetRunState
  // must null each of them, releasing the meshes.
  ShotTemplates[5] = Mesh();
  SceneryMeshes[1000] = Mesh();
  BossWeaponMesh = Mesh();
  HudMessages[10].Text.Assign("Punkty +20");
  MapData.Music.Assign("battle.wma");

  ResetRunState();
  for (const TResetRow& r : rows) EXPECT_EQ(r.get(), 0) << r.name;
  EXPECT_EQ(PlayerState.ShipMesh, nullptr);
  EXPECT_EQ(PlayerState.Bullets[3].Mesh, nullptr);
  EXPECT_EQ(Enemies[4].Body, nullptr);
  EXPECT_EQ(ShotTemplates[5], nullptr);
  EXPECT_EQ(SceneryMeshes[1000], nullptr);
  EXPECT_EQ(BossWeaponMesh, nullptr);
  EXPECT_EQ(HudMessages[10].Text.Str(), "");
  EXPECT_EQ(MapData.Music.Str(), "");
}

TEST_F(MissionStateTest, StartGivesLifeAndArmourByTheOwnedCapsAndAnUndamagedShip) {
  struct Case {
    // Only a cap of exactly 1 raises the value from 90 to 100. The case {2, -1} shows that 2 and
    // -1 both keep the base 90.
    std::int32_t lifeCap, armourCap;  // upgrade items 2 and 3 of the pilot
    std::int32_t life, armour;
  };
  // Every Upgrades and Skin index below is read for pilot 4, the slot selected here.
  PilotSlot = 4;
  for (const Case c : {Case{0, 0, 90, 90}, Case{1, 0, 100, 90}, Case{0, 1, 90, 100}, Case{1, 1, 100, 100},
                       Case{2, -1, 90, 90}}) {
    SCOPED_TRACE(std::to_string(c.lifeCap) + "/" + std::to_string(c.armourCap));
    PilotProfiles.Upgrades(4, 2) = c.lifeCap;
    PilotProfiles.Upgrades(4, 3) = c.armourCap;
    // Pilot 1's life cap would give 100 if the wrong slot were read. In the cases where pilot 4's
    // cap is 0, the expected 90 proves it is not.
    PilotProfiles.Upgrades(1, 2) = 1;  // another pilot's upgrades do not count
    PilotProfiles.Skin(4) = 3;
    PilotProfiles.Skin(1) = 2;
    // Life and armour start at 5, which no case expects, so the start must have written both.
    PlayerState.Life = PlayerState.Armour = 5;
    ResetMissionState(TMissionReset::Start);
    EXPECT_EQ(PlayerState.Life, c.life);
    EXPECT_EQ(PlayerState.Armour, c.armour);
    // The start zeroes only the current pilot's skin. Pilot 1's skin stays 2.
    EXPECT_EQ(PilotProfiles.Skin(4), 0);
    EXPECT_EQ(PilotProfiles.Skin(1), 2);
  }
  // A leave leaves life, armour and skin to the mission's end.
  PlayerState.Life = 7;
  PilotProfiles.Skin(4) = 2;
  ResetMissionState(TMissionReset::Leave);
  EXPECT_EQ(PlayerState.Life, 7);
  EXPECT_EQ(PilotProfiles.Skin(4), 2);
}

TEST_F(MissionStateTest, StartReleasesTheBulletMeshesLeaveKeepsEveryEngineReference) {
  for (int i : {1, 50, 100}) PlayerState.Bullets[i].Mesh = Mesh();
  Enemies[20].Body = Mesh();
  Shots[99].Mesh = Mesh();
  // The boss actor comes from the same scene. A leave must keep it too.
  BossActor = scene_->CreateActor("Boss");
  ResetMissionState(TMissionReset::Leave);
  for (int i : {1, 50, 100}) EXPECT_NE(PlayerState.Bullets[i].Mesh, nullptr) << i;
  EXPECT_NE(Enemies[20].Body, nullptr);
  EXPECT_NE(Shots[99].Mesh, nullptr);
  EXPECT_NE(BossActor, nullptr);

  ResetMissionState(TMissionReset::Start);
  // Only the bullet meshes are released by the start. The enemy body at slot 20 survives it, as it
  // survived the leave.
  for (int i : {1, 50, 100}) EXPECT_EQ(PlayerState.Bullets[i].Mesh, nullptr) << i;
  EXPECT_NE(Enemies[20].Body, nullptr);
}

TEST_F(MissionStateTest, SlotsOutsideATableRaiseInsteadOfReachingPastIt) {
  // Enemies is indexed 1..20, so slot 0 is out of range as well as slot 21.
  EXPECT_THROW(Enemies[0], std::out_of_range);
  EXPECT_THROW(Enemies[21], std::out_of_range);
  EXPECT_THROW(WeaponCooldowns[15], std::out_of_range);
  EXPECT_THROW(EnemyTemplates[21], std::out_of_range);
  EXPECT_THROW(MapData.Objects[1001], std::out_of_range);
  EXPECT_THROW(PlayerState.Bullets[101], std::out_of_range);
  // WeaponCooldowns starts at index 0, unlike the enemy table. The highest valid index is 14.
  EXPECT_NO_THROW(WeaponCooldowns[0]);
  // Shots runs to 200 and TurretReload to 1000, the last valid slot of each.
  EXPECT_NO_THROW(Shots[200]);
  EXPECT_NO_THROW(TurretReload[1000]);
}

}  // namespace
