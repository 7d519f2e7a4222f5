/*
 * Ray, box and winding tests used for hits on model geometry. SegmentModel ties them together: it
 * maps the segment into the model's space and rejects it early with a padded bounds box. It then
 * tests every rest-pose triangle and keeps the nearest fraction of the segment.
 */
#include "Ray.h"

#include <algorithm>
#include <cmath>

namespace tvcore {

bool RayTriangle(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& a, const glm::vec3& b,
                 const glm::vec3& c, float& t) {
  const glm::vec3 e1 = b - a, e2 = c - a;
  const glm::vec3 p = glm::cross(dir, e2);
  const float det = glm::dot(e1, p);
  const float scale = glm::length(e1) * glm::length(e2) * glm::length(dir);
  // The threshold is relative to the edge and direction lengths, so the parallel test does not
  // depend on the model's units; a zero scale means a degenerate triangle or a zero direction.
  if (std::fabs(det) <= 1e-9f * scale || scale == 0.0f) return false;
  const float inv = 1.0f / det;
  const glm::vec3 s = origin - a;
  const float u = glm::dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const glm::vec3 q = glm::cross(s, e1);
  const float v = glm::dot(dir, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  t = glm::dot(e2, q) * inv;
  // t is measured in units of dir, so when dir is end minus start it is the segment's fraction;
  // hits behind the origin are refused.
  return t >= 0.0f;
}

bool RayBox(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& lo, const glm::vec3& hi,
            float tMax, float& tEnter) {
  float t0 = 0.0f, t1 = tMax;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this axis meets the box only when its origin already lies in that slab.
    if (std::fabs(dir[i]) < 1e-12f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
      continue;
    }
    float a = (lo[i] - origin[i]) / dir[i];
    float b = (hi[i] - origin[i]) / dir[i];
    // A negative direction component gives the far plane first.
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    // The running interval is the overlap of the slabs clipped to [0, tMax]: origin x -1, dir x 2
    // and box x 0..1 give 0.5..1.
    if (t0 > t1) return false;
  }
  tEnter = t0;
  return true;
}

float WindingNumber(const std::vector<glm::vec3>& tri, const glm::vec3& p) {
  // The signed solid angle of each triangle seen from p (Van Oosterom and Strackee), summed
  // over the whole surface and divided by the full sphere's 4 pi.
  double total = 0.0;
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    const glm::dvec3 a = glm::dvec3(tri[i]) - glm::dvec3(p);
    const glm::dvec3 b = glm::dvec3(tri[i + 1]) - glm::dvec3(p);
    const glm::dvec3 c = glm::dvec3(tri[i + 2]) - glm::dvec3(p);
    const double la = glm::length(a), lb = glm::length(b), lc = glm::length(c);
    const double num = glm::dot(a, glm::cross(b, c));
    const double den = la * lb * lc + glm::dot(a, b) * lc + glm::dot(a, c) * lb + glm::dot(b, c) * la;
    // atan2 gives half the solid angle, hence the factor 2.
    total += 2.0 * std::atan2(num, den);
  }
  return static_cast<float>(total / (4.0 * 3.14159265358979323846));
}

bool SegmentModel(const glm::vec3& start, const glm::vec3& end, const ModelData& model, const glm::mat4& world,
                  float& t) {
  if (model.Triangles.empty()) return false;
  // Affine maps keep the segment's parameter, so the test runs in model space.
  const float det = glm::determinant(world);
  // A singular or non-finite world matrix cannot be inverted, so it reports no hit.
  if (!std::isfinite(det) || std::fabs(det) < 1e-20f) return false;
  const glm::mat4 inv = glm::inverse(world);
  const glm::vec3 o = glm::vec3(inv * glm::vec4(start, 1.0f));
  const glm::vec3 d = glm::vec3(inv * glm::vec4(end, 1.0f)) - o;
  float enter;
  // Slightly widened box so that faces lying on the bounds are not missed.
  const glm::vec3 pad = (model.BoundsMax - model.BoundsMin) * 1e-4f + glm::vec3(1e-4f);
  // A tMax of 1 limits the box test to the segment itself.
  if (!RayBox(o, d, model.BoundsMin - pad, model.BoundsMax + pad, 1.0f, enter)) return false;
  bool hit = false;
  // Starting at 1 keeps only the hits within the segment.
  float best = 1.0f;
  const auto& tri = model.Triangles;
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    float th;
    if (RayTriangle(o, d, tri[i], tri[i + 1], tri[i + 2], th) && th <= best) {
      best = th;
      hit = true;
    }
  }
  if (hit) t = best;
  return hit;
}

}  // namespace tvcore
