// The player's ship by ship type, its damage textures, the enemy type templates and the level
// boss, made by the real loaders on the real engine (null renderer) from the generated data
// set.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "Errors.h"
#include "ITVActor.h"
#include "ITVMesh.h"
#include "MapFixture.h"
#include "Paths.h"
#include "core/EngineCore.h"
#include "core/World3D.h"
#include "uConfig.h"
#include "uEnemyTypes.h"
#include "uMain.h"
#include "uMissionState.h"
#include "uPlayerShip.h"
#include "uProfiles.h"

namespace fs = std::filesystem;

namespace {

// Finds an emitter by index in the simulation of the particle system held in mf->Particles. When
// there is none, it throws a runtime_error naming the index, so a bad index fails the test with a
// message instead of a null dereference.
const tvcore::Emitter& EmitterOf(int index) {
  const tvcore::Emitter* e = mf->Particles->State()->Sim.Get(index);
  if (!e) throw std::runtime_error("no emitter " + std::to_string(index));
  return *e;
}

// Resolves a light key to its handle through the light engine, then looks that handle up in the
// core's light table. A key with no light throws with the key in the message.
const tvcore::Light& LightOf(const std::string& key) {
  const tvcore::Light* l = tvcore::Current().lights.Get(mf->LightEngine->GetLight(key));
  if (!l) throw std::runtime_error("no light " + key);
  return *l;
}

// Positions, scales and rotations pass through float transforms, so each component is compared
// within 1e-4. `what` names the object in the failure message.
void ExpectVec(const glm::vec3& v, float x, float y, float z, const std::string& what) {
  EXPECT_NEAR(v.x, x, 1e-4) << what;
  EXPECT_NEAR(v.y, y, 1e-4) << what;
  EXPECT_NEAR(v.z, z, 1e-4) << what;
}

// Colours are compared per channel within 1e-6, a tighter bound than ExpectVec's.
void ExpectColour(const glm::vec4& c, float r, float g, float b, float a, const std::string& what) {
  EXPECT_NEAR(c.r, r, 1e-6) << what;
  EXPECT_NEAR(c.g, g, 1e-6) << what;
  EXPECT_NEAR(c.b, b, 1e-6) << what;
  EXPECT_NEAR(c.a, a, 1e-6) << what;
}

// The mission's scene is cleared as a new mission start clears it, with a new particle system.
void ClearMissionScene() {
  mf->Scene->ClearSceneA();
  mf->Scene->ClearSceneB();
  mf->Scene->ClearSceneD();
  mf->Scene->ClearSceneC();
  mf->LightEngine->DeleteAllLights();
  // EmitterOf reads through mf->Particles, so after a clear it looks only in the new system.
  mf->Particles = mf->Scene->CreateParticleSystem("psys");
}

// Each test starts from a map-loaded game with the mission scene cleared. The three particle
// texture keys that the emitters name are all loaded from the same fire.dds picture.
class ShipTest : public MapLoadTest {
protected:
  void SetUp() override {
    MapLoadTest::SetUp();
    // When the base setup skipped the test, the scene is left as it is and nothing is loaded.
    if (IsSkipped()) return;
    ClearMissionScene();
    // The particle textures that the emitters name.
    for (const char* key : {"engparticle", "smokeparticle", "fireparticle"})
      mf->TextureFactory->LoadTexture(rt::ProgramPath("graphics\\fire.dds"), key, -1, -1, 0, -1);
  }
};

}  // namespace

// There is one row per ship type 1..5, giving the speed factor, the exhaust power shared by both
// exhausts, and the two exhaust emitters. Exhaust positions are world positions: type 1's first
// exhaust at (-236, 14, -11) is the offset (-36, 4, -11) from the ship at (-200, 10, 0).
TEST_F(ShipTest, EachShipTypeHasItsSpeedAndExhausts) {
  struct Exhaust {
    int particles;
    float r, g, b;
    float rate, life;
    float x, y, z;  // where it sits: the ship at (-200, 10, 0) plus its offset
  };
  struct Row {
    int type;
    double speed;
    float power;
    std::array<Exhaust, 2> exhausts;
  };
  const Row rows[] = {
      {1, 1.5, 5, {{{150, 0.5f, 0.8f, 1.0f, 148, 0.2f, -236, 14, -11}, {150, 0.5f, 0.8f, 1.0f, 148, 0.2f, -236, 14, 11}}}},
      {2, 1.15, 25, {{{50, 0.5f, 0.5f, 0.2f, 108, 0.05f, -219, 6, -1}, {10, 0.7f, 0.7f, 0.6f, 108, 0.001f, -219, 6, 1}}}},
      {3, 1.0, 5, {{{150, 0.5f, 1.0f, 0.8f, 148, 0.2f, -244, 14, 0}, {100, 0.6f, 1.0f, 0.6f, 148, 0.2f, -244, 14, 0}}}},
      {4, 0.75, 5, {{{150, 0.8f, 0.4f, 0.4f, 148, 0.2f, -244, 14, 0}, {150, 1.0f, 0.2f, 0.2f, 148, 0.2f, -244, 14, 0}}}},
      {5, 1.9, 15, {{{150, 0.6f, 0.01f, 0.01f, 148, 0.2f, -225, 10, -13}, {150, 0.6f, 0.01f, 0.01f, 148, 0.2f, -225, 10, 13}}}},
  };
  // Shadows are off for all rows, which lets the shadow checks below tell the ship's own flags
  // from the configuration's.
  GameConfig.ShadowsOn() = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("ship type " + std::to_string(row.type));
    // Each type is built into a freshly cleared scene, so its emitter checks never meet emitters
    // left by the previous type.
    ClearMissionScene();
    PilotProfiles.Ship(PilotSlot) = row.type;
    PilotProfiles.Skin(PilotSlot) = 0;
    // Zeroed first so the speed check proves CreatePlayerShip wrote the row's value.
    PlayerState.SpeedFactor = 0;
    CreatePlayerShip();

    ASSERT_TRUE(PlayerState.ShipMesh);
    ITVMesh& ship = *PlayerState.ShipMesh;
    EXPECT_EQ(ship.GetName(), "Statek_TVM");
    ExpectVec(ship.Object()->Place.GetPosition(), -200, 10, 0, "ship");
    ExpectVec(ship.Object()->Place.GetScale(), 0.18f, 0.18f, 0.18f, "ship");
    // Skin 0 selects s0.dds. The check that follows stops this from passing when both sides are 0
    // because the texture never loaded.
    EXPECT_EQ(ship.Object()->Texture, mf->Globals->GetTexture("s0.dds"));
    EXPECT_NE(ship.Object()->Texture, 0);
    // The ship casts and receives shadows although the configuration has them off.
    EXPECT_TRUE(ship.Object()->CastShadow);
    EXPECT_TRUE(ship.Object()->ReceiveShadow);
    // All five skin textures s0..s4 are loaded whatever skin is chosen, which lets
    // ApplyShipDamageSkin switch among them later.
    for (int k = 0; k < 5; ++k) EXPECT_NE(mf->Globals->GetTexture("s" + std::to_string(k) + ".dds"), 0);

    // This is an exact double comparison, so the loader must store these very values, from 1.9 for
    // type 5 down to 0.75 for type 4.
    EXPECT_EQ(PlayerState.SpeedFactor, row.speed);
    // ExhaustEmitters is indexed from 1 and the row's array from 0, hence k - 1.
    for (int k = 1; k <= 2; ++k) {
      const Exhaust& x = row.exhausts[static_cast<std::size_t>(k - 1)];
      const std::string what = "exhaust " + std::to_string(k);
      const tvcore::Emitter& e = EmitterOf(PlayerState.ExhaustEmitters[k].Index);
      EXPECT_EQ(e.Capacity, x.particles) << what;
      // Every exhaust has alpha 0.1 whatever the ship type.
      ExpectColour(e.Colour, x.r, x.g, x.b, 0.1f, what);
      EXPECT_FLOAT_EQ(e.Rate, x.rate) << what;
      EXPECT_FLOAT_EQ(e.Life, x.life) << what;
      EXPECT_FLOAT_EQ(e.Power, row.power) << what;
      EXPECT_EQ(e.Texture, mf->Globals->GetTexture("engparticle")) << what;
      EXPECT_FLOAT_EQ(e.Size, 20) << what;
      EXPECT_TRUE(e.Additive) << what;
      EXPECT_TRUE(e.Enabled) << what;
      ExpectVec(e.Position, x.x, x.y, x.z, what);
      // Both exhausts must be attached to this row's ship mesh handle.
      EXPECT_EQ(e.AttachedObject, ship.GetHandle()) << what;
    }
  }
}

// Ship type 3 is built once. Its three damage emitters sit in SmokeEmitters[1..3]: two smoke
// emitters followed by one fire emitter. Their positions are world positions from the ship at
// (-200, 10, 0): the smoke at x offset -24, the fire at -4.
TEST_F(ShipTest, DamageEmittersAndLights) {
  PilotProfiles.Ship(PilotSlot) = 3;
  CreatePlayerShip();
  struct Damage {
    int particles;
    float r, g, b;
    float rate, life, power;
    const char* texture;
    float size;
    float x, y, z;
  };
  const Damage rows[] = {{20, 0, 0, 0, 80, 1.2f, 50, "smokeparticle", 60, -224, 14, 0},
                         {60, 0, 0, 0, 120, 3.4f, 50, "smokeparticle", 60, -224, 14, 0},
                         {10, 0.6f, 0.3f, 0.2f, 20, 2.0f / 15, 14, "fireparticle", 30, -204, 6, 0}};
  for (int k = 1; k <= 3; ++k) {
    const Damage& d = rows[k - 1];
    const std::string what = "damage emitter " + std::to_string(k);
    const tvcore::Emitter& e = EmitterOf(PlayerState.SmokeEmitters[k].Index);
    // Off after loading: no smoke at full life.
    EXPECT_FALSE(e.Enabled) << what;
    EXPECT_EQ(e.Capacity, d.particles) << what;
    ExpectColour(e.Colour, d.r, d.g, d.b, 1, what);
    EXPECT_FLOAT_EQ(e.Rate, d.rate) << what;
    EXPECT_FLOAT_EQ(e.Life, d.life) << what;
    EXPECT_FLOAT_EQ(e.Power, d.power) << what;
    EXPECT_EQ(e.Texture, mf->Globals->GetTexture(d.texture)) << what;
    EXPECT_FLOAT_EQ(e.Size, d.size) << what;
    // End size equals start size, so these particles keep one size over their life.
    EXPECT_FLOAT_EQ(e.EndSize, d.size) << what;
    EXPECT_FALSE(e.Additive) << what;
    EXPECT_FALSE(e.Flag) << what;
    ExpectVec(e.Position, d.x, d.y, d.z, what);
    EXPECT_EQ(e.AttachedObject, PlayerState.ShipMesh->GetHandle()) << what;
  }

  // Both lights are found by the keys the ship build gives them. LightOf throws if the build made
  // either one under another key.
  const tvcore::Light& engine = LightOf("silniklight");
  EXPECT_FLOAT_EQ(engine.range, 50);
  EXPECT_FLOAT_EQ(engine.b, 1.0f);
  EXPECT_EQ(engine.last, 5);
  EXPECT_EQ(engine.flags[0], -1);
  const tvcore::Light& boom = LightOf("boomlight");
  EXPECT_FLOAT_EQ(boom.range, 0);
  EXPECT_FLOAT_EQ(boom.position.x, -10000);
  EXPECT_FLOAT_EQ(boom.r, 1);
  EXPECT_FLOAT_EQ(boom.g, 0);
}

// Skin 3 is used at creation. After that, ApplyShipDamageSkin reads the pilot's current skin on
// each call and swaps the ship texture to s<skin>.dds.
TEST_F(ShipTest, DamageTextureFollowsThePilotsSkin) {
  PilotProfiles.Ship(PilotSlot) = 1;
  PilotProfiles.Skin(PilotSlot) = 3;
  CreatePlayerShip();
  // Reads through PlayerState.ShipMesh on every call, so each check sees the texture left by the
  // latest ApplyShipDamageSkin.
  const auto texture = [] { return PlayerState.ShipMesh->Object()->Texture; };
  EXPECT_EQ(texture(), mf->Globals->GetTexture("s3.dds"));

  for (const int skin : {4, 0, 2}) {
    PilotProfiles.Skin(PilotSlot) = skin;
    ApplyShipDamageSkin();
    EXPECT_EQ(texture(), mf->Globals->GetTexture("s" + std::to_string(skin) + ".dds"));
  }
  // A skin outside 0..4 changes nothing.
  for (const int skin : {5, -1, 1000}) {
    PilotProfiles.Skin(PilotSlot) = skin;
    ApplyShipDamageSkin();
    // The texture stays s2.dds, the last in-range skin set by the loop above.
    EXPECT_EQ(texture(), mf->Globals->GetTexture("s2.dds"));
  }
}

// Types 0, 6 and -1 lie outside 1..5. Building any of them must throw EInOutError with the message
// File not found, and a build that returns counts as a failure.
TEST_F(ShipTest, ShipTypeOutsideTheTableHasNoModel) {
  for (const int type : {0, 6, -1}) {
    PilotProfiles.Ship(PilotSlot) = type;
    try {
      CreatePlayerShip();
      ADD_FAILURE() << "ship type " << type << " was made";
    } catch (const rt::EInOutError& e) {
      EXPECT_STREQ(e.what(), "File not found");
    }
  }
}

// The type file is written with CRLF line ends, each value under a line starting with ';'. The
// template lands in EnemyTemplates[4], disabled, at (0, -10, 0). The scale fills all three
// components and the turn becomes the y rotation.
TEST_F(MapLoadTest, EnemyTypeTemplateFromItsTypeFile) {
  WriteFile("data/flat.dat",
            "; enemy type\r\nFlat\r\n; model scale\r\n0.5\r\n; turn\r\n180\r\n; spins\r\n0\r\n; spin range\r\n0\r\n"
            "; points\r\n1\r\n; hit points\r\n30\r\n; engine glow\r\n1\r\n; shot model\r\n2\r\n");
  // The model is linked in from the data set at models/flat/flat.tvm, under the folder and name of
  // the key flat.
  fs::create_directories(Folder() + "models/flat");
  fs::create_symlink(DataSet() + "models/alienship1/alienship1.tvm", Folder() + "models/flat/flat.tvm");
  // Shadows are on here, and the template is expected to cast one.
  GameConfig.ShadowsOn() = 1;
  LoadEnemyType(4, "flat");

  ASSERT_TRUE(EnemyTemplates[4]);
  ITVMesh& t = *EnemyTemplates[4];
  // The mesh takes the key passed to LoadEnemyType, not the name written in the file.
  EXPECT_EQ(t.GetName(), "flat");
  EXPECT_FALSE(t.IsEnabled());
  ExpectVec(t.Object()->Place.GetPosition(), 0, -10, 0, "template");
  ExpectVec(t.Object()->Place.GetScale(), 0.5f, 0.5f, 0.5f, "template");
  ExpectVec(t.Object()->Place.GetRotation(), 0, 180, 0, "template");
  EXPECT_TRUE(t.Object()->CastShadow);
  EXPECT_EQ(t.Object()->Material, mf->Globals->GetMaterial("std2"));

  // A scale line without a number, and a type without its file.
  WriteFile("data/flat.dat", "; enemy type\r\nFlat\r\n; model scale\r\nhalf\r\n; turn\r\n180\r\n");
  // The rewritten file stops after the turn. The non-numeric scale must already throw EInOutError
  // with this message.
  try {
    LoadEnemyType(4, "flat");
    ADD_FAILURE() << "a scale without a number was read";
  } catch (const rt::EInOutError& e) {
    EXPECT_STREQ(e.what(), "Invalid numeric format");
  }
  // A key with no type file throws the same exception type.
  EXPECT_THROW(LoadEnemyType(5, "nosuchtype"), rt::EInOutError);
}

// MissionIndex is one less than the boss file's number: index 2 loads boss3 and index 1 looks for
// boss2. Each stage of CreateBoss writes its log line before its work.
TEST_F(MapLoadTest, TheBossOfTheMissionWithItsThreeLogLines) {
  // Only mission 3's boss is in the folder.
  fs::remove(Folder() + "models/bosses");
  fs::create_directories(Folder() + "models/bosses");
  for (const char* file : {"boss3.tvM", "boss3.tva"})
    fs::create_symlink(DataSet() + "models/bosses/" + file, Folder() + "models/bosses/" + file);
  // Shadows and lighting option 1 are set for the shadow and lighting-mode checks below.
  GameConfig.ShadowsOn() = 1;
  GameConfig.LightingOption() = 1;
  MissionIndex = 2;
  CreateBoss();

  // The log is read back from the test folder. The three stage lines must be its last three, in
  // order.
  const std::vector<std::string> log = gamefixture::LogLines(Folder());
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], "SKARVELIN: Creating level BIG BOSS....");
  EXPECT_EQ(log[log.size() - 2], "SKARVELIN: Creating level BIG BOSS weapon slot....");
  EXPECT_EQ(log[log.size() - 1], "SKARVELIN: Creating level BIG BOSS visual effects...");

  // The boss body template sits in slot 19 of EnemyTemplates and the actor in BossActor. Both
  // carry the key Boss and start disabled: the template at the origin turned 90 about y, the actor
  // at (-1000, -1000, -1000).
  ASSERT_TRUE(EnemyTemplates[19]);
  const tvcore::SceneObject& body = *EnemyTemplates[19]->Object();
  EXPECT_EQ(body.Key, "Boss");
  EXPECT_FALSE(body.Enabled);
  ExpectVec(body.Place.GetPosition(), 0, 0, 0, "boss template");
  ExpectVec(body.Place.GetScale(), 0.2f, 0.2f, 0.2f, "boss template");
  ExpectVec(body.Place.GetRotation(), 0, 90, 0, "boss template");
  EXPECT_TRUE(body.CastShadow);

  ASSERT_TRUE(BossActor);
  const tvcore::SceneObject& actor = *BossActor->Object();
  EXPECT_EQ(actor.Key, "Boss");
  EXPECT_FALSE(actor.Enabled);
  ExpectVec(actor.Place.GetPosition(), -1000, -1000, -1000, "boss model");
  ExpectVec(actor.Place.GetScale(), 0.2f, 0.2f, 0.2f, "boss model");
  EXPECT_TRUE(actor.CastShadow);
  EXPECT_TRUE(actor.ReceiveShadow);
  // Lighting option 1: mode 4 with (1, 0), unlike the game's other models.
  EXPECT_EQ(actor.Kept.at("SetLightingMode"), (std::vector<float>{4, 1, 0}));
  // The actor's animation clock runs at speed 1.
  EXPECT_FLOAT_EQ(actor.Clock.Speed, 1.0f);

  ASSERT_TRUE(BossWeaponMesh);
  EXPECT_EQ(BossWeaponMesh->GetName(), "BossWeapon");
  // The weapon mesh starts at the same (-1000, -1000, -1000) as the actor.
  ExpectVec(BossWeaponMesh->Object()->Place.GetPosition(), -1000, -1000, -1000, "weapon box");

  // The boss emitter starts disabled, grows its particles from size 2 to 50 and drifts along +x.
  const tvcore::Emitter& e = EmitterOf(BossEmitter.Index);
  EXPECT_FALSE(e.Enabled);
  EXPECT_EQ(e.Capacity, 10);
  ExpectColour(e.Colour, 0.6f, 0.3f, 0.2f, 1, "boss emitter");
  EXPECT_FLOAT_EQ(e.Rate, 20);
  EXPECT_FLOAT_EQ(e.Life, 2.0f / 15);
  EXPECT_FLOAT_EQ(e.Power, 14);
  EXPECT_FLOAT_EQ(e.Size, 2);
  EXPECT_FLOAT_EQ(e.EndSize, 50);
  ExpectVec(e.Drift, 1, 0, 0, "boss emitter");
  EXPECT_TRUE(e.Flag);

  // Mission 2's boss is missing: the error comes after the first boss line.
  MissionIndex = 1;
  // The missing model fails as ETVError rather than the EInOutError of the type-file and ship
  // loaders.
  EXPECT_THROW(CreateBoss(), ETVError);
  // The last log line is still the first stage's, so the weapon-slot and effects stages never
  // started.
  EXPECT_EQ(gamefixture::LogLines(Folder()).back(), "SKARVELIN: Creating level BIG BOSS....");
}
