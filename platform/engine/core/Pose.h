#pragma once
// Skeleton poses of an animated model: node matrices at a moment of a named animation,
// the joint matrices that skin the geometry, and bone positions.
#include <vector>

#include <glm/glm.hpp>

#include "Model.h"

namespace tvcore {

struct Pose {
  std::vector<glm::mat4> Global;         // model-space matrix of every node
  std::vector<glm::mat4> JointMatrices;  // Global[joint] * InverseBind, one per skin joint
};

// The pose at `seconds` into animation `animation` (looping over its duration); an index
// outside the model's animations gives the rest pose.
void EvaluatePose(const ModelData& model, int animation, float seconds, Pose& out);

// Model-space position of skin joint `bone` (0-based) in the pose; the origin for a bone
// outside the skin.
glm::vec3 BonePosition(const ModelData& model, const Pose& pose, int bone);

// The model's triangles in a pose, three corners each in model space, in the order of
// ModelData::Triangles. A skinned vertex moves by the weighted sum of its joints' matrices
// out of `joints` (one per skin joint, as Pose::JointMatrices), as the renderer draws it;
// the other primitives stay placed by their node's rest matrix. With the rest pose's
// joints this gives ModelData::Triangles. `lo` and `hi` receive the bounds of the
// corners (both the origin when there are none).
void PoseTriangles(const ModelData& model, const std::vector<glm::mat4>& joints, std::vector<glm::vec3>& out,
                   glm::vec3& lo, glm::vec3& hi);

// The playback clock of one actor: the animation playing, its time, speed and pause.
struct AnimationClock {
  int Animation = 0;
  float Seconds = 0.0f;
  float Speed = 1.0f;     // 1 plays at the animation's own rate
  bool Paused = false;

  // Advances by `ms` of frame time unless paused.
  void Advance(float ms) {
    if (!Paused) Seconds += ms * 0.001f * Speed;
  }
  // Speed also resumes a paused clock.
  void SetSpeed(float speed) { Speed = speed; Paused = false; }
  void Pause() { Paused = true; }
  void Play(int animation) { Animation = animation; Seconds = 0.0f; Paused = false; }
};

}  // namespace tvcore
