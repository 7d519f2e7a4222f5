#pragma once
// Model data read from a glTF 2.0 binary file (meshes `.tvm`, actors `.tva`, whatever the
// extension): geometry, materials with their texture files, the node tree, one skin and
// the named animations. Pure data; nothing here touches the GPU.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "GpuSlot.h"

namespace tvcore {

struct ModelVertex {
  glm::vec3 Position{0.0f};
  glm::vec3 Normal{0.0f, 1.0f, 0.0f};
  glm::vec2 UV{0.0f};
  glm::vec4 Colour{1.0f};
  glm::vec4 Joints{0.0f};   // skin joint numbers (indexes into ModelSkin::Joints)
  glm::vec4 Weights{0.0f};  // all 0 for a vertex that is not skinned
};

struct ModelMaterial {
  glm::vec4 BaseColour{1.0f};
  // The picture of the base colour: a file resolved against the model's folder, or the
  // encoded bytes of a picture stored inside the model; both empty when untextured.
  std::string TextureFile;
  std::vector<unsigned char> TextureBytes;
  bool Blend = false;        // alpha mode BLEND
  bool AlphaTest = false;    // alpha mode MASK
  float AlphaCutoff = 0.5f;
  bool DoubleSided = false;  // both faces drawn; otherwise the faces turned away are not
};

// A run of triangles of one material, drawn with its node's transform (or, when skinned,
// with the skin's joint matrices).
struct ModelPrimitive {
  uint32_t FirstIndex = 0;
  uint32_t IndexCount = 0;
  int Material = -1;
  int Node = -1;
  bool Skinned = false;
};

struct ModelNode {
  std::string Name;
  int Parent = -1;
  glm::vec3 Translation{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 Scale{1.0f};
};

struct ModelSkin {
  std::vector<int> Joints;              // node of each joint (bone)
  std::vector<glm::mat4> InverseBind;   // one per joint
};

enum class AnimPath { Translation, Rotation, Scale };
enum class AnimInterpolation { Linear, Step, CubicSpline };

struct AnimSampler {
  std::vector<float> Times;             // seconds, ascending
  std::vector<glm::vec4> Values;        // xyz for translation/scale, xyzw for rotation
  AnimInterpolation Interpolation = AnimInterpolation::Linear;
};

struct AnimChannel {
  int Node = -1;
  AnimPath Path = AnimPath::Translation;
  int Sampler = -1;
};

struct ModelAnimation {
  std::string Name;
  std::vector<AnimSampler> Samplers;
  std::vector<AnimChannel> Channels;
  float Duration = 0.0f;                // seconds
};

struct ModelData {
  std::string File;
  std::vector<ModelVertex> Vertices;
  std::vector<uint32_t> Indices;
  std::vector<ModelPrimitive> Primitives;
  std::vector<ModelMaterial> Materials;
  std::vector<ModelNode> Nodes;
  std::vector<int> NodeOrder;           // every node once, parents before their children
  std::vector<glm::mat4> RestGlobal;    // each node's model-space matrix in the rest pose
  ModelSkin Skin;                       // empty when the model has no skin
  std::vector<ModelAnimation> Animations;
  // Model-space bounds of the rest pose.
  glm::vec3 BoundsMin{0.0f};
  glm::vec3 BoundsMax{0.0f};
  // Rest-pose triangles in model space, three corners each, for collision tests.
  std::vector<glm::vec3> Triangles;
  // The renderer's copy of the vertices and indices.
  GpuSlot Gpu;

  bool HasSkin() const { return !Skin.Joints.empty(); }
};

// Reads a glTF 2.0 binary file. Throws std::runtime_error with a message naming the file
// and the fault for a missing file, a file that is not glTF binary, or inconsistent
// content (accessors out of range, animation samplers whose key counts differ, ...).
std::shared_ptr<const ModelData> LoadModelFile(const std::string& file);

// A box of the given size centred on the origin, as model data (one untextured material).
std::shared_ptr<const ModelData> MakeBoxModel(float sx, float sy, float sz);
// A sphere of the given radius, slices around y and stacks from pole to pole.
std::shared_ptr<const ModelData> MakeSphereModel(float radius, int slices, int stacks);

// Recomputes RestGlobal, bounds and collision triangles from the other fields.
void FinishModel(ModelData& model);

}  // namespace tvcore
