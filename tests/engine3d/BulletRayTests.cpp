// The player's bullets and rockets against the enemies of the generated data set, on the real
// engine with the null renderer: the short rays that a bullet casts from just ahead of its own
// model each frame must find the enemy it flies into, for every gun level and rocket against
// every enemy type, at a fast and at a slow frame rate.
//
// The objects are made and moved as the mission makes and moves them: the shot templates
// (models\guns\<gun>.tvm turned 90 degrees about y, the rocket rakieta.tvm scaled 0.4 and turned
// about y and x), the enemy templates (models\<type>\<type>.tvm with the scale and turn of
// data\<type>.dat), bullets copied from their template with the first SetFlagsA value 0, enemy
// bodies copied with -1; bullets fly at 0.5 (gun) and 0.1 (rocket) units per ms, enemies at 0.2
// toward them, both at y 150.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "EngineFixture.h"
#include "Paths.h"
#include "TextFile.h"

namespace fs = std::filesystem;

namespace {

struct Gun {
  std::string Name;
  bool Rocket;
};

class BulletRayTest : public NullEngineTest {
protected:
  void SetUp() override {
    NullEngineTest::SetUp();
    data = std::string(SKV_GAME_DIR) + "/";
    scene = CoTVScene();
    globals = CoTVGlobals();
  }

  std::string DataPath(const std::string& relative) const { return rt::ResolvePath(data, relative); }

  // A shot template as the mission's asset loader makes it (hidden, at the origin).
  std::shared_ptr<ITVMesh> ShotTemplate(const Gun& gun) {
    auto t = scene->CreateMesh("naboj_" + gun.Name);
    t->LoadModel(DataPath("models\\guns\\" + gun.Name + ".tvm"), -1, -1);
    t->SetFlagsA(-1, -1, 1);
    t->SetPosition(0, 0, 0);
    const float scale = gun.Rocket ? 0.4f : 1.0f;
    t->SetScale(scale, scale, scale);
    t->RotateY(90, -1);
    if (gun.Rocket) t->RotateX(90, -1);
    t->Enable(0);
    return t;
  }

  // An enemy type's template: its scale (a real number, line 4) and turn (line 6) come from
  // the type file.
  std::shared_ptr<ITVMesh> EnemyTemplate(const std::string& type) {
    rt::TextReader file(DataPath("data\\" + type + ".dat"));
    for (int i = 0; i < 3; ++i) file.SkipLine();
    const auto scale = static_cast<float>(file.ReadReal());
    file.SkipLine();
    const int turn = file.ReadInt();
    auto t = scene->CreateMesh(type);
    t->LoadModel(DataPath("models\\" + type + "\\" + type + ".tvm"), -1, -1);
    t->SetFlagsA(-1, -1, 1);
    t->SetPosition(0, -10, 0);
    t->SetScale(scale, scale, scale);
    t->RotateY(static_cast<float>(turn), -1);
    t->Enable(0);
    return t;
  }

  // One bullet fired from a ship at (shipX, 150, 0) at one enemy coming from enemyX; true when
  // the bullet's rays find the enemy before the bullet leaves the world at x 500.
  bool BulletHits(ITVMesh& shotTemplate, const Gun& gun, ITVMesh& enemyTemplate, float shipX, float enemyX) {
    auto body = enemyTemplate.Duplicate("Przeciwnik_1_Sr42", -1);
    body->SetFlagsA(-1, -1, 1);
    body->SetPosition(enemyX, 190, 0);
    body->Enable(-1);
    auto bullet = shotTemplate.Duplicate("gracz_naboj1", -1);
    bullet->SetPosition(shipX + 50, 150, 0);
    bullet->Enable(-1);
    bullet->SetFlagsA(0, -1, 3);
    const double bulletVX = gun.Rocket ? 0.1 : 0.5, enemyVX = 0.2;
    double ex = enemyX;
    bool hit = false;
    for (int frame = 0; frame < 2000 && !hit; ++frame) {
      const double dt = engine->GetFrameTime();
      // The bullet phase: move, spin a gun bullet, leave past x 500, then the two rays.
      const TVVector p = bullet->GetPosition();
      const float x = static_cast<float>(p.x + dt * bulletVX), y = p.y, z = p.z;
      bullet->SetPosition(x, y, z);
      if (!gun.Rocket) bullet->RotateZ(static_cast<float>(dt * 0.8), -1);
      if (x > 500) break;
      auto found = scene->RayCollision(globals->MakeVector(x + 5, y - 5, z), globals->MakeVector(x + 10, y + 5.5f, z + 2),
                                       1, 3);
      if (!found->HasHit())
        found = scene->RayCollision(globals->MakeVector(x + 5, y - 5, z),
                                    globals->MakeVector(x + 10, y + 15.5f, z + 2), 8, 3);
      if (found->HasHit()) hit = globals->GetObjectByIndex(found->objectIndex)->GetName() == body->GetName();
      // The enemy phase: fly toward the ship at the flight height.
      ex -= dt * enemyVX;
      body->SetPosition(static_cast<float>(ex), 150, 0);
      engine->ClearFrame(0);
      engine->PresentFrame();
    }
    bullet->Destroy();
    body->Destroy();
    return hit;
  }

  std::string data;
  std::shared_ptr<ITVScene> scene;
  std::shared_ptr<ITVGlobals> globals;
};

}  // namespace

TEST_F(BulletRayTest, EveryGunLevelAndRocketHitsEveryEnemyTypeAtFastAndSlowFrames) {
  const fs::path guns = DataPath("models\\guns");
  if (!fs::is_directory(guns)) GTEST_SKIP() << "no data set in " << data;
  std::vector<Gun> gunModels;
  for (const auto& entry : fs::directory_iterator(guns))
    if (entry.path().extension() == ".tvm")
      gunModels.push_back({entry.path().stem().string(), entry.path().stem() == "rakieta"});
  std::sort(gunModels.begin(), gunModels.end(), [](const Gun& a, const Gun& b) { return a.Name < b.Name; });
  std::vector<std::string> types;
  for (int m = 1; fs::exists(DataPath("data\\alienship" + std::to_string(m) + ".dat")); ++m)
    types.push_back("alienship" + std::to_string(m));
  ASSERT_EQ(gunModels.size(), 17u);  // four guns of four levels, and the rocket
  ASSERT_EQ(types.size(), 14u);

  std::vector<std::shared_ptr<ITVMesh>> shotTemplates, enemyTemplates;
  for (const auto& g : gunModels) shotTemplates.push_back(ShotTemplate(g));
  for (const auto& t : types) enemyTemplates.push_back(EnemyTemplate(t));

  int pairs = 0;
  std::ostringstream misses;
  for (float frameMs : {16.0f, 33.0f}) {
    tvtest::SetFixedFrameTime(frameMs);
    engine->ClearFrame(0);
    engine->PresentFrame();
    for (size_t g = 0; g < gunModels.size(); ++g) {
      // Bullet and enemy close in by this much per frame; the enemy's start is shifted by
      // quarters of it, so that no pair hits only thanks to where the frames fall.
      const float closing = frameMs * (gunModels[g].Rocket ? 0.3f : 0.7f);
      for (size_t t = 0; t < types.size(); ++t) {
        ++pairs;
        for (int quarter = 0; quarter < 4; ++quarter) {
          const float enemyX = 250.0f + closing * quarter / 4.0f;
          if (!BulletHits(*shotTemplates[g], gunModels[g], *enemyTemplates[t], -200.0f, enemyX)) {
            misses << " " << gunModels[g].Name << "/" << types[t] << "@" << frameMs << "ms+" << quarter << "/4";
            break;
          }
        }
      }
    }
  }
  EXPECT_EQ(pairs, 2 * 17 * 14);
  EXPECT_TRUE(misses.str().empty()) << "missed:" << misses.str();
}
