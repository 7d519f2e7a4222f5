// The engine's CPU core: transforms, model loading, poses, rays, terrain, particles.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GltfFixtures.h"
#include "core/Model.h"
#include "core/Particles.h"
#include "core/Pose.h"
#include "core/Ray.h"
#include "core/Terrain.h"
#include "core/Transform.h"

namespace fs = std::filesystem;
using namespace tvcore;

namespace {

class TempDir {
public:
  TempDir() {
    Path = fs::temp_directory_path() / ("skv_engine3d_" + std::to_string(::getpid()) + "_" +
                                        std::to_string(Counter++));
    fs::create_directories(Path);
  }
  ~TempDir() { std::error_code ec; fs::remove_all(Path, ec); }
  std::string File(const std::string& name) const { return (Path / name).string(); }
  fs::path Path;
  static inline int Counter = 0;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, ReadsBackAndComposesTurns) {
  Transform t;
  t.SetPosition({-200.0f, 10.0f, 0.1f});
  t.SetScale({0.18f, 0.3f, 1.6f});
  EXPECT_EQ(t.GetPosition(), glm::vec3(-200.0f, 10.0f, 0.1f));
  EXPECT_EQ(t.GetScale(), glm::vec3(0.18f, 0.3f, 1.6f));

  // Yaw 90 turns the object's +z axis onto +x; roll is about the object's own z axis.
  t.SetRotation({0.0f, 90.0f, 0.0f});
  ExpectNear(t.GetOrientation() * glm::vec3(0, 0, 1), {1, 0, 0});
  t.SetRotation({0.0f, 90.0f, 90.0f});
  ExpectNear(t.GetOrientation() * glm::vec3(0, 0, 1), {1, 0, 0});  // the forward axis keeps
  ExpectNear(t.GetOrientation() * glm::vec3(1, 0, 0), {0, 1, 0});

  // Relative turns are about the object's current axes: after yaw 90, a relative x turn
  // of 90 tips the forward axis (now +x) down to -y.
  Transform r;
  r.RotateY(90.0f);
  r.RotateX(90.0f);
  ExpectNear(r.GetOrientation() * glm::vec3(0, 0, 1), {0, -1, 0});
  // Four quarter turns bring it back.
  Transform q;
  for (int i = 0; i < 4; ++i) q.RotateZ(90.0f);
  ExpectNear(q.GetOrientation() * glm::vec3(1, 0, 0), {1, 0, 0});

  // The local matrix applies scale, then orientation, then translation.
  Transform m;
  m.SetPosition({1, 2, 3});
  m.SetScale({2, 2, 2});
  m.SetRotation({0, 90, 0});
  ExpectNear(glm::vec3(m.LocalMatrix() * glm::vec4(0, 0, 1, 1)), {3, 2, 3});
}

TEST(Model, LoadsGeometryMaterialAndTextureFileUnderAnyExtension) {
  TempDir dir;
  fs::create_directories(dir.Path / "ship");
  const std::string file = dir.File("ship/fighter.tvm");
  ASSERT_TRUE(fixtures::Write(fixtures::CubeModel({0.5, 0.25, 1, 1}, "skin.dds"), file));
  auto model = LoadModelFile(file);
  EXPECT_EQ(model->Vertices.size(), 24u);
  EXPECT_EQ(model->Indices.size(), 36u);
  EXPECT_EQ(model->Triangles.size(), 36u);
  ASSERT_EQ(model->Materials.size(), 1u);
  EXPECT_EQ(model->Materials[0].BaseColour, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(fs::path(model->Materials[0].TextureFile), dir.Path / "ship" / "skin.dds");
  ExpectNear(model->BoundsMin, {-0.5f, -0.5f, -0.5f});
  ExpectNear(model->BoundsMax, {0.5f, 0.5f, 0.5f});
  // Normals were missing from the file and are made from the faces.
  for (const ModelVertex& v : model->Vertices) EXPECT_NEAR(glm::length(v.Normal), 1.0f, 1e-4f);
}

TEST(Model, BadFilesRaiseClearErrors) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string content;  // empty: do not create the file
    const char* expected;
  };
  const Case cases[] = {
      {"missing.tvm", "", "File not found"},
      {"short.tvm", "glTF", "missing.tvm"},
      {"text.tvm", "this is no model at all, just some text", "text.tvm"},
  };
  for (const Case& c : cases) {
    if (!c.content.empty()) std::ofstream(dir.File(c.name), std::ios::binary) << c.content;
    try {
      LoadModelFile(dir.File(c.name));
      ADD_FAILURE() << c.name << " loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
  // Animation samplers whose value count does not match their key times are refused.
  ASSERT_TRUE(fixtures::Write(fixtures::ArmModel(true), dir.File("bad.tva")));
  try {
    LoadModelFile(dir.File("bad.tva"));
    ADD_FAILURE() << "bad sampler loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("bend"), std::string::npos) << e.what();
  }
}

// Crafted models end in an error that names the file and the fault, never in a read outside
// the model's data: joint numbers that name no joint of the skin, and accessors whose count is
// so large that count times stride wraps around.
TEST(Model, CraftedModelsRaiseErrorsInsteadOfReadingOutsideTheirData) {
  TempDir dir;
  // The arm's JOINTS_0 as floats, every vertex's first joint set to `joint`.
  auto badJoint = [](float joint) {
    tinygltf::Model m = fixtures::ArmModel();
    auto& prim = m.meshes[0].primitives[0];
    const size_t nverts = m.accessors[prim.attributes["POSITION"]].count;
    std::vector<float> joints(nverts * 4, 0.0f);
    for (size_t i = 0; i < nverts; ++i) joints[i * 4] = joint;
    prim.attributes["JOINTS_0"] = fixtures::AddFloats(m, joints, TINYGLTF_TYPE_VEC4, 4);
    return m;
  };
  // Counts whose (count - 1) times the stride is 0 modulo 2^64: 2^63 + 1 two-byte indices,
  // 2^62 + 1 four-byte key times (and 12-byte values, whose check wraps as well).
  auto hugeIndices = [] {
    tinygltf::Model m = fixtures::CubeModel();
    m.accessors[m.meshes[0].primitives[0].indices].count = (size_t{1} << 63) + 1;
    return m;
  };
  auto hugeKeyTimes = [] {
    tinygltf::Model m = fixtures::ArmModel();
    m.accessors[m.animations[1].samplers[0].input].count = (size_t{1} << 62) + 1;
    m.accessors[m.animations[1].samplers[0].output].count = (size_t{1} << 62) + 1;
    return m;
  };
  // The cube's triangles indexed by reals, the first index set to `index`.
  auto realIndices = [](float index) {
    tinygltf::Model m = fixtures::CubeModel();
    auto& prim = m.meshes[0].primitives[0];
    std::vector<float> indices(m.accessors[prim.indices].count, 0.0f);
    indices[0] = index;
    prim.indices = fixtures::AddFloats(m, indices, TINYGLTF_TYPE_SCALAR, 1);
    return m;
  };
  struct Case {
    const char* name;
    tinygltf::Model model;
    const char* fault;
  };
  const Case cases[] = {
      {"huge_real_index.tvm", realIndices(7.1e22f), "vertex index out of range"},
      {"negative_real_index.tvm", realIndices(-3.0f), "vertex index out of range"},
      {"nan_real_index.tvm", realIndices(std::nanf("")), "vertex index out of range"},
      {"negative_joint.tva", badJoint(-1.0f), "vertex joint out of range"},
      {"nan_joint.tva", badJoint(std::nanf("")), "vertex joint out of range"},
      {"far_joint.tva", badJoint(2.0f), "vertex joint out of range"},
      {"huge_indices.tvm", hugeIndices(), "accessor reaches past its buffer"},
      {"huge_key_times.tva", hugeKeyTimes(), "accessor reaches past its buffer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(fixtures::Write(c.model, dir.File(c.name)));
    try {
      LoadModelFile(dir.File(c.name));
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot load model " + dir.File(c.name) + ": " + c.fault);
    }
  }
}

TEST(Pose, BonePositionsFollowNamedAnimations) {
  TempDir dir;
  ASSERT_TRUE(fixtures::Write(fixtures::ArmModel(), dir.File("arm.tva")));
  auto model = LoadModelFile(dir.File("arm.tva"));
  ASSERT_TRUE(model->HasSkin());
  ASSERT_EQ(model->Skin.Joints.size(), 2u);
  ASSERT_EQ(model->Animations.size(), 2u);
  EXPECT_EQ(model->Animations[0].Name, "bend");
  EXPECT_FLOAT_EQ(model->Animations[1].Duration, 2.0f);

  Pose pose;
  EvaluatePose(*model, 0, 0.0f, pose);
  ExpectNear(BonePosition(*model, pose, 1), {0, 2, 0});
  EvaluatePose(*model, 0, 0.5f, pose);
  ExpectNear(BonePosition(*model, pose, 1), {-std::sqrt(2.0f), std::sqrt(2.0f), 0});
  EvaluatePose(*model, 0, 1.0f - 1e-4f, pose);
  ExpectNear(BonePosition(*model, pose, 1), {-2, 0, 0}, 1e-3f);
  EvaluatePose(*model, 1, 1.0f, pose);
  ExpectNear(BonePosition(*model, pose, 0), {0, 2, 0});
  ExpectNear(BonePosition(*model, pose, 1), {0, 4, 0});
  // The rest pose for an animation the model does not have; the origin for a bone it lacks.
  EvaluatePose(*model, 7, 1.0f, pose);
  ExpectNear(BonePosition(*model, pose, 1), {0, 2, 0});
  ExpectNear(BonePosition(*model, pose, 5), {0, 0, 0});

  AnimationClock clock;
  clock.SetSpeed(0.5f);
  clock.Advance(1000.0f);
  EXPECT_FLOAT_EQ(clock.Seconds, 0.5f);
  clock.Pause();
  clock.Advance(1000.0f);
  EXPECT_FLOAT_EQ(clock.Seconds, 0.5f);
  clock.SetSpeed(1.0f);  // a speed also resumes
  clock.Advance(250.0f);
  EXPECT_FLOAT_EQ(clock.Seconds, 0.75f);
}

TEST(Pose, PosedTrianglesFollowTheSkinAndKeepTheRestSoupAtRest) {
  TempDir dir;
  ASSERT_TRUE(fixtures::Write(fixtures::SwingModel(), dir.File("swing.tva")));
  auto model = LoadModelFile(dir.File("swing.tva"));
  // Corners in the model's order: body, arm (36 each, skinned), then the stand.
  ASSERT_EQ(model->Triangles.size(), 108u);
  std::vector<glm::vec3> tris;
  glm::vec3 lo, hi;
  Pose pose;
  // The rest pose gives the rest-pose soup, corner for corner, and its bounds.
  for (int animation : {-1, 0}) {
    EvaluatePose(*model, animation, 0.0f, pose);
    PoseTriangles(*model, pose.JointMatrices, tris, lo, hi);
    ASSERT_EQ(tris.size(), model->Triangles.size());
    for (size_t i = 0; i < tris.size(); ++i) ExpectNear(tris[i], model->Triangles[i], 1e-5f);
    ExpectNear(lo, model->BoundsMin, 1e-5f);
    ExpectNear(hi, model->BoundsMax, 1e-5f);
  }
  ExpectNear(model->BoundsMin, {-4.5f, -0.5f, -0.5f});
  ExpectNear(model->BoundsMax, {0.5f, 3.5f, 0.5f});
  // At 1 s the hand joint is 20 along x; the arm, weighted 0.75 to it, moves 15. The body
  // and the unskinned stand stay.
  EvaluatePose(*model, 0, 1.0f, pose);
  PoseTriangles(*model, pose.JointMatrices, tris, lo, hi);
  ASSERT_EQ(tris.size(), 108u);
  for (size_t i = 0; i < tris.size(); ++i) {
    const bool arm = i >= 36 && i < 72;
    ExpectNear(tris[i], model->Triangles[i] + glm::vec3(arm ? 15.0f : 0.0f, 0, 0));
  }
  ExpectNear(lo, {-4.5f, -0.5f, -0.5f});
  ExpectNear(hi, {15.5f, 3.5f, 0.5f});
  // Half way there.
  EvaluatePose(*model, 0, 0.5f, pose);
  PoseTriangles(*model, pose.JointMatrices, tris, lo, hi);
  ExpectNear(tris[36], model->Triangles[36] + glm::vec3(7.5f, 0, 0));
}

// Every face of the engine's own shapes is wound counter-clockwise seen from the side its
// normals point to, as in the model files, so that skipping the faces turned away from the
// eye keeps their outside.
TEST(Model, GeneratedShapesAreWoundTowardsTheirNormals) {
  auto inward = [](const auto& vertices, const auto& indices) {
    int count = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const auto &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
      const glm::vec3 n = glm::cross(b.Position - a.Position, c.Position - a.Position);
      if (glm::length(n) > 1e-6f && glm::dot(n, a.Normal + b.Normal + c.Normal) <= 0.0f) ++count;
    }
    return count;
  };
  auto box = MakeBoxModel(10, 4, 6);
  auto sphere = MakeSphereModel(5, 8, 6);
  EXPECT_EQ(inward(box->Vertices, box->Indices), 0);
  EXPECT_EQ(inward(sphere->Vertices, sphere->Indices), 0);
  const uint8_t grey[] = {0, 200, 40, 90, 255, 10, 30, 120, 60};
  TerrainParams p;
  p.Precision = 4;
  TerrainData ground(grey, 3, 3, p);
  EXPECT_EQ(inward(ground.Vertices(), ground.Indices()), 0);
}

TEST(Ray, NearestHitWithinTheSegment) {
  auto box = MakeBoxModel(10, 10, 10);
  glm::mat4 world(1.0f);
  world[3] = glm::vec4(100, 0, 0, 1);
  float t = -1;
  ASSERT_TRUE(SegmentModel({0, 0, 0}, {200, 0, 0}, *box, world, t));
  EXPECT_NEAR(t * 200.0f, 95.0f, 1e-3f);  // the near face
  EXPECT_FALSE(SegmentModel({0, 0, 0}, {94, 0, 0}, *box, world, t));   // ends short of it
  EXPECT_TRUE(SegmentModel({0, 0, 0}, {96, 0, 0}, *box, world, t));
  EXPECT_FALSE(SegmentModel({0, 20, 0}, {200, 20, 0}, *box, world, t));  // passes above
  // Scaled placement: a box scaled 3x reaches out to 85.
  world = glm::scale(glm::mat4(1.0f), glm::vec3(3.0f));
  world[3] = glm::vec4(100, 0, 0, 1);
  ASSERT_TRUE(SegmentModel({0, 0, 0}, {200, 0, 0}, *box, world, t));
  EXPECT_NEAR(t * 200.0f, 85.0f, 1e-3f);
}

TEST(Terrain, HeightsFollowTheHeightMap) {
  // 3 x 2 picture stretched over a 1 x 1 chunk grid of 2 cells a side (3 x 3 vertices).
  const uint8_t grey[] = {0, 100, 200,
                          50, 150, 250};
  TerrainParams p;
  p.Precision = 2;
  TerrainData t(grey, 3, 2, p);
  EXPECT_EQ(t.VertsX(), 3);
  EXPECT_EQ(t.VertsZ(), 3);
  EXPECT_FLOAT_EQ(t.CellSize(), 128.0f);
  EXPECT_FLOAT_EQ(t.HeightAt(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(t.HeightAt(256, 0), 200.0f);
  EXPECT_FLOAT_EQ(t.HeightAt(0, 256), 50.0f);
  EXPECT_FLOAT_EQ(t.HeightAt(256, 256), 250.0f);
  EXPECT_FLOAT_EQ(t.HeightAt(128, 128), 125.0f);  // middle vertex: between rows 0 and 1
  EXPECT_FLOAT_EQ(t.HeightAt(64, 0), 50.0f);      // halfway along the first edge
  EXPECT_FLOAT_EQ(t.HeightAt(-50, -50), 0.0f);    // outside: the nearest edge
  EXPECT_FLOAT_EQ(t.HeightAt(999, 999), 250.0f);
  EXPECT_EQ(t.Indices().size(), 2u * 2u * 6u);
  EXPECT_THROW(TerrainData(grey, 0, 2, p), std::invalid_argument);

  // Chunks: 2 x 1 chunks of 2 cells a side, each a contiguous run of the indices with its
  // own bounds (heights included).
  p.ChunksX = 2;
  p.Origin = {10, 5, 0};
  TerrainData two(grey, 3, 2, p);
  ASSERT_EQ(two.Chunks().size(), 2u);
  EXPECT_EQ(two.Chunks()[0].FirstIndex, 0u);
  EXPECT_EQ(two.Chunks()[0].IndexCount, 24u);
  EXPECT_EQ(two.Chunks()[1].FirstIndex, 24u);
  EXPECT_EQ(two.Chunks()[0].Lo, glm::vec3(10, 5, 0));
  EXPECT_EQ(two.Chunks()[1].Hi.x, 10.0f + 512.0f);
  EXPECT_FLOAT_EQ(two.Chunks()[1].Hi.y, 5.0f + 250.0f);
  EXPECT_EQ(two.Indices().size(), 48u);
}

TEST(Particles, EmitsAtRateWithinCapacityAndLifetime) {
  ParticleSystem ps;
  const int a = ps.CreateEmitter(100);
  const int b = ps.CreateEmitter(5);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  Emitter* e = ps.Get(a);
  e->Rate = 100.0f;  // per second
  e->Life = 0.5f;    // seconds
  e->Drift = {-100, 0, 0};
  e->Position = {10, 20, 30};
  ps.Get(b)->Rate = 1000.0f;
  ps.Get(b)->Life = 10.0f;
  ps.Update(100.0f, nullptr);
  EXPECT_EQ(ps.Get(a)->Particles.size(), 10u);
  EXPECT_EQ(ps.Get(b)->Particles.size(), 5u);  // capacity
  for (int i = 0; i < 10; ++i) ps.Update(100.0f, nullptr);
  EXPECT_LE(ps.Get(a)->Particles.size(), 50u);  // 0.5 s of life at 100 per second
  EXPECT_GE(ps.Get(a)->Particles.size(), 45u);
  for (const Particle& p : ps.Get(a)->Particles) EXPECT_LE(p.Position.x, 10.0f);  // drifting -x
  // Disabled: no new particles, the old ones live out.
  ps.Get(a)->Enabled = false;
  for (int i = 0; i < 6; ++i) ps.Update(100.0f, nullptr);
  EXPECT_TRUE(ps.Get(a)->Particles.empty());
  // Deleting frees the number for reuse; operations on dead numbers find nothing.
  ps.DeleteEmitter(a);
  EXPECT_EQ(ps.Get(a), nullptr);
  EXPECT_EQ(ps.Get(0), nullptr);
  EXPECT_EQ(ps.Get(99), nullptr);
  ps.DeleteEmitter(99);
  EXPECT_EQ(ps.CreateEmitter(1), a);
}

TEST(Particles, AttachedEmitterFollowsItsObject) {
  ParticleSystem ps;
  const int e = ps.CreateEmitter(10);
  ps.Get(e)->AttachedObject = 7;
  ps.Get(e)->AttachOffset = {-5, 0, 0};
  glm::mat4 world(1.0f);
  world[3] = glm::vec4(100, 150, 0, 1);
  bool alive = true;
  auto resolve = [&](int object, glm::mat4& out) {
    if (object != 7 || !alive) return false;
    out = world;
    return true;
  };
  ps.Update(10.0f, resolve);
  ExpectNear(ps.Get(e)->Position, {95, 150, 0});
  world[3] = glm::vec4(200, 150, 0, 1);
  ps.Update(10.0f, resolve);
  ExpectNear(ps.Get(e)->Position, {195, 150, 0});
  alive = false;  // the object is gone: the emitter stays where it was, detached
  ps.Update(10.0f, resolve);
  ExpectNear(ps.Get(e)->Position, {195, 150, 0});
  EXPECT_EQ(ps.Get(e)->AttachedObject, 0);
}
