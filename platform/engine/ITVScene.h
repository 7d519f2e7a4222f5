#pragma once
// The scene: the engine cursor, scene-wide settings and the 3D objects. The 3D operations
// (ITVScene3D.cpp) belong to the 3D renderer.
#include <memory>
#include <string>

#include "TVTypes.h"

class ITVMesh;
class ITVActor;
class ITVLandscape;
class ITVParticleSystem;
class ITVRenderSurface;
class ITVCollisionResult;

class ITVScene {
public:
  // The engine-drawn mouse cursor: shown (-1) or hidden (0), the texture, the point of the
  // picture that sits at the mouse position, and its size in layout pixels. It is drawn over
  // the frame at every PresentFrame; texture 0 draws nothing.
  void SetCursor(TVFlag show, int texture, int hotX, int hotY, int width, int height);
  void SetSceneColour(TVColour colour, TVFlag flag);
  void SetTextureFilter(int level);
  // Field of view in degrees and the far distance.
  void SetViewFrustum(float fieldOfView, float farDistance);
  void SetDetailLevel(float level);
  void SetFlagA(TVFlag flag);
  void SetModeA(int mode);
  // The colour ClearFrame clears to.
  void SetBackgroundColour(float r, float g, float b, float a);

  // 3D (ITVScene3D.cpp).
  std::shared_ptr<ITVParticleSystem> CreateParticleSystem(const std::string& name);
  std::shared_ptr<ITVRenderSurface> CreateRenderSurface(int width, int height, TVFlag flagA, int modeB);
  std::shared_ptr<ITVMesh> CreateMesh(const std::string& key);
  std::shared_ptr<ITVActor> CreateActor(const std::string& key);
  std::shared_ptr<ITVLandscape> CreateLandscape(const std::string& name);
  void RenderScene(TVFlag flag = -1);
  void RenderExtraPass();
  void SetCamera(float x, float y, float z, float lookX, float lookY, float lookZ);
  // The segment from start to end against the enabled objects of the kinds named (bits: 1
  // meshes, 8 actors) whose first SetFlagsA value is non-zero: the nearest hit, its point and
  // its object index; no hit past the end. Mode kSolidTest takes the objects as solids: a
  // segment that starts inside one (the short probe ahead of a fast bullet that is already
  // within its target) hits it at the start. Other modes meet faces only: a pick from an eye
  // inside a sky sphere finds what is in view, not the sphere around the eye.
  static constexpr int kSolidTest = 3;
  std::shared_ptr<ITVCollisionResult> RayCollision(const TVVector& start, const TVVector& end, int objectKinds,
                                                   int mode);
  // The same along the view ray through the layout pixel (x, y), from the eye to the far distance.
  std::shared_ptr<ITVCollisionResult> PickAtScreen(int x, int y, int objectKinds, int mode);
  void ClearSceneA();
  void ClearSceneB();
  void ClearSceneC();
  void ClearSceneD();
};

std::shared_ptr<ITVScene> CoTVScene();
