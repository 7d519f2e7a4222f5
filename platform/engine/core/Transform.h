#pragma once
// Placement of a scene object: position, orientation and scale, with an optional parent.
//
// Conventions of the engine's world (the game's mission world relies on them): y is up and
// the view is left-handed (looking along +x, +z is on the left). Angles are degrees.
// An absolute rotation (rx, ry, rz) turns the object first about its z axis (roll), then
// about x (pitch), then about y (yaw): M = Ry * Rx * Rz, the yaw-pitch-roll order.
// Relative turns (RotateX/Y/Z) turn about the object's own current axes.
// Position and scale read back exactly as they were set.
#include <glm/glm.hpp>

namespace tvcore {

class Transform {
public:
  void SetPosition(const glm::vec3& p) { Position = p; }
  void SetScale(const glm::vec3& s) { Scale = s; }
  // Absolute orientation from yaw-pitch-roll angles in degrees.
  void SetRotation(const glm::vec3& degrees);
  // Relative turns about the object's own axes, in degrees.
  void RotateX(float degrees);
  void RotateY(float degrees);
  void RotateZ(float degrees);

  const glm::vec3& GetPosition() const { return Position; }
  const glm::vec3& GetScale() const { return Scale; }
  // The angles last given to SetRotation plus the relative turns about each axis since.
  const glm::vec3& GetRotation() const { return Angles; }
  const glm::mat3& GetOrientation() const { return Orientation; }

  // Object-to-parent matrix: translate * orient * scale.
  glm::mat4 LocalMatrix() const;

private:
  glm::vec3 Position{0.0f};
  glm::vec3 Scale{1.0f};
  glm::vec3 Angles{0.0f};
  glm::mat3 Orientation{1.0f};
};

// Rotation matrices about one axis, angle in degrees.
glm::mat3 RotationX(float degrees);
glm::mat3 RotationY(float degrees);
glm::mat3 RotationZ(float degrees);

// World-space bounds (outLo, outHi) of the model-space box lo..hi under the matrix m.
void TransformBox(const glm::mat4& m, const glm::vec3& lo, const glm::vec3& hi, glm::vec3& outLo, glm::vec3& outHi);

}  // namespace tvcore
