/*
 * Builds low-poly triangle meshes and writes them as binary glTF, either as a static mesh or as a
 * skinned actor with joint nodes and animations. Every Mesh primitive funnels into Emit, which
 * transforms each corner by the top of a matrix stack and stamps the current colour and joint, so
 * each triangle is stored as three unshared vertices. The writers start from NewModel, let AddMesh
 * copy those vertices into typed accessors over one shared byte buffer via AddFloats, AddView and
 * AddAccessor, then add nodes, skins and animation channels before Serialise. The track helpers
 * build key lists that WriteActorGlb checks and packs.
 */
#include "Model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <tiny_gltf.h>

namespace datagen::media {

namespace {

constexpr float kPi = 3.14159265358979f;

// Unit normal of triangle abc by the right-hand rule for the order a, b, c; a degenerate triangle
// with a near-zero cross product gets +Y instead of a NaN from dividing by zero.
glm::vec3 FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float l = glm::length(n);
  return l > 1e-12f ? n / l : glm::vec3(0, 1, 0);
}

// Appends raw bytes to the single buffer, aligned to 4, and returns a new buffer view.
int AddView(tinygltf::Model& m, const void* data, size_t size, int target) {
  // Every view lives in buffer 0, which NewModel creates; zero padding before the append keeps
  // each view's start a multiple of 4, e.g. a 6-byte buffer grows to 8 and the new view starts at
  // offset 8.
  auto& buf = m.buffers[0].data;
  while (buf.size() % 4) buf.push_back(0);
  const size_t off = buf.size();
  const auto* p = static_cast<const unsigned char*>(data);
  buf.insert(buf.end(), p, p + size);
  tinygltf::BufferView v;
  v.buffer = 0;
  v.byteOffset = off;
  v.byteLength = size;
  v.target = target;
  m.bufferViews.push_back(v);
  return static_cast<int>(m.bufferViews.size() - 1);
}

// Each accessor starts at the beginning of its own view and is tightly packed; min and max stay
// empty unless the caller supplies them.
int AddAccessor(tinygltf::Model& m, int view, int componentType, int type, size_t count,
                std::vector<double> mn = {}, std::vector<double> mx = {}) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.byteOffset = 0;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  a.minValues = std::move(mn);
  a.maxValues = std::move(mx);
  m.accessors.push_back(a);
  return static_cast<int>(m.accessors.size() - 1);
}

template <typename T>
int AddFloats(tinygltf::Model& m, const std::vector<T>& v, int type, int target,
              bool minmax = false) {
  // Component count comes from the element size: glm::vec3 gives 3, glm::mat4 gives 16, float
  // gives 1, so T must consist only of floats.
  const int comps = static_cast<int>(sizeof(T) / sizeof(float));
  std::vector<double> mn, mx;
  // glTF requires per-component bounds on POSITION and animation input accessors, so callers
  // request them there; bounds start at opposite extremes so the first element sets both.
  if (minmax) {
    mn.assign(comps, std::numeric_limits<double>::max());
    mx.assign(comps, std::numeric_limits<double>::lowest());
    for (const T& e : v)
      for (int i = 0; i < comps; ++i) {
        const float f = reinterpret_cast<const float*>(&e)[i];
        mn[i] = std::min<double>(mn[i], f);
        mx[i] = std::max<double>(mx[i], f);
      }
  }
  const int view = AddView(m, v.data(), v.size() * sizeof(T), target);
  return AddAccessor(m, view, TINYGLTF_COMPONENT_TYPE_FLOAT, type, v.size(), mn, mx);
}

// Fills the model's single mesh (node 0 is not made here) and returns the mesh index.
int AddMesh(tinygltf::Model& m, const Mesh& mesh, const std::string& name, const Material& mat,
            bool skinned) {
  const auto& vs = mesh.Vertices();
  // An empty mesh is rejected rather than written with zero-count accessors.
  if (vs.empty()) throw std::runtime_error("model " + name + " has no geometry");
  std::vector<glm::vec3> pos, nrm;
  std::vector<glm::vec4> col;
  std::vector<glm::vec2> uv;
  std::vector<std::uint16_t> joints;
  std::vector<glm::vec4> weights;
  for (const Vertex& v : vs) {
    pos.push_back(v.pos);
    nrm.push_back(v.normal);
    col.push_back(v.colour);
    uv.push_back(v.uv);
    // Skinning is rigid: each vertex names its own joint in slot 0 with weight 1, and the other
    // three slots are joint 0 with weight 0.
    if (skinned) {
      joints.insert(joints.end(), {static_cast<std::uint16_t>(v.joint), 0, 0, 0});
      weights.push_back({1, 0, 0, 0});
    }
  }
  tinygltf::Primitive prim;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  prim.attributes["POSITION"] = AddFloats(m, pos, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
  prim.attributes["NORMAL"] = AddFloats(m, nrm, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
  prim.attributes["COLOR_0"] = AddFloats(m, col, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
  prim.attributes["TEXCOORD_0"] = AddFloats(m, uv, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER);
  if (skinned) {
    // Four 16-bit joint values per vertex make the byte length count × 2, e.g. 6 vertices give 24
    // entries and 48 bytes.
    const int jv = AddView(m, joints.data(), joints.size() * 2, TINYGLTF_TARGET_ARRAY_BUFFER);
    prim.attributes["JOINTS_0"] =
        AddAccessor(m, jv, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, vs.size());
    prim.attributes["WEIGHTS_0"] =
        AddFloats(m, weights, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
  }
  // Indices: the triangles are listed vertex by vertex.
  if (vs.size() <= 65535) {
    // 16-bit indices suffice while the largest index, count − 1, fits: 65535 vertices need at most
    // 65534; more switch to 32-bit.
    std::vector<std::uint16_t> idx(vs.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<std::uint16_t>(i);
    const int iv = AddView(m, idx.data(), idx.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    prim.indices = AddAccessor(m, iv, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, idx.size());
  } else {
    std::vector<std::uint32_t> idx(vs.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<std::uint32_t>(i);
    const int iv = AddView(m, idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    prim.indices = AddAccessor(m, iv, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, idx.size());
  }
  tinygltf::Material mt;
  mt.name = name + "_material";
  mt.pbrMetallicRoughness.baseColorFactor = {mat.base.r, mat.base.g, mat.base.b, mat.base.a};
  mt.pbrMetallicRoughness.metallicFactor = mat.metallic;
  mt.pbrMetallicRoughness.roughnessFactor = mat.roughness;
  mt.emissiveFactor = {mat.emissive.r, mat.emissive.g, mat.emissive.b};
  mt.doubleSided = mat.doubleSided;
  // Only blend selects BLEND; otherwise the material is OPAQUE and the alpha of the base colour
  // and vertex colours does not blend.
  mt.alphaMode = mat.blend ? "BLEND" : "OPAQUE";
  m.materials.push_back(mt);
  prim.material = static_cast<int>(m.materials.size() - 1);

  tinygltf::Mesh gm;
  gm.name = name;
  gm.primitives.push_back(prim);
  m.meshes.push_back(gm);
  return static_cast<int>(m.meshes.size() - 1);
}

// Sets up what the helpers rely on: one empty buffer that AddView appends to, and one default
// scene that the writers add root nodes to.
tinygltf::Model NewModel() {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "skarvelin datagen";
  m.buffers.emplace_back();
  m.defaultScene = 0;
  m.scenes.emplace_back();
  return m;
}

Bytes Serialise(tinygltf::Model& m) {
  tinygltf::TinyGLTF gltf;
  std::ostringstream out;
  // The last two arguments turn pretty printing off and request the binary container, so the bytes
  // are a .glb with the buffer embedded.
  if (!gltf.WriteGltfSceneToStream(&m, out, false, true))
    throw std::runtime_error("glTF writer failed");
  const std::string s = out.str();
  return Bytes(s.begin(), s.end());
}

}  // namespace

// ---- Mesh ----

void Mesh::Push(const glm::mat4& m) { stack_.push_back(stack_.back() * m); }

// The bottom identity matrix is never removed, so an unmatched Pop is ignored and stack_.back()
// always exists.
void Mesh::Pop() {
  if (stack_.size() > 1) stack_.pop_back();
}

void Mesh::Emit(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  // Push multiplies on the right, so later pushes act on points first: Push(Translate(t)) then
  // Push(ScaleBy(s)) scales a point, then moves it by t.
  const glm::mat4& m = stack_.back();
  Vertex v;
  v.pos = glm::vec3(m * glm::vec4(p, 1.0f));
  // Normals use the inverse transpose of the upper 3×3 so they stay perpendicular to surfaces
  // under non-uniform scale; a zero-length result becomes +Y.
  const glm::vec3 tn = glm::mat3(glm::transpose(glm::inverse(m))) * n;
  const float l = glm::length(tn);
  v.normal = l > 1e-12f ? tn / l : glm::vec3(0, 1, 0);
  v.colour = colour_;
  v.uv = uv;
  v.joint = joint_;
  v_.push_back(v);
}

void Mesh::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 n = FaceNormal(a, b, c);
  Emit(a, n, {0, 0});
  Emit(b, n, {1, 0});
  Emit(c, n, {1, 1});
}

// Split into triangles abc and acd, both using the normal of abc, so the points should be coplanar
// and ordered around the quad.
void Mesh::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  const glm::vec3 n = FaceNormal(a, b, c);
  Emit(a, n, {0, 1});
  Emit(b, n, {1, 1});
  Emit(c, n, {1, 0});
  Emit(a, n, {0, 1});
  Emit(c, n, {1, 0});
  Emit(d, n, {0, 0});
}

void Mesh::Box(glm::vec3 c, glm::vec3 s) {
  const glm::vec3 h = s * 0.5f;
  const glm::vec3 p[8] = {
      {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
      {c.x + h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y + h.y, c.z - h.z},
      {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
      {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z}};
  // Each face lists its corners counter-clockwise seen from outside, so FaceNormal points outward:
  // for +z, (p5−p4)×(p6−p4) = x×(x+y) = +z.
  Quad(p[4], p[5], p[6], p[7]);  // +z
  Quad(p[1], p[0], p[3], p[2]);  // -z
  Quad(p[5], p[1], p[2], p[6]);  // +x
  Quad(p[0], p[4], p[7], p[3]);  // -x
  Quad(p[7], p[6], p[2], p[3]);  // +y
  Quad(p[0], p[1], p[5], p[4]);  // -y
}

void Mesh::Cylinder(glm::vec3 a, glm::vec3 b, float r0, float r1, int seg, bool caps) {
  const glm::vec3 axis = b - a;
  const float len = glm::length(axis);
  // A zero-length axis has no direction, so nothing is emitted.
  if (len < 1e-6f) return;
  const glm::vec3 w = axis / len;
  // A helper nearly parallel to w would make the cross product tiny, so +X replaces +Y when the
  // axis is within about 26 degrees of vertical.
  const glm::vec3 helper = std::fabs(w.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, w));
  const glm::vec3 v = glm::cross(w, u);
  // Tilting the radial normal by this slope makes it perpendicular to a cone side: r0 = 1, r1 = 0,
  // len = 1 gives slope 1, so normals lean 45 degrees toward b.
  const float slope = (r0 - r1) / len;
  for (int i = 0; i < seg; ++i) {
    const float t0 = 2 * kPi * i / seg, t1 = 2 * kPi * (i + 1) / seg;
    const glm::vec3 d0 = u * std::cos(t0) + v * std::sin(t0);
    const glm::vec3 d1 = u * std::cos(t1) + v * std::sin(t1);
    const glm::vec3 n0 = glm::normalize(d0 + w * slope), n1 = glm::normalize(d1 + w * slope);
    const float u0 = static_cast<float>(i) / seg, u1 = static_cast<float>(i + 1) / seg;
    const glm::vec3 a0 = a + d0 * r0, a1 = a + d1 * r0, b0 = b + d0 * r1, b1 = b + d1 * r1;
    Emit(a0, n0, {u0, 1});
    Emit(a1, n1, {u1, 1});
    Emit(b1, n1, {u1, 0});
    // When r1 is 0, b0 and b1 coincide at the apex, so the second side triangle would be
    // degenerate and is skipped.
    if (r1 > 0.0f) {
      Emit(a0, n0, {u0, 1});
      Emit(b1, n1, {u1, 0});
      Emit(b0, n0, {u0, 0});
    }
    // Each cap is a fan around an axis end; the fans wind oppositely so the a cap faces −w and the
    // b cap +w, and a zero radius skips its cap.
    if (caps) {
      if (r0 > 0.0f) {
        Emit(a, -w, {0.5f, 0.5f});
        Emit(a1, -w, {0.5f + 0.5f * std::cos(t1), 0.5f + 0.5f * std::sin(t1)});
        Emit(a0, -w, {0.5f + 0.5f * std::cos(t0), 0.5f + 0.5f * std::sin(t0)});
      }
      if (r1 > 0.0f) {
        Emit(b, w, {0.5f, 0.5f});
        Emit(b0, w, {0.5f + 0.5f * std::cos(t0), 0.5f + 0.5f * std::sin(t0)});
        Emit(b1, w, {0.5f + 0.5f * std::cos(t1), 0.5f + 0.5f * std::sin(t1)});
      }
    }
  }
}

void Mesh::Ellipsoid(glm::vec3 c, glm::vec3 r, int seg, int rings) {
  // th runs around Y and ph from the +Y pole (0) to the −Y pole (π); i = seg repeats the i = 0
  // position with u = 1 so the texture seam does not wrap.
  auto point = [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
    const float th = 2 * kPi * i / seg;
    const float ph = kPi * j / rings;
    const glm::vec3 d(std::sin(ph) * std::cos(th), std::cos(ph), std::sin(ph) * std::sin(th));
    p = c + d * r;
    // Dividing the unit direction by the radii gives the ellipsoid's gradient direction, the true
    // normal when radii differ.
    n = glm::normalize(d / r);
    uv = {static_cast<float>(i) / seg, static_cast<float>(j) / rings};
  };
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < seg; ++i) {
      glm::vec3 p[4], n[4];
      glm::vec2 uv[4];
      point(i, j, p[0], n[0], uv[0]);
      point(i + 1, j, p[1], n[1], uv[1]);
      point(i + 1, j + 1, p[2], n[2], uv[2]);
      point(i, j + 1, p[3], n[3], uv[3]);
      // In the top ring p[0] and p[1] both sit at the pole, so triangle 0-1-2 is degenerate and
      // left out; in the bottom ring p[2] and p[3] meet, so 0-2-3 is left out.
      if (j != 0) {
        Emit(p[0], n[0], uv[0]);
        Emit(p[1], n[1], uv[1]);
        Emit(p[2], n[2], uv[2]);
      }
      if (j != rings - 1) {
        Emit(p[0], n[0], uv[0]);
        Emit(p[2], n[2], uv[2]);
        Emit(p[3], n[3], uv[3]);
      }
    }
}

void Mesh::Extrude(const std::vector<glm::vec2>& o, float y0, float y1) {
  // Fewer than three points enclose no area, so nothing is emitted.
  if (o.size() < 3) return;
  // Counter-clockwise in (x, z) so that the caps face up and down and the sides outward.
  double area = 0.0;
  // Shoelace sum: twice the signed area in (x, z), positive for counter-clockwise order, e.g.
  // (0,0), (1,0), (0,1) gives +1.
  for (size_t i = 0; i < o.size(); ++i) {
    const glm::vec2 a = o[i], b = o[(i + 1) % o.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  // A clockwise outline is reversed and built again; the reversed copy has positive area, so the
  // recursion is one level deep. Zero area is built as given.
  if (area < 0.0) {
    std::vector<glm::vec2> r(o.rbegin(), o.rend());
    Extrude(r, y0, y1);
    return;
  }
  const size_t n = o.size();
  // Caps as a fan from the outline's centre (outlines used here are star-shaped).
  glm::vec2 cen(0.0f);
  for (const auto& p : o) cen += p;
  cen /= static_cast<float>(n);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = o[i], b = o[(i + 1) % n];
    // The top cap runs centre, b, a and the bottom centre, a, b, giving normals +Y and −Y; the
    // side quad rises at a and descends at b so it faces out.
    Triangle({cen.x, y1, cen.y}, {b.x, y1, b.y}, {a.x, y1, a.y});
    Triangle({cen.x, y0, cen.y}, {a.x, y0, a.y}, {b.x, y0, b.y});
    Quad({a.x, y0, a.y}, {a.x, y1, a.y}, {b.x, y1, b.y}, {b.x, y0, b.y});
  }
}

void Mesh::Spike(glm::vec3 a, glm::vec3 b, float h) {
  // A four-segment capped cone whose base corners lie at distance h from a in Cylinder's frame, so
  // the base is a closed square.
  Cylinder(a, b, h, 0.0f, 4, true);
}

void Mesh::Star3(glm::vec3 c, glm::vec3 s) {
  const glm::vec3 h = s * 0.5f;
  // One face per plane: the models that use it are drawn double-sided.
  auto quad2 = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) { Quad(p0, p1, p2, p3); };
  // The planes are xy through c.z, yz through c.x and xz through c.y, each spanning the full size
  // on its two axes.
  quad2({c.x - h.x, c.y - h.y, c.z}, {c.x + h.x, c.y - h.y, c.z}, {c.x + h.x, c.y + h.y, c.z},
        {c.x - h.x, c.y + h.y, c.z});
  quad2({c.x, c.y - h.y, c.z - h.z}, {c.x, c.y - h.y, c.z + h.z}, {c.x, c.y + h.y, c.z + h.z},
        {c.x, c.y + h.y, c.z - h.z});
  quad2({c.x - h.x, c.y, c.z - h.z}, {c.x + h.x, c.y, c.z - h.z}, {c.x + h.x, c.y, c.z + h.z},
        {c.x - h.x, c.y, c.z + h.z});
}

void Mesh::ProjectUvTop() {
  // Only vertices already emitted are remapped, so call it after the geometry it should cover.
  const glm::vec3 mn = Min(), mx = Max();
  // Extents are clamped to 1e-6 so a flat axis does not divide by zero; x from −1 to 3 maps x = 1
  // to u = 0.5.
  const glm::vec3 ext = glm::max(mx - mn, glm::vec3(1e-6f));
  for (Vertex& v : v_) v.uv = {(v.pos.x - mn.x) / ext.x, (v.pos.z - mn.z) / ext.z};
}

glm::vec3 Mesh::Min() const {
  // On an empty mesh the start value is returned: float max here, float lowest in Max.
  glm::vec3 r(std::numeric_limits<float>::max());
  for (const Vertex& v : v_) r = glm::min(r, v.pos);
  return r;
}

glm::vec3 Mesh::Max() const {
  glm::vec3 r(std::numeric_limits<float>::lowest());
  for (const Vertex& v : v_) r = glm::max(r, v.pos);
  return r;
}

// ---- writers ----

Bytes WriteMeshGlb(const Mesh& mesh, const std::string& name, const Material& mat) {
  // Node 0 holds the mesh and is the only root of scene 0.
  tinygltf::Model m = NewModel();
  const int mi = AddMesh(m, mesh, name, mat, false);
  tinygltf::Node node;
  node.name = name;
  node.mesh = mi;
  m.nodes.push_back(node);
  m.scenes[0].nodes.push_back(0);
  return Serialise(m);
}

Bytes WriteActorGlb(const Mesh& mesh, const std::string& name,
                    const std::vector<SkeletonJoint>& joints,
                    const std::vector<Animation>& animations, const Material& mat) {
  if (joints.empty()) throw std::runtime_error("actor " + name + " has no joints");
  tinygltf::Model m = NewModel();
  const int mi = AddMesh(m, mesh, name, mat, true);

  // Node 0 carries the skinned mesh; nodes 1.. are the joints in the given order.
  tinygltf::Node meshNode;
  meshNode.name = name;
  meshNode.mesh = mi;
  meshNode.skin = 0;
  m.nodes.push_back(meshNode);
  std::vector<glm::vec3> global(joints.size());
  for (size_t j = 0; j < joints.size(); ++j) {
    const SkeletonJoint& sj = joints[j];
    // Requiring each parent to come earlier lets one forward pass accumulate rest positions, and
    // rejects self-parenting and cycles.
    if (sj.parent >= static_cast<int>(j)) throw std::runtime_error("joint parent after child");
    // Global rest position sums offsets along the chain: root (0,1,0) and child (0,0.5,0) give
    // (0,1.5,0).
    global[j] = sj.offset + (sj.parent >= 0 ? global[sj.parent] : glm::vec3(0.0f));
    tinygltf::Node n;
    n.name = sj.name;
    n.translation = {sj.offset.x, sj.offset.y, sj.offset.z};
    m.nodes.push_back(n);
    // Joint j is node 1 + j because node 0 is the mesh node; vertex joint indices therefore index
    // joints directly.
    if (sj.parent >= 0) m.nodes[1 + sj.parent].children.push_back(static_cast<int>(1 + j));
  }
  m.scenes[0].nodes.push_back(0);
  for (size_t j = 0; j < joints.size(); ++j)
    if (joints[j].parent < 0) m.scenes[0].nodes.push_back(static_cast<int>(1 + j));

  std::vector<glm::mat4> ibm;
  // Joints carry only translations at rest, so each inverse bind matrix moves by minus the global
  // position, (0,−1.5,0) in the example above.
  for (const glm::vec3& g : global) ibm.push_back(glm::translate(glm::mat4(1.0f), -g));
  tinygltf::Skin skin;
  skin.name = name + "_skin";
  for (size_t j = 0; j < joints.size(); ++j) skin.joints.push_back(static_cast<int>(1 + j));
  // The first root joint becomes the skin's skeleton node.
  for (size_t j = 0; j < joints.size(); ++j)
    if (joints[j].parent < 0) {
      skin.skeleton = static_cast<int>(1 + j);
      break;
    }
  // Sixteen floats per matrix; glm stores columns first, matching glTF's column-major layout.
  skin.inverseBindMatrices = AddFloats(m, ibm, TINYGLTF_TYPE_MAT4, 0);
  m.skins.push_back(skin);

  for (const Animation& a : animations) {
    tinygltf::Animation ga;
    ga.name = a.name;
    for (const Track& t : a.tracks) {
      // Each track needs one value per time and at least one key.
      if (t.times.size() != t.values.size() || t.times.empty())
        throw std::runtime_error("animation " + a.name + ": key counts differ");
      if (t.joint < 0 || t.joint >= static_cast<int>(joints.size()))
        throw std::runtime_error("animation " + a.name + ": no such joint");
      tinygltf::AnimationSampler s;
      s.interpolation = "LINEAR";
      s.input = AddFloats(m, t.times, TINYGLTF_TYPE_SCALAR, 0, true);
      // Rotations pass through as x, y, z, w quaternions; translation and scale keep only xyz,
      // since each vec4 converts to vec3.
      if (t.path == Track::Path::kRotation) {
        s.output = AddFloats(m, t.values, TINYGLTF_TYPE_VEC4, 0);
      } else {
        std::vector<glm::vec3> v3;
        for (const glm::vec4& v : t.values) v3.emplace_back(v);
        s.output = AddFloats(m, v3, TINYGLTF_TYPE_VEC3, 0);
      }
      ga.samplers.push_back(s);
      tinygltf::AnimationChannel c;
      c.sampler = static_cast<int>(ga.samplers.size() - 1);
      c.target_node = 1 + t.joint;
      c.target_path = t.path == Track::Path::kRotation      ? "rotation"
                      : t.path == Track::Path::kTranslation ? "translation"
                                                            : "scale";
      ga.channels.push_back(c);
    }
    m.animations.push_back(ga);
  }
  return Serialise(m);
}

glm::mat4 Translate(glm::vec3 t) { return glm::translate(glm::mat4(1.0f), t); }
glm::mat4 RotateDeg(glm::vec3 axis, float degrees) {
  return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::normalize(axis));
}
glm::mat4 ScaleBy(glm::vec3 s) { return glm::scale(glm::mat4(1.0f), s); }
glm::vec4 Hex(unsigned rgb, float a) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// ---- animation helpers ----

glm::vec4 QuatAxisAngle(glm::vec3 axis, float degrees) {
  // glm::quat keeps w apart from x, y, z, so the components are reordered into the x, y, z, w
  // order that Track values use.
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  return {q.x, q.y, q.z, q.w};
}

// keys + 1 samples cover both ends: keys = 8, period 2, turns 1 give times 0, 0.25 … 2 and angles
// 0, 45 … 360.
Track SpinTrack(int joint, glm::vec3 axis, float period, float turns, int keys) {
  Track t;
  t.joint = joint;
  t.path = Track::Path::kRotation;
  for (int i = 0; i <= keys; ++i) {
    t.times.push_back(period * i / keys);
    t.values.push_back(QuatAxisAngle(axis, 360.0f * turns * i / keys));
  }
  return t;
}

Track SwingTrack(int joint, glm::vec3 axis, float period, float amplitude, float phase,
                 float base, int keys) {
  Track t;
  t.joint = joint;
  t.path = Track::Path::kRotation;
  for (int i = 0; i <= keys; ++i) {
    // phase is a fraction of the period, so phase 0.25 makes the first key base + amplitude; first
    // and last keys match, so the track loops.
    const float a = base + amplitude * std::sin(2 * kPi * (static_cast<float>(i) / keys + phase));
    t.times.push_back(period * i / keys);
    t.values.push_back(QuatAxisAngle(axis, a));
  }
  return t;
}

Track BobTrack(int joint, glm::vec3 rest, glm::vec3 dir, float period, float amplitude,
               float phase, int keys) {
  Track t;
  t.joint = joint;
  t.path = Track::Path::kTranslation;
  for (int i = 0; i <= keys; ++i) {
    // The movement scales with dir's length as well as amplitude; w is 0 and is dropped when the
    // writer packs translations.
    const float a = amplitude * std::sin(2 * kPi * (static_cast<float>(i) / keys + phase));
    t.times.push_back(period * i / keys);
    t.values.push_back(glm::vec4(rest + dir * a, 0.0f));
  }
  return t;
}

}  // namespace datagen::media
