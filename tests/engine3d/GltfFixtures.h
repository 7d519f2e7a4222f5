#pragma once
// Small glTF binary files written by the tests themselves with tinygltf's writer.
#include <tiny_gltf.h>

#include <cstring>
#include <string>
#include <vector>

namespace fixtures {

// Appends raw bytes as a buffer view + accessor; returns the accessor index.
inline int AddAccessor(tinygltf::Model& m, const void* data, size_t bytes, int componentType, int type,
                       size_t count, int target = 0) {
  if (m.buffers.empty()) m.buffers.emplace_back();
  auto& buf = m.buffers[0].data;
  while (buf.size() % 4) buf.push_back(0);
  const size_t offset = buf.size();
  buf.resize(offset + bytes);
  std::memcpy(buf.data() + offset, data, bytes);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = offset;
  view.byteLength = bytes;
  view.target = target;
  m.bufferViews.push_back(view);
  tinygltf::Accessor acc;
  acc.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
  acc.componentType = componentType;
  acc.type = type;
  acc.count = count;
  m.accessors.push_back(acc);
  return static_cast<int>(m.accessors.size()) - 1;
}

inline int AddFloats(tinygltf::Model& m, const std::vector<float>& v, int type, int comps) {
  const int a = AddAccessor(m, v.data(), v.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, type, v.size() / comps);
  if (type == TINYGLTF_TYPE_VEC3 || type == TINYGLTF_TYPE_SCALAR) {
    // min/max are required for positions and animation inputs.
    std::vector<double> lo(comps, 1e30), hi(comps, -1e30);
    for (size_t i = 0; i < v.size(); ++i) {
      lo[i % comps] = std::min<double>(lo[i % comps], v[i]);
      hi[i % comps] = std::max<double>(hi[i % comps], v[i]);
    }
    m.accessors[a].minValues = lo;
    m.accessors[a].maxValues = hi;
  }
  return a;
}

inline bool Write(const tinygltf::Model& m, const std::string& file) {
  tinygltf::TinyGLTF writer;
  return writer.WriteGltfSceneToFile(&m, file, false, true, false, true);
}

// Appends the 24 corners (four a face) and 36 indices of a unit cube centred on (cx, cy, cz).
inline void AppendCube(std::vector<float>& pos, std::vector<uint16_t>& idx, float cx, float cy, float cz) {
  const float f[6][4][3] = {
      {{-.5f, -.5f, .5f}, {.5f, -.5f, .5f}, {.5f, .5f, .5f}, {-.5f, .5f, .5f}},
      {{.5f, -.5f, -.5f}, {-.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f}},
      {{.5f, -.5f, .5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {.5f, .5f, .5f}},
      {{-.5f, -.5f, -.5f}, {-.5f, -.5f, .5f}, {-.5f, .5f, .5f}, {-.5f, .5f, -.5f}},
      {{-.5f, .5f, .5f}, {.5f, .5f, .5f}, {.5f, .5f, -.5f}, {-.5f, .5f, -.5f}},
      {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f}, {-.5f, -.5f, .5f}}};
  for (int s = 0; s < 6; ++s) {
    const uint16_t base = static_cast<uint16_t>(pos.size() / 3);
    for (int k = 0; k < 4; ++k) pos.insert(pos.end(), {f[s][k][0] + cx, f[s][k][1] + cy, f[s][k][2] + cz});
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(base + k));
  }
}

// A unit cube (-0.5..0.5) with one material of the given colour and an optional texture
// picture referenced by file name.
inline tinygltf::Model CubeModel(const std::vector<double>& colour = {1, 1, 1, 1}, const std::string& texture = "") {
  tinygltf::Model m;
  std::vector<float> pos, uv;
  std::vector<uint16_t> idx;
  AppendCube(pos, idx, 0, 0, 0);
  for (int s = 0; s < 6; ++s)
    for (int k = 0; k < 4; ++k) uv.insert(uv.end(), {k == 1 || k == 2 ? 1.f : 0.f, k >= 2 ? 1.f : 0.f});
  tinygltf::Primitive prim;
  prim.attributes["POSITION"] = AddFloats(m, pos, TINYGLTF_TYPE_VEC3, 3);
  prim.attributes["TEXCOORD_0"] = AddFloats(m, uv, TINYGLTF_TYPE_VEC2, 2);
  prim.indices = AddAccessor(m, idx.data(), idx.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                             TINYGLTF_TYPE_SCALAR, idx.size());
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  prim.material = 0;
  tinygltf::Material mat;
  mat.pbrMetallicRoughness.baseColorFactor = colour;
  if (!texture.empty()) {
    tinygltf::Image img;
    img.uri = texture;
    m.images.push_back(img);
    tinygltf::Texture tex;
    tex.source = 0;
    m.textures.push_back(tex);
    mat.pbrMetallicRoughness.baseColorTexture.index = 0;
  }
  m.materials.push_back(mat);
  tinygltf::Mesh mesh;
  mesh.primitives.push_back(prim);
  m.meshes.push_back(mesh);
  tinygltf::Node node;
  node.mesh = 0;
  m.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes.push_back(0);
  m.scenes.push_back(scene);
  m.defaultScene = 0;
  m.asset.version = "2.0";
  return m;
}

// Appends a skin of nodes 1 and 2, joint 0 bound at the origin and joint 1 `tipHeight` up
// the y axis.
inline void AddTwoJointSkin(tinygltf::Model& m, float tipHeight) {
  const std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,          0, 1,
                                  1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -tipHeight, 0, 1};
  tinygltf::Skin skin;
  skin.joints = {1, 2};
  skin.inverseBindMatrices = AddFloats(m, ibm, TINYGLTF_TYPE_MAT4, 16);
  m.skins.push_back(skin);
}

// Appends an animation `name` that moves `node` through the translations `values` (three a
// key) at the key times `times`, linearly.
inline void AddTranslation(tinygltf::Model& m, const std::string& name, int node, const std::vector<float>& times,
                           const std::vector<float>& values) {
  tinygltf::Animation a;
  a.name = name;
  tinygltf::AnimationSampler s;
  s.input = AddFloats(m, times, TINYGLTF_TYPE_SCALAR, 1);
  s.output = AddFloats(m, values, TINYGLTF_TYPE_VEC3, 3);
  s.interpolation = "LINEAR";
  a.samplers.push_back(s);
  tinygltf::AnimationChannel c;
  c.sampler = 0;
  c.target_node = node;
  c.target_path = "translation";
  a.channels.push_back(c);
  m.animations.push_back(a);
}

// A skinned two-bone arm: joint 0 ("root") at the origin, joint 1 ("tip") 2 units up the
// y axis from it. A thin box from y 0 to 2 is skinned to the root.
// Animation 0 "bend": the root turns about z from 0 at 0 s to 90 degrees at 1 s (linear).
// Animation 1 "lift": the root moves from (0,0,0) at 0 s to (0,4,0) at 2 s.
// With badSampler, "bend" gets 3 values for its 2 key times.
inline tinygltf::Model ArmModel(bool badSampler = false) {
  tinygltf::Model m = CubeModel();
  // Skin the cube to joint 0.
  const size_t nverts = m.accessors[m.meshes[0].primitives[0].attributes["POSITION"]].count;
  std::vector<uint16_t> joints(nverts * 4, 0);
  std::vector<float> weights;
  for (size_t i = 0; i < nverts; ++i) weights.insert(weights.end(), {1.f, 0.f, 0.f, 0.f});
  auto& prim = m.meshes[0].primitives[0];
  prim.attributes["JOINTS_0"] = AddAccessor(m, joints.data(), joints.size() * 2,
                                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, nverts);
  prim.attributes["WEIGHTS_0"] = AddFloats(m, weights, TINYGLTF_TYPE_VEC4, 4);
  tinygltf::Node root, tip;
  root.name = "root";
  root.children = {2};
  tip.name = "tip";
  tip.translation = {0, 2, 0};
  m.nodes[0].skin = 0;
  m.nodes.push_back(root);  // node 1
  m.nodes.push_back(tip);   // node 2
  m.scenes[0].nodes = {0, 1};
  AddTwoJointSkin(m, 2);

  const float s45 = 0.70710678f;
  {
    tinygltf::Animation a;
    a.name = "bend";
    tinygltf::AnimationSampler s;
    s.input = AddFloats(m, {0.f, 1.f}, TINYGLTF_TYPE_SCALAR, 1);
    std::vector<float> rot = {0, 0, 0, 1, 0, 0, s45, s45};
    if (badSampler) rot.insert(rot.end(), {0, 0, 0, 1});
    s.output = AddFloats(m, rot, TINYGLTF_TYPE_VEC4, 4);
    s.interpolation = "LINEAR";
    a.samplers.push_back(s);
    tinygltf::AnimationChannel c;
    c.sampler = 0;
    c.target_node = 1;
    c.target_path = "rotation";
    a.channels.push_back(c);
    m.animations.push_back(a);
  }
  AddTranslation(m, "lift", 1, {0.f, 2.f}, {0, 0, 0, 0, 4, 0});
  return m;
}

// A skinned figure of three unit cubes, for collisions in a pose:
// - "body", centred on the origin, skinned wholly to joint 0 (node "body", at the origin);
// - "arm", centred at (0, 3, 0), skinned 0.25 to joint 0 and 0.75 to joint 1 (node "hand",
//   a child of "body" at (0, 3, 0));
// - "stand", centred at (-4, 0, 0): not skinned, placed by its own node's translation.
// Animation 0 "swing" (unless `animated` is false) moves "hand" from (0, 3, 0) at 0 s to
// (20, 3, 0) at 1 s and back at 2 s (linear), so the arm reaches x 15 at 1 s.
inline tinygltf::Model SwingModel(bool animated = true) {
  tinygltf::Model m;
  std::vector<float> pos;
  std::vector<uint16_t> idx;
  AppendCube(pos, idx, 0, 0, 0);
  AppendCube(pos, idx, 0, 3, 0);
  std::vector<uint16_t> joints;
  std::vector<float> weights;
  for (int i = 0; i < 24; ++i) {
    joints.insert(joints.end(), {0, 0, 0, 0});
    weights.insert(weights.end(), {1.f, 0.f, 0.f, 0.f});
  }
  for (int i = 0; i < 24; ++i) {
    joints.insert(joints.end(), {0, 1, 0, 0});
    weights.insert(weights.end(), {.25f, .75f, 0.f, 0.f});
  }
  tinygltf::Primitive skinned;
  skinned.attributes["POSITION"] = AddFloats(m, pos, TINYGLTF_TYPE_VEC3, 3);
  skinned.attributes["JOINTS_0"] = AddAccessor(m, joints.data(), joints.size() * 2,
                                               TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, 48);
  skinned.attributes["WEIGHTS_0"] = AddFloats(m, weights, TINYGLTF_TYPE_VEC4, 4);
  skinned.indices = AddAccessor(m, idx.data(), idx.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                TINYGLTF_TYPE_SCALAR, idx.size());
  skinned.mode = TINYGLTF_MODE_TRIANGLES;
  skinned.material = 0;
  pos.clear();
  idx.clear();
  AppendCube(pos, idx, 0, 0, 0);
  tinygltf::Primitive still;
  still.attributes["POSITION"] = AddFloats(m, pos, TINYGLTF_TYPE_VEC3, 3);
  still.indices = AddAccessor(m, idx.data(), idx.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                              TINYGLTF_TYPE_SCALAR, idx.size());
  still.mode = TINYGLTF_MODE_TRIANGLES;
  still.material = 0;
  m.materials.emplace_back();
  m.meshes.emplace_back();
  m.meshes[0].primitives.push_back(skinned);
  m.meshes.emplace_back();
  m.meshes[1].primitives.push_back(still);

  tinygltf::Node figure, body, hand, stand;
  figure.mesh = 0;
  figure.skin = 0;
  body.name = "body";
  body.children = {2};
  hand.name = "hand";
  hand.translation = {0, 3, 0};
  stand.name = "stand";
  stand.mesh = 1;
  stand.translation = {-4, 0, 0};
  m.nodes = {figure, body, hand, stand};
  tinygltf::Scene scene;
  scene.nodes = {0, 1, 3};
  m.scenes.push_back(scene);
  m.defaultScene = 0;
  m.asset.version = "2.0";

  AddTwoJointSkin(m, 3);

  if (animated) AddTranslation(m, "swing", 2, {0.f, 1.f, 2.f}, {0, 3, 0, 20, 3, 0, 0, 3, 0});
  return m;
}

}  // namespace fixtures
