#pragma once
// Segment tests against triangles, boxes and model geometry.
#include <vector>

#include <glm/glm.hpp>

#include "Model.h"

namespace tvcore {

// Ray origin + t * dir against triangle (a, b, c), both faces; true with t >= 0 on a hit.
bool RayTriangle(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& a, const glm::vec3& b,
                 const glm::vec3& c, float& t);

// Ray against an axis-aligned box; true when the ray meets it for some t in [0, tMax],
// with tEnter the first such t (0 when the origin is inside).
bool RayBox(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& lo, const glm::vec3& hi,
            float tMax, float& tEnter);

// How many times the closed surfaces of a triangle soup (faces wound counter-clockwise seen
// from outside) wind around `p`: about 1 inside one surface, 0 outside, the number of surfaces
// around `p` where several overlap. Holes and open sheets only blur the value near them.
float WindingNumber(const std::vector<glm::vec3>& triangles, const glm::vec3& p);

// The segment from `start` to `end` against a model's rest-pose triangles placed by
// `world`. On a hit, `t` is the nearest hit's fraction of the segment (0..1).
bool SegmentModel(const glm::vec3& start, const glm::vec3& end, const ModelData& model, const glm::mat4& world,
                  float& t);

}  // namespace tvcore
