// The enemy phase through the real game on the generated data set: firing, burning, death and
// its points, powerup drops and pick-ups, the ship's damage smoke, movement and leaving,
// ramming, and the boss: its approach and its gun pattern of each mission.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "MissionDriver.h"
#include "core/World3D.h"
#include "Random.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMissionPhases.h"
#include "uMissionState.h"
#include "uProfiles.h"
#include "uWaves.h"

using missiondriver::TMissionDriver;

namespace {

class EnemyPhaseTest : public ::testing::Test {
protected:
  // A fresh mission (a new driver: the counts and the pilot's skin start at 0).
  void Start(int mission = 0, std::vector<int> upgrades = {}) {
    driver_.reset();
    driver_ = std::make_unique<TMissionDriver>();
    driver_->StartMission({.ship = 1, .upgrades = std::move(upgrades), .mission = mission});
    ASSERT_TRUE(driver_->Boxes().empty()) << driver_->Boxes().front().text;
    ASSERT_EQ(ScreenState, 200);
    driver_->Frame();  // one frame presented: the engine's frame time is the fixed 30 ms
    ASSERT_FLOAT_EQ(mf->Engine->GetFrameTime(), 30);
    rt::RandSeed(7);
  }
  void TearDown() override { driver_.reset(); }

  // An enemy in `slot` at (x, z), standing still, its body placed there at flight height as
  // the enemy phase keeps it; `type` is the factor of its kill points.
  static TEnemyRecord& Place(int slot, double x, double z, std::uint8_t type = 1) {
    SpawnEnemy(static_cast<std::uint8_t>(slot), 1, x, z, 0, 0);
    TEnemyRecord& e = Enemies[slot];
    e.Type = type;
    e.Body->SetPosition(static_cast<float>(x), 150, static_cast<float>(z));
    return e;
  }

  static TVVector Ship() { return PlayerState.ShipMesh->GetPosition(); }

  static bool On(const TEnemyRecord& e, int k) { return mf->Particles->IsEmitterEnabled(e.Emitters[k].Handle); }

  static int ActiveShots() {
    int n = 0;
    for (const TShotRecord& s : Shots) n += s.Active != 0 ? 1 : 0;
    return n;
  }

  std::unique_ptr<TMissionDriver> driver_;
};

}  // namespace

// Hit points at 0 and above are alive; between 0 and -5000 the enemy dies once, for 2 or 3
// times its type in points; a wreck at -5000 does nothing.
TEST_F(EnemyPhaseTest, DeathWindowAndKillPoints) {
  Start();
  struct TCase {
    double hp;
    bool dies;
  };
  for (const TCase c : {TCase{0, false}, TCase{5, false}, TCase{-0.5, true}, TCase{-4999, true},
                        TCase{kWreckHP, false}}) {
    SCOPED_TRACE("hp " + std::to_string(c.hp));
    TEnemyRecord& e = Place(2, 600, 0, 3);
    e.HP = c.hp;
    const std::int32_t score = MissionScore;
    const std::int32_t killed = EnemiesKilled;
    EnemiesPhase();
    if (c.dies) {
      const std::int32_t points = MissionScore - score;
      EXPECT_TRUE(points == 6 || points == 9) << points;
      EXPECT_EQ(LastKillPoints, points);
      EXPECT_EQ(EnemiesKilled, killed + 1);
      EXPECT_DOUBLE_EQ(e.HP, kWreckHP);
      EXPECT_EQ(HudMessages[10].Text.Str(), LanguageTexts[52].Str() + " " + std::to_string(points));
      const std::int32_t after = MissionScore;
      EnemiesPhase();
      EXPECT_EQ(MissionScore, after) << "the death happens once";
    } else {
      EXPECT_EQ(MissionScore, score);
      EXPECT_EQ(EnemiesKilled, killed);
    }
    e.Active = 0;
  }
}

// Burning (outside boss mode) takes dt x BurnRate a frame, and an enemy that burns below 0
// dies by itself in the same frame.
TEST_F(EnemyPhaseTest, BurningEnemyDiesByItself) {
  Start();
  TEnemyRecord& e = Place(1, 600, 0, 2);
  e.HP = 1;
  e.BurnRate = 0.02;  // 0.6 a frame of 30 ms
  EnemiesPhase();
  EXPECT_NEAR(e.HP, 0.4, 1e-9);
  const std::int32_t score = MissionScore;
  EnemiesPhase();
  EXPECT_DOUBLE_EQ(e.HP, kWreckHP);
  EXPECT_GT(MissionScore, score);

  // In boss mode nothing burns.
  TEnemyRecord& b = Place(3, 600, 0, 2);
  b.HP = 1;
  b.BurnRate = 0.02;
  BossMode = 1;
  EnemiesPhase();
  EXPECT_DOUBLE_EQ(b.HP, 1);
}

// Ordinary enemies never fire in the first mission; later they fire when their timer has run
// out and set it to 15..49 (hundreds of ms); hit points of 0 or frozen fire stop them.
TEST_F(EnemyPhaseTest, OrdinaryEnemyFire) {
  Start(1);
  struct TCase {
    std::int32_t mission;
    double hp;
    std::uint8_t frozen;
    bool fires;
  };
  for (const TCase c : {TCase{0, 50, 0, false}, TCase{1, 50, 0, true}, TCase{5, 50, 0, true},
                        TCase{1, 0, 0, false}, TCase{1, 50, 1, false}}) {
    SCOPED_TRACE("mission " + std::to_string(c.mission) + " hp " + std::to_string(c.hp) + " frozen " +
                 std::to_string(c.frozen));
    MissionIndex = c.mission;
    EnemyFireFrozen = c.frozen;
    TEnemyRecord& e = Place(1, 600, 0);
    e.HP = c.hp;
    e.FireTimer = 0.2;  // runs out in this frame (30 ms take 0.3)
    const int shots = ActiveShots();
    EnemiesPhase();
    if (c.fires) {
      EXPECT_GE(e.FireTimer, 15);
      EXPECT_LT(e.FireTimer, 50);
      EXPECT_EQ(ActiveShots(), shots + 1);
    } else {
      EXPECT_DOUBLE_EQ(e.FireTimer, 0);
      EXPECT_EQ(ActiveShots(), shots);
    }
    e.Active = 0;
  }
}

// Each powerup kind picked up from a dropped powerup within 50 of the ship.
TEST_F(EnemyPhaseTest, PowerupPickUps) {
  Start();
  struct TCase {
    std::uint8_t kind;
    std::uint8_t weaponLevel;
    std::uint8_t weaponLevelAfter;
    int text;
  };
  for (const TCase c : {TCase{1, 3, 3, 59}, TCase{2, 3, 4, 60}, TCase{2, 10, 10, 60}, TCase{3, 3, 3, 61}}) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " level " + std::to_string(c.weaponLevel));
    const TVVector ship = Ship();
    TEnemyRecord& e = Place(5, ship.x + 49, ship.z - 49);
    e.HP = kWreckHP;  // the wreck of the enemy that dropped it
    e.PowerupKind = c.kind;
    e.PowerupDropped = 1;
    e.Powerup->Enable(-1);
    PlayerState.Armour = 40;
    PlayerState.Heat = 70;
    PlayerState.WeaponLevel = c.weaponLevel;
    for (double& w : WeaponCooldowns) w = 50;
    TimeStop = Invulnerable = EnemyFireFrozen = 1;
    PlayerState.ShieldMesh->Enable(-1);
    PlayerState.BeamMesh->Enable(-1);
    const std::int32_t collected = PowerupsCollected;
    EnemiesPhase();

    EXPECT_EQ(PowerupsCollected, collected + 1);
    EXPECT_EQ(e.PowerupDropped, 0);
    EXPECT_FALSE(e.Powerup->IsEnabled());
    for (int k : {7, 8, 9}) EXPECT_TRUE(On(e, k)) << "flash emitter " << k;
    EXPECT_EQ(HudMessages[10].Text.Str(), LanguageTexts[static_cast<std::size_t>(c.text)].Str());
    EXPECT_EQ(PlayerState.Armour, c.kind == 1 ? 100 : 40);
    EXPECT_DOUBLE_EQ(PlayerState.Heat, c.kind == 2 ? 0 : 70);
    EXPECT_EQ(PlayerState.WeaponLevel, c.weaponLevelAfter);
    const bool cleared = c.kind == 3;
    EXPECT_DOUBLE_EQ(WeaponCooldowns[0], cleared ? 0 : 50);
    EXPECT_DOUBLE_EQ(WeaponCooldowns[14], cleared ? 0 : 50);
    EXPECT_EQ(TimeStop, cleared ? 0 : 1);
    EXPECT_EQ(Invulnerable, cleared ? 0 : 1);
    EXPECT_EQ(EnemyFireFrozen, cleared ? 0 : 1);
    EXPECT_EQ(PlayerState.ShieldMesh->IsEnabled(), !cleared);
    EXPECT_EQ(PlayerState.BeamMesh->IsEnabled(), !cleared);
    e.Active = 0;
    TimeStop = Invulnerable = EnemyFireFrozen = 0;
    PlayerState.ShieldMesh->Enable(0);
    PlayerState.BeamMesh->Enable(0);
  }

  // Exactly 50 away on either axis is out of reach; a powerup not dropped is never taken.
  const TVVector ship = Ship();
  TEnemyRecord& far = Place(6, ship.x + 50, ship.z);
  far.HP = kWreckHP;
  far.PowerupDropped = 1;
  TEnemyRecord& hidden = Place(7, ship.x, ship.z);
  hidden.HP = kWreckHP;
  const std::int32_t collected = PowerupsCollected;
  EnemiesPhase();
  EXPECT_EQ(PowerupsCollected, collected);
  EXPECT_EQ(far.PowerupDropped, 1);
}

// Dropping on death: a draw of Random(250) above 200 + 4 x mission index shows the powerup
// and stops the wreck's lateral drift; from mission index 13 on nothing drops.
TEST_F(EnemyPhaseTest, PowerupDropOnDeath) {
  Start();
  struct TCase {
    std::int32_t mission;
    int minDrops, maxDrops;  // of 400 deaths
  };
  // 49 in 250 in the first mission, 9 in 250 in mission index 10, none from 13 on.
  for (const TCase c : {TCase{0, 50, 110}, TCase{10, 3, 30}, TCase{13, 0, 0}}) {
    MissionIndex = c.mission;
    int drops = 0;
    for (int k = 0; k < 400; ++k) {
      TEnemyRecord& e = Place(1, 600, 0);
      e.VZ = 0.1;
      e.HP = -1;
      EnemiesPhase();
      if (e.PowerupDropped == 1) {
        ++drops;
        EXPECT_TRUE(e.Powerup->IsEnabled());
        EXPECT_DOUBLE_EQ(e.VZ, 0);
      }
      e.Active = 0;
    }
    EXPECT_GE(drops, c.minDrops) << "mission " << c.mission;
    EXPECT_LE(drops, c.maxDrops) << "mission " << c.mission;
  }
}

// The ship's damage smoke by life, as long as one enemy is active; at exactly 65, 50 and 30
// the emitter concerned keeps its state.
TEST_F(EnemyPhaseTest, ShipDamageSmokeFollowsLife) {
  Start();
  Place(1, 600, 0);
  struct TCase {
    std::int32_t life;
    bool s1, s2, s3;
  };
  auto smoke = [](int k) { return mf->Particles->IsEmitterEnabled(PlayerState.SmokeEmitters[k].Index); };
  for (const TCase c : {TCase{90, false, false, false}, TCase{64, true, false, false}, TCase{65, true, false, false},
                        TCase{49, true, true, false}, TCase{50, true, true, false}, TCase{30, true, true, false},
                        TCase{29, true, true, true}, TCase{65, true, false, false}, TCase{66, false, false, false}}) {
    PlayerState.Life = c.life;
    EnemiesPhase();
    EXPECT_EQ(smoke(1), c.s1) << "life " << c.life;
    EXPECT_EQ(smoke(2), c.s2) << "life " << c.life;
    EXPECT_EQ(smoke(3), c.s3) << "life " << c.life;
  }
}

// Ordinary flight: x falls by dt x VX, the edges turn the enemy back, time stop holds it in
// place (still rolling), and a body behind x -850 frees the slot with its engine objects.
TEST_F(EnemyPhaseTest, FlightEdgesTimeStopAndLeaving) {
  Start(2);
  TEnemyRecord& e = Place(1, 600, -401);
  e.VX = 0.2;
  e.VZ = 0.05;
  EnemiesPhase();
  EXPECT_NEAR(e.X, 594, 1e-9);
  EXPECT_LE(e.VZ, 0) << "beyond -400 it steers back toward the middle";
  EXPECT_FLOAT_EQ(e.Body->GetPosition().y, 150);
  EXPECT_FLOAT_EQ(e.Powerup->GetPosition().x, static_cast<float>(e.X));
  const TVVector smoke = mf->Particles->GetEmitterPosition(e.Emitters[1].Handle);
  EXPECT_FLOAT_EQ(smoke.y, 149);
  EXPECT_FLOAT_EQ(smoke.x, static_cast<float>(e.X));

  TimeStop = 1;
  const double x = e.X, z = e.Z;
  const float roll = e.Body->GetRotation().z;
  e.VZ = -0.5;
  EnemiesPhase();
  EXPECT_DOUBLE_EQ(e.X, x);
  EXPECT_DOUBLE_EQ(e.Z, z);
  EXPECT_NE(e.Body->GetRotation().z, roll) << "the body rolls in place";
  TimeStop = 0;

  // Never hit, it still leaves once its body is behind -850.
  TEnemyRecord& gone = Place(2, -849, 0);
  gone.VX = 0.2;
  const int glow = gone.Emitters[6].Handle;
  const std::shared_ptr<ITVMesh> body = gone.Body;
  EnemiesPhase();  // moved to -855 this frame, placed there
  EXPECT_EQ(gone.Active, 0);
  EXPECT_TRUE(TMissionDriver::Objects(body->GetName()).empty()) << "the body left the scene";
  EXPECT_EQ(mf->Particles->State()->Sim.Get(glow), nullptr) << "the emitters are deleted";
  EXPECT_EQ(FreeEnemySlot(), 2);
}

// Ramming: the shield destroys an enemy within 100 for 1 or 2 times its type; without it an
// enemy within 50 costs armour (20, 17 with upgrade 5) or, without armour, 15 life, and
// advances the damage skin; invulnerability ignores rams; 50 away is no ram.
TEST_F(EnemyPhaseTest, Ramming) {
  struct TCase {
    const char* what;
    bool shield, invulnerable, armourUpgrade;
    double distance;
    std::int32_t armour, life;
    bool destroyed;
    std::int32_t armourAfter, lifeAfter;
    std::int32_t damageAfter;
  };
  const TCase cases[] = {
      {"shield at 99", true, false, false, 99, 50, 80, true, 50, 80, 0},
      {"shield at 40", true, false, false, 40, 50, 80, true, 50, 80, 0},
      {"shield at 100", true, false, false, 100, 50, 80, false, 50, 80, 0},
      {"ram on armour", false, false, false, 40, 50, 80, true, 30, 80, 10},
      {"ram on armour with upgrade 5", false, false, true, 40, 50, 80, true, 33, 80, 10},
      {"ram takes armour to 0", false, false, false, 40, 5, 80, true, 0, 80, 10},
      {"ram on life", false, false, false, 40, 0, 80, true, 0, 65, 10},
      {"ram on life to 0", false, false, false, 40, 0, 10, true, 0, 0, 10},
      {"at 50", false, false, false, 50, 50, 80, false, 50, 80, 0},
      {"invulnerable", false, true, false, 10, 50, 80, false, 50, 80, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(0, c.armourUpgrade ? std::vector<int>{5} : std::vector<int>{});
    PlayerState.ShieldMesh->Enable(c.shield ? -1 : 0);
    Invulnerable = c.invulnerable ? 1 : 0;
    PlayerState.Armour = c.armour;
    PlayerState.Life = c.life;
    const TVVector ship = Ship();
    TEnemyRecord& e = Place(3, ship.x + c.distance, ship.z, 4);
    e.HP = 50;
    EnemiesPhase();
    EXPECT_EQ(e.HP == kWreckHP, c.destroyed);
    EXPECT_EQ(PlayerState.Armour, c.armourAfter);
    EXPECT_EQ(PlayerState.Life, c.lifeAfter);
    EXPECT_EQ(DamageTaken, c.damageAfter);
    EXPECT_EQ(PilotProfiles.Skin(PilotSlot), c.damageAfter == 10 ? 1 : 0);
    if (c.shield && c.destroyed) {
      EXPECT_TRUE(LastKillPoints == 4 || LastKillPoints == 8) << LastKillPoints;
      EXPECT_EQ(MissionScore, LastKillPoints);
      EXPECT_EQ(HudMessages[10].Text.Str(), "Punkty +" + std::to_string(LastKillPoints));
    } else {
      EXPECT_EQ(MissionScore, 0) << "a ram gives no points";
    }
  }
}

namespace {

class BossPhaseTest : public EnemyPhaseTest {
protected:
  // The boss spawned as the first boss wave tick makes it, in `slot`.
  TEnemyRecord& Boss(int slot = 1) {
    for (int i = 1; i < slot; ++i) Enemies[i].Active = 1;
    BossMode = 1;
    SpawnWave();
    for (int i = 1; i < slot; ++i) Enemies[i].Active = 0;
    return Enemies[slot];
  }
};

}  // namespace

// The boss approaches to x 120 (300 in mission index 6) and stops there for good; it follows
// the ship's z at 0.05 with a dead zone below 2; its model is shown in place of its body, at
// height 100 (50 in mission index 7).
TEST_F(BossPhaseTest, ApproachAndFollow) {
  Start();
  struct TCase {
    std::int32_t mission;
    double stopX;
    float y;
  };
  for (const TCase c : {TCase{0, 120, 100}, TCase{6, 300, 100}, TCase{7, 120, 50}}) {
    SCOPED_TRACE("mission " + std::to_string(c.mission));
    MissionIndex = c.mission;
    BossSpawned = 0;
    TEnemyRecord& b = Boss(4);
    EXPECT_EQ(BossEnemySlot, 4);
    b.X = c.stopX + 1;
    b.FireTimer = 1000;
    EnemiesPhase();
    EXPECT_NEAR(b.X, c.stopX - 2, 1e-9);
    EXPECT_DOUBLE_EQ(b.VX, 0.1);
    EnemiesPhase();
    EXPECT_DOUBLE_EQ(b.VX, 0) << "stopped";
    b.VX = 0.1;
    EnemiesPhase();
    EXPECT_DOUBLE_EQ(b.X, c.stopX - 2) << "stopped for good";
    EXPECT_FALSE(b.Body->IsEnabled());
    EXPECT_TRUE(BossActor->IsEnabled());
    const TVVector at = BossActor->GetPosition();
    EXPECT_FLOAT_EQ(at.x, static_cast<float>(b.X));
    EXPECT_FLOAT_EQ(at.y, c.y);
    EXPECT_FLOAT_EQ(at.z, static_cast<float>(b.Z));
    b.Active = 0;
  }

  MissionIndex = 0;
  BossSpawned = 0;
  TEnemyRecord& b = Boss(4);
  b.FireTimer = 1000;
  struct TFollow {
    double side;  // ship z - boss z
    double vz;
  };
  for (const TFollow f : {TFollow{1, 0}, TFollow{-1, 0}, TFollow{2, -0.05}, TFollow{-2, 0.05}, TFollow{300, -0.05}}) {
    const TVVector ship = Ship();
    b.Z = ship.z - f.side;
    EnemiesPhase();
    EXPECT_DOUBLE_EQ(b.VZ, f.vz) << "ship " << f.side << " to the side";
    EXPECT_NEAR(b.Z, ship.z - f.side - 30 * f.vz, 1e-9);
  }
}

namespace {

// Where a gun of a boss pattern sits: measured from the last bone of the boss model, the bone
// before it, or the model's position.
enum class TFrom { Last, Prev, Actor };
struct TGun {
  TFrom from;
  float dx, dy, dz;
};

}  // namespace

// The boss fires its mission's pattern when its timer runs out: every shot leaves from one of
// that pattern's gun points, the rows made without a chance come in every volley, and the
// timer is then 2..4 (4..8 from mission index 4).
TEST_F(BossPhaseTest, GunPatternOfEachMission) {
  Start();
  struct TCase {
    std::int32_t mission;
    std::vector<TGun> guns;
    int always;  // shots of every volley
    int most;    // rows of the pattern
    int timerLow, timerHigh;  // inclusive
  };
  const std::vector<TCase> cases = {
      {0, {{TFrom::Last, -80, -10, 50}}, 1, 5, 2, 4},
      {3, {{TFrom::Last, -80, -10, 50}, {TFrom::Last, 0, -10, 170}, {TFrom::Prev, -80, -10, 50}}, 1, 5, 2, 4},
      {4,
       {{TFrom::Last, -90, -10, 50},
        {TFrom::Last, -90, -10, 40},
        {TFrom::Last, -90, -10, 60},
        {TFrom::Last, -80, -10, 90},
        {TFrom::Last, -80, -10, 10}},
       1, 7, 4, 8},
      {7, {{TFrom::Actor, 70, -10, 50}}, 0, 5, 4, 8},
      {8, {{TFrom::Last, -80, -10, -50}, {TFrom::Last, -80, -10, 50}, {TFrom::Last, -80, -10, 150}}, 0, 5, 4, 8},
      {10, {{TFrom::Last, -80, -10, 50}}, 1, 5, 4, 8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission));
    MissionIndex = c.mission;
    BossSpawned = 0;
    for (TEnemyRecord& e : Enemies) e.Active = 0;
    TEnemyRecord& b = Boss();
    b.X = 120;
    b.FireTimer = 1000;
    EnemiesPhase();  // placed where it stops
    const int bones = BossActor->GetBoneCount();
    ASSERT_GE(bones, 2);
    int most = 0;
    for (int volley = 0; volley < 40; ++volley) {
      for (TShotRecord& s : Shots) {
        if (s.Active != 0) s.Mesh->Destroy();
        s.Active = 0;
      }
      b.FireTimer = 0;
      EnemiesPhase();
      EXPECT_GE(b.FireTimer, c.timerLow);
      EXPECT_LE(b.FireTimer, c.timerHigh);
      std::vector<TVVector> points;
      for (const TGun& g : c.guns) {
        const TVVector base = g.from == TFrom::Actor  ? BossActor->GetPosition()
                              : g.from == TFrom::Last ? BossActor->GetBonePosition(bones - 1, 0)
                                                      : BossActor->GetBonePosition(bones - 2, 0);
        points.push_back({base.x + g.dx, base.y + g.dy, base.z + g.dz - 40});  // a shot starts 40 to the -z side
      }
      int shots = 0;
      for (const TShotRecord& s : Shots) {
        if (s.Active == 0) continue;
        ++shots;
        const TVVector at = s.Mesh->GetPosition();
        const bool known = std::any_of(points.begin(), points.end(), [&](const TVVector& p) {
          return std::abs(p.x - at.x) < 1e-3f && std::abs(p.y - at.y) < 1e-3f && std::abs(p.z - at.z) < 1e-3f;
        });
        EXPECT_TRUE(known) << "a shot from (" << at.x << ", " << at.y << ", " << at.z << ")";
      }
      EXPECT_GE(shots, c.always);
      EXPECT_LE(shots, c.most);
      most = std::max(most, shots);
    }
    EXPECT_GT(most, c.always) << "the chance rows fire too";
  }
}

// A boss model with fewer bones than its pattern counts back from fires from the model's own
// position instead of failing.
TEST_F(BossPhaseTest, BossModelWithoutBonesFiresFromItsPosition) {
  Start();
  for (std::int32_t mission : {3, 0}) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    MissionIndex = mission;
    BossSpawned = 0;
    for (TEnemyRecord& e : Enemies) e.Active = 0;
    TEnemyRecord& b = Boss();
    BossActor = mf->Scene->CreateActor("Boss");  // no model: no bones
    ASSERT_EQ(BossActor->GetBoneCount(), 0);
    b.X = 120;
    b.FireTimer = 0;
    const int before = ActiveShots();
    EXPECT_NO_THROW(EnemiesPhase());
    EXPECT_GE(ActiveShots(), before + 1);
  }
}

// Killing the boss by hits ends the mission; ramming it or meeting it with the shield destroys
// it like any enemy but does not (only the death step sets BossKilled).
TEST_F(BossPhaseTest, BossDeathSetsBossKilled) {
  Start();
  TEnemyRecord& b = Boss();
  b.HP = -3;
  EnemiesPhase();
  EXPECT_EQ(BossKilled, 1);
  EXPECT_DOUBLE_EQ(b.HP, kWreckHP);

  for (bool shield : {false, true}) {
    SCOPED_TRACE(shield ? "shield" : "ram");
    Start();
    TEnemyRecord& r = Boss();
    r.FireTimer = 1000;
    PlayerState.ShieldMesh->Enable(shield ? -1 : 0);
    const TVVector ship = Ship();
    r.X = ship.x + 20;
    r.Z = ship.z;
    EnemiesPhase();  // placed next to the ship and rammed
    EXPECT_DOUBLE_EQ(r.HP, kWreckHP);
    EXPECT_EQ(BossKilled, 0);
  }
}

// Powerup kind 3 picked up in the boss fight while time stands still ends the time stop and
// sets the boss's animation going again, as the time stop's own end does.
TEST_F(BossPhaseTest, KindThreeEndsATimeStopAndFreesTheBoss) {
  Start();
  TEnemyRecord& b = Boss();
  b.FireTimer = 1000;
  const TVVector ship = Ship();
  b.X = ship.x + 45;  // within the pickup's reach, beyond the ram's
  b.Z = ship.z + 45;
  EnemiesPhase();  // the boss placed there
  TimeStop = 1;
  BossActor->PauseAnimation();
  b.PowerupKind = 3;
  b.PowerupDropped = 1;
  b.Powerup->Enable(-1);
  EnemiesPhase();
  EXPECT_EQ(b.PowerupDropped, 0) << "picked up";
  EXPECT_EQ(TimeStop, 0);
  EXPECT_FALSE(BossActor->Object()->Clock.Paused);
  EXPECT_FLOAT_EQ(BossActor->Object()->Clock.Speed, 1.0f);
}
