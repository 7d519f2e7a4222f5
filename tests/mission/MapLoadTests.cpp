// The map of a mission through the real loaders on the real engine (null renderer): scenery
// templates and placed objects, turrets, space maps, the landscape and sky box, the enemy
// types of ships.dat, and the checks of the map files against the tables they fill.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Errors.h"
#include "ITVLandscape.h"
#include "ITVMesh.h"
#include "MapFixture.h"
#include "Random.h"
#include "core/EngineCore.h"
#include "core/World3D.h"
#include "uConfig.h"
#include "uEnemyTypes.h"
#include "uMain.h"
#include "uMapCreate.h"
#include "uMenu.h"
#include "uMissionState.h"
#include "uProfiles.h"

using mapfixture::TMap;
using mapfixture::TObject;

namespace {

// The world of the engine's current core, from which the tests read sky and object state.
const tvcore::World3D& World() { return tvcore::WorldOf(tvcore::Current()); }

// Counts the scene objects flagged as terrain, so a test can show that a load adds none.
int TerrainCount() {
  int n = 0;
  for (const auto& [index, o] : World().Objects())
    if (o->Terrain) ++n;
  return n;
}

void ExpectVector(const TVVector& v, float x, float y, float z, const std::string& what) {
  EXPECT_NEAR(v.x, x, 1e-4) << what;
  EXPECT_NEAR(v.y, y, 1e-4) << what;
  EXPECT_NEAR(v.z, z, 1e-4) << what;
}

// The message of the input/output error that `load` raises, "" when it raises none.
// A fixture map in models\<folder>\.
TMap MapIn(const std::string& folder, bool space = false) {
  TMap map;
  map.folder = folder;
  map.space = space;
  return map;
}

// Only rt::EInOutError is caught; any other exception passes through and fails the calling test.
std::string IOErrorOf(const std::function<void()>& load) {
  try {
    load();
  } catch (const rt::EInOutError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST_F(MapLoadTest, EveryMissionOfTheDataSetLoadsItsMapLandscapeAndBoss) {
  // MissionIndex is set before each record load because mission-dependent loading reads it; record
  // numbers run from 1 to 8.
  for (MissionIndex = 0; MissionIndex < 8; ++MissionIndex) {
    SCOPED_TRACE("mission " + std::to_string(MissionIndex + 1));
    LoadMissionRecord(MissionIndex + 1);
    ASSERT_NO_THROW(LoadWholeMap(MissionRecord.MapFolder));
    ASSERT_NO_THROW(CreateBoss());

    EXPECT_GE(EnemyTypeCount, 1);
    for (int i = 1; i <= EnemyTypeCount; ++i) {
      ASSERT_TRUE(EnemyTemplates[i]);
      EXPECT_FALSE(EnemyTemplates[i]->IsEnabled());
    }
    int placed = 0;
    // Object slots are 1-based, from 1 to 1000; every used object must have an instance named like
    // its type's template.
    for (int i = 1; i <= 1000; ++i) {
      if (!MapData.Objects[i].Used) continue;
      ++placed;
      ASSERT_TRUE(SceneryMeshes[i]);
      EXPECT_EQ(SceneryMeshes[i]->GetName(), SceneryTemplates[MapData.Objects[i].Type]->GetName());
    }
    EXPECT_GT(placed, 0);
    EXPECT_EQ(GroundTextureKey, "ground_" + MissionRecord.MapFolder);
    EXPECT_NE(mf->Globals->GetTexture(GroundTextureKey), 0);
    EXPECT_TRUE(World().SkyEnabled);
    // Only ground maps get terrain, placed at (-300, -200, -1200).
    if (MapData.SpaceMap == 0) {
      ASSERT_TRUE(Landscape);
      ExpectVector(Landscape->GetPosition(), -300, -200, -1200, "terrain");
    }

    // The scenes are cleared after each mission so the next load starts from empty scenes.
    mf->Scene->ClearSceneA();
    mf->Scene->ClearSceneB();
    mf->Scene->ClearSceneD();
    mf->Scene->ClearSceneC();
  }
}

TEST_F(MapLoadTest, SceneryTemplatesAndPlacedObjects) {
  // Shadows are switched on so that the one template without a shadow call stands apart from the
  // rest.
  GameConfig.ShadowsOn() = 1;
  TMap map;
  map.models = {"rock.tvm", "flaga.tvm", "tree11.tvm", "a_scenery_model_with_a_long_name.tvm"};
  // Types index models from 1: type 2 is flaga.tvm, the turret; object 4 is unused; object 5 names
  // the long model.
  map.objects = {{.type = 1, .scale = 1.0, .x = 100, .y = 0, .z = -50, .rotX = 10, .rotY = 20, .rotZ = 30},
                 {.type = 1, .scale = 0.1},
                 {.type = 2, .scale = 3.0, .x = 900, .y = -195},
                 {.type = 3, .used = false},
                 {.type = 4, .scale = 2.5, .y = -195}};
  WriteMap(map);
  LoadWholeMap("fixture");

  // The turret's template takes the key of its model file, and the long name is cut to its first
  // 30 characters.
  const char* keys[] = {"rock.tvm", "!cannon.tvm", "tree11.tvm", "a_scenery_model_with_a_long_na"};
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(SceneryTemplates[i]);
    const ITVMesh& t = *SceneryTemplates[i];
    EXPECT_EQ(SceneryTemplates[i]->GetName(), keys[i - 1]);
    EXPECT_FALSE(SceneryTemplates[i]->IsEnabled());
    // Every template is scaled to 0.3, whatever scales the objects hold.
    ExpectVector(SceneryTemplates[i]->GetScale(), 0.3f, 0.3f, 0.3f, keys[i - 1]);
    EXPECT_TRUE(t.Object()->AlphaTest);
    EXPECT_EQ(t.Object()->Material, mf->Globals->GetMaterial("std"));
    // Shadows follow the configuration, except on "tree11.tvm", which gets no shadow call.
    EXPECT_EQ(t.Object()->CastShadow, i != 3) << keys[i - 1];
  }
  // Only four names are listed, so slot 5 stays empty.
  EXPECT_FALSE(SceneryTemplates[5]);

  // Object 1: lifted by 0.8, scaled by its scale less 0.1, turned as stored.
  ITVMesh& first = *SceneryMeshes[1];
  EXPECT_EQ(first.GetName(), "rock.tvm");
  EXPECT_TRUE(first.IsEnabled());
  ExpectVector(first.GetPosition(), 100, 0.8f, -50, "object 1");
  // 1.0 − 0.1 = 0.9; object 2 gives 0.1 − 0.1 = 0, and object 5 gives 2.5 − 0.1 = 2.4 below.
  ExpectVector(first.GetScale(), 0.9f, 0.9f, 0.9f, "object 1");
  EXPECT_EQ(first.Object()->Place.GetRotation(), glm::vec3(10, 20, 30));
  ExpectVector(SceneryMeshes[2]->GetScale(), 0, 0, 0, "scale 0.1");
  // The turret keeps its model's key and a fixed scale whatever the map says.
  EXPECT_EQ(SceneryMeshes[3]->GetName(), "!cannon.tvm");
  // The turret scale is 0.6 at mission index 0 even though the map stores 3.0; its height is −195
  // + 0.8 = −194.2.
  ExpectVector(SceneryMeshes[3]->GetScale(), 0.6f, 0.6f, 0.6f, "turret");
  ExpectVector(SceneryMeshes[3]->GetPosition(), 900, -194.2f, 0, "turret");
  EXPECT_FALSE(SceneryMeshes[4]) << "an unused object gets no instance";
  EXPECT_EQ(SceneryMeshes[5]->GetName(), "a_scenery_model_with_a_long_na");
  ExpectVector(SceneryMeshes[5]->GetScale(), 2.4f, 2.4f, 2.4f, "object 5");
  // On a ground map the stored rotations stay as they are.
  EXPECT_EQ(MapData.Objects[1].RotY, 20);

  // The landscape: terrain with the map's ground texture, and the sky box.
  ASSERT_TRUE(Landscape);
  EXPECT_EQ(GroundTextureKey, "ground_fixture");
  EXPECT_EQ(Landscape->Object()->Texture, mf->Globals->GetTexture("ground_fixture"));
  EXPECT_NE(Landscape->Object()->Texture, 0);
  ExpectVector(Landscape->GetPosition(), -300, -200, -1200, "terrain");
  const tvcore::World3D& world = World();
  EXPECT_TRUE(world.SkyEnabled);
  // The last two sky faces both use the top picture.
  const char* faces[] = {"front", "back", "left", "right", "top", "top"};
  for (int f = 0; f < 6; ++f) {
    EXPECT_NE(world.SkyTextures[f], 0);
    EXPECT_EQ(world.SkyTextures[f], mf->Globals->GetTexture(faces[f])) << faces[f];
  }
  EXPECT_EQ(world.SkyScale, glm::vec3(4, 4, 4));
}

TEST_F(MapLoadTest, TurretsAreLargerFromTheSeventhMission) {
  TMap map;
  map.models = {"flaga.tvm"};
  map.objects = {{.type = 1, .scale = 3.0}};
  WriteMap(map);
  // Only LoadMap runs, so the same folder is reloaded for each mission index without building a
  // landscape.
  MissionRecord.MapFolder = "fixture";
  // Indexes 0 and 5 give 0.6; indexes 6 and 7 give 1.2.
  const std::pair<int, float> rows[] = {{0, 0.6f}, {5, 0.6f}, {6, 1.2f}, {7, 1.2f}};
  for (const auto& [mission, scale] : rows) {
    MissionIndex = mission;
    LoadMap();
    ExpectVector(SceneryMeshes[1]->GetScale(), scale, scale, scale, "mission index " + std::to_string(mission));
  }
}

TEST_F(MapLoadTest, SpaceMapSpinsItsObjectsAndHasNoTerrain) {
  // Loading a ground map first gives a landscape and a terrain count to compare the space load
  // against.
  WriteMap(MapIn("ground"));
  LoadWholeMap("ground");
  const std::shared_ptr<ITVLandscape> earlier = Landscape;
  const int terrains = TerrainCount();

  TMap space = MapIn("space", true);
  // 1000 objects fill every slot and give enough draws to check the 30 % share.
  for (int i = 0; i < 1000; ++i) space.objects.push_back({.type = 1, .rotX = 10, .rotY = 20, .rotZ = 30});
  WriteMap(space);
  // The same seed is set before the load and again before the loop, so the loop replays the
  // loader's draws; any other draw by the loader would shift every later value.
  rt::RandSeed(4711);
  LoadWholeMap("space");

  // No terrain is made; the ground texture and the sky box are loaded all the same.
  EXPECT_EQ(Landscape, earlier);
  EXPECT_EQ(TerrainCount(), terrains);
  EXPECT_EQ(GroundTextureKey, "ground_space");
  EXPECT_NE(mf->Globals->GetTexture("ground_space"), 0);
  EXPECT_TRUE(World().SkyEnabled);

  // The instances stand as stored; the stored rotations become spin rates, drawn in the order
  // RotX, RotZ, RotY from the shared generator after a draw that leaves about 30 % still.
  rt::RandSeed(4711);
  int still = 0;
  for (int i = 1; i <= 1000; ++i) {
    const TMapObject& o = MapData.Objects[i];
    EXPECT_EQ(SceneryMeshes[i]->Object()->Place.GetRotation(), glm::vec3(10, 20, 30));
    // Random(100) + 1 runs from 1 to 100, so 30 of its 100 values leave an object still.
    if (rt::Random(100) + 1 <= 30) {
      ++still;
      EXPECT_EQ(o.RotX, 0);
      EXPECT_EQ(o.RotY, 0);
      EXPECT_EQ(o.RotZ, 0);
      continue;
    }
    // Random(260) gives 0 to 259, so each rate lies between 0.0001 and 0.00269.
    const double x = rt::Random(260) / 100000.0 + 0.0001;
    const double z = rt::Random(260) / 100000.0 + 0.0001;
    const double y = rt::Random(260) / 100000.0 + 0.0001;
    ASSERT_EQ(o.RotX, x) << "object " << i;
    ASSERT_EQ(o.RotZ, z) << "object " << i;
    ASSERT_EQ(o.RotY, y) << "object " << i;
    EXPECT_GE(std::min({x, y, z}), 0.0001);
    EXPECT_LE(std::max({x, y, z}), 0.00269 + 1e-12);
  }
  // About 300 of the 1000 objects should be still, within 60 either way.
  EXPECT_NEAR(still, 300, 60);
}

TEST_F(MapLoadTest, ShipsDatCountsByItsLowByte) {
  struct Row {
    std::string countLine;
    int names;
    int loaded;  // -1: the count is refused
  };
  // Only the count's low byte is used: 258 = 256 + 2 loads 2 and 274 = 256 + 18 loads 18. A count
  // of 19 is refused, so 18 is the most, and −1 is refused as well. Spaces before the number and
  // text after it are accepted, and names past the count are ignored.
  const Row rows[] = {{"2", 3, 2}, {"258", 3, 2}, {"0", 2, 0}, {"18", 18, 18}, {"274", 18, 18},
                      {"19", 19, -1}, {"-1", 3, -1}, {"  3 types", 3, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE("ships.dat count line \"" + row.countLine + "\"");
    TMap map;
    map.typeCountLine = row.countLine;
    map.types.clear();
    // The names cycle through alienship1 to alienship14, so long lists name only those types.
    for (int i = 0; i < row.names; ++i) map.types.push_back("alienship" + std::to_string(1 + i % 14));
    WriteMap(map);
    // Clearing the templates and setting the count to 77 makes any leftover from an earlier row
    // fail the checks.
    EnemyTemplates = {};
    EnemyTypeCount = 77;
    MissionRecord.MapFolder = "fixture";
    if (row.loaded < 0) {
      EXPECT_EQ(IOErrorOf(LoadMap), "Invalid data in models\\fixture\\ships.dat");
      EXPECT_FALSE(EnemyTemplates[1]) << "nothing is loaded from a refused list";
      continue;
    }
    LoadMap();
    EXPECT_EQ(EnemyTypeCount, row.loaded);
    for (int i = 1; i <= 19; ++i) {
      EXPECT_EQ(static_cast<bool>(EnemyTemplates[i]), i <= row.loaded) << "slot " << i;
      if (i <= row.loaded) {
        EXPECT_EQ(EnemyTemplates[i]->GetName(), map.types[static_cast<std::size_t>(i - 1)]);
      }
    }
  }
}

TEST_F(MapLoadTest, ListaDatHoldsAtMostFiftyModels) {
  struct Row {
    std::string countLine;
    int names;
    int loaded;  // -1: the count is refused
  };
  // 50 loads and 51 is refused; 0 and −3 load nothing and raise no error; a count of 2 reads only
  // 2 of the 5 names.
  const Row rows[] = {{"50", 50, 50}, {"51", 51, -1}, {"0", 2, 0}, {"-3", 2, 0}, {"2", 5, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE("lista.dat count line \"" + row.countLine + "\"");
    TMap map;
    map.modelCountLine = row.countLine;
    map.models.clear();
    for (int i = 1; i <= row.names; ++i) map.models.push_back("model" + std::to_string(i) + ".tvm");
    WriteMap(map);
    MissionRecord.MapFolder = "fixture";
    if (row.loaded < 0) {
      EXPECT_EQ(IOErrorOf(LoadMap), "Invalid data in models\\fixture\\obiekty\\lista.dat");
      continue;
    }
    LoadMap();
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(static_cast<bool>(SceneryTemplates[i]), i <= row.loaded) << "slot " << i;
  }
}

TEST_F(MapLoadTest, PlacedObjectsNameOnlyTheTemplatesOfTheirOwnList) {
  // A first map of five models leaves its templates behind in the table.
  TMap big = MapIn("big");
  big.models = {"m1.tvm", "m2.tvm", "m3.tvm", "m4.tvm", "m5.tvm"};
  big.objects = {{.type = 5}};
  WriteMap(big);
  MissionRecord.MapFolder = "big";
  LoadMap();

  // Slots 3 to 5 still hold the big map's templates, yet types 3 and 4 are refused, so types are
  // checked against the small map's own count of 2; 0, −1, 51 and 1000000 fit no list at all.
  for (const std::int32_t type : {0, 3, 4, -1, 51, 1000000}) {
    SCOPED_TRACE("object type " + std::to_string(type));
    TMap small = MapIn("small");
    small.models = {"m1.tvm", "m2.tvm"};
    small.objects = {{.type = 1}, {.type = type}};
    WriteMap(small);
    MissionRecord.MapFolder = "small";
    EXPECT_EQ(IOErrorOf(LoadMap), "Invalid data in models\\small\\map.dat");
  }
  // An unused object may hold anything.
  TMap unused = MapIn("small");
  unused.models = {"m1.tvm"};
  // Type 99 is outside the one-model list, but the object is unused and passes.
  unused.objects = {{.type = 1}, {.type = 99, .used = false}};
  WriteMap(unused);
  EXPECT_NO_THROW(LoadMap());
}

TEST_F(MapLoadTest, NamesFromTheMapFilesAreSinglePathComponents) {
  WriteMap(TMap{});
  // Each of these would reach a file outside its folder (or the folder itself) if used as read.
  for (const std::string folder : {"..", "fixture\\..\\fixture", "../models/fixture", "", "."}) {
    MissionRecord.MapFolder = folder;
    // Both loaders refuse these folder names with the same error a missing file gives.
    EXPECT_EQ(IOErrorOf(LoadMap), "File not found") << "map folder " << folder;
    EXPECT_EQ(IOErrorOf(BuildLandscape), "File not found") << "map folder " << folder;
  }
  MissionRecord.MapFolder = "fixture";
  // These paths would reach the data set's rock.tvm through the models link, and WriteMap links no
  // file under such names; "File not found" shows that the loader does not follow them.
  for (const std::string model : {"..\\..\\desert\\obiekty\\rock.tvm", "../../desert/obiekty/rock.tvm", ""}) {
    TMap map;
    map.models = {model};
    WriteMap(map);
    EXPECT_EQ(IOErrorOf(LoadMap), "File not found") << "model " << model;
  }
  // Enemy type names with separators, or empty ones, are refused in the same way.
  for (const std::string type : {"..\\data\\alienship1", "../data/alienship1", ""}) {
    TMap map;
    map.types = {type};
    WriteMap(map);
    EXPECT_EQ(IOErrorOf(LoadMap), "File not found") << "enemy type " << type;
  }
}

TEST_F(MapLoadTest, MissingOrShortMapFiles) {
  MissionRecord.MapFolder = "fixture";
  struct Row {
    std::string what;
    std::function<void(const std::string& dir)> spoil;
    std::string error;  // "" loads
  };
  // 96055 is one byte short of the full record and fails the read; a 100000-byte file is longer
  // and still loads.
  const Row rows[] = {
      {"no map.dat", [](const std::string& d) { std::filesystem::remove(d + "map.dat"); }, "File not found"},
      {"no lista.dat", [](const std::string& d) { std::filesystem::remove(d + "obiekty/lista.dat"); },
       "File not found"},
      {"no ships.dat", [](const std::string& d) { std::filesystem::remove(d + "ships.dat"); }, "File not found"},
      {"map.dat one byte short", [](const std::string& d) { std::filesystem::resize_file(d + "map.dat", 96055); },
       "Read beyond end of file"},
      {"map.dat longer", [](const std::string& d) { std::filesystem::resize_file(d + "map.dat", 100000); }, ""},
  };
  for (const Row& row : rows) {
    // Each row starts from a fresh, complete map folder, so only its own damage is tested.
    WriteMap(TMap{});
    row.spoil(Folder() + "models/fixture/");
    EXPECT_EQ(IOErrorOf(LoadMap), row.error) << row.what;
  }
  TMap notANumber;
  notANumber.modelCountLine = "five";
  WriteMap(notANumber);
  // A count line that is not a number fails with the numeric-format error rather than the
  // invalid-data one.
  EXPECT_EQ(IOErrorOf(LoadMap), "Invalid numeric format");
}

TEST_F(MapLoadTest, GroundTextureKeyNamesWhatWasLoaded) {
  WriteMap(TMap{});
  LoadWholeMap("fixture");
  EXPECT_EQ(GroundTextureKey, "ground_fixture");

  // A map whose ground picture cannot be loaded leaves no key to delete.
  WriteMap(MapIn("bare"));
  // Removing the ground link leaves no ground picture to load.
  std::filesystem::remove(Folder() + "models/bare/ground");
  MissionRecord.MapFolder = "bare";
  EXPECT_THROW(BuildLandscape(), ETVError);
  // The key from the first load, ground_fixture, does not survive the failed build.
  EXPECT_EQ(GroundTextureKey, "");
}
