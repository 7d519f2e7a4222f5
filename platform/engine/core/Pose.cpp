/*
 * Samples a model's animation at a moment and turns the result into node and joint matrices, then
 * places the model's triangles with those joint matrices. EvaluatePose copies the rest nodes and
 * overwrites the animated translation, rotation or scale of each channel with a sampled value. It
 * then composes the matrices in NodeOrder and multiplies each skin joint's matrix by its inverse
 * bind. BonePosition reads a joint's place from the Global matrices of that pose, and
 * PoseTriangles takes joint matrices in the form of Pose::JointMatrices.
 */
#include "Pose.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace tvcore {

namespace {

// Value of a sampler at time t (clamped to its keys).
glm::vec4 Sample(const AnimSampler& s, float t, bool rotation) {
  const size_t n = s.Times.size();
  const bool cubic = s.Interpolation == AnimInterpolation::CubicSpline;
  // A cubic-spline sampler keeps three values per key, read here as in-tangent at 3k, value at
  // 3k+1 and out-tangent at 3k+2; the other kinds keep one value per key.
  auto value = [&](size_t k) { return cubic ? s.Values[3 * k + 1] : s.Values[k]; };
  if (n == 1 || t <= s.Times.front()) return value(0);
  if (t >= s.Times.back()) return value(n - 1);
  // Here t lies strictly between the first and last keys, so upper_bound returns 1..n-1 and lo is
  // a valid key; for times {0, 1, 2} and t = 1.5, hi is 2, lo is 1 and u is 0.5.
  const size_t hi = static_cast<size_t>(std::upper_bound(s.Times.begin(), s.Times.end(), t) - s.Times.begin());
  const size_t lo = hi - 1;
  const float span = s.Times[hi] - s.Times[lo];
  const float u = span > 0.0f ? (t - s.Times[lo]) / span : 0.0f;
  switch (s.Interpolation) {
    case AnimInterpolation::Step:
      return value(lo);
    case AnimInterpolation::CubicSpline: {
      const float u2 = u * u, u3 = u2 * u;
      // The tangents are scaled by the key span, which turns them into the Hermite form over u in
      // 0..1.
      const glm::vec4 p0 = s.Values[3 * lo + 1], m0 = span * s.Values[3 * lo + 2];
      const glm::vec4 p1 = s.Values[3 * hi + 1], m1 = span * s.Values[3 * hi];
      glm::vec4 r = (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 +
                    (u3 - u2) * m1;
      // The cubic blend of four quaternions is not unit length, so a rotation is renormalised.
      if (rotation) r = glm::normalize(r);
      return r;
    }
    case AnimInterpolation::Linear:
    default:
      if (rotation) {
        // Rotations are stored x, y, z, w in the vec4, while glm::quat takes w first.
        const glm::quat a(s.Values[lo].w, s.Values[lo].x, s.Values[lo].y, s.Values[lo].z);
        const glm::quat b(s.Values[hi].w, s.Values[hi].x, s.Values[hi].y, s.Values[hi].z);
        const glm::quat q = glm::slerp(a, b, u);
        return glm::vec4(q.x, q.y, q.z, q.w);
      }
      return glm::mix(s.Values[lo], s.Values[hi], u);
  }
}

}  // namespace

void EvaluatePose(const ModelData& model, int animation, float seconds, Pose& out) {
  // A copy, so the model stays unchanged and the nodes without a channel keep their rest values.
  std::vector<ModelNode> nodes = model.Nodes;
  if (animation >= 0 && animation < static_cast<int>(model.Animations.size())) {
    const ModelAnimation& anim = model.Animations[animation];
    float t = seconds;
    if (anim.Duration > 0.0f) {
      // fmod keeps the sign of its first argument, so a negative time wraps back into range: with
      // a duration of 2, -0.5 gives -0.5 and then 1.5.
      t = std::fmod(t, anim.Duration);
      if (t < 0.0f) t += anim.Duration;
    } else {
      t = 0.0f;
    }
    for (const AnimChannel& c : anim.Channels) {
      const AnimSampler& s = anim.Samplers[c.Sampler];
      const glm::vec4 v = Sample(s, t, c.Path == AnimPath::Rotation);
      ModelNode& n = nodes[c.Node];
      switch (c.Path) {
        case AnimPath::Translation: n.Translation = glm::vec3(v); break;
        case AnimPath::Rotation: n.Rotation = glm::normalize(glm::quat(v.w, v.x, v.y, v.z)); break;
        case AnimPath::Scale: n.Scale = glm::vec3(v); break;
      }
    }
  }
  // Nodes left out of NodeOrder keep the identity.
  out.Global.assign(nodes.size(), glm::mat4(1.0f));
  for (int i : model.NodeOrder) {
    const ModelNode& n = nodes[i];
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), n.Translation) * glm::mat4_cast(n.Rotation) *
                            glm::scale(glm::mat4(1.0f), n.Scale);
    // NodeOrder must list every parent before its children, or Global[n.Parent] is still the
    // identity here.
    out.Global[i] = n.Parent >= 0 ? out.Global[n.Parent] * local : local;
  }
  out.JointMatrices.resize(model.Skin.Joints.size());
  for (size_t j = 0; j < model.Skin.Joints.size(); ++j)
    out.JointMatrices[j] = out.Global[model.Skin.Joints[j]] * model.Skin.InverseBind[j];
}

glm::vec3 BonePosition(const ModelData& model, const Pose& pose, int bone) {
  if (bone < 0 || bone >= static_cast<int>(model.Skin.Joints.size())) return glm::vec3(0.0f);
  const int node = model.Skin.Joints[bone];
  if (node < 0 || node >= static_cast<int>(pose.Global.size())) return glm::vec3(0.0f);
  // Column 3 of the node's model-space matrix is its translation.
  return glm::vec3(pose.Global[node][3]);
}

void PoseTriangles(const ModelData& model, const std::vector<glm::mat4>& joints, std::vector<glm::vec3>& out,
                   glm::vec3& lo, glm::vec3& hi) {
  out.clear();
  lo = glm::vec3(std::numeric_limits<float>::max());
  hi = glm::vec3(-std::numeric_limits<float>::max());
  // Each vertex is placed once per primitive that uses it, then shared by its corners.
  std::vector<glm::vec3> placed(model.Vertices.size());
  // Records which primitive last placed each vertex, so a vertex shared by two primitives is
  // placed again with the second one's matrix.
  std::vector<int> placedFor(model.Vertices.size(), -1);
  for (size_t pi = 0; pi < model.Primitives.size(); ++pi) {
    const ModelPrimitive& p = model.Primitives[pi];
    // With no joints, a skinned primitive is placed by its node's rest matrix like the others.
    const bool skinned = p.Skinned && !joints.empty();
    const glm::mat4 node =
        p.Node >= 0 && p.Node < static_cast<int>(model.RestGlobal.size()) ? model.RestGlobal[p.Node] : glm::mat4(1.0f);
    for (uint32_t k = p.FirstIndex; k < p.FirstIndex + p.IndexCount; ++k) {
      const uint32_t vi = model.Indices[k];
      if (placedFor[vi] != static_cast<int>(pi)) {
        const ModelVertex& v = model.Vertices[vi];
        const glm::vec4 at(v.Position, 1.0f);
        glm::vec4 w;
        const float total = v.Weights.x + v.Weights.y + v.Weights.z + v.Weights.w;
        if (skinned && total > 0.0f) {
          glm::mat4 skin(0.0f);
          for (int c = 0; c < 4; ++c) {
            const int j = static_cast<int>(v.Joints[c]);
            // Influences with a zero weight or a joint index outside `joints` are skipped.
            if (v.Weights[c] != 0.0f && j >= 0 && j < static_cast<int>(joints.size()))
              skin += v.Weights[c] * joints[static_cast<size_t>(j)];
          }
          w = skin * at;
        } else {
          // A skinned vertex whose weights sum to zero keeps its position as stored, without the
          // node matrix.
          w = skinned ? at : node * at;
        }
        placed[vi] = glm::vec3(w);
        placedFor[vi] = static_cast<int>(pi);
      }
      out.push_back(placed[vi]);
      lo = glm::min(lo, placed[vi]);
      hi = glm::max(hi, placed[vi]);
    }
  }
  // Without corners the bounds would stay inverted at plus and minus the largest float.
  if (out.empty()) lo = hi = glm::vec3(0.0f);
}

}  // namespace tvcore
