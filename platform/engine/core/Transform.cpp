/*
 * Builds single-axis rotation matrices from degrees and keeps a Transform's orientation matrix in
 * step with its recorded angles. LocalMatrix combines position, orientation and scale into one
 * matrix, and TransformBox turns a model-space box into the axis-aligned box that bounds it under
 * any such matrix.
 */
#include "Transform.h"

#include <cmath>

namespace tvcore {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

// glm matrices are column-major: m[col][row].
glm::mat3 RotationX(float degrees) {
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  glm::mat3 m(1.0f);
  m[1][1] = c;  m[1][2] = s;
  m[2][1] = -s; m[2][2] = c;
  return m;
}

glm::mat3 RotationY(float degrees) {
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  glm::mat3 m(1.0f);
  m[0][0] = c; m[0][2] = -s;
  m[2][0] = s; m[2][2] = c;
  return m;
}

glm::mat3 RotationZ(float degrees) {
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  glm::mat3 m(1.0f);
  m[0][0] = c;  m[0][1] = s;
  m[1][0] = -s; m[1][1] = c;
  return m;
}

void Transform::SetRotation(const glm::vec3& degrees) {
  Angles = degrees;
  // The rightmost factor, Rz, acts on the object first, which gives the yaw-pitch-roll order.
  Orientation = RotationY(degrees.y) * RotationX(degrees.x) * RotationZ(degrees.z);
}

void Transform::RotateX(float degrees) {
  Angles.x += degrees;
  // Multiplying on the right applies the turn in the object's own frame, before the orientation it
  // already had.
  Orientation = Orientation * RotationX(degrees);
}

void Transform::RotateY(float degrees) {
  Angles.y += degrees;
  Orientation = Orientation * RotationY(degrees);
}

void Transform::RotateZ(float degrees) {
  Angles.z += degrees;
  Orientation = Orientation * RotationZ(degrees);
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m(1.0f);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[c][r] = Orientation[c][r] * Scale[c];
  m[3] = glm::vec4(Position, 1.0f);
  return m;
}

void TransformBox(const glm::mat4& m, const glm::vec3& lo, const glm::vec3& hi, glm::vec3& outLo, glm::vec3& outHi) {
  const glm::vec3 centre = glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f));
  const glm::vec3 half = (hi - lo) * 0.5f;
  glm::vec3 extent(0.0f);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) extent[r] += std::fabs(m[c][r]) * half[c];
  outLo = centre - extent;
  outHi = centre + extent;
}

}  // namespace tvcore
