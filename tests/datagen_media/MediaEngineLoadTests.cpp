// The media read with the engine's own readers: every model by its glTF loader (with the
// skeletons and animations the game plays), the boss gun bones posed as the boss fight asks
// for them, and every picture by its picture reader.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "Generation.h"
#include "MediaPaths.h"
#include "core/Image.h"
#include "core/Model.h"
#include "core/Pose.h"

namespace {

std::string Find(const std::string& gamePath) {
  return datagen_test::Resolve(SKV_GAME_DIR, gamePath).string();
}

TEST(MediaEngine, EveryModelLoadsWithTheEngineLoader) {
  for (const std::string& p : media_test::MeshPaths()) {
    std::shared_ptr<const tvcore::ModelData> m;
    ASSERT_NO_THROW(m = tvcore::LoadModelFile(Find(p))) << p;
    EXPECT_FALSE(m->Triangles.empty()) << p;
    EXPECT_FALSE(m->HasSkin()) << p;
  }
  for (const std::string& p : media_test::ActorPaths()) {
    std::shared_ptr<const tvcore::ModelData> m;
    ASSERT_NO_THROW(m = tvcore::LoadModelFile(Find(p))) << p;
    EXPECT_TRUE(m->HasSkin()) << p;
    ASSERT_FALSE(m->Animations.empty()) << p;
    EXPECT_GT(m->Animations[0].Duration, 0.0f) << p;
  }
}

// The boss fight fires from the last bone and the one before it: two distinct points that
// sweep as the boss's animation plays.
TEST(MediaEngine, BossGunBonesStandApartAndSweep) {
  for (const std::string& p : media_test::ActorPaths()) {
    if (p.find("bosses") == std::string::npos) continue;
    const auto m = tvcore::LoadModelFile(Find(p));
    const int n = static_cast<int>(m->Skin.Joints.size());
    ASSERT_GE(n, 2) << p;
    tvcore::Pose a, b;
    tvcore::EvaluatePose(*m, 0, 0.0f, a);
    tvcore::EvaluatePose(*m, 0, m->Animations[0].Duration * 0.3f, b);
    const glm::vec3 last0 = tvcore::BonePosition(*m, a, n - 1), prev0 = tvcore::BonePosition(*m, a, n - 2);
    const glm::vec3 last1 = tvcore::BonePosition(*m, b, n - 1), prev1 = tvcore::BonePosition(*m, b, n - 2);
    EXPECT_GT(glm::distance(last0, prev0), 50.0f) << p;
    EXPECT_GT(glm::distance(last0, last1) + glm::distance(prev0, prev1), 1.0f) << p;
    // The guns sit at the front of the boss (toward -Z, which the game turns to face the player).
    EXPECT_LT(last0.z, 0.5f * (m->BoundsMin.z + m->BoundsMax.z)) << p;
  }
}

TEST(MediaEngine, EveryPictureLoadsWithTheEngineReader) {
  for (const std::string& p : media_test::PicturePaths()) {
    tvcore::Image img;
    ASSERT_NO_THROW(img = tvcore::LoadImageFile(Find(p))) << p;
    EXPECT_GT(img.width, 0) << p;
    EXPECT_GT(img.height, 0) << p;
  }
}

}  // namespace
