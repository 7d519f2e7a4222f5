#pragma once
// The 3D scene of one engine: every mesh, actor and landscape under its unique object
// index, the particle systems, the camera and the sky box, and the recording of 3D draw
// steps into the frame.
//
// Object rules: keys may repeat; indexes start at 1 and are never reused within an engine;
// 0 is no object. An object removed from the scene (Destroy, the scene clears, the end of
// its engine) is detached: the game's handle still answers reads with the last values, but
// it is drawn by nothing, hit by no ray and found by no index.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Model.h"
#include "Particles.h"
#include "Pose.h"
#include "SceneCommands.h"
#include "Terrain.h"
#include "Transform.h"

namespace tvcore {

class EngineCore;
class World3D;

// Object kinds as collision tests name them (they combine as bits).
enum ObjectKind : int { kKindMesh = 1, kKindLandscape = 2, kKindActor = 8 };

struct SceneObject {
  World3D* World = nullptr;  // null once detached
  int Index = 0;
  int Kind = kKindMesh;
  std::string Key;
  Transform Place;
  int Parent = 0;            // object index it is fastened to (AttachTo), 0 for none
  std::shared_ptr<const ModelData> Model;
  std::vector<int> MaterialTextures;  // engine texture of each model material
  std::shared_ptr<const TerrainData> Terrain;
  bool Enabled = true;
  // Ray tests and screen picks meet the object only while this holds: the first SetFlagsA
  // value, non-zero by default. Projectiles, shields and beams clear it so that the short
  // rays cast from a bullet do not meet the bullet itself.
  bool RayTarget = true;
  int Texture = 0;
  int Material = 0;
  glm::vec4 Colour{1.0f};
  int LightingMode = 2;
  bool AlphaTest = false;
  float AlphaRef = 0.5f;
  bool CastShadow = false;
  bool ReceiveShadow = false;
  glm::vec2 TextureScale{1.0f};
  AnimationClock Clock;
  // Role-open settings as given ("SetFlagsA" -> arguments).
  std::map<std::string, std::vector<float>> Kept;
  // The actor's pose for the frame it was last evaluated in.
  std::int64_t PoseFrame = -1;
  float PoseSeconds = -1.0f;
  int PoseAnimation = -1;
  Pose CurrentPose;
  std::shared_ptr<std::vector<glm::mat4>> Joints;
  // A skinned actor's triangles (model space) skinned by the joints they were made from,
  // and their bounds; made again only when the pose (a new Joints) or the model changed.
  std::shared_ptr<const std::vector<glm::mat4>> PosedJoints;
  std::shared_ptr<const ModelData> PosedModel;
  std::vector<glm::vec3> PosedTriangles;
  glm::vec3 PosedLo{0.0f}, PosedHi{0.0f};
  // Placement and pose changes bump Version or clear CacheVersion; the world-space
  // collision cache follows them.
  std::uint64_t Version = 1;
  std::uint64_t CacheVersion = 0;
  glm::mat4 CachedWorld{1.0f}, CachedInverse{1.0f};
  glm::vec3 CachedLo{0.0f}, CachedHi{0.0f};
  bool CacheInvertible = false;

  void Moved() { ++Version; }
  bool Attached() const { return World != nullptr; }
};

// One particle system of the scene.
struct ParticleSystemState {
  World3D* World = nullptr;  // null once the scene cleared it
  std::string Name;
  ParticleSystem Sim;
};

class World3D {
public:
  explicit World3D(EngineCore& core);
  ~World3D();
  World3D(const World3D&) = delete;
  World3D& operator=(const World3D&) = delete;

  std::shared_ptr<SceneObject> Create(int kind, const std::string& key);
  // A new object copying `source` (geometry, placement, material, texture, colour, flags).
  std::shared_ptr<SceneObject> Duplicate(const SceneObject& source, const std::string& key);
  void Remove(int index);
  // Removes every object of the kinds in `kindMask`.
  void RemoveKinds(int kindMask);
  void RemoveParticleSystems();
  SceneObject* Find(int index);
  std::shared_ptr<SceneObject> FindShared(int index);
  const std::map<int, std::shared_ptr<SceneObject>>& Objects() const { return Objects_; }

  std::shared_ptr<ParticleSystemState> CreateParticleSystem(const std::string& name);

  // World matrix of an object, through the objects it is fastened to.
  glm::mat4 WorldMatrix(const SceneObject& object) const;

  // Camera.
  void SetCamera(const glm::vec3& eye, const glm::vec3& look);
  glm::vec3 Eye{0.0f, 0.0f, 0.0f};
  glm::vec3 Look{0.0f, 0.0f, 1.0f};

  // Sky box.
  int SkyTextures[6] = {0, 0, 0, 0, 0, 0};
  glm::vec3 SkyScale{1.0f};
  bool SkyEnabled = false;

  // The view (camera, projection, fog, lights, scene colour) as of now.
  std::shared_ptr<const ViewSetup> View();
  // Advances every actor's animation by the last frame's time, once per presented frame.
  void AdvanceAnimations();
  // The actor's joint matrices for its current pose.
  const Pose& ActorPose(SceneObject& actor);

  // Records the drawing of one object (nothing for a disabled or detached one).
  void RecordObject(SceneObject& object);
  void RecordScene();  // every enabled mesh and actor, by index
  void RecordSky();
  void RecordParticles(ParticleSystemState& system);
  void RecordShadowPass();
  void RecordStep(SceneStep step);

  // The nearest hit of the segment among the enabled ray targets of the kinds in `kindMask`.
  // With `solids`, a segment that starts inside an object's closed surface hits that object
  // at its start; otherwise only crossing a face is a hit.
  bool SegmentHit(const glm::vec3& start, const glm::vec3& end, int kindMask, bool solids, int& index,
                  glm::vec3& point);


  EngineCore& Core;

private:
  DrawObjectStep MakeStep(SceneObject& object);
  // The triangles a ray meets (model space) and their bounds: a skinned actor's in its
  // current pose, every other object's at rest.
  const std::vector<glm::vec3>& CollisionTriangles(SceneObject& object, glm::vec3& lo, glm::vec3& hi);
  std::map<int, std::shared_ptr<SceneObject>> Objects_;
  std::vector<std::shared_ptr<ParticleSystemState>> Systems_;
  int NextIndex_ = 1;
  std::shared_ptr<const ViewSetup> View_;
  std::int64_t ViewFrame_ = -1;
  glm::vec3 ViewEye_{0.0f}, ViewLook_{0.0f};
  std::int64_t AnimFrame_ = -1;
};

// The 3D scene of an engine, made when first asked for.
World3D& WorldOf(EngineCore& core);

// Model files already read, shared by every object that loads the same file.
std::shared_ptr<const ModelData> LoadModelCached(const std::string& file);

}  // namespace tvcore
