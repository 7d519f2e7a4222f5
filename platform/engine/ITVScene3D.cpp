// The 3D operations of ITVScene, the sky of ITVAtmosphere, render surfaces and the glow.
#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "ITVActor.h"
#include "ITVAtmosphere.h"
#include "ITVCollisionResult.h"
#include "ITVGlobals.h"
#include "ITVGraphicEffect.h"
#include "ITVLandscape.h"
#include "ITVMesh.h"
#include "ITVParticleSystem.h"
#include "ITVRenderSurface.h"
#include "ITVScene.h"
#include "Scene3DHelpers.h"
#include "core/EngineCore.h"

std::shared_ptr<ITVParticleSystem> ITVScene::CreateParticleSystem(const std::string& name) {
  // The world creates the state, and the returned wrapper shares it through a shared_ptr.
  return std::make_shared<ITVParticleSystem>(tvcore::CurrentWorld().CreateParticleSystem(name));
}

std::shared_ptr<ITVRenderSurface> ITVScene::CreateRenderSurface(int width, int height, TVFlag flagA, int modeB) {
  // The flag and mode go to Keep before the size check, so they are handed over even when the size
  // is then refused.
  tvcore::Current().Keep("ITVScene.CreateRenderSurface", {float(flagA), float(modeB)});
  // Each side must lie in 1..8192. For example 1024x768 passes, while 0x512 or 16384x16384 throws.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) throw ETVError("CreateRenderSurface: bad size");
  // The constructor gives the surface the next process-wide id.
  return std::make_shared<ITVRenderSurface>(width, height);
}

std::shared_ptr<ITVMesh> ITVScene::CreateMesh(const std::string& key) {
  // Meshes, actors and landscapes are all scene objects of the world, told apart only by the kind
  // constant passed to Create.
  return std::make_shared<ITVMesh>(tvcore::CurrentWorld().Create(tvcore::kKindMesh, key));
}

std::shared_ptr<ITVActor> ITVScene::CreateActor(const std::string& key) {
  return std::make_shared<ITVActor>(tvcore::CurrentWorld().Create(tvcore::kKindActor, key));
}

std::shared_ptr<ITVLandscape> ITVScene::CreateLandscape(const std::string& name) {
  return std::make_shared<ITVLandscape>(tvcore::CurrentWorld().Create(tvcore::kKindLandscape, name));
}

void ITVScene::RenderScene(TVFlag flag) {
  (void)flag;
  tvcore::World3D& world = tvcore::CurrentWorld();
  // Core.Call gets the step's name before the world records the pass; RenderExtraPass, RenderSky,
  // the surface steps and the glow steps use the same Call-then-Record order.
  world.Core.Call("RenderScene");
  world.RecordScene();
}

void ITVScene::RenderExtraPass() {
  tvcore::World3D& world = tvcore::CurrentWorld();
  world.Core.Call("RenderExtraPass");
  world.RecordShadowPass();
}

void ITVScene::SetCamera(float x, float y, float z, float lookX, float lookY, float lookZ) {
  tvcore::CurrentWorld().SetCamera({x, y, z}, {lookX, lookY, lookZ});
}

// The four clears together empty the scene: A the meshes, B the actors, C the particle
// systems, D the landscapes.
void ITVScene::ClearSceneA() { tvcore::CurrentWorld().RemoveKinds(tvcore::kKindMesh); }
void ITVScene::ClearSceneB() { tvcore::CurrentWorld().RemoveKinds(tvcore::kKindActor); }
void ITVScene::ClearSceneC() { tvcore::CurrentWorld().RemoveParticleSystems(); }
void ITVScene::ClearSceneD() { tvcore::CurrentWorld().RemoveKinds(tvcore::kKindLandscape); }

std::shared_ptr<ITVCollisionResult> ITVScene::RayCollision(const TVVector& start, const TVVector& end,
                                                           int objectKinds, int mode) {
  tvcore::World3D& world = tvcore::CurrentWorld();
  auto result = std::make_shared<ITVCollisionResult>();
  // index and point are outputs of SegmentHit and are read only when it reports a hit; on a miss,
  // the result is returned as constructed.
  int index = 0;
  glm::vec3 point;
  // mode only decides solid testing: kSolidTest (3) passes true, and every other value passes
  // false.
  if (world.SegmentHit({start.x, start.y, start.z}, {end.x, end.y, end.z}, objectKinds, mode == kSolidTest, index,
                       point)) {
    result->hit = true;
    result->objectIndex = index;
    result->impactPoint = tvcore::ToTV(point);
  }
  return result;
}

std::shared_ptr<ITVCollisionResult> ITVScene::PickAtScreen(int x, int y, int objectKinds, int mode) {
  tvcore::World3D& world = tvcore::CurrentWorld();
  auto view = world.View();
  // For example, on an 800x600 core the layout pixel (100, 100) becomes the window point (100,
  // 500).
  const glm::vec4 viewport(0, 0, static_cast<float>(world.Core.width), static_cast<float>(world.Core.height));
  // Layout pixels run from the top; the projection's window y runs from the bottom.
  const glm::vec3 win(static_cast<float>(x), viewport.w - static_cast<float>(y), 0.0f);
  // Window depth 0 unprojects to the near plane and depth 1 to the far plane, so the segment spans
  // the whole view depth along the pixel's ray.
  const glm::vec3 nearPoint = glm::unProject(glm::vec3(win.x, win.y, 0.0f), view->View, view->Projection, viewport);
  const glm::vec3 farPoint = glm::unProject(glm::vec3(win.x, win.y, 1.0f), view->View, view->Projection, viewport);
  return RayCollision(tvcore::ToTV(nearPoint), tvcore::ToTV(farPoint), objectKinds, mode);
}

// ITVGlobals: the scene object a collision result names.
std::shared_ptr<ITVMesh> ITVGlobals::GetObjectByIndex(int index) {
  tvcore::World3D& world = tvcore::CurrentWorld();
  // An index the world finds gives a handle that shares that object.
  if (auto o = world.FindShared(index)) return std::make_shared<ITVMesh>(o);
  // No such object: a handle that is in no scene and has no key.
  return std::make_shared<ITVMesh>(std::make_shared<tvcore::SceneObject>());
}

// ITVAtmosphere: the sky box.
void ITVAtmosphere::SetSkyBoxTextures(int front, int back, int left, int right, int top, int bottom) {
  tvcore::World3D& world = tvcore::CurrentWorld();
  const int t[6] = {front, back, left, right, top, bottom};
  // The six indices are copied into world.SkyTextures in the order front, back, left, right, top,
  // bottom.
  std::copy(std::begin(t), std::end(t), world.SkyTextures);
}

void ITVAtmosphere::SetSkyBoxScale(float x, float y, float z) { tvcore::CurrentWorld().SkyScale = {x, y, z}; }

// Any non-zero flag enables the sky.
void ITVAtmosphere::EnableSkyBox(TVFlag on) { tvcore::CurrentWorld().SkyEnabled = on != 0; }

void ITVAtmosphere::RenderSky() {
  tvcore::World3D& world = tvcore::CurrentWorld();
  world.Core.Call("RenderSky");
  world.RecordSky();
}

// Render surfaces.
ITVRenderSurface::ITVRenderSurface(int width, int height) : width_(width), height_(height) {
  // A function-local atomic shared by every surface: ids start at 1 and rise by one per
  // constructed surface, even across threads.
  static std::atomic<int> next{1};
  id_ = next++;
}

void ITVRenderSurface::BeginSurface(TVFlag flag) {
  tvcore::World3D& world = tvcore::CurrentWorld();
  world.Core.Call("BeginSurface");
  (void)flag;
  // Begin and End record the same SurfaceStep apart from its first field, which is true here and
  // false in EndSurface; the flag is not used.
  world.RecordStep(tvcore::SurfaceStep{true, id_, width_, height_});
}

void ITVRenderSurface::EndSurface() {
  tvcore::World3D& world = tvcore::CurrentWorld();
  world.Core.Call("EndSurface");
  world.RecordStep(tvcore::SurfaceStep{false, id_, width_, height_});
}

// The glow.
void ITVGraphicEffect::SetGlowSurface(const std::shared_ptr<ITVRenderSurface>& surface) {
  // Current() is called for its effect alone, and its result is discarded.
  tvcore::Current();
  // Holding the shared_ptr keeps the surface alive for as long as the effect holds it.
  glowSurface = surface;
}

void ITVGraphicEffect::SetGlowParams(const TVColourRecord& colour, float strength, float spread) {
  tvcore::Current();
  glowColour = colour;
  glowStrength = strength;
  glowSpread = spread;
}

void ITVGraphicEffect::UpdateGlow() {
  tvcore::World3D& world = tvcore::CurrentWorld();
  world.Core.Call("UpdateGlow");
  // Without a surface, the Core.Call is still made but no step is recorded.
  if (!glowSurface) return;
  // UpdateGlow and DrawGlow record the same GlowStep, with the colour record copied field by
  // field; they differ only in the first field, which is false here and true in DrawGlow.
  world.RecordStep(tvcore::GlowStep{false, glowSurface->Id(),
                                    {glowColour.r, glowColour.g, glowColour.b, glowColour.a}, glowStrength, glowSpread});
}

void ITVGraphicEffect::DrawGlow() {
  tvcore::World3D& world = tvcore::CurrentWorld();
  world.Core.Call("DrawGlow");
  if (!glowSurface) return;
  world.RecordStep(tvcore::GlowStep{true, glowSurface->Id(),
                                    {glowColour.r, glowColour.g, glowColour.b, glowColour.a}, glowStrength, glowSpread});
}
