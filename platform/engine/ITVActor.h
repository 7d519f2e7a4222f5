#pragma once
// An animated actor in the scene, made by ITVScene::CreateActor: a skinned glTF model with
// named animations. Handles behave as for meshes (ITVMesh.h) once the actor leaves the scene.
#include <memory>
#include <string>

#include "TVTypes.h"

namespace tvcore {
struct SceneObject;
}

class ITVActor {
public:
  explicit ITVActor(std::shared_ptr<tvcore::SceneObject> object);

  // Reads a glTF 2.0 binary model with a skin, joints and named animations; animation 0
  // plays from the start, looping, at speed 1.
  void LoadActor(const std::string& file, TVFlag flagA = -1, TVFlag flagB = -1);

  void SetPosition(float x, float y, float z);
  TVVector GetPosition();
  void GetPosition(float& x, float& y, float& z);
  void SetRotation(float x, float y, float z);
  // Relative turns about the actor's own x, y, z axes; RotateA and RotateB turn about its
  // up (y) axis.
  void RotateX(float angle, TVFlag relative = -1);
  void RotateY(float angle, TVFlag relative = -1);
  void RotateZ(float angle, TVFlag relative = -1);
  void RotateA(float angle, TVFlag relative = -1);
  void RotateB(float angle, TVFlag relative = -1);
  void SetScale(float x, float y, float z);
  TVVector GetScale();
  void AttachTo(int kind, int handle, TVFlag a = -1, TVFlag b = -1, TVFlag c = -1);

  void SetTexture(int texture, TVFlag flag = -1);
  void SetMaterial(int material, TVFlag flag = -1);
  void SetColour(TVColour colour, TVFlag flag = -1);
  void SetLightingMode(int mode, int a = -1, int b = -1);
  void SetLightingFlags(int flags, int a, int b);
  void SetShadowFlags(TVFlag cast, TVFlag receive, TVFlag c = 0);
  void Refresh();
  // The first value decides whether ray tests and screen picks meet the object (non-zero,
  // the default) or pass through it (0); the others are kept.
  void SetFlagsA(int a, int b, int c);
  void SetFlagB(int value);
  void SetFlagD(TVFlag flag);

  // Animation: by number (0-based, in the model's order) or by name; speed 1 plays at the
  // animation's own rate and also resumes a paused animation.
  void SetAnimationID(int animation);
  void SetAnimationByName(const std::string& name);
  int GetAnimationID();
  int GetAnimationCount();
  void SetAnimationSpeed(float speed);
  void PauseAnimation();
  // Bones (skin joints) and their world positions in the current pose.
  int GetBoneCount();
  TVVector GetBonePosition(int bone, TVFlag flag = 0);

  void Enable(TVFlag on);
  bool IsEnabled();
  std::string GetName();
  int GetHandle();
  std::shared_ptr<ITVActor> Duplicate(const std::string& key, TVFlag flag = -1);
  void Render(TVFlag flag = -1);
  void Destroy();

  const std::shared_ptr<tvcore::SceneObject>& Object() const { return object_; }

private:
  std::shared_ptr<tvcore::SceneObject> object_;
};
