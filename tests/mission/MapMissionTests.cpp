// The map, the ship and the enemy types as a complete mission start loads them through the
// mission driver on the generated data set: turrets by mission, a space map, and map files
// that do not fit their tables ending the load with the error that names them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ITVMesh.h"
#include "MissionDriver.h"
#include "RecordFields.h"
#include "core/EngineCore.h"
#include "core/World3D.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMissionState.h"
#include "uProfiles.h"

using missiondriver::TMissionDriver;

namespace {

// The enabled scene objects under `key`.
std::vector<tvcore::SceneObject*> Shown(const std::string& key) {
  std::vector<tvcore::SceneObject*> shown;
  for (tvcore::SceneObject* o : TMissionDriver::Objects(key))
    if (o->Enabled) shown.push_back(o);
  return shown;
}

}  // namespace

TEST(MapMissionTest, TurretsShipAndEnemyTypesOfACompleteLoad) {
  // Missions 1 to 6 have small turrets, the later ones large; both are ground maps.
  for (const auto& [mission, scale] : {std::pair{0, 0.6f}, std::pair{7, 1.2f}}) {
    SCOPED_TRACE("mission " + std::to_string(mission + 1));
    TMissionDriver d;
    d.StartMission({.ship = 2, .skin = 3, .mission = mission});
    ASSERT_TRUE(d.Boxes().empty()) << d.Boxes().front().text;
    ASSERT_EQ(ScreenState, 200);

    const std::vector<tvcore::SceneObject*> turrets = Shown("!cannon.tvm");
    ASSERT_FALSE(turrets.empty());
    for (const tvcore::SceneObject* t : turrets) EXPECT_EQ(t->Place.GetScale(), glm::vec3(scale));
    EXPECT_TRUE(Shown("flaga.tvm").empty());

    // The pilot's damage skin 3 is gone at the start; ship type 2's speed.
    EXPECT_EQ(PlayerState.ShipMesh->Object()->Texture, mf->Globals->GetTexture("s0.dds"));
    EXPECT_EQ(PlayerState.SpeedFactor, 1.15);
    EXPECT_GE(EnemyTypeCount, 1);
    for (int i = 1; i <= EnemyTypeCount; ++i) EXPECT_FALSE(EnemyTemplates[i]->IsEnabled());
    EXPECT_EQ(EnemyTemplates[19]->GetName(), "Boss");
  }
}

TEST(MapMissionTest, ASpaceMissionHasNoTerrainButItsGroundAndSkyAndStillAndSpinningObjects) {
  TMissionDriver d;
  int mission = 0;
  for (; mission < 8; ++mission) {
    d.ToBriefing({.mission = mission});
    if (MissionRecord.MapFolder == "orbit") break;
  }
  ASSERT_LT(mission, 8);
  d.PressStart();
  ASSERT_TRUE(d.Boxes().empty()) << d.Boxes().front().text;
  ASSERT_NE(MapData.SpaceMap, 0);

  EXPECT_TRUE(TMissionDriver::Objects("name").empty()) << "a space map makes no terrain";
  EXPECT_NE(mf->Globals->GetTexture("ground_orbit"), 0);
  EXPECT_EQ(GroundTextureKey, "ground_orbit");
  EXPECT_TRUE(tvcore::WorldOf(tvcore::Current()).SkyEnabled);

  int placed = 0, still = 0;
  for (const TMapObject& o : MapData.Objects) {
    if (!o.Used) continue;
    ++placed;
    if (o.RotX == 0 && o.RotY == 0 && o.RotZ == 0) {
      ++still;
    } else {
      for (const double rate : {o.RotX, o.RotY, o.RotZ}) {
        EXPECT_GE(rate, 0.0001);
        EXPECT_LE(rate, 0.00269 + 1e-12);
      }
    }
  }
  ASSERT_GT(placed, 100);
  EXPECT_GT(still, placed / 5);
  EXPECT_LT(still, placed * 2 / 5);
}

TEST(MapMissionTest, AMapFileThatDoesNotFitItsTableEndsTheLoadNamingTheFile) {
  struct Row {
    std::string file;  // under the map folder
    std::function<void(const std::string& path)> spoil;
    std::string message;
  };
  const Row rows[] = {
      {"obiekty/lista.dat", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "51\r\nrock.tvm\r\n"; },
       "Invalid data in models\\desert\\obiekty\\lista.dat."},
      {"ships.dat", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "Types\r\n19\r\nalienship1\r\n"; },
       "Invalid data in models\\desert\\ships.dat."},
      {"map.dat",
       [](const std::string& p) {
         // The first object names a model that lista.dat does not list.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         std::uint8_t object[8];
         rt::PutInt32(object, 99);
         object[4] = 1;
         f.seekp(56 + 32);
         f.write(reinterpret_cast<const char*>(object), 5);
       },
       "Invalid data in models\\desert\\map.dat."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    TMissionDriver d;
    d.ToBriefing({.mission = 0});
    ASSERT_EQ(MissionRecord.MapFolder, "desert");
    row.spoil(d.Detach("models/desert/" + row.file));
    d.PressStart();

    ASSERT_TRUE(d.Ended());
    ASSERT_EQ(d.Boxes().size(), 1u);
    EXPECT_EQ(d.Boxes().front().text, row.message);
    const std::vector<std::string> log = d.Boxes().front().logAtBox;
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "SKARVELIN : Loading map...");
  }
}
