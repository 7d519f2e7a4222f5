// Scenery turrets, enemy shots, player bullets and their hits, run on a real mission through
// the mission driver: the scene is the one StartMission builds, the enemies are placed in
// their slots by the test, and the phases are called as the mission frame calls them (one
// call is one frame of 30 ms), so that each rule is seen without the rest of the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ITVActor.h"
#include "ITVLandscape.h"
#include "ITVLightEngine.h"
#include "Random.h"
#include "ShotsFixture.h"
#include "TestSeams.h"
#include "core/EngineCore.h"
#include "core/ScanCodes.h"
#include "uMissionPhases.h"
#include "uPlayerWeapon.h"
#include "uShots.h"

using missiondriver::TPilot;
using shotstest::kDt;
using shotstest::kPlaneY;
using shotstest::ShotsTest;

namespace {

// Frees every bullet slot, its mesh and a rocket's trail.
void ClearBullets() {
  for (int i = 1; i <= 100; ++i) {
    TPlayerBullet& b = PlayerState.Bullets[i];
    if (b.Active == 0) continue;
    if (b.Kind != 0) mf->Particles->DeleteEmitter(PlayerState.TrailEmitters[i]);
    b.Mesh->Destroy();
    b = {};
  }
}

void ClearShots() {
  for (int i = 1; i <= 200; ++i) {
    if (Shots[i].Mesh) Shots[i].Mesh->Destroy();
    Shots[i] = {};
  }
}

// A player bullet (kind 0) or rocket (kind 1 or 2) standing at (x, 150, z) with speed vx;
// returns its slot.
int Bullet(std::uint8_t kind, double damage, float x, float z, double vx = 0) {
  int i = 1;
  while (PlayerState.Bullets[i].Active != 0) ++i;
  SpawnPlayerBullet(kind == 0 ? 1 : kRocketTemplate, kind, damage, vx, 0, 0, 0);
  PlayerState.Bullets[i].Mesh->SetPosition(x, kPlaneY, z);
  return i;
}

// An enemy shot standing at (x, y, z) (SpawnShot puts it 40 to the -z side of its point).
int Shot(float x, float y, float z, double damage, double vx = 0, double vz = 0) {
  int i = 1;
  while (Shots[i].Active != 0) ++i;
  SpawnShot(11, x, y, z + 40, damage, vx, vz);
  return i;
}

bool InScene(const std::shared_ptr<ITVMesh>& mesh) { return mesh && mesh->Object()->Attached(); }

// The slot of the first used map object whose instance is a turret, or 0.
int FindSceneryTemplate(const std::string& key) {
  for (int k = 1; k <= 50; ++k)
    if (SceneryTemplates[k] && SceneryTemplates[k]->GetName() == key) return k;
  return 0;
}

}  // namespace

// ---- Bullets and their targets ----

TEST_F(ShotsTest, ABulletHitsTheFirstActiveSlotCarryingTheKeyItsRayFound) {
  Start({.ship = 1, .mission = 0});
  const float bx = 300, bz = 0;
  struct TCase {
    const char* what;
    std::function<void()> arrange;
    int target;  // 0: the bullet flies on
  };
  std::shared_ptr<ITVMesh> scenery;
  const TCase cases[] = {
      {"nothing", [] {}, 0},
      {"the ship", [&] { shotstest::ShotsTest::ShipAt(bx, bz); }, 0},
      {"the shield",
       [&] {
         PlayerState.ShieldMesh->SetPosition(bx, kPlaneY, bz);
         PlayerState.ShieldMesh->Enable(-1);
       },
       0},
      {"the beam",
       [&] {
         PlayerState.BeamMesh->SetPosition(bx, kPlaneY, bz);
         PlayerState.BeamMesh->Enable(-1);
       },
       0},
      {"a scenery object",
       [&] {
         scenery = SceneryTemplates[1]->Duplicate(SceneryTemplates[1]->GetName(), -1);
         scenery->SetPosition(bx, kPlaneY, bz);
         scenery->Enable(-1);
       },
       0},
      {"an enemy shot", [&] { Shot(bx, kPlaneY, bz, 10); }, 0},
      {"an enemy", [&] { PlaceEnemy(5, bx, bz); }, 5},
      {"an enemy at 0 hit points", [&] { PlaceEnemy(6, bx, bz, 0); }, 6},
      {"a wreck, its body hidden",
       [&] {
         PlaceEnemy(7, bx, bz, kWreckHP);
         Enemies[7].Body->Enable(0);
       },
       0},
      {"one of three bodies under one key",
       [&] {
         PlaceEnemy(2, 1000, 300, 100, "twin").Active = 0;
         PlaceEnemy(4, 800, -300, 100, "twin");
         PlaceEnemy(9, bx, bz, 100, "twin");
       },
       4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearEnemies();
    ClearBullets();
    ClearShots();
    ShipAt(-200, 0);
    PlayerState.ShieldMesh->Enable(0);
    PlayerState.BeamMesh->Enable(0);
    if (scenery) scenery->Destroy();
    c.arrange();
    std::vector<double> hpBefore;
    for (int n = 1; n <= 20; ++n) hpBefore.push_back(Enemies[n].HP);
    const int score = MissionScore;
    const int i = Bullet(0, 15, bx, bz);

    PlayerBulletsPhase();

    for (int n = 1; n <= 20; ++n)
      EXPECT_DOUBLE_EQ(Enemies[n].HP, hpBefore[n - 1] - (n == c.target ? 15 : 0)) << "slot " << n;
    EXPECT_EQ(MissionScore, score + (c.target ? 1 : 0));
    EXPECT_EQ(PlayerState.Bullets[i].Active, c.target ? 0 : 1);
  }
  if (scenery) scenery->Destroy();
}

TEST_F(ShotsTest, AHitScoresBurnsSlowsAndSpinsTheEnemyAndFreesTheBullet) {
  Start({.ship = 1, .upgrades = {4}, .mission = 0});
  PilotProfiles.Completions(PilotSlot) = 2;
  TEnemyRecord& e = PlaceEnemy(3, 300, 0, 100);
  e.VX = 0.005;
  const int score = MissionScore;
  const int i = Bullet(0, 15, 300, 0);
  const std::shared_ptr<ITVMesh> mesh = PlayerState.Bullets[i].Mesh;

  PlayerBulletsPhase();

  EXPECT_DOUBLE_EQ(e.HP, 100 - (6 + 15));  // the damage upgrade adds 6
  EXPECT_EQ(MissionScore, score + 3);      // completions + 1
  EXPECT_DOUBLE_EQ(e.BurnRate, 0.01);
  EXPECT_EQ(e.SpinRate, 2);  // first mission only
  EXPECT_DOUBLE_EQ(e.VX, 0.01);
  EXPECT_TRUE(EmitterOn(e.Emitters[1].Handle));
  EXPECT_EQ(PlayerState.Bullets[i].Active, 0);
  EXPECT_FALSE(PlayerState.Bullets[i].Mesh);
  EXPECT_FALSE(InScene(mesh));

  // A rocket on an ordinary enemy: its trail goes with it, and nothing shakes. From the
  // second mission on a hit does not spin the enemy; a faster enemy keeps its speed.
  MissionIndex = 1;
  e.VX = 0.2;
  const double shake = CameraShake;
  const int r = Bullet(1, 120, 300, 0);
  const int trail = PlayerState.TrailEmitters[r];
  ASSERT_NE(EmitterOf(trail), nullptr);
  PlayerBulletsPhase();
  EXPECT_DOUBLE_EQ(e.HP, 79 - (6 + 120));
  EXPECT_DOUBLE_EQ(e.BurnRate, 0.02);
  EXPECT_EQ(e.SpinRate, 2);
  EXPECT_DOUBLE_EQ(e.VX, 0.2);
  EXPECT_EQ(PlayerState.Bullets[r].Active, 0);
  EXPECT_EQ(EmitterOf(trail), nullptr);
  EXPECT_EQ(CameraShake, shake);
}

// In the boss fight a third ray finds the boss actor; the hit goes to the boss's slot only
// once the boss has spawned in this mission into an active slot of 1..20.
TEST_F(ShotsTest, RayCHitsTheBossOnlyOnceTheBossHasSpawnedIntoAnActiveSlot) {
  Start({.ship = 1, .mission = 0});
  BossMode = 1;
  const float bx = 300, bz = 0;
  struct TCase {
    const char* what;
    std::uint8_t spawned;
    std::int32_t slot;
    bool slotActive;
    bool hit;
  };
  const TCase cases[] = {
      {"the boss in slot 3", 1, 3, true, true},
      {"no boss yet, slot 0", 0, 0, false, false},
      {"no boss yet, slot 3 left from an earlier mission", 0, 3, true, false},
      {"the boss's slot freed", 1, 3, false, false},
      {"a slot outside 1..20", 1, 21, false, false},
  };
  for (std::uint8_t kind : {0, 1}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (kind ? ", rocket" : ", bullet"));
      ClearEnemies();
      ClearBullets();
      Silence();
      BossSpawned = c.spawned;
      BossEnemySlot = c.slot;
      if (c.slotActive) {
        PlaceEnemy(3, 1000, 300, 2000);
        Enemies[3].Body->Enable(0);  // in the boss fight the boss is drawn as its actor
      }
      // Where the boss fight places it: 50 below the plane the bullets fly in.
      BossActor->SetPosition(bx, kPlaneY - 50, bz);
      BossActor->Enable(-1);
      const double shake = CameraShake;
      const int score = MissionScore;
      const int i = Bullet(kind, 15, bx, bz);

      PlayerBulletsPhase();

      EXPECT_EQ(PlayerState.Bullets[i].Active, c.hit ? 0 : 1);
      EXPECT_EQ(MissionScore, score + (c.hit ? 1 : 0));
      if (c.slotActive) {
        EXPECT_DOUBLE_EQ(Enemies[3].HP, c.hit ? 2000 - 15 : 2000);
      }
      // A rocket that hits the boss shakes the camera and sounds the big explosion.
      EXPECT_EQ(CameraShake, shake + (c.hit && kind ? 5 : 0));
      EXPECT_EQ(Sounding(SoundItem::Explosion3), c.hit && kind);
    }
  }
}

TEST_F(ShotsTest, BulletsMoveSpinAndLeaveBeyond500) {
  Start({.ship = 1, .mission = 0});
  const int gun = Bullet(0, 15, 480, 100, 0.5);
  const int rocket = Bullet(1, 120, 400, -100, 0.1);
  const int trail = PlayerState.TrailEmitters[rocket];
  const std::shared_ptr<ITVMesh> gunMesh = PlayerState.Bullets[gun].Mesh;

  PlayerBulletsPhase();  // the gun bullet reaches 495, the rocket 403

  EXPECT_FLOAT_EQ(gunMesh->GetPosition().x, 495);
  EXPECT_NEAR(gunMesh->GetRotation().z, 0.8 * kDt, 1e-3);
  EXPECT_FLOAT_EQ(PlayerState.Bullets[rocket].Mesh->GetPosition().x, 403);
  const glm::vec3 at = EmitterOf(trail)->Position;
  EXPECT_FLOAT_EQ(at.x, 403 - 11);
  EXPECT_FLOAT_EQ(at.z, -100);

  PlayerBulletsPhase();  // 510: gone
  EXPECT_EQ(PlayerState.Bullets[gun].Active, 0);
  EXPECT_FALSE(InScene(gunMesh));
  EXPECT_EQ(PlayerState.Bullets[rocket].Active, 1);
  EXPECT_DOUBLE_EQ(PlayerState.Bullets[gun].VX, 0);
}

TEST_F(ShotsTest, AHomingRocketSteersTowardTheNearestEnemyAhead) {
  Start({.ship = 1, .mission = 0});
  struct TCase {
    const char* what;
    float enemyZ;  // NAN: no enemy
    double vz;
  };
  const TCase cases[] = {
      {"no enemy ahead", NAN, 0},
      {"an enemy exactly at its z", 0, 0.3},
      {"an enemy to the +z side", 50, 0.3},
      {"an enemy to the -z side", -50, -0.3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearEnemies();
    ClearBullets();
    if (!std::isnan(c.enemyZ)) PlaceEnemy(4, 400, c.enemyZ);
    const int i = Bullet(2, 120, 0, 0, 0.1);
    PlayerBulletsPhase();
    EXPECT_DOUBLE_EQ(PlayerState.Bullets[i].VZ, c.vz);
    EXPECT_FLOAT_EQ(PlayerState.Bullets[i].Mesh->GetPosition().z, static_cast<float>(kDt * c.vz));
  }
}

TEST_F(ShotsTest, NearestEnemyTakesTheClosestLiveEnemyAheadOfTheShip) {
  Start({.ship = 1, .mission = 0});
  struct TEnemy {
    int slot;
    float x, z;
    double hp;
  };
  struct TCase {
    const char* what;
    std::vector<TEnemy> enemies;
    int nearest;
  };
  // The ship is at (-200, 0).
  const TCase cases[] = {
      {"none", {}, 255},
      {"one behind the ship", {{3, -300, 0, 100}}, 255},
      {"one level with the ship", {{3, -200, 50, 100}}, 255},
      {"an exploded wreck", {{3, 100, 0, kWreckHP}}, 255},
      {"one at 0 hit points", {{3, 100, 0, 0}}, 255},
      {"one 10000 away", {{3, 9800, 0, 100}}, 255},
      {"the nearer of two", {{2, 500, 0, 100}, {7, 0, 100, 100}}, 7},
      {"a tie keeps the lower slot", {{9, 0, 100, 100}, {4, 0, -100, 100}}, 4},
      {"a wreck nearer than a live one", {{2, -100, 0, kWreckHP}, {5, 600, 0, 100}}, 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearEnemies();
    for (const TEnemy& e : c.enemies) PlaceEnemy(e.slot, e.x, e.z, e.hp);
    EXPECT_EQ(NearestEnemy(), c.nearest);
  }
  // A free slot is not looked at, whatever it held.
  ClearEnemies();
  PlaceEnemy(6, 0, 0).Active = 0;
  EXPECT_EQ(NearestEnemy(), 255);
}

// ---- Enemy shots ----

TEST_F(ShotsTest, SpawnShotTakesTheFirstFreeOfSlots1To99) {
  Start({.ship = 1, .mission = 0});
  Shots[1].Active = 1;  // a slot that is taken is passed over
  SpawnShot(22, 100, 230, 60, 12.5, -0.45, 0.2);
  const TShotRecord& s = Shots[2];
  ASSERT_EQ(s.Active, 1);
  EXPECT_EQ(s.Mesh->GetName(), "gracz_naboj2");
  EXPECT_EQ(s.Mesh->Object()->Model, ShotTemplates[22]->Object()->Model);
  const TVVector p = s.Mesh->GetPosition();
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_FLOAT_EQ(p.y, 230);
  EXPECT_FLOAT_EQ(p.z, 20);  // 40 to the -z side
  EXPECT_TRUE(s.Mesh->IsEnabled());
  EXPECT_FALSE(s.Mesh->Object()->RayTarget);  // bullets' rays pass through shots
  EXPECT_DOUBLE_EQ(s.VX, -0.45);
  EXPECT_DOUBLE_EQ(s.VZ, 0.2);
  EXPECT_EQ(s.Damage, 12);  // halves round to the even integer
  SpawnShot(22, 100, 230, 60, 13.5, -0.45, 0.2);
  EXPECT_EQ(Shots[3].Damage, 14);

  for (int i = 1; i <= 99; ++i) Shots[i].Active = 1;
  SpawnShot(22, 100, 230, 60, 10, -0.45, 0.2);
  EXPECT_EQ(Shots[100].Active, 0);  // slots 100..200 are never used
  for (int i = 1; i <= 99; ++i) Shots[i].Active = 0;
}

TEST_F(ShotsTest, EnemyFireUsesTheEnemysShotModelAndPlaysTheShotSound) {
  Start({.ship = 1, .mission = 2});
  PlaceEnemy(6, 500, 0).ShotModel = 7;
  Silence();
  EnemyFire(6, 500, 140, 30, 0.5);
  const TShotRecord& s = Shots[1];
  ASSERT_EQ(s.Active, 1);
  EXPECT_EQ(s.Mesh->Object()->Model, ShotTemplates[17]->Object()->Model);
  EXPECT_DOUBLE_EQ(s.VX, -0.6);
  EXPECT_DOUBLE_EQ(s.VZ, 0.4);
  EXPECT_GE(s.Damage, 5 + 2);
  EXPECT_LE(s.Damage, 9 + 2);
  EXPECT_TRUE(Sounding(SoundItem::EnemyShot));

  EnemyFire(-1, 500, 140, 30, 0);  // no enemy: shot model 1
  EXPECT_EQ(Shots[2].Mesh->Object()->Model, ShotTemplates[11]->Object()->Model);
  EXPECT_DOUBLE_EQ(Shots[2].VZ, 0);

  // With every slot taken the sound still plays.
  for (int i = 1; i <= 99; ++i) Shots[i].Active = 1;
  Silence();
  EnemyFire(6, 500, 140, 30, 0);
  EXPECT_TRUE(Sounding(SoundItem::EnemyShot));
  for (int i = 1; i <= 99; ++i) Shots[i].Active = 0;
}

TEST_F(ShotsTest, AShotHitsInsideTheShipsBoxOf30EitherWayInXAndZ) {
  Start({.ship = 1, .mission = 0});
  struct TCase {
    float dx, dy, dz;
    bool hit;
  };
  const TCase cases[] = {
      {0, 0, 0, true},       {29.9f, 0, 0, true},   {-29.9f, 0, 0, true},  {30, 0, 0, false},
      {-30, 0, 0, false},    {0, 0, 29.9f, true},   {0, 0, -29.9f, true},  {0, 0, 30, false},
      {0, 0, -30, false},    {29.9f, 0, -29.9f, true},
      {0, 200, 0, true},  // height is not compared
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ", " + std::to_string(c.dz));
    ClearShots();
    PlayerState.Life = 100;
    PlayerState.Armour = 0;
    DamageTaken = 0;
    const int i = Shot(-200 + c.dx, kPlaneY + c.dy, c.dz, 10);
    EnemyShotsPhase();
    EXPECT_EQ(PlayerState.Life, c.hit ? 85 : 100);
    EXPECT_EQ(Shots[i].Active, c.hit ? 0 : 1);
    EXPECT_EQ(DamageTaken, c.hit ? 10 : 0);
  }
}

// Armour takes a hit first, life once the armour is gone; both stop at 0; the warning
// sounds at every hit that leaves life at 30 or less.
TEST_F(ShotsTest, AShotHitTakesArmourThenLifeByTheCampaignsAndTheArmourUpgrade) {
  Start({.ship = 1, .mission = 0});
  struct TCase {
    int armour, life, damage, completions, u5;
    int armourAfter, lifeAfter;
    bool warning;
  };
  const TCase cases[] = {
      {1, 100, 10, 0, 1, 0, 100, false},   // 1 - (10 - 2): clamped at 0
      {0, 100, 10, 0, 1, 0, 85, false},    // then life: 10 + 5
      {100, 100, 10, 2, 0, 68, 100, false},  // 10 + 11 x 2
      {0, 100, 10, 2, 0, 0, 77, false},    // 10 + 5 + 8
      {0, 45, 10, 0, 0, 0, 30, true},
      {0, 46, 10, 0, 0, 0, 31, false},
      {0, 10, 10, 0, 0, 0, 0, true},
      {50, 20, 10, 0, 0, 40, 20, true},  // armour hit, life already low
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("armour " + std::to_string(c.armour) + " life " + std::to_string(c.life) + " C " +
                 std::to_string(c.completions) + " U5 " + std::to_string(c.u5));
    ClearShots();
    Silence();
    PlayerState.Armour = c.armour;
    PlayerState.Life = c.life;
    PilotProfiles.Completions(PilotSlot) = static_cast<std::uint8_t>(c.completions);
    PilotProfiles.Upgrades(PilotSlot, 5) = c.u5;
    Shot(-200, kPlaneY, 0, c.damage);
    EnemyShotsPhase();
    EXPECT_EQ(PlayerState.Armour, c.armourAfter);
    EXPECT_EQ(PlayerState.Life, c.lifeAfter);
    EXPECT_TRUE(Sounding(SoundItem::PlayerHit));
    EXPECT_EQ(Sounding(SoundItem::Alarm), c.warning);
  }
}

// Upgrade flags as large or as small as the profile's 32-bit fields can hold go through the
// hits that use them without overflowing: the armour that a shot or a ram leaves stops at
// the end of its range (or at 0, as always) and the one-second timer caps it as usual; a
// bullet's damage grows by six times the flag; an enemy's spin rate at its largest stays
// there; the boss's hit points, taken from its record, stop at the ends of their range, also
// under the blast.
TEST_F(ShotsTest, UpgradeFlagsAtTheIntegerLimitsGoThroughTheHits) {
  Start({.ship = 1, .mission = 0});
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  for (const std::int32_t flag : {kMost, kLeast}) {
    SCOPED_TRACE("flag " + std::to_string(flag));
    PilotProfiles.Upgrades(PilotSlot, 4) = flag;  // damage
    PilotProfiles.Upgrades(PilotSlot, 5) = flag;  // armour
    PilotProfiles.Upgrades(PilotSlot, 1) = 1;     // armour regeneration
    BossMode = 0;
    const std::int32_t armourAfter = flag > 0 ? kMost : 0;

    ClearShots();
    PlayerState.Armour = 50;
    PlayerState.Life = 100;
    Shot(-200, kPlaneY, 0, 10);
    EnemyShotsPhase();
    EXPECT_EQ(PlayerState.Armour, armourAfter) << "shot";
    EXPECT_EQ(PlayerState.Life, 100);

    ClearEnemies();
    PlayerState.Armour = 50;
    PlaceEnemy(3, -200 + 40, 0, 50);
    EnemiesPhase();
    EXPECT_EQ(Enemies[3].HP, kWreckHP);
    EXPECT_EQ(PlayerState.Armour, armourAfter) << "ram";

    ClearEnemies();
    D().Frame();  // the form's timers run from the first mission frame on
    D().AdvanceClock(1000);
    D().Frame();
    EXPECT_EQ(PlayerState.Armour, flag > 0 ? 90 : 1) << "one second later";

    TEnemyRecord& e = PlaceEnemy(3, 300, 0, 100);
    e.SpinRate = kMost;
    Bullet(0, 15, 300, 0);
    PlayerBulletsPhase();
    EXPECT_DOUBLE_EQ(e.HP, 100 - (6.0 * flag + 15));
    EXPECT_EQ(e.SpinRate, kMost);

    BossMode = 1;
    EnemiesPhase();
    const std::int32_t bossHP = flag > 0 ? kLeast : kMost;
    EXPECT_EQ(BossHP, bossHP);
    WeaponCooldowns[4] = 0;
    SelectedSecondary = 5;  // the blast
    MouseBtn2 = 1;
    FireSecondary();
    MouseBtn2 = 0;
    EXPECT_EQ(BossHP, flag > 0 ? kLeast : kMost - 100);
  }
}

TEST_F(ShotsTest, InvulnerabilityAndTheShieldLetShotsFlyThroughTheShip) {
  Start({.ship = 1, .mission = 0});
  for (int which : {0, 1}) {
    SCOPED_TRACE(which ? "shield" : "invulnerable");
    ClearShots();
    Invulnerable = which == 0;
    if (which) PlayerState.ShieldMesh->Enable(-1);
    PlayerState.Life = 100;
    const int i = Shot(-200, kPlaneY, 0, 10, -0.6);
    EnemyShotsPhase();
    EXPECT_EQ(PlayerState.Life, 100);
    EXPECT_EQ(DamageTaken, 0);
    EXPECT_EQ(Shots[i].Active, 1);
    EXPECT_FLOAT_EQ(Shots[i].Mesh->GetPosition().x, -200 - 0.6f * kDt);
    Invulnerable = 0;
    PlayerState.ShieldMesh->Enable(0);
  }
}

TEST_F(ShotsTest, TheDamageSkinFollowsDamageTakenInStepsOf20) {
  Start({.ship = 1, .mission = 0});
  struct TCase {
    int damageTaken, skin;  // before the hit
    int skinAfter;
  };
  const TCase cases[] = {
      {0, 0, 1}, {10, 1, 1}, {20, 1, 2}, {30, 2, 2}, {40, 2, 3}, {50, 3, 3}, {60, 3, 4}, {70, 4, 4}, {200, 4, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("damage taken " + std::to_string(c.damageTaken));
    ClearShots();
    PlayerState.Life = 100;
    DamageTaken = c.damageTaken;
    PilotProfiles.Skin(PilotSlot) = c.skin;
    Shot(-200, kPlaneY, 0, 1);
    EnemyShotsPhase();
    EXPECT_EQ(DamageTaken, c.damageTaken + 10);
    EXPECT_EQ(PilotProfiles.Skin(PilotSlot), c.skinAfter);
  }
}

TEST_F(ShotsTest, ShotsMoveByTheirSpeedsAndLeaveBelowMinus500) {
  Start({.ship = 1, .mission = 0});
  const int leaving = Shot(-490, kPlaneY, 300, 10, -0.6);
  const int staying = Shot(-480, kPlaneY, 300, 10, -0.6, 0.1);
  const std::shared_ptr<ITVMesh> gone = Shots[leaving].Mesh;
  EnemyShotsPhase();
  EXPECT_EQ(Shots[leaving].Active, 0);
  EXPECT_DOUBLE_EQ(Shots[leaving].VX, 0);
  EXPECT_FALSE(InScene(gone));
  EXPECT_EQ(Shots[staying].Active, 1);
  const TVVector p = Shots[staying].Mesh->GetPosition();
  EXPECT_FLOAT_EQ(p.x, -498);
  EXPECT_FLOAT_EQ(p.z, 303);
}

// ---- Scenery, turrets, ground and beam ----

class TurretTest : public ShotsTest {
protected:
  // A turret of the map's own model as map object `index`, standing at (x, 0, z); every
  // other turret of the map reloads for ever.
  void PlaceTurret(int index, float x, float z) {
    const int t = FindSceneryTemplate("!cannon.tvm");
    ASSERT_NE(t, 0) << "the map has no turret model";
    for (int i = 1; i <= 1000; ++i) TurretReload[i] = 1e9;
    TurretReload[index] = 0;
    MapData.Objects[index].Used = 1;
    MapData.Objects[index].RotX = MapData.Objects[index].RotY = MapData.Objects[index].RotZ = 0;
    SceneryMeshes[index] = SceneryTemplates[t]->Duplicate("!cannon.tvm", -1);
    SceneryMeshes[index]->SetPosition(x, 0, z);
    SceneryMeshes[index]->Enable(-1);
  }
  static int FreeObject() {
    for (int i = 1000; i >= 1; --i)
      if (!MapData.Objects[i].Used) return i;
    return 0;
  }
};

TEST_F(TurretTest, ATurretFiresThreeShotsAtAShipNearerThan1000) {
  Start({.ship = 1, .mission = 2});
  const int j = FreeObject();
  // The turret scrolls 3 units toward the ship before it measures.
  PlaceTurret(j, -200 + 999 + 3, 0);
  Silence();
  SceneryAndTurrets();

  ASSERT_EQ(ActiveShots(), 3);
  struct TExpected {
    int templ;
    double vx, vz;
  };
  const TExpected volley[] = {{22, -0.45, 0.2}, {22, -0.45, -0.2}, {24, -0.5, 0}};
  for (int k = 0; k < 3; ++k) {
    const TShotRecord& s = Shots[k + 1];
    EXPECT_EQ(s.Mesh->Object()->Model, ShotTemplates[volley[k].templ]->Object()->Model);
    EXPECT_DOUBLE_EQ(s.VX, volley[k].vx);
    EXPECT_DOUBLE_EQ(s.VZ, volley[k].vz);
    EXPECT_EQ(s.Damage, 2 * 2 + 20);
    const TVVector p = s.Mesh->GetPosition();
    EXPECT_FLOAT_EQ(p.x, 799);
    EXPECT_FLOAT_EQ(p.y, 80);
    EXPECT_FLOAT_EQ(p.z, 30 - 40);
  }
  EXPECT_TRUE(Sounding(SoundItem::Cannon));
  EXPECT_NEAR(TurretReload[j], 40 - 0.01 * kDt, 1e-9);

  // At 1000 it does not fire.
  ClearShots();
  PlaceTurret(j, -200 + 1000 + 3, 0);
  SceneryAndTurrets();
  EXPECT_EQ(ActiveShots(), 0);
}

TEST_F(TurretTest, ATurretReloadsFor4SecondsAndFiresInTheBossFightAndWhileTimeStands) {
  Start({.ship = 1, .mission = 0});
  const int j = FreeObject();
  PlaceTurret(j, 300, 0);
  const int unused = j - 1;
  ASSERT_EQ(MapData.Objects[unused].Used, 0);
  TurretReload[unused] = 5;

  SceneryAndTurrets();
  EXPECT_EQ(ActiveShots(), 3);
  EXPECT_NEAR(TurretReload[unused], 5 - 0.3, 1e-9);  // every entry runs down, used or not
  // 40 / (0.01 per ms) = 4000 ms: the 134th frame after the volley fires again.
  for (int k = 0; k < 133; ++k) SceneryAndTurrets();
  EXPECT_EQ(ActiveShots(), 3);
  SceneryAndTurrets();
  EXPECT_EQ(ActiveShots(), 6);

  struct TCase {
    const char* what;
    std::uint8_t boss, timeStop, frozen;
  };
  for (const TCase& c : {TCase{"boss fight", 1, 0, 0}, TCase{"time stop", 0, 1, 0}, TCase{"cease-fire", 0, 0, 1}}) {
    SCOPED_TRACE(c.what);
    ClearShots();
    TurretReload[j] = 0;
    BossMode = c.boss;
    TimeStop = c.timeStop;
    EnemyFireFrozen = c.frozen;
    SceneryAndTurrets();
    EXPECT_EQ(ActiveShots(), 3);
  }
  BossMode = TimeStop = EnemyFireFrozen = 0;
}

TEST_F(TurretTest, SceneryAndGroundScrollUnlessTheBossFightOrTimeStopHoldsThem) {
  Start({.ship = 1, .mission = 0});
  const int j = FreeObject();
  PlaceTurret(j, 2000, 0);
  struct TCase {
    std::uint8_t boss, timeStop;
    float moved;
  };
  for (const TCase& c : {TCase{0, 0, 0.1f * kDt}, TCase{1, 0, 0}, TCase{0, 1, 0}}) {
    SCOPED_TRACE("boss " + std::to_string(c.boss) + " time stop " + std::to_string(c.timeStop));
    BossMode = c.boss;
    TimeStop = c.timeStop;
    const float object = SceneryMeshes[j]->GetPosition().x;
    const float ground = Landscape->GetPosition().x;
    SceneryAndTurrets();
    GroundScroll();
    EXPECT_FLOAT_EQ(SceneryMeshes[j]->GetPosition().x, object - c.moved);
    EXPECT_FLOAT_EQ(Landscape->GetPosition().x, ground - c.moved);
  }
  BossMode = TimeStop = 0;
}

TEST_F(TurretTest, InSpaceTheObjectsSpinAndNoGroundMoves) {
  Start({.ship = 1, .mission = 3});
  ASSERT_NE(MapData.SpaceMap, 0);
  int j = 0;
  for (int i = 1; i <= 1000 && !j; ++i)
    if (MapData.Objects[i].Used) j = i;
  ASSERT_NE(j, 0);
  MapData.Objects[j].RotX = MapData.Objects[j].RotZ = 0;
  MapData.Objects[j].RotY = 0.05;
  SceneryMeshes[j]->SetRotation(0, 0, 0);
  const float x = SceneryMeshes[j]->GetPosition().x;
  SceneryAndTurrets();
  GroundScroll();  // no terrain on a space map: nothing to move, nothing to fail
  EXPECT_NEAR(SceneryMeshes[j]->GetRotation().y, 0.05 * kDt, 1e-3);
  EXPECT_FLOAT_EQ(SceneryMeshes[j]->GetPosition().x, x - 0.1f * kDt);
}

TEST_F(ShotsTest, TheBeamBurnsEnemiesInTheShipsLaneAheadOrBehind) {
  Start({.ship = 1, .mission = 0});
  ShipAt(-200, 100);
  struct TCase {
    float x, z;
    bool beam;
    bool burns;
  };
  const TCase cases[] = {
      {300, 100, true, true},    {300, 129.9f, true, true}, {300, 70.1f, true, true},
      {300, 130, true, false},   {300, 70, true, false},    {-600, 100, true, true},  // behind the ship
      {300, 100, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("enemy at " + std::to_string(c.x) + ", " + std::to_string(c.z) + (c.beam ? " beam" : " no beam"));
    ClearEnemies();
    PlayerState.BeamMesh->Enable(c.beam ? -1 : 0);
    PlaceEnemy(8, c.x, c.z, 100);
    PlaceEnemy(9, c.x, c.z, kWreckHP);  // hit points are not looked at
    BeamDamage();
    EXPECT_NEAR(Enemies[8].HP, c.burns ? 100 - 0.3 * kDt : 100, 1e-9);
    EXPECT_NEAR(Enemies[9].HP, c.burns ? kWreckHP - 0.3 * kDt : kWreckHP, 1e-9);
  }
  PlayerState.BeamMesh->Enable(0);
}

// ---- Explosions and shake ----

TEST_F(ShotsTest, DestroyEnemyExplodesTheEnemyIntoADriftingWreck) {
  Start({.ship = 1, .mission = 0});
  TEnemyRecord& e = PlaceEnemy(5, 250, -40, -3);
  mf->Particles->EnableEmitter(e.Emitters[6].Handle, -1);
  mf->Particles->EnableEmitter(e.Emitters[2].Handle, -1);
  mf->Particles->EnableEmitter(e.Emitters[1].Handle, -1);
  // The smoke trail starts from values that the explosion must all replace.
  ITVGlobals& g = *mf->Globals;
  mf->Particles->SetEmitterFlag(e.Emitters[1].Handle, -1);
  mf->Particles->SetEmitterPower(e.Emitters[1].Handle, 50);
  mf->Particles->SetEmitterDirection(e.Emitters[1].Handle, 0, g.MakeVector(0.5f, 0.5f, 0.5f),
                                     g.MakeVector(0.25f, 0.25f, 0.25f));
  // A seed whose two scatter vectors differ and each hold -1, 0 and 1 once, so that the
  // order of the draws shows: each vector is drawn z, y, x, the first one first.
  std::uint32_t seed = 0;
  glm::vec3 first{}, second{};
  const auto distinct = [](const glm::vec3& v) { return v.x != v.y && v.y != v.z && v.x != v.z; };
  for (std::uint32_t k = 1; k < 1000 && seed == 0; ++k) {
    rt::RandSeed(k);
    for (glm::vec3* v : {&first, &second}) {
      v->z = static_cast<float>(rt::Random(3) - 1);
      v->y = static_cast<float>(rt::Random(3) - 1);
      v->x = static_cast<float>(rt::Random(3) - 1);
    }
    if (distinct(first) && distinct(second) && first != second) seed = k;
  }
  ASSERT_NE(seed, 0u);
  const int killed = EnemiesKilled;
  CameraShake = 1;

  rt::RandSeed(seed);
  DestroyEnemy(5);

  EXPECT_EQ(e.HP, kWreckHP);
  EXPECT_EQ(EnemiesKilled, killed + 1);
  EXPECT_FALSE(e.Body->IsEnabled());
  for (int k : {3, 4, 5}) EXPECT_TRUE(EmitterOn(e.Emitters[k].Handle)) << k;
  for (int k : {6, 2}) EXPECT_FALSE(EmitterOn(e.Emitters[k].Handle)) << k;
  const tvcore::Emitter* trail = EmitterOf(e.Emitters[1].Handle);
  EXPECT_TRUE(trail->Enabled);  // the smoke trail keeps smoking, scattered
  EXPECT_FALSE(trail->Flag);
  EXPECT_FLOAT_EQ(trail->Power, 10);
  EXPECT_TRUE(trail->DirectionFlag);
  EXPECT_EQ(trail->Direction, second);
  EXPECT_EQ(trail->Spread, first);
  EXPECT_DOUBLE_EQ(e.VX, 0.3);
  EXPECT_DOUBLE_EQ(ExplosionLight, 500);
  EXPECT_DOUBLE_EQ(CameraShake, 6);  // AddCameraShake: + 5
  const tvcore::KeyRegistry<tvcore::Light>& lights = tvcore::Current().lights;
  const tvcore::Light* boom = lights.Get(lights.Find("boomlight"));
  ASSERT_NE(boom, nullptr);
  EXPECT_FLOAT_EQ(boom->position.x, 250);
  EXPECT_FLOAT_EQ(boom->position.z, -40);
}

// ---- Through whole mission frames ----

TEST_F(ShotsTest, TheGunsVolleysHitAnEnemyAheadThroughTheMissionFrame) {
  Start({.ship = 1, .mission = 0});
  TEnemyRecord& e = PlaceEnemy(4, 100, 0, 1000);
  D().Frame({tvtest::Key(DIK_SPACE)});
  D().Frames(40);
  D().Frame({tvtest::Key(DIK_SPACE, false)});
  EXPECT_LT(e.HP, 1000);
  EXPECT_GT(e.BurnRate, 0);
  EXPECT_GT(MissionScore, 0);
  // Every bullet that hit is gone; those still flying are behind the enemy or past it.
  for (int i = 1; i <= 100; ++i)
    if (PlayerState.Bullets[i].Active) {
      const float x = PlayerState.Bullets[i].Mesh->GetPosition().x;
      EXPECT_TRUE(x < 60 || x > 140) << x;
    }
}

TEST_F(TurretTest, ATurretsVolleyHitsTheShipThroughTheMissionFrame) {
  Start({.ship = 1, .mission = 0});
  PlaceTurret(FreeObject(), 100, 0);
  const int life = PlayerState.Life, armour = PlayerState.Armour;
  D().Frames(40);
  EXPECT_GE(DamageTaken, 10);
  EXPECT_LT(PlayerState.Life + PlayerState.Armour, life + armour);
  EXPECT_GE(PilotProfiles.Skin(PilotSlot), 1);
}
