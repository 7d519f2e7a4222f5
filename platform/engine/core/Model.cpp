/*
 * Reads a glTF binary file into ModelData, or builds a box or sphere in the same form. The loader
 * hands the parsed file to five readers in turn: the node tree, the materials, the geometry, the
 * first skin and the animations. FinishModel then works out each node's rest-pose matrix, the
 * model-space triangles and the bounds. Every fault found on the way throws std::runtime_error
 * through Fail, so a model comes back whole or not at all. Embedded pictures stay encoded, and
 * external ones are only named by path.
 */
#include "Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "LoadingTime.h"

namespace tvcore {

namespace {

// The most vertices and vertex indices one model may have. A mesh may be placed by many
// nodes, each placement adding its own copy, so a small file could otherwise ask for any
// amount of memory; the limits are far above any model of the game and keep every vertex
// number within 32 bits.
constexpr size_t kMaxVertices = size_t{1} << 20;
constexpr size_t kMaxIndices = size_t{6} << 20;

// Every loading fault goes through here, so each message names the file. Being noreturn lets a
// failed check end a reader with no return after it.
[[noreturn]] void Fail(const std::string& file, const std::string& what) {
  throw std::runtime_error("Cannot load model " + file + ": " + what);
}

// Keeps embedded pictures encoded; external pictures are read later by file name.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
  // Returns true for every image, embedded or not, so no picture is decoded here; an image with a
  // uri keeps an empty byte vector.
  if (image->uri.empty() && bytes && size > 0) image->image.assign(bytes, bytes + size);
  return true;
}

// Reads accessor elements as floats, whatever the stored component type.
class AccessorReader {
public:
  // Every range check is done once, here, so Get and GetIndex need no tests of their own; callers
  // must still keep the element number below Count.
  AccessorReader(const tinygltf::Model& m, int accessorIndex, const std::string& file) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size()))
      Fail(file, "accessor index out of range");
    const tinygltf::Accessor& a = m.accessors[accessorIndex];
    Count = a.count;
    Components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    ComponentType = a.componentType;
    Normalized = a.normalized;
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(ComponentType));
    if (Components <= 0 || compSize <= 0) Fail(file, "unsupported accessor type");
    if (a.bufferView < 0) {
      // All zeros by the format's rule. Such an accessor costs nothing in the file, so its
      // count is held to the size of the model's data: no real model comes near that, and a
      // crafted count cannot make the loader allocate without bound.
      size_t dataBytes = 0;
      for (const tinygltf::Buffer& b : m.buffers) dataBytes += b.data.size();
      // For example, buffers holding 1000 bytes in all allow a data-less accessor of up to 1000
      // elements; a count of 1001 fails.
      if (Count > dataBytes) Fail(file, "accessor without data is too large");
      Zero = true;
      return;
    }
    if (a.bufferView >= static_cast<int>(m.bufferViews.size())) Fail(file, "buffer view out of range");
    const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) Fail(file, "buffer out of range");
    const tinygltf::Buffer& b = m.buffers[v.buffer];
    Stride = a.ByteStride(v);
    if (Stride <= 0) Fail(file, "bad accessor stride");
    // Bytes of one element, e.g. 12 for a three-float vector; Stride may be larger when the view
    // interleaves attributes.
    const size_t elem = static_cast<size_t>(Components) * compSize;
    // The bytes the accessor may use: its view, clipped to the buffer. Every step compares
    // sizes already known to fit, so no count, offset or stride can wrap the test.
    if (v.byteOffset > b.data.size()) Fail(file, "accessor reaches past its buffer");
    const size_t viewBytes = std::min(v.byteLength, b.data.size() - v.byteOffset);
    if (a.byteOffset > viewBytes) Fail(file, "accessor reaches past its buffer");
    const size_t room = viewBytes - a.byteOffset;
    // With room 100, elem 12 and stride 16, (100 - 12) / 16 = 5, so at most 6 elements fit: the
    // sixth starts at 80 and ends at 92. A count of 7 would put the seventh at 96..108 and fails.
    if (Count > 0 && (elem > room || Count - 1 > (room - elem) / static_cast<size_t>(Stride)))
      Fail(file, "accessor reaches past its buffer");
    Data = b.data.data() + v.byteOffset + a.byteOffset;
  }

  float Get(size_t i, int c) const {
    // A component beyond the accessor's own reads as 0, so asking three components of a
    // two-component accessor is allowed.
    if (Zero || c >= Components) return 0.0f;
    const unsigned char* p = Data + i * Stride;
    switch (ComponentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p + 4 * c, 4); return f; }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: { float f = p[c]; return Normalized ? f / 255.0f : f; }
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        float f = static_cast<int8_t>(p[c]);
        // The clamp is there because -128 / 127 is about -1.008, just below the -1 that normalised
        // values may reach.
        return Normalized ? std::max(f / 127.0f, -1.0f) : f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t u; std::memcpy(&u, p + 2 * c, 2);
        return Normalized ? u / 65535.0f : static_cast<float>(u);
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t s; std::memcpy(&s, p + 2 * c, 2);
        return Normalized ? std::max(s / 32767.0f, -1.0f) : static_cast<float>(s);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        // Unsigned ints are never normalised here; the value is converted as it stands.
        uint32_t u; std::memcpy(&u, p + 4 * c, 4); return static_cast<float>(u);
      }
      default: return 0.0f;
    }
  }

  // Reads only the first component; the byte, short and int cases ignore Normalized and return the
  // stored number.
  uint32_t GetIndex(size_t i) const {
    if (Zero) return 0;
    const unsigned char* p = Data + i * Stride;
    switch (ComponentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t u; std::memcpy(&u, p, 2); return u; }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t u; std::memcpy(&u, p, 4); return u; }
      default: {
        // Indices stored as reals: one that is not a whole number in range becomes an index
        // that no vertex or joint has, which the callers refuse.
        const float f = Get(i, 0);
        // The negated test also catches NaN; 4294967296 is 2^32, the first value a uint32_t cannot
        // hold.
        if (!(f >= 0.0f && f < 4294967296.0f)) return UINT32_MAX;
        return static_cast<uint32_t>(f);
      }
    }
  }

  size_t Count = 0;
  int Components = 0;

private:
  int ComponentType = 0;
  bool Normalized = false;
  bool Zero = false;
  int Stride = 0;
  const unsigned char* Data = nullptr;
};

glm::mat4 NodeMatrix(const ModelNode& n) {
  // Scale first, then rotation, then translation, the order glTF defines for a node's local
  // transform.
  return glm::translate(glm::mat4(1.0f), n.Translation) * glm::mat4_cast(n.Rotation) *
         glm::scale(glm::mat4(1.0f), n.Scale);
}

// Nodes keep their file numbering, and the readers below store node numbers as they are. The first
// pass copies each transform, the second links parents, and the third fills NodeOrder.
void ReadNodes(const tinygltf::Model& m, ModelData& out, const std::string& file) {
  const int n = static_cast<int>(m.nodes.size());
  out.Nodes.resize(n);
  for (int i = 0; i < n; ++i) {
    const tinygltf::Node& src = m.nodes[i];
    ModelNode& dst = out.Nodes[i];
    dst.Name = src.name;
    if (src.matrix.size() == 16) {
      glm::mat4 mat;
      // glTF stores matrices column-major, so element k goes to column k / 4 and row k % 4.
      for (int k = 0; k < 16; ++k) mat[k / 4][k % 4] = static_cast<float>(src.matrix[k]);
      // The matrix is split into translation (column 3), scale (column lengths) and rotation
      // (columns divided by their lengths). A zero-length column is divided by 1, so no NaN
      // reaches quat_cast.
      dst.Translation = glm::vec3(mat[3]);
      glm::vec3 sc(glm::length(glm::vec3(mat[0])), glm::length(glm::vec3(mat[1])),
                   glm::length(glm::vec3(mat[2])));
      dst.Scale = sc;
      const glm::mat3 rot{glm::vec3(mat[0]) / (sc.x != 0 ? sc.x : 1.0f),
                    glm::vec3(mat[1]) / (sc.y != 0 ? sc.y : 1.0f),
                    glm::vec3(mat[2]) / (sc.z != 0 ? sc.z : 1.0f)};
      dst.Rotation = glm::quat_cast(rot);
    } else {
      if (src.translation.size() == 3)
        dst.Translation = glm::vec3(src.translation[0], src.translation[1], src.translation[2]);
      if (src.rotation.size() == 4)
        dst.Rotation = glm::quat(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                 static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2]));
      if (src.scale.size() == 3) dst.Scale = glm::vec3(src.scale[0], src.scale[1], src.scale[2]);
    }
  }
  for (int i = 0; i < n; ++i)
    for (int c : m.nodes[i].children) {
      if (c < 0 || c >= n || c == i) Fail(file, "node child out of range");
      // Each node may get only one parent, so every node is a tree member reached from a single
      // root.
      if (out.Nodes[c].Parent != -1) Fail(file, "node with two parents");
      out.Nodes[c].Parent = i;
    }
  // Parents before children; a cycle leaves nodes unplaced.
  std::vector<int> state(n, 0);
  // Depth-first. State 0 is unvisited, 1 is being placed and 2 is placed. When place(0) finds that
  // 0's parent is 2 and 2's parent is 1, it pushes 1, then 2, then 0. Meeting a node in state 1
  // means its parent chain loops back, which throws.
  std::function<void(int)> place = [&](int i) {
    if (state[i] == 2) return;
    if (state[i] == 1) Fail(file, "node tree has a cycle");
    state[i] = 1;
    if (out.Nodes[i].Parent >= 0) place(out.Nodes[i].Parent);
    state[i] = 2;
    out.NodeOrder.push_back(i);
  };
  for (int i = 0; i < n; ++i) place(i);
}

// One material per file material in the same order, so a primitive's glTF material number indexes
// out.Materials directly. A texture or image number out of range leaves the material untextured
// rather than failing.
void ReadMaterials(const tinygltf::Model& m, ModelData& out, const std::filesystem::path& folder) {
  for (const tinygltf::Material& src : m.materials) {
    ModelMaterial dst;
    const auto& pbr = src.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      dst.BaseColour = glm::vec4(pbr.baseColorFactor[0], pbr.baseColorFactor[1],
                                 pbr.baseColorFactor[2], pbr.baseColorFactor[3]);
    // Any other alpha mode, such as OPAQUE, leaves both flags false.
    dst.Blend = src.alphaMode == "BLEND";
    dst.AlphaTest = src.alphaMode == "MASK";
    dst.DoubleSided = src.doubleSided;
    dst.AlphaCutoff = static_cast<float>(src.alphaCutoff);
    const int tex = pbr.baseColorTexture.index;
    if (tex >= 0 && tex < static_cast<int>(m.textures.size())) {
      const int img = m.textures[tex].source;
      if (img >= 0 && img < static_cast<int>(m.images.size())) {
        const tinygltf::Image& image = m.images[img];
        if (!image.uri.empty())
          dst.TextureFile = (folder / image.uri).string();
        else
          dst.TextureBytes = image.image;
      }
    }
    out.Materials.push_back(std::move(dst));
  }
}

// Each node that places a mesh appends its own copy of that mesh's vertices, so a mesh placed by
// three nodes is stored three times. Positions stay in the mesh's space, and the node is recorded
// for FinishModel.
void ReadGeometry(const tinygltf::Model& m, ModelData& out, const std::string& file) {
  for (size_t ni = 0; ni < m.nodes.size(); ++ni) {
    const tinygltf::Node& node = m.nodes[ni];
    if (node.mesh < 0) continue;
    if (node.mesh >= static_cast<int>(m.meshes.size())) Fail(file, "mesh index out of range");
    if (node.skin >= static_cast<int>(m.skins.size())) Fail(file, "skin index out of range");
    for (const tinygltf::Primitive& prim : m.meshes[node.mesh].primitives) {
      // A mode of -1 (unset) counts as triangles; points, lines and strips are skipped whole.
      if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
      auto attr = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
      };
      const int posAcc = attr("POSITION");
      if (posAcc < 0) Fail(file, "primitive without positions");
      AccessorReader pos(m, posAcc, file);
      if (pos.Components != 3) Fail(file, "positions are not 3-component");
      const size_t base = out.Vertices.size();
      const size_t count = pos.Count;
      // Written as a subtraction so the test cannot wrap; earlier checks keep base at or below
      // kMaxVertices.
      if (count > kMaxVertices - base) Fail(file, "too many vertices");
      out.Vertices.resize(base + count);
      for (size_t i = 0; i < count; ++i)
        out.Vertices[base + i].Position = glm::vec3(pos.Get(i, 0), pos.Get(i, 1), pos.Get(i, 2));
      // A missing attribute leaves the ModelVertex defaults, and a present one must have one
      // element per position.
      auto readInto = [&](int acc, auto setter) {
        if (acc < 0) return;
        AccessorReader r(m, acc, file);
        if (r.Count != count) Fail(file, "vertex attributes of different lengths");
        for (size_t i = 0; i < count; ++i) setter(out.Vertices[base + i], r, i);
      };
      const bool hasNormals = attr("NORMAL") >= 0;
      readInto(attr("NORMAL"), [](ModelVertex& v, const AccessorReader& r, size_t i) {
        v.Normal = glm::vec3(r.Get(i, 0), r.Get(i, 1), r.Get(i, 2));
      });
      readInto(attr("TEXCOORD_0"), [](ModelVertex& v, const AccessorReader& r, size_t i) {
        v.UV = glm::vec2(r.Get(i, 0), r.Get(i, 1));
      });
      readInto(attr("COLOR_0"), [](ModelVertex& v, const AccessorReader& r, size_t i) {
        // Three-component colours get an alpha of 1.
        v.Colour = glm::vec4(r.Get(i, 0), r.Get(i, 1), r.Get(i, 2), r.Components == 4 ? r.Get(i, 3) : 1.0f);
      });
      // Both joints and weights are needed. The node's skin number only decides whether the
      // primitive is skinned; the joints themselves come from the one skin ReadSkin reads.
      const bool skinned = node.skin >= 0 && attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0;
      if (skinned) {
        readInto(attr("JOINTS_0"), [](ModelVertex& v, const AccessorReader& r, size_t i) {
          v.Joints = glm::vec4(r.Get(i, 0), r.Get(i, 1), r.Get(i, 2), r.Get(i, 3));
        });
        readInto(attr("WEIGHTS_0"), [](ModelVertex& v, const AccessorReader& r, size_t i) {
          v.Weights = glm::vec4(r.Get(i, 0), r.Get(i, 1), r.Get(i, 2), r.Get(i, 3));
        });
      }
      ModelPrimitive p;
      p.FirstIndex = static_cast<uint32_t>(out.Indices.size());
      // -1 (no material) passes the check and is kept as it is.
      p.Material = prim.material;
      if (p.Material >= static_cast<int>(out.Materials.size())) Fail(file, "material index out of range");
      p.Node = static_cast<int>(ni);
      p.Skinned = skinned;
      if (prim.indices >= 0) {
        AccessorReader idx(m, prim.indices, file);
        if (idx.Count > kMaxIndices - out.Indices.size()) Fail(file, "too many vertex indices");
        for (size_t i = 0; i < idx.Count; ++i) {
          const uint32_t k = idx.GetIndex(i);
          // File indices count from the primitive's first vertex and are shifted by base. An index
          // of 5 in a 4-vertex primitive fails here.
          if (k >= count) Fail(file, "vertex index out of range");
          out.Indices.push_back(static_cast<uint32_t>(base + k));
        }
      } else {
        if (count > kMaxIndices - out.Indices.size()) Fail(file, "too many vertex indices");
        for (size_t i = 0; i < count; ++i) out.Indices.push_back(static_cast<uint32_t>(base + i));
      }
      p.IndexCount = static_cast<uint32_t>(out.Indices.size()) - p.FirstIndex;
      // Only whole triangles are kept: 7 indices become 6, and the resize below drops the seventh.
      p.IndexCount -= p.IndexCount % 3;
      out.Indices.resize(p.FirstIndex + p.IndexCount);
      // Fresh vertices default to (0,1,0), so they are zeroed before summing. Each face adds its
      // unnormalised cross product, whose length is twice the triangle's area, so larger faces
      // weigh more. A vertex that no triangle touches ends up (0,1,0).
      if (!hasNormals) {  // smooth normals from the triangles
        for (size_t i = base; i < base + count; ++i) out.Vertices[i].Normal = glm::vec3(0.0f);
        for (uint32_t t = p.FirstIndex; t < p.FirstIndex + p.IndexCount; t += 3) {
          ModelVertex& a = out.Vertices[out.Indices[t]];
          ModelVertex& b = out.Vertices[out.Indices[t + 1]];
          ModelVertex& c = out.Vertices[out.Indices[t + 2]];
          const glm::vec3 n = glm::cross(b.Position - a.Position, c.Position - a.Position);
          a.Normal += n; b.Normal += n; c.Normal += n;
        }
        for (size_t i = base; i < base + count; ++i) {
          const float len = glm::length(out.Vertices[i].Normal);
          out.Vertices[i].Normal = len > 0 ? out.Vertices[i].Normal / len : glm::vec3(0, 1, 0);
        }
      }
      // A primitive left with no triangles is not drawn, but its vertices stay in out.Vertices.
      if (p.IndexCount > 0) out.Primitives.push_back(p);
    }
  }
}

// Only the first skin is read. Joints without inverse bind matrices keep identity.
void ReadSkin(const tinygltf::Model& m, ModelData& out, const std::string& file) {
  if (m.skins.empty()) return;
  const tinygltf::Skin& skin = m.skins[0];
  for (int j : skin.joints) {
    if (j < 0 || j >= static_cast<int>(m.nodes.size())) Fail(file, "skin joint out of range");
    out.Skin.Joints.push_back(j);
  }
  out.Skin.InverseBind.assign(out.Skin.Joints.size(), glm::mat4(1.0f));
  if (skin.inverseBindMatrices >= 0) {
    AccessorReader r(m, skin.inverseBindMatrices, file);
    // More matrices than joints is allowed; the extras are ignored.
    if (r.Components != 16 || r.Count < out.Skin.Joints.size())
      Fail(file, "inverse bind matrices do not match the joints");
    for (size_t j = 0; j < out.Skin.Joints.size(); ++j)
      for (int k = 0; k < 16; ++k) out.Skin.InverseBind[j][k / 4][k % 4] = r.Get(j, k);
  }
  // Every joint that carries a weight names a joint of the skin (a NaN fails both tests).
  const float jointCount = static_cast<float>(out.Skin.Joints.size());
  // A vertex with a non-zero weight must name a joint below the joint count. With 3 joints, a
  // joint value of 3 and weight 0.2 fails, while any joint value with weight 0 passes because
  // FinishModel never uses it.
  for (const ModelVertex& v : out.Vertices)
    for (int k = 0; k < 4; ++k)
      if (v.Weights[k] != 0.0f && !(v.Joints[k] >= 0.0f && v.Joints[k] < jointCount))
        Fail(file, "vertex joint out of range");
}

void ReadAnimations(const tinygltf::Model& m, ModelData& out, const std::string& file) {
  for (const tinygltf::Animation& src : m.animations) {
    ModelAnimation anim;
    anim.Name = src.name;
    for (const tinygltf::AnimationSampler& s : src.samplers) {
      AnimSampler dst;
      // Any interpolation other than STEP and CUBICSPLINE is read as linear.
      if (s.interpolation == "STEP") dst.Interpolation = AnimInterpolation::Step;
      else if (s.interpolation == "CUBICSPLINE") dst.Interpolation = AnimInterpolation::CubicSpline;
      AccessorReader in(m, s.input, file);
      AccessorReader outp(m, s.output, file);
      if (in.Components != 1) Fail(file, "animation \"" + anim.Name + "\": key times are not scalars");
      // A cubic spline key carries an in-tangent, a value and an out-tangent, so 10 key times need
      // 30 values.
      const size_t perKey = dst.Interpolation == AnimInterpolation::CubicSpline ? 3 : 1;
      if (in.Count == 0 || outp.Count != in.Count * perKey)
        Fail(file, "animation \"" + anim.Name + "\": sampler has " + std::to_string(in.Count) +
                       " key times but " + std::to_string(outp.Count) + " values");
      for (size_t i = 0; i < in.Count; ++i) {
        const float t = in.Get(i, 0);
        // Equal times are allowed; only a decrease or a non-finite time fails.
        if (!std::isfinite(t) || (i > 0 && t < dst.Times.back()))
          Fail(file, "animation \"" + anim.Name + "\": key times are not ascending");
        dst.Times.push_back(t);
        // Duration is the latest key time of any sampler in the animation.
        anim.Duration = std::max(anim.Duration, t);
      }
      for (size_t i = 0; i < outp.Count; ++i)
        dst.Values.emplace_back(outp.Get(i, 0), outp.Get(i, 1), outp.Get(i, 2), outp.Get(i, 3));
      anim.Samplers.push_back(std::move(dst));
    }
    // Channels of an unsupported path are skipped before any check. The rest must name a node and
    // a sampler that exist and values of the path's width.
    for (const tinygltf::AnimationChannel& c : src.channels) {
      AnimChannel dst;
      if (c.target_path == "translation") dst.Path = AnimPath::Translation;
      else if (c.target_path == "rotation") dst.Path = AnimPath::Rotation;
      else if (c.target_path == "scale") dst.Path = AnimPath::Scale;
      else continue;  // morph weights are not supported; ignored
      if (c.target_node < 0 || c.target_node >= static_cast<int>(out.Nodes.size()))
        Fail(file, "animation \"" + anim.Name + "\": channel target out of range");
      if (c.sampler < 0 || c.sampler >= static_cast<int>(anim.Samplers.size()))
        Fail(file, "animation \"" + anim.Name + "\": channel sampler out of range");
      const size_t comps = dst.Path == AnimPath::Rotation ? 4 : 3;
      // The output accessor was already checked in the sampler loop; it is opened again only to
      // read its component count.
      AccessorReader outp(m, src.samplers[c.sampler].output, file);
      if (static_cast<size_t>(outp.Components) != comps)
        Fail(file, "animation \"" + anim.Name + "\": values do not fit the channel");
      dst.Node = c.target_node;
      dst.Sampler = c.sampler;
      anim.Channels.push_back(dst);
    }
    out.Animations.push_back(std::move(anim));
  }
}

}  // namespace

// Generated models have no nodes, so NodeOrder and Nodes are both empty and the fallback to file
// order is not taken.
void FinishModel(ModelData& model) {
  if (model.NodeOrder.size() != model.Nodes.size()) {
    model.NodeOrder.clear();
    for (size_t i = 0; i < model.Nodes.size(); ++i) model.NodeOrder.push_back(static_cast<int>(i));
  }
  model.RestGlobal.assign(model.Nodes.size(), glm::mat4(1.0f));
  for (int i : model.NodeOrder) {
    const ModelNode& n = model.Nodes[i];
    const glm::mat4 local = NodeMatrix(n);
    // Needs the parent's matrix first, which the parents-first NodeOrder gives.
    model.RestGlobal[i] = n.Parent >= 0 ? model.RestGlobal[n.Parent] * local : local;
  }
  std::vector<glm::mat4> jointMats;
  for (size_t j = 0; j < model.Skin.Joints.size(); ++j)
    jointMats.push_back(model.RestGlobal[model.Skin.Joints[j]] * model.Skin.InverseBind[j]);

  model.Triangles.clear();
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const ModelPrimitive& p : model.Primitives) {
    const glm::mat4 nodeMat = p.Node >= 0 ? model.RestGlobal[p.Node] : glm::mat4(1.0f);
    for (uint32_t k = p.FirstIndex; k < p.FirstIndex + p.IndexCount; ++k) {
      const ModelVertex& v = model.Vertices[model.Indices[k]];
      glm::vec4 w;
      // The weighted sum is not divided by total, which only tells whether any weight applies. A
      // skinned vertex with no positive weight keeps its raw position, not the node's transform.
      if (p.Skinned && !jointMats.empty()) {
        glm::mat4 skin(0.0f);
        float total = 0.0f;
        for (int c = 0; c < 4; ++c)
          if (v.Weights[c] > 0.0f) {
            // The float joint number is cut to an integer; ReadSkin has checked it for every
            // non-zero weight.
            skin += v.Weights[c] * jointMats[static_cast<size_t>(v.Joints[c])];
            total += v.Weights[c];
          }
        w = total > 0.0f ? skin * glm::vec4(v.Position, 1.0f) : glm::vec4(v.Position, 1.0f);
      } else {
        w = nodeMat * glm::vec4(v.Position, 1.0f);
      }
      const glm::vec3 q(w);
      // Every index becomes one corner, and index counts are multiples of 3, so each three entries
      // form one triangle.
      model.Triangles.push_back(q);
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
  }
  // With no triangles, lo and hi would still hold +max and -max; they are set to zero bounds
  // instead.
  if (model.Triangles.empty()) lo = hi = glm::vec3(0.0f);
  model.BoundsMin = lo;
  model.BoundsMax = hi;
}

std::shared_ptr<const ModelData> LoadModelFile(const std::string& file) {
  rt::TLoading loading;
  std::error_code ec;
  // The error_code form means a path that cannot be checked is reported as not found instead of
  // throwing filesystem_error.
  if (!std::filesystem::is_regular_file(file, ec)) Fail(file, "File not found");
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&KeepImageBytes, nullptr);
  tinygltf::Model m;
  std::string err, warn;
  bool ok = false;
  try {
    // Only the binary form is read, whatever the extension; exceptions from the parser are turned
    // into the same message form.
    ok = loader.LoadBinaryFromFile(&m, &err, &warn, file);
  } catch (const std::exception& e) {
    Fail(file, e.what());
  }
  if (!ok) Fail(file, err.empty() ? "not a glTF binary file" : err);
  auto model = std::make_shared<ModelData>();
  model->File = file;
  // The order matters. ReadGeometry checks material numbers against out.Materials, so materials
  // come first. ReadSkin checks the joints of out.Vertices, so it follows the geometry.
  // ReadAnimations checks targets against out.Nodes.
  ReadNodes(m, *model, file);
  ReadMaterials(m, *model, std::filesystem::path(file).parent_path());
  ReadGeometry(m, *model, file);
  ReadSkin(m, *model, file);
  ReadAnimations(m, *model, file);
  FinishModel(*model);
  return model;
}

namespace {
// Corners go in order a, b, c, d, counter-clockwise seen from the side n points to, as two
// triangles a-b-c and a-c-d. Each quad gets its own four vertices, so edges keep flat normals: a
// box has 24 vertices and 36 indices.
void AddQuad(ModelData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const uint32_t base = static_cast<uint32_t>(m.Vertices.size());
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const glm::vec3 p[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) {
    ModelVertex v;
    v.Position = p[i];
    v.Normal = n;
    v.UV = uv[i];
    m.Vertices.push_back(v);
  }
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.Indices.push_back(base + k);
}

// One material and one primitive cover all indices. Node stays -1, so FinishModel uses the
// identity matrix for every corner.
std::shared_ptr<const ModelData> FinishGenerated(std::shared_ptr<ModelData> m) {
  // The engine's own shapes show from both sides: the game puts the camera inside a
  // sphere made this way (the menu's star sphere).
  ModelMaterial material;
  material.DoubleSided = true;
  m->Materials.push_back(material);
  ModelPrimitive p;
  p.IndexCount = static_cast<uint32_t>(m->Indices.size());
  p.Material = 0;
  m->Primitives.push_back(p);
  FinishModel(*m);
  return m;
}
}  // namespace

std::shared_ptr<const ModelData> MakeBoxModel(float sx, float sy, float sz) {
  auto m = std::make_shared<ModelData>();
  const glm::vec3 h(sx * 0.5f, sy * 0.5f, sz * 0.5f);
  const float x = h.x, y = h.y, z = h.z;
  AddQuad(*m, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, {0, 0, 1});
  AddQuad(*m, {x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {0, 0, -1});
  AddQuad(*m, {x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}, {1, 0, 0});
  AddQuad(*m, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-1, 0, 0});
  AddQuad(*m, {-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}, {0, 1, 0});
  AddQuad(*m, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {0, -1, 0});
  return FinishGenerated(m);
}

std::shared_ptr<const ModelData> MakeSphereModel(float radius, int slices, int stacks) {
  // Fewer than 3 slices or 2 stacks cannot enclose a volume, so smaller counts are raised.
  slices = std::max(slices, 3);
  stacks = std::max(stacks, 2);
  auto m = std::make_shared<ModelData>();
  const float pi = 3.14159265358979f;
  // There are (stacks + 1) x (slices + 1) vertices. Column j = slices repeats column 0 at u = 1,
  // so the texture wraps without a jump. With 3 slices and 2 stacks this gives 12 vertices and 36
  // indices.
  for (int i = 0; i <= stacks; ++i) {
    const float phi = pi * static_cast<float>(i) / stacks;
    for (int j = 0; j <= slices; ++j) {
      const float theta = 2.0f * pi * static_cast<float>(j) / slices;
      // phi runs from the +y pole (0) to the -y pole (pi), and theta runs around y. On a unit
      // sphere the position is its own normal.
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      ModelVertex v;
      v.Position = n * radius;
      v.Normal = n;
      v.UV = glm::vec2(static_cast<float>(j) / slices, static_cast<float>(i) / stacks);
      m->Vertices.push_back(v);
    }
  }
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      // a is vertex (stack i, slice j); b is the vertex under it in stack i + 1.
      const uint32_t a = static_cast<uint32_t>(i * (slices + 1) + j), b = a + slices + 1;
      // Counter-clockwise seen from outside, as in the model files.
      for (uint32_t k : {a, a + 1, b, a + 1, b + 1, b}) m->Indices.push_back(k);
    }
  return FinishGenerated(m);
}

}  // namespace tvcore
