// The 3D operations of ITVScene (3D renderer).
#include "ITVActor.h"
#include "ITVLandscape.h"
#include "ITVMesh.h"
#include "ITVParticleSystem.h"
#include "ITVRenderSurface.h"
#include "ITVScene.h"
#include "core/EngineCore.h"

std::shared_ptr<ITVParticleSystem> ITVScene::CreateParticleSystem(const std::string& name) {
  tvcore::Current();
  return std::make_shared<ITVParticleSystem>(name);
}

std::shared_ptr<ITVRenderSurface> ITVScene::CreateRenderSurface(int width, int height, TVFlag flagA, int modeB) {
  tvcore::Current();
  (void)flagA, (void)modeB;
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) throw ETVError("CreateRenderSurface: bad size");
  return std::make_shared<ITVRenderSurface>(width, height);
}

std::shared_ptr<ITVMesh> ITVScene::CreateMesh(const std::string& key) {
  tvcore::Current();
  return std::make_shared<ITVMesh>(key);
}

std::shared_ptr<ITVActor> ITVScene::CreateActor(const std::string& key) {
  tvcore::Current();
  return std::make_shared<ITVActor>(key);
}

std::shared_ptr<ITVLandscape> ITVScene::CreateLandscape(const std::string& name) {
  tvcore::Current();
  return std::make_shared<ITVLandscape>(name);
}

void ITVScene::RenderScene(TVFlag flag) {
  (void)flag;
  tvcore::Current().Call("RenderScene");
}

void ITVScene::RenderExtraPass() { tvcore::Current().Call("RenderExtraPass"); }

void ITVScene::SetCamera(float x, float y, float z, float lookX, float lookY, float lookZ) {
  tvcore::Current().Keep("ITVScene.SetCamera", {x, y, z, lookX, lookY, lookZ});
}

void ITVScene::ClearSceneA() { tvcore::Current(); }
void ITVScene::ClearSceneB() { tvcore::Current(); }
void ITVScene::ClearSceneC() { tvcore::Current(); }
void ITVScene::ClearSceneD() { tvcore::Current(); }

void ITVRenderSurface::BeginSurface(TVFlag flag) {
  (void)flag;
  tvcore::Current().Call("BeginSurface");
}

void ITVRenderSurface::EndSurface() { tvcore::Current().Call("EndSurface"); }
