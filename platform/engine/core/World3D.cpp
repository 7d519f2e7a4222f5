/*
 * Keeps an engine's 3D objects in a map ordered by index, builds the per-frame view, poses actors,
 * records object, sky, particle and shadow steps into the core's frame commands, and answers
 * segment hit tests. Objects and particle systems point back at the world, and removal or
 * destruction nulls that pointer so that handles still held elsewhere see themselves detached.
 * View, AdvanceAnimations and ActorPose cache by the presented-frame count, so repeated calls
 * within one frame reuse their work. SegmentHit takes posed geometry from CollisionTriangles and
 * uses per-object version counters to reuse world matrices, inverses and bounds.
 */
#include "World3D.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "../TVTypes.h"
#include "EngineCore.h"
#include "Ray.h"

namespace tvcore {

namespace {

glm::vec4 ToVec(const TVColourRecord& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

World3D::World3D(EngineCore& core) : Core(core) {}

World3D::~World3D() {
  // Objects can outlive the world through their shared_ptr handles; clearing the back pointer is
  // what marks them detached.
  for (auto& [i, o] : Objects_) o->World = nullptr;
  for (auto& s : Systems_) s->World = nullptr;
}

std::shared_ptr<SceneObject> World3D::Create(int kind, const std::string& key) {
  auto o = std::make_shared<SceneObject>();
  o->World = this;
  // Indexes only grow, so a removed index is never handed out again and 0 stays free as the
  // no-object value.
  o->Index = NextIndex_++;
  o->Kind = kind;
  o->Key = key;
  Objects_.emplace(o->Index, o);
  return o;
}

std::shared_ptr<SceneObject> World3D::Duplicate(const SceneObject& source, const std::string& key) {
  // The copy brings every field along, including the source's pose and collision caches; the lines
  // below reset them so the copy poses and boxes itself afresh.
  auto o = std::make_shared<SceneObject>(source);
  o->World = this;
  o->Index = NextIndex_++;
  o->Key = key;
  o->PoseFrame = -1;
  o->Joints.reset();
  o->PosedJoints.reset();
  o->PosedModel.reset();
  o->PosedTriangles.clear();
  // Version starts at 1 and only grows, so 0 never matches it and the first SegmentHit rebuilds
  // this object's world box.
  o->CacheVersion = 0;
  Objects_.emplace(o->Index, o);
  return o;
}

void World3D::Remove(int index) {
  auto it = Objects_.find(index);
  if (it == Objects_.end()) return;
  it->second->World = nullptr;
  Objects_.erase(it);
}

void World3D::RemoveKinds(int kindMask) {
  for (auto it = Objects_.begin(); it != Objects_.end();) {
    // Kind is tested as bits, so a mask of kKindMesh | kKindActor (9) removes both kinds in one
    // pass.
    if (it->second->Kind & kindMask) {
      it->second->World = nullptr;
      // erase hands back the following iterator, which keeps the loop valid while it removes.
      it = Objects_.erase(it);
    } else {
      ++it;
    }
  }
}

void World3D::RemoveParticleSystems() {
  for (auto& s : Systems_) s->World = nullptr;
  Systems_.clear();
}

SceneObject* World3D::Find(int index) {
  auto it = Objects_.find(index);
  return it == Objects_.end() ? nullptr : it->second.get();
}

std::shared_ptr<SceneObject> World3D::FindShared(int index) {
  auto it = Objects_.find(index);
  return it == Objects_.end() ? nullptr : it->second;
}

std::shared_ptr<ParticleSystemState> World3D::CreateParticleSystem(const std::string& name) {
  auto s = std::make_shared<ParticleSystemState>();
  s->World = this;
  s->Name = name;
  Systems_.push_back(s);
  return s;
}

glm::mat4 World3D::WorldMatrix(const SceneObject& object) const {
  glm::mat4 m = object.Place.LocalMatrix();
  int parent = object.Parent;
  // Fastening chains are short; the depth limit guards against a loop.
  for (int depth = 0; parent != 0 && depth < 16; ++depth) {
    auto it = Objects_.find(parent);
    // A parent index that no longer names an object ends the chain, keeping the matrix built so
    // far.
    if (it == Objects_.end()) break;
    // Parents multiply on the left, so the result is ... * grandparent * parent * local.
    m = it->second->Place.LocalMatrix() * m;
    parent = it->second->Parent;
  }
  return m;
}

void World3D::SetCamera(const glm::vec3& eye, const glm::vec3& look) {
  Eye = eye;
  Look = look;
}

std::shared_ptr<const ViewSetup> World3D::View() {
  const std::int64_t frame = Core.clock.FramesPresented();
  // The cached view is reused only within the same presented frame and with the same eye and look
  // point; scene settings or lights changed in between take effect only once one of those changes.
  if (View_ && frame == ViewFrame_ && Eye == ViewEye_ && Look == ViewLook_) return View_;
  auto v = std::make_shared<ViewSetup>();
  // A function-local static, so serials rise across every world in the process, one per rebuilt
  // view.
  static std::uint64_t serial = 0;
  v->Serial = ++serial;
  const SceneState& s = Core.scene;
  v->Eye = Eye;
  glm::vec3 dir = Look - Eye;
  // An eye sitting on its look point would give a zero direction, so +z is used instead.
  if (glm::length(dir) < 1e-6f) dir = glm::vec3(0, 0, 1);
  glm::vec3 up(0, 1, 0);
  // Looking straight up or down makes the direction parallel to up and lookAt degenerate, so +z
  // serves as up then.
  if (glm::length(glm::cross(glm::normalize(dir), up)) < 1e-4f) up = glm::vec3(0, 0, 1);
  v->View = glm::lookAtLH(Eye, Eye + dir, up);
  // A field of view outside 1..179 degrees falls back to 45, and a far plane of 2 or less falls
  // back to 8000; near is fixed at 1.
  v->FieldOfView = s.fieldOfView > 1.0f && s.fieldOfView < 179.0f ? s.fieldOfView : 45.0f;
  v->Far = s.farPlane > 2.0f ? s.farPlane : 8000.0f;
  v->Near = 1.0f;
  // A zero height uses 4:3 rather than dividing by zero.
  const float aspect = Core.height > 0 ? static_cast<float>(Core.width) / static_cast<float>(Core.height) : 4.0f / 3.0f;
  // Left-handed projection with clip depth -1..1, matching the left-handed lookAt above.
  v->Projection = glm::perspectiveLH_NO(glm::radians(v->FieldOfView), aspect, v->Near, v->Far);
  v->Ambient = ToVec(UnpackColour(s.sceneColour));
  v->Fog = s.fogEnabled;
  v->FogColour = ToVec(s.fogColour);
  v->FogStart = s.fogStart;
  v->FogEnd = s.fogEnd;
  v->FogDensity = s.fogDensity;
  v->FogMode = s.fogModeA;
  v->TextureFilter = s.textureFilter;
  for (const auto& [index, entry] : Core.lights.Entries()) {
    const Light& l = entry.value;
    ViewSetup::LightInfo li;
    // Light kind 1 is directional; every other kind is treated as positional.
    li.Directional = l.kind == 1;
    li.Position = glm::vec3(l.position.x, l.position.y, l.position.z);
    glm::vec3 d(l.direction.x, l.direction.y, l.direction.z);
    // A zero direction falls back to straight down.
    li.Direction = glm::length(d) > 0 ? glm::normalize(d) : glm::vec3(0, -1, 0);
    li.Colour = glm::vec3(l.r, l.g, l.b);
    li.Range = l.range;
    v->Lights.push_back(li);
  }
  View_ = v;
  ViewFrame_ = frame;
  ViewEye_ = Eye;
  ViewLook_ = Look;
  return View_;
}

void World3D::AdvanceAnimations() {
  const std::int64_t frame = Core.clock.FramesPresented();
  if (frame == AnimFrame_) return;
  // The first call only records the frame, so actors do not jump by a frame time that came before
  // any tracking; later calls advance once per new frame.
  const bool first = AnimFrame_ < 0;
  AnimFrame_ = frame;
  if (first) return;
  const float ms = Core.clock.FrameTime();
  for (auto& [i, o] : Objects_)
    if (o->Kind == kKindActor) o->Clock.Advance(ms);
}

const Pose& World3D::ActorPose(SceneObject& actor) {
  AdvanceAnimations();
  if (!actor.Model) {
    actor.CurrentPose = Pose{};
    return actor.CurrentPose;
  }
  // Without an animation of that number the actor stands at rest whatever its clock says.
  const int animation = actor.Clock.Animation;
  // An animation number outside the model's list, -1 included, pins time to zero so the rest pose
  // is used.
  const bool playing = animation >= 0 && animation < static_cast<int>(actor.Model->Animations.size());
  const float seconds = playing ? actor.Clock.Seconds : 0.0f;
  // The pose is evaluated again only when time, animation or the missing joints call for it; a new
  // Joints vector is made each time, which is how CollisionTriangles notices a new pose by
  // pointer.
  if (actor.PoseSeconds != seconds || actor.PoseAnimation != animation || !actor.Joints) {
    EvaluatePose(*actor.Model, animation, seconds, actor.CurrentPose);
    actor.Joints = std::make_shared<std::vector<glm::mat4>>(actor.CurrentPose.JointMatrices);
    actor.PoseSeconds = seconds;
    actor.PoseAnimation = animation;
  }
  return actor.CurrentPose;
}

DrawObjectStep World3D::MakeStep(SceneObject& o) {
  DrawObjectStep d;
  // Any kind other than actor or landscape draws as a mesh.
  d.ObjectKind = o.Kind == kKindActor ? DrawObjectStep::Actor
                 : o.Kind == kKindLandscape ? DrawObjectStep::Landscape
                                            : DrawObjectStep::Mesh;
  d.Object = o.Index;
  d.Key = o.Key;
  d.Model = o.Model;
  d.Terrain = o.Terrain;
  d.World = WorldMatrix(o);
  // Only actors whose model has a skin are posed; every other object draws without joints.
  if (o.Kind == kKindActor && o.Model && o.Model->HasSkin()) {
    ActorPose(o);
    d.Joints = o.Joints;
  }
  d.MaterialTextures = o.MaterialTextures;
  d.Texture = o.Texture;
  d.TextureScale = o.TextureScale;
  d.Colour = o.Colour;
  // A material index the registry does not return leaves HasMaterial false and the material
  // colours unset.
  if (const Material* m = Core.materials.Get(o.Material)) {
    d.HasMaterial = true;
    d.Material.Diffuse = ToVec(m->colourA);
    d.Material.Ambient = ToVec(m->colourB);
    d.Material.Specular = ToVec(m->colourC);
    d.Material.Emissive = ToVec(m->colourD);
  }
  // Lighting modes of 2 and above are lit; lower modes draw unlit.
  d.Lit = o.LightingMode >= 2;
  d.AlphaTest = o.AlphaTest;
  d.AlphaRef = o.AlphaRef;
  d.CastShadow = o.CastShadow;
  d.ReceiveShadow = o.ReceiveShadow;
  return d;
}

// Every step carries View(), so steps recorded in one frame with one camera share the same
// ViewSetup.
void World3D::RecordStep(SceneStep step) { Core.Record(SceneCmd{View(), std::move(step)}); }

void World3D::RecordObject(SceneObject& o) {
  if (!o.Attached() || !o.Enabled) return;
  // An object with neither a model nor a terrain has nothing to draw.
  if (!o.Model && !o.Terrain) return;
  RecordStep(MakeStep(o));
}

void World3D::RecordScene() {
  for (auto& [i, o] : Objects_)
    if (o->Kind == kKindMesh || o->Kind == kKindActor) RecordObject(*o);
}

void World3D::RecordSky() {
  if (!SkyEnabled) return;
  SkyStep s;
  std::copy(std::begin(SkyTextures), std::end(SkyTextures), s.Textures);
  s.Scale = SkyScale;
  RecordStep(s);
}

void World3D::RecordParticles(ParticleSystemState& system) {
  ParticlesStep step;
  for (const Emitter& e : system.Sim.Emitters()) {
    if (!e.Alive || e.Particles.empty()) continue;
    ParticleBatch b;
    b.Texture = e.Texture;
    b.Additive = e.Additive;
    b.Particles.reserve(e.Particles.size());
    for (const Particle& p : e.Particles) {
      // f is the fraction of life used, 0..1, and a zero or negative Life counts as fully aged.
      // E.g. Age 0.5 of Life 2 gives f 0.25: the size a quarter of the way to EndSize and the
      // alpha 0.75 of the emitter's.
      const float f = p.Life > 0.0f ? std::clamp(p.Age / p.Life, 0.0f, 1.0f) : 1.0f;
      Billboard bb;
      bb.Position = p.Position;
      bb.Size = e.Size + (e.EndSize - e.Size) * f;
      bb.Colour = glm::vec4(glm::vec3(e.Colour), e.Colour.a * (1.0f - f));
      b.Particles.push_back(bb);
    }
    step.Batches.push_back(std::move(b));
  }
  // A system with no live, non-empty emitter records nothing.
  if (!step.Batches.empty()) RecordStep(std::move(step));
}

void World3D::RecordShadowPass() {
  ShadowStep step;
  auto view = View();
  const ViewSetup::LightInfo* light = nullptr;
  for (const auto& l : view->Lights)
    if (l.Directional) {
      light = &l;
      break;
    }
  // The first directional light is preferred, then the first light of any kind; with no lights the
  // step keeps its default light values.
  if (!light && !view->Lights.empty()) light = &view->Lights.front();
  if (light) {
    step.Directional = light->Directional;
    step.LightDirection = light->Direction;
    step.LightPosition = light->Position;
  }
  // The casters and receivers drawn since the frame (or the surface) was last cleared.
  const auto& cmds = Core.frame.commands;
  size_t start = cmds.size();
  // Walks back from the end to the last clear, or the last scene surface step, so only draws after
  // it become casters and receivers.
  while (start > 0 && !std::holds_alternative<ClearCmd>(cmds[start - 1])) {
    const SceneCmd* sc = std::get_if<SceneCmd>(&cmds[start - 1]);
    const SurfaceStep* surface = sc ? std::get_if<SurfaceStep>(&sc->Step) : nullptr;
    if (surface) break;
    --start;
  }
  for (size_t i = start; i < cmds.size(); ++i) {
    const SceneCmd* sc = std::get_if<SceneCmd>(&cmds[i]);
    if (!sc) continue;
    const DrawObjectStep* d = std::get_if<DrawObjectStep>(&sc->Step);
    if (!d) continue;
    // Landscapes never cast a shadow but always receive one.
    if (d->CastShadow && d->ObjectKind != DrawObjectStep::Landscape) step.Casters.push_back(*d);
    if (d->ReceiveShadow || d->ObjectKind == DrawObjectStep::Landscape) step.Receivers.push_back(*d);
  }
  // A pass with no caster or no receiver is not recorded.
  if (!step.Casters.empty() && !step.Receivers.empty()) RecordStep(std::move(step));
}

const std::vector<glm::vec3>& World3D::CollisionTriangles(SceneObject& o, glm::vec3& lo, glm::vec3& hi) {
  // Needs a model; SegmentHit skips objects without one before calling.
  const ModelData& m = *o.Model;
  if (o.Kind != kKindActor || !m.HasSkin()) {
    lo = m.BoundsMin;
    hi = m.BoundsMax;
    return m.Triangles;
  }
  ActorPose(o);
  // ActorPose makes a new Joints vector on each new pose, so a changed pointer means a changed
  // pose; a changed model is caught the same way.
  if (o.PosedJoints != o.Joints || o.PosedModel != o.Model) {
    PoseTriangles(m, *o.Joints, o.PosedTriangles, o.PosedLo, o.PosedHi);
    o.PosedJoints = o.Joints;
    o.PosedModel = o.Model;
    o.CacheVersion = 0;  // the world box follows the posed bounds
  }
  lo = o.PosedLo;
  hi = o.PosedHi;
  return o.PosedTriangles;
}

bool World3D::SegmentHit(const glm::vec3& start, const glm::vec3& end, int kindMask, bool solids, int& index,
                         glm::vec3& point) {
  const glm::vec3 segLo = glm::min(start, end), segHi = glm::max(start, end);
  bool hit = false;
  float best = 2.0f;
  for (auto& [i, o] : Objects_) {
    if (!(o->Kind & kindMask) || !o->Enabled || !o->RayTarget || !o->Model || o->Model->Triangles.empty()) continue;
    glm::vec3 lo, hi;
    const std::vector<glm::vec3>& tris = CollisionTriangles(*o, lo, hi);
    // A parent's move does not bump the child's Version, so fastened objects are recomputed on
    // every test; others only when Version has moved past the cached one.
    if (o->Parent != 0 || o->CacheVersion != o->Version) {
      o->CachedWorld = WorldMatrix(*o);
      const float det = glm::determinant(o->CachedWorld);
      // A matrix with a zero or non-finite determinant (e.g. a zero scale) cannot carry the
      // segment into model space, so such objects are skipped below.
      o->CacheInvertible = std::isfinite(det) && std::fabs(det) > 1e-20f;
      if (o->CacheInvertible) o->CachedInverse = glm::inverse(o->CachedWorld);
      TransformBox(o->CachedWorld, lo, hi, o->CachedLo, o->CachedHi);
      o->CacheVersion = o->Parent != 0 ? 0 : o->Version;
    }
    if (!o->CacheInvertible) continue;
    // Quick rejection: the segment's box misses the object's world box.
    const glm::vec3 pad(1e-3f);
    if (glm::any(glm::lessThan(segHi, o->CachedLo - pad)) || glm::any(glm::greaterThan(segLo, o->CachedHi + pad)))
      continue;
    // The segment is carried into model space, and dl spans all of it there, so t = 1 is its end.
    const glm::vec3 ol = glm::vec3(o->CachedInverse * glm::vec4(start, 1.0f));
    const glm::vec3 dl = glm::vec3(o->CachedInverse * glm::vec4(end, 1.0f)) - ol;
    float enter;
    // The box grows by a relative 1e-4 plus an absolute 1e-4, so a flat model of zero thickness
    // still has a box a segment can enter.
    const glm::vec3 bpad = (hi - lo) * 1e-4f + glm::vec3(1e-4f);
    // Entering the box no earlier than the best hit so far means none of its triangles can beat
    // that hit.
    if (!RayBox(ol, dl, lo - bpad, hi + bpad, 1.0f, enter) || enter >= best) continue;
    // With solids, when the box entry is at t 0 and the start's winding number against the
    // triangles exceeds 0.5, the object is hit at the segment's start.
    if (solids && enter == 0.0f && WindingNumber(tris, ol) > 0.5f) {
      best = 0.0f;
      index = o->Index;
      hit = true;
      continue;
    }
    // Triangles come as flat triples of vertices; vertices left over past the last full triple are
    // ignored.
    for (size_t k = 0; k + 2 < tris.size(); k += 3) {
      float t;
      if (RayTriangle(ol, dl, tris[k], tris[k + 1], tris[k + 2], t) && t <= 1.0f && t < best) {
        best = t;
        index = o->Index;
        hit = true;
      }
    }
  }
  // The transform is affine, so best is the same fraction of the segment in both spaces; e.g. best
  // 0.25 from (0,0,0) to (8,0,0) gives point (2,0,0).
  if (hit) point = start + (end - start) * best;
  return hit;
}

World3D& WorldOf(EngineCore& core) {
  // The world is made on first request and owned by the core from then on.
  if (!core.world3d) core.world3d = std::make_unique<World3D>(core);
  return *core.world3d;
}

std::shared_ptr<const ModelData> LoadModelCached(const std::string& file) {
  struct Entry {
    std::weak_ptr<const ModelData> Model;
    std::filesystem::file_time_type Time;
    std::uintmax_t Size;
  };
  // Holds weak references keyed by path, so once every holder drops a model the next load reads
  // the file again.
  static std::unordered_map<std::string, Entry> cache;
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(file, ec);
  // If the time query failed, the size query is skipped and ec stays set, so the file is read and
  // nothing is cached.
  const auto size = ec ? 0 : std::filesystem::file_size(file, ec);
  if (!ec) {
    auto it = cache.find(file);
    // A cached model is reused only while the file's write time and size both still match.
    if (it != cache.end() && it->second.Time == time && it->second.Size == size)
      if (auto m = it->second.Model.lock()) return m;
  }
  auto model = LoadModelFile(file);
  // A failed time or size query leaves any older entry for this path in place.
  if (!ec) cache[file] = Entry{model, time, size};
  return model;
}

}  // namespace tvcore
