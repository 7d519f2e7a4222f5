#pragma once
// A mesh in the scene, made by ITVScene::CreateMesh. The handle stays valid after the mesh
// leaves the scene (Destroy, the scene clears, the engine ends): it then reads back its last
// values and draws, collides and duplicates nothing.
#include <memory>
#include <string>

#include "TVTypes.h"

namespace tvcore {
struct SceneObject;
}

class ITVMesh {
public:
  explicit ITVMesh(std::shared_ptr<tvcore::SceneObject> object);

  // Geometry. LoadModel reads a glTF 2.0 binary model (any extension) with its materials
  // and their textures (files relative to the model); a missing or bad file raises.
  void LoadModel(const std::string& file, TVFlag flagA = -1, TVFlag flagB = -1);
  // A box of the given size centred on the mesh's origin.
  void CreateBox(float sizeX, float sizeY, float sizeZ, TVFlag flag = 0);
  void CreateSphere(float radius, int slices, int stacks);

  // Placement: position, absolute rotation (degrees, yaw-pitch-roll: see core/Transform.h),
  // relative turns about the mesh's own axes, scale.
  void SetPosition(float x, float y, float z);
  TVVector GetPosition();
  void GetPosition(float& x, float& y, float& z);
  void SetRotation(float x, float y, float z);
  TVVector GetRotation();
  void RotateX(float angle, TVFlag relative = -1);
  void RotateY(float angle, TVFlag relative = -1);
  void RotateZ(float angle, TVFlag relative = -1);
  void SetScale(float x, float y, float z);
  TVVector GetScale();
  // Fastens the mesh to another object (kind, that object's handle): the placement given
  // from then on is relative to it, and it moves and turns with it.
  void AttachTo(int kind, int handle, TVFlag a = -1, TVFlag b = -1, TVFlag c = -1);

  // Look. Texture and material 0 mean none (the model's own textures).
  void SetTexture(int texture, TVFlag flag = -1);
  void SetMaterial(int material, TVFlag flag = -1);
  // Colour with alpha (below 1 draws the mesh see-through).
  void SetColour(TVColour colour, TVFlag flag = -1);
  // Alpha test: pixels whose alpha is below threshold/255 are not drawn.
  void SetAlphaTest(TVFlag on, int threshold, TVFlag a = -1, TVFlag b = -1);
  // Modes 0 and 1 draw unlit; 2 and above are lit by the scene's lights.
  void SetLightingMode(int mode, int a = -1, int b = -1);
  void SetLightingFlags(int flags, int a, int b);
  void SetShadowFlags(TVFlag cast, TVFlag receive);
  void Refresh();
  // The first value decides whether ray tests and screen picks meet the object (non-zero,
  // the default) or pass through it (0); the others are kept.
  void SetFlagsA(int a, int b, int c);
  void SetFlagB(int value);
  void SetFlagC(int value, TVFlag flag);

  void Enable(TVFlag on);
  bool IsEnabled();
  std::string GetName();
  // The mesh's object index, unique within its engine.
  int GetHandle();
  // A new mesh under `key` copying geometry, placement, material, texture, colour and flags.
  std::shared_ptr<ITVMesh> Duplicate(const std::string& key, TVFlag flag = -1);
  // Draws this mesh now (nothing when it is disabled or out of the scene).
  void Render();
  // Takes the mesh out of the scene.
  void Destroy();

  const std::shared_ptr<tvcore::SceneObject>& Object() const { return object_; }

private:
  std::shared_ptr<tvcore::SceneObject> object_;
};
