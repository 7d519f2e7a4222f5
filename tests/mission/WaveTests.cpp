// Enemy creation and waves through the real game on the generated data set: the formations of
// the wave decision, the slot search with the table full, the values of the enemy type files,
// the wave clock and the boss's entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "Errors.h"
#include "ITVActor.h"
#include "ITVMesh.h"
#include "MissionDriver.h"
#include "Random.h"
#include "uMain.h"
#include "uMapData.h"
#include "uMenu.h"
#include "uMissionState.h"
#include "uProfiles.h"
#include "uWaves.h"

using missiondriver::MissionTest;

namespace {

class WaveTest : public MissionTest {
protected:
  void Start(int mission = 0) {
    D().StartMission({.ship = 1, .mission = mission});
    ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
    ASSERT_EQ(ScreenState, 200);
    D().Frame();  // one frame presented: the engine's frame time is the fixed one
  }

  // Every enemy taken out of the scene and its slot freed, as if it had left the playfield.
  static void ClearEnemies() {
    for (TEnemyRecord& e : Enemies) {
      if (e.Active == 0) continue;
      e.Body->Destroy();
      e.Powerup->Destroy();
      e.Active = 0;
    }
  }

  // Nothing of the mission left for a lane test to meet: the ship and the scenery hidden,
  // the enemies gone.
  static void ClearTheField() {
    ClearEnemies();
    PlayerState.ShipMesh->Enable(0);
    for (int i = 1; i <= kMapObjects; ++i)
      if (SceneryMeshes[i]) SceneryMeshes[i]->Enable(0);
  }

  // A solid box of the given size centred at (x, 190, z), the height of the lane tests.
  static std::shared_ptr<ITVMesh> Block(float x, float z, float sizeX, float sizeZ) {
    auto mesh = mf->Scene->CreateMesh("block");
    mesh->CreateBox(sizeX, 100, sizeZ);
    mesh->SetPosition(x, 190, z);
    return mesh;
  }

  static int ActiveSlots() {
    int n = 0;
    for (const TEnemyRecord& e : Enemies) n += e.Active != 0 ? 1 : 0;
    return n;
  }

  // Rewrites the value lines 8..18 of the type file of enemy type 1 of this map.
  std::string RewriteTypeOne(int spins, int spinRange, int hp, int glow, int shotModel) {
    const std::string name = EnemyTemplates[1]->GetName();
    const std::string path = D().Detach("data/" + name + ".dat");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "; enemy type\r\n" << name << "\r\n; scale\r\n1.0\r\n; turn\r\n0\r\n";
    out << "; spins\r\n" << spins << "\r\n; spin range\r\n" << spinRange << "\r\n; unused\r\n7\r\n";
    out << "; hit points\r\n" << hp << "\r\n; glow\r\n" << glow << "\r\n; shot model\r\n" << shotModel << "\r\n";
    return "data\\" + name + ".dat";
  }
};

// The draws of one wave decision whose lane is free at try `freeTry` (the tries before it
// found their lanes blocked), made from a seed as SpawnWave makes them: base x, base z (the
// first z draw subtracted), the wave's lateral speed, the type and the formation.
struct TPredictedWave {
  double x, z, vz;
  int type, formation;
};
TPredictedWave PredictWave(std::uint32_t seed, int typeCount, int freeTry = 1) {
  rt::RandSeed(seed);
  TPredictedWave w{};
  for (int t = 1; t <= freeTry; ++t) {
    w.x = rt::Random(200) + 850;
    const int z1 = rt::Random(300);
    w.z = rt::Random(300) - z1 + 1;
  }
  const int v1 = rt::Random(24);
  w.vz = (v1 - rt::Random(24)) / 100.0;
  w.type = rt::Random(typeCount) + 1;
  w.formation = rt::Random(8);
  return w;
}

// Seeds far apart in the generator's sequence: neighbouring seeds give draws that follow
// each other too closely to reach every formation.
std::uint32_t SpreadSeed(std::uint32_t k) { return k * 2654435761u; }

// The first spread seed whose wave has formation `formation` and whose first lane is free;
// 0, and a failure, when none of the first ten thousand has.
std::uint32_t SeedOfFormation(int formation) {
  for (std::uint32_t k = 1; k <= 10000; ++k) {
    const TPredictedWave w = PredictWave(SpreadSeed(k), EnemyTypeCount);
    if (w.formation == formation && !LaneBlocked(w.x, w.z)) return SpreadSeed(k);
  }
  ADD_FAILURE() << "no seed gives formation " << formation << " in a free lane";
  return 0;
}

struct TMember {
  double dx, dz;
};

}  // namespace

// Every formation, found by its seed and made by the real wave decision: members in table
// order in slots 1, 2, 3, at the base position plus their offsets, at the entry height, all
// of the wave's type and speeds.
TEST_F(WaveTest, EachFormationPlacesItsMembersInOrder) {
  Start();
  const std::array<std::vector<TMember>, 8> formations{{
      {},
      {{0, 0}, {-150, 0}, {-300, 0}},
      {{-150, -150}, {150, -150}, {0, 0}},
      {{0, 0}, {150, 150}, {150, -150}},
      {{0, 0}, {-150, -150}, {-150, 150}},
      {{0, 0}},
      {{-150, -150}, {0, 0}, {150, 150}},
      {{150, -150}, {0, 0}, {-150, 150}},
  }};
  for (int formation = 0; formation < 8; ++formation) {
    const std::uint32_t seed = SeedOfFormation(formation);
    ASSERT_NE(seed, 0u);
    const TPredictedWave w = PredictWave(seed, EnemyTypeCount);
    SCOPED_TRACE("formation " + std::to_string(w.formation) + ", seed " + std::to_string(seed));

    ClearEnemies();
    const std::int32_t spawnedBefore = EnemiesSpawned;
    rt::RandSeed(seed);
    SpawnWave();

    const std::vector<TMember>& members = formations[static_cast<std::size_t>(w.formation)];
    EXPECT_EQ(ActiveSlots(), static_cast<int>(members.size()));
    EXPECT_EQ(EnemiesSpawned - spawnedBefore, static_cast<int>(members.size()));
    for (std::size_t m = 0; m < members.size(); ++m) {
      const TEnemyRecord& e = Enemies[static_cast<int>(m) + 1];
      ASSERT_EQ(e.Active, 1) << "member " << m;
      EXPECT_EQ(e.Type, w.type);
      EXPECT_DOUBLE_EQ(e.X, w.x + members[m].dx) << "member " << m;
      EXPECT_DOUBLE_EQ(e.Z, w.z + members[m].dz) << "member " << m;
      EXPECT_DOUBLE_EQ(e.VX, 0.2);
      EXPECT_DOUBLE_EQ(e.VZ, w.vz);
      const TVVector body = e.Body->GetPosition();
      EXPECT_FLOAT_EQ(body.x, static_cast<float>(w.x + members[m].dx));
      EXPECT_FLOAT_EQ(body.y, 190);
      EXPECT_FLOAT_EQ(body.z, static_cast<float>(w.z + members[m].dz));
      EXPECT_TRUE(e.Body->IsEnabled());
      EXPECT_EQ(e.Body->GetName().rfind("Przeciwnik_" + std::to_string(m + 1) + "_Sr", 0), 0u) << e.Body->GetName();
    }
  }
}

// The slot search looks at all twenty slots; with none free a member is left out, uncounted,
// and the enemies in the slots keep their bodies.
TEST_F(WaveTest, SlotSearchTakesTheFirstFreeSlotAndNeverABusyOne) {
  Start();
  for (int i = 1; i <= 20; ++i) SpawnEnemy(static_cast<std::uint8_t>(i), 1, 900, 0, 0.2, 0);
  EXPECT_EQ(FreeEnemySlot(), 0) << "no slot is free";
  Enemies[7].Active = 0;
  EXPECT_EQ(FreeEnemySlot(), 7);
  Enemies[3].Active = 0;
  EXPECT_EQ(FreeEnemySlot(), 3);
  for (int i = 1; i <= 19; ++i) Enemies[i].Active = 1;
  Enemies[20].Active = 0;
  EXPECT_EQ(FreeEnemySlot(), 20) << "slot 20 is searched like the others";

  // A three-member wave into one free slot: the first member takes slot 20, the others are
  // not made.
  const std::uint32_t seed = SeedOfFormation(1);
  ASSERT_NE(seed, 0u);
  std::array<std::shared_ptr<ITVMesh>, 21> bodies;
  for (int i = 1; i <= 19; ++i) bodies[static_cast<std::size_t>(i)] = Enemies[i].Body;
  const std::int32_t spawnedBefore = EnemiesSpawned;
  rt::RandSeed(seed);
  SpawnWave();
  EXPECT_EQ(EnemiesSpawned - spawnedBefore, 1);
  EXPECT_EQ(Enemies[20].Active, 1);
  EXPECT_DOUBLE_EQ(Enemies[20].X, PredictWave(seed, EnemyTypeCount).x);
  for (int i = 1; i <= 19; ++i) EXPECT_EQ(Enemies[i].Body, bodies[static_cast<std::size_t>(i)]) << "slot " << i;

  // In boss mode with every slot taken the boss waits for a later tick.
  BossMode = 1;
  BossSpawned = 0;
  SpawnWave();
  EXPECT_EQ(BossSpawned, 0);
  Enemies[5].Active = 0;
  SpawnWave();
  EXPECT_EQ(BossSpawned, 1);
  EXPECT_EQ(Enemies[5].Type, 19);
  EXPECT_EQ(BossEnemySlot, 5);
}

// The lane test: three segments at height 190 through z, z - 150 and z + 150, from 1400 behind
// x to 500 beyond it. An object on any of them blocks the lane; one between them, or beyond
// their ends, does not.
TEST_F(WaveTest, LaneBlockedMeetsObjectsOnItsThreeSegments) {
  Start();
  ClearTheField();
  const double x = 900, z = 1;
  struct TCase {
    const char* what;
    float at, side;  // the object's x and z
    bool blocked;
  };
  const TCase cases[] = {
      {"on the middle segment", 900, 1, true},
      {"on the segment 150 to the -z side", 900, -149, true},
      {"on the segment 150 to the +z side", 900, 151, true},
      {"between two segments", 900, 76, false},
      {"beyond the segments", 900, 230, false},
      {"at the near end", -495, 1, true},
      {"behind the near end", -510, 1, false},
      {"at the far end", 1395, 1, true},
      {"past the far end", 1410, 1, false},
  };
  EXPECT_FALSE(LaneBlocked(x, z)) << "an empty field";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto block = Block(c.at, c.side, 4, 4);
    EXPECT_EQ(LaneBlocked(x, z), c.blocked);
    block->Destroy();
  }
}

// A wave takes the first of its up to 20 tries whose lane is free; when all 20 lanes are
// blocked the wave is dropped, and nothing more is drawn for it.
TEST_F(WaveTest, AWaveTakesTheFirstFreeOfTwentyLanesOrIsDropped) {
  Start();
  ClearTheField();
  // Two walls across the wave zone leave free only the lanes of a base z in -20..20.
  Block(900, -585.25f, 100, 829.5f);
  Block(900, 585.25f, 100, 829.5f);
  const auto firstFreeTry = [](std::uint32_t seed) {
    rt::RandSeed(seed);
    for (int t = 1; t <= 20; ++t) {
      rt::Random(200);
      const int z1 = rt::Random(300);
      const int z = rt::Random(300) - z1 + 1;
      if (z >= -20 && z <= 20) return t;
    }
    return 0;
  };
  for (int freeTry : {1, 2, 20, 0}) {
    SCOPED_TRACE(freeTry == 0 ? std::string("every lane blocked") : "free at try " + std::to_string(freeTry));
    // A seed whose first free lane comes at that try, with a one-member formation.
    std::uint32_t seed = 0;
    for (std::uint32_t k = 1; k <= 100000 && seed == 0; ++k)
      if (firstFreeTry(SpreadSeed(k)) == freeTry &&
          (freeTry == 0 || PredictWave(SpreadSeed(k), EnemyTypeCount, freeTry).formation == 5))
        seed = SpreadSeed(k);
    ASSERT_NE(seed, 0u);

    ClearEnemies();
    const std::int32_t spawnedBefore = EnemiesSpawned;
    rt::RandSeed(seed);
    SpawnWave();
    if (freeTry != 0) {
      const TPredictedWave w = PredictWave(seed, EnemyTypeCount, freeTry);
      ASSERT_EQ(ActiveSlots(), 1);
      EXPECT_DOUBLE_EQ(Enemies[1].X, w.x);
      EXPECT_DOUBLE_EQ(Enemies[1].Z, w.z);
      continue;
    }
    EXPECT_EQ(ActiveSlots(), 0);
    EXPECT_EQ(EnemiesSpawned, spawnedBefore);
    // Twenty tries of three draws each, and no draw after them.
    const std::int32_t next = rt::Random(1 << 30);
    rt::RandSeed(seed);
    for (int d = 0; d < 3 * 20; ++d) rt::Random(2);
    EXPECT_EQ(next, rt::Random(1 << 30));
  }
}

// The values read from the enemy type file at each spawn, with its edge cases.
TEST_F(WaveTest, EnemyTypeFileValuesAtSpawn) {
  Start();
  struct TCase {
    const char* what;
    int spins, spinRange, glow;
    int minRate, maxRate;
  };
  const TCase cases[] = {
      {"no spread", 1, 0, 1, 1, 1},
      {"range 1", 0, 1, 0, 1, 1},
      {"range 5", 1, 5, 1, -3, 5},
      {"negative range counts as 0", 1, -4, 0, 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    RewriteTypeOne(c.spins, c.spinRange, 77, c.glow, 9);
    int lowest = 1000, highest = -1000;
    for (int k = 0; k < 200; ++k) {
      SpawnEnemy(4, 1, 900, 10, 0.2, 0);
      lowest = std::min(lowest, Enemies[4].SpinRate);
      highest = std::max(highest, Enemies[4].SpinRate);
    }
    const TEnemyRecord& e = Enemies[4];
    EXPECT_EQ(lowest, c.minRate);
    EXPECT_EQ(highest, c.maxRate);
    EXPECT_EQ(e.Spins, c.spins != 0 ? 1 : 0);
    EXPECT_DOUBLE_EQ(e.HP, 77);
    EXPECT_EQ(e.ShotModel, 9);
    EXPECT_DOUBLE_EQ(e.BurnRate, 0);
    EXPECT_EQ(mf->Particles->IsEmitterEnabled(e.Emitters[6].Handle), c.glow != 0) << "engine glow";
    for (int k : {1, 2, 3, 4, 5, 7, 8, 9}) EXPECT_FALSE(mf->Particles->IsEmitterEnabled(e.Emitters[k].Handle)) << k;
  }

  // A shot model outside 1..14 is refused with the file's name; a short file gives shot
  // model 0 and is refused the same way.
  for (int shotModel : {0, 15, -1}) {
    const std::string file = RewriteTypeOne(0, 0, 50, 0, shotModel);
    try {
      SpawnEnemy(4, 1, 900, 10, 0.2, 0);
      ADD_FAILURE() << "shot model " << shotModel << " was accepted";
    } catch (const rt::EInOutError& e) {
      EXPECT_EQ(std::string(e.what()), "Invalid data in " + file) << "shot model " << shotModel;
    }
  }
  for (int shotModel : {1, 14}) {
    RewriteTypeOne(0, 0, 50, 0, shotModel);
    EXPECT_NO_THROW(SpawnEnemy(4, 1, 900, 10, 0.2, 0)) << "shot model " << shotModel;
  }
}

// A map without enemy types sends no wave.
TEST_F(WaveTest, MapWithoutEnemyTypesMakesNoWave) {
  Start();
  EnemyTypeCount = 0;
  const std::int32_t spawnedBefore = EnemiesSpawned;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    rt::RandSeed(seed);
    EXPECT_NO_THROW(SpawnWave());
  }
  EXPECT_EQ(EnemiesSpawned, spawnedBefore);
  EXPECT_EQ(ActiveSlots(), 0);
}

// Waves come while the clock is at most the wave time; then none until the boss fight, whose
// first tick brings the boss once.
TEST_F(WaveTest, WaveClockAndTheBossEntry) {
  Start();
  const std::uint32_t seed = SeedOfFormation(5);
  ASSERT_NE(seed, 0u);
  const std::int32_t waveEnd = MissionRecord.WaveMinutes * 60;
  struct TCase {
    std::int32_t clock;
    int made;
  };
  for (const TCase c : {TCase{0, 1}, TCase{waveEnd, 1}, TCase{waveEnd + 1, 0}}) {
    ClearEnemies();
    MissionSeconds = c.clock;
    rt::RandSeed(seed);
    SpawnWave();
    EXPECT_EQ(ActiveSlots(), c.made) << "clock " << c.clock;
  }

  ClearEnemies();
  SpawnEnemy(1, 1, -600, 0, 0.3, 0);  // a wreck still in slot 1
  BossMode = 1;
  const std::int32_t spawnedBefore = EnemiesSpawned;
  SpawnWave();
  const TEnemyRecord& boss = Enemies[2];
  EXPECT_EQ(BossSpawned, 1);
  EXPECT_EQ(BossEnemySlot, 2);
  EXPECT_EQ(boss.Type, 19);
  EXPECT_DOUBLE_EQ(boss.X, 1000);
  EXPECT_DOUBLE_EQ(boss.Z, 0);
  EXPECT_DOUBLE_EQ(boss.VX, 0.1);
  EXPECT_DOUBLE_EQ(boss.VZ, 0);
  EXPECT_EQ(boss.SpinRate, 1);
  EXPECT_EQ(boss.Spins, 0);
  EXPECT_FLOAT_EQ(boss.Body->GetPosition().y, 130);
  EXPECT_EQ(EnemiesSpawned - spawnedBefore, 1) << "the boss counts as spawned";
  SpawnWave();
  EXPECT_EQ(ActiveSlots(), 2) << "the boss is made once";
}

// The boss's hit points and shot model follow the mission and the pilot's completed campaigns.
TEST_F(WaveTest, BossHitPoints) {
  Start();
  struct TCase {
    std::int32_t mission;
    std::uint8_t completions;
    std::int32_t hp;
  };
  for (const TCase c : {TCase{0, 0, 2000}, TCase{3, 2, 6500}, TCase{6, 1, 6500}}) {
    MissionIndex = c.mission;
    PilotProfiles.Completions(PilotSlot) = c.completions;
    BossMode = 1;
    SpawnEnemy(9, 19, 1000, 0, 0.1, 0);
    EXPECT_DOUBLE_EQ(Enemies[9].HP, c.hp) << "mission " << c.mission;
    EXPECT_EQ(BossHP, c.hp);
    EXPECT_EQ(BossMaxHP, c.hp);
    EXPECT_EQ(Enemies[9].ShotModel, c.mission + 1);
  }
}
