// The generated models (.tvm meshes, .tva actors) read back with tinygltf: geometry, faces that
// look outward, the joints and animations the game plays, and the boss gun joints.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <tiny_gltf.h>

#include "Campaign.h"
#include "Generation.h"
#include "MediaPaths.h"

namespace {

namespace fs = std::filesystem;
using datagen::campaign::kMissionCount;
using datagen::campaign::kMissions;

fs::path Game() { return fs::path(SKV_GAME_DIR); }

fs::path Find(const std::string& gamePath) { return datagen_test::Resolve(Game(), gamePath); }

struct Loaded {
  bool ok = false;
  std::string error;
  tinygltf::Model model;
};

// Resolves the game path and reads it as binary glTF. A path that does not resolve gives ok false
// with error "missing" and no load attempt; warnings are discarded.
Loaded Load(const std::string& gamePath) {
  Loaded l;
  const fs::path p = Find(gamePath);
  if (p.empty()) {
    l.error = "missing";
    return l;
  }
  tinygltf::TinyGLTF loader;
  std::string warn;
  l.ok = loader.LoadBinaryFromFile(&l.model, &l.error, &warn, p.string());
  return l;
}

template <class T>
std::vector<T> Read(const tinygltf::Model& m, int accessor) {
  const auto& a = m.accessors.at(accessor);
  const auto& v = m.bufferViews.at(a.bufferView);
  const auto& b = m.buffers.at(v.buffer).data;
  const size_t comps = static_cast<size_t>(tinygltf::GetNumComponentsInType(a.type));
  // The byte length is count × components × component size: 100 VEC3 floats give 1200 bytes, read
  // as 100 glm::vec3. byteStride is not consulted, so the data is taken as tightly packed.
  const size_t bytes = a.count * comps * static_cast<size_t>(tinygltf::GetComponentSizeInBytes(a.componentType));
  EXPECT_LE(v.byteOffset + a.byteOffset + bytes, b.size());
  // T must match the accessor's element layout, or the element count comes out scaled: a mat4
  // accessor of 5 read as float yields 80 values.
  std::vector<T> out(bytes / sizeof(T));
  std::memcpy(out.data(), b.data() + v.byteOffset + a.byteOffset, bytes);
  return out;
}

std::vector<std::uint32_t> Indices(const tinygltf::Model& m, const tinygltf::Primitive& p) {
  const auto& a = m.accessors.at(p.indices);
  // 16-bit indices are widened to 32 bits; any other component type is read as 32-bit.
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
    auto s = Read<std::uint16_t>(m, p.indices);
    return {s.begin(), s.end()};
  }
  return Read<std::uint32_t>(m, p.indices);
}

using media_test::MeshPaths;

// Builds the same list as media_test::ActorPaths: three powerups, five menu animations and one
// boss per mission.
std::vector<std::string> ActorPaths() {
  std::vector<std::string> p;
  for (int k = 1; k <= 3; ++k) p.push_back("models\\powerups\\powerup" + std::to_string(k) + ".tva");
  for (int t = 1; t <= 5; ++t) p.push_back("models\\mainmenu\\Spawacz_anim" + std::to_string(t) + ".tva");
  for (int n = 1; n <= kMissionCount; ++n) p.push_back("models\\bosses\\boss" + std::to_string(n) + ".tva");
  return p;
}

// Checks one mesh primitive: attributes, whole triangles, and that every face's winding
// agrees with its stored normals (so that back-face culling keeps the outside).
void CheckGeometry(const std::string& name, const tinygltf::Model& m) {
  ASSERT_FALSE(m.meshes.empty()) << name;
  for (const auto& mesh : m.meshes)
    for (const auto& prim : mesh.primitives) {
      for (const char* attr : {"POSITION", "NORMAL", "COLOR_0", "TEXCOORD_0"})
        ASSERT_TRUE(prim.attributes.count(attr)) << name << " lacks " << attr;
      const auto pos = Read<glm::vec3>(m, prim.attributes.at("POSITION"));
      const auto nrm = Read<glm::vec3>(m, prim.attributes.at("NORMAL"));
      const auto idx = Indices(m, prim);
      ASSERT_EQ(idx.size() % 3, 0u) << name;
      ASSERT_GE(idx.size(), 3u) << name;
      // inward counts faces whose winding disagrees with their normals; faces counts the
      // non-degenerate faces, for the failure message.
      int inward = 0, faces = 0;
      for (size_t i = 0; i < idx.size(); i += 3) {
        for (int k = 0; k < 3; ++k) ASSERT_LT(idx[i + k], pos.size()) << name;
        const glm::vec3 a = pos[idx[i]], b = pos[idx[i + 1]], c = pos[idx[i + 2]];
        // By the right-hand rule, the cross product of the two edges points out of the face's
        // front side, so its direction encodes the winding.
        const glm::vec3 n = glm::cross(b - a, c - a);
        // Near-zero-area triangles have no reliable direction and are left out of both counts.
        if (glm::length(n) < 1e-6f) continue;
        ++faces;
        // The three vertex normals are summed and compared with the face direction; a negative dot
        // product means the face is wound inside out.
        if (glm::dot(n, nrm[idx[i]] + nrm[idx[i + 1]] + nrm[idx[i + 2]]) < 0.0f) ++inward;
      }
      EXPECT_EQ(inward, 0) << name << ": " << inward << " of " << faces << " faces wound against their normals";
      const auto& acc = m.accessors.at(prim.attributes.at("POSITION"));
      ASSERT_EQ(acc.minValues.size(), 3u) << name;
      int extents = 0;
      // Counts the axes with a nonzero span; at least two rules out points and lines while still
      // allowing flat quads.
      for (int k = 0; k < 3; ++k) extents += acc.maxValues[k] > acc.minValues[k] ? 1 : 0;
      EXPECT_GE(extents, 2) << name;
    }
}

TEST(MediaModels, EveryMeshLoadsWithOutwardFacingGeometry) {
  const auto paths = MeshPaths();
  EXPECT_GE(paths.size(), 80u);
  for (const std::string& p : paths) {
    Loaded l = Load(p);
    ASSERT_TRUE(l.ok) << p << ": " << l.error;
    CheckGeometry(p, l.model);
  }
}

TEST(MediaModels, EveryActorHasASkinAndConsistentAnimations) {
  for (const std::string& p : ActorPaths()) {
    Loaded l = Load(p);
    ASSERT_TRUE(l.ok) << p << ": " << l.error;
    const auto& m = l.model;
    CheckGeometry(p, m);
    ASSERT_EQ(m.skins.size(), 1u) << p;
    const auto& joints = m.skins[0].joints;
    ASSERT_GE(joints.size(), 2u) << p;
    // There is one inverse bind matrix per joint, so the mat4 count must equal the joint count.
    EXPECT_EQ(Read<glm::mat4>(m, m.skins[0].inverseBindMatrices).size(), joints.size()) << p;
    const auto& prim = m.meshes[0].primitives[0];
    ASSERT_TRUE(prim.attributes.count("JOINTS_0") && prim.attributes.count("WEIGHTS_0")) << p;
    // JOINTS_0 entries index the skin's joint list, not the node array.
    for (std::uint16_t j : Read<std::uint16_t>(m, prim.attributes.at("JOINTS_0"))) ASSERT_LT(j, joints.size()) << p;
    ASSERT_GE(m.animations.size(), 1u) << p;
    const std::set<int> jointNodes(joints.begin(), joints.end());
    for (const auto& anim : m.animations) {
      ASSERT_FALSE(anim.channels.empty()) << p;
      std::set<std::pair<int, std::string>> targets;
      for (const auto& ch : anim.channels) {
        EXPECT_TRUE(jointNodes.count(ch.target_node)) << p << ": channel on a node that is no joint";
        EXPECT_TRUE(targets.insert({ch.target_node, ch.target_path}).second) << p << ": two channels on one target";
        const auto& s = anim.samplers.at(ch.sampler);
        const auto times = Read<float>(m, s.input);
        // A sampler's input times and output values must have the same count.
        ASSERT_EQ(m.accessors.at(s.input).count, m.accessors.at(s.output).count) << p << " " << anim.name;
        // Keyframe times must rise strictly, so two equal times also fail.
        for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i], times[i - 1]) << p;
        EXPECT_GT(times.back(), 0.0f) << p;
      }
    }
  }
}

// The boss fight aims from the last bone and the one before it: both must exist and move
// with the boss's animation (driven themselves or through a parent).
TEST(MediaModels, BossGunJointsFollowTheAnimation) {
  for (int n = 1; n <= kMissionCount; ++n) {
    const std::string p = "models\\bosses\\boss" + std::to_string(n) + ".tva";
    Loaded l = Load(p);
    ASSERT_TRUE(l.ok) << p;
    const auto& m = l.model;
    const auto& joints = m.skins.at(0).joints;
    ASSERT_GE(joints.size(), 3u) << p;
    // parent maps each node to the node that lists it as a child; roots stay -1, which ends the
    // upward walk below.
    std::vector<int> parent(m.nodes.size(), -1);
    for (size_t i = 0; i < m.nodes.size(); ++i)
      for (int c : m.nodes[i].children) parent[c] = static_cast<int>(i);
    std::set<int> animated;
    for (const auto& ch : m.animations.at(0).channels) animated.insert(ch.target_node);
    // The gun joints are the last two entries of the skin's joint list.
    for (size_t k : {joints.size() - 1, joints.size() - 2}) {
      bool moves = false;
      // A joint counts as moving when it or any of its ancestors is the target of a channel in the
      // first animation.
      for (int node = joints[k]; node >= 0; node = parent[node]) moves |= animated.count(node) > 0;
      EXPECT_TRUE(moves) << p << ": gun joint " << k << " stands still";
    }
    // The boss template mesh is the same boss at rest.
    Loaded mesh = Load("models\\bosses\\boss" + std::to_string(n) + ".tvM");
    ASSERT_TRUE(mesh.ok);
    // The static boss mesh and the actor must have the same number of vertices in their first
    // primitive.
    EXPECT_EQ(mesh.model.accessors.at(mesh.model.meshes[0].primitives[0].attributes.at("POSITION")).count,
              m.accessors.at(m.meshes[0].primitives[0].attributes.at("POSITION")).count);
  }
}

// Ships, enemies and bosses point their noses toward -Z (the game turns them onto the flight
// axis); the five ships are about 480 units long and differ in shape and colour.
TEST(MediaModels, ShipsPointForwardAndDiffer) {
  std::set<std::vector<int>> looks;
  for (int t = 1; t <= 5; ++t) {
    Loaded l = Load("models\\ship" + std::to_string(t) + "\\fighter.tvm");
    ASSERT_TRUE(l.ok);
    const auto& acc = l.model.accessors.at(l.model.meshes[0].primitives[0].attributes.at("POSITION"));
    // A nose toward -Z means the model reaches farther along -Z than along +Z: a min of -300 and a
    // max of 180 pass, because -300 < -180.
    EXPECT_LT(acc.minValues[2], -acc.maxValues[2]) << "ship " << t << " nose";
    EXPECT_GT(acc.maxValues[2] - acc.minValues[2], 380.0) << t;
    EXPECT_LT(acc.maxValues[2] - acc.minValues[2], 600.0) << t;
    const auto col = Read<glm::vec4>(l.model, l.model.meshes[0].primitives[0].attributes.at("COLOR_0"));
    glm::vec4 mean(0.0f);
    for (const auto& c : col) mean += c;
    mean /= static_cast<float>(col.size());
    // A look is the vertex count plus the mean colour quantised in steps of 1/20, so a mean red of
    // 0.47 gives 9; five distinct keys mean no two ships share all four values.
    looks.insert({static_cast<int>(acc.count), static_cast<int>(mean.r * 20), static_cast<int>(mean.g * 20),
                  static_cast<int>(mean.b * 20)});
  }
  EXPECT_EQ(looks.size(), 5u);
}

}  // namespace
