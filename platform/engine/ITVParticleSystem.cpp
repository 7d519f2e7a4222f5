/*
 * Implements the particle-system handle over a shared ParticleSystemState. Its Sim holds the
 * emitters, and its World pointer is null once the system leaves the scene. Most emitter calls go
 * through EMITTER_OR_RETURN, which silently returns when the system or the emitter is gone.
 * UpdateParticles advances the simulation by the engine's frame time and resolves attached objects
 * to world matrices through a callback. RenderParticles then records the system for drawing.
 */
#include "ITVParticleSystem.h"

#include <algorithm>

#include "Scene3DHelpers.h"
#include "core/EngineCore.h"

namespace {

glm::vec3 Vec(const TVVector& v) { return {v.x, v.y, v.z}; }

}  // namespace

ITVParticleSystem::ITVParticleSystem(std::shared_ptr<tvcore::ParticleSystemState> state) : state_(std::move(state)) {}

const std::string& ITVParticleSystem::Name() const { return state_->Name; }

// The emitter when both the system and the emitter are live.
#define EMITTER_OR_RETURN(e, ...)                                          \
  tvcore::Emitter* e = state_->World ? state_->Sim.Get(emitter) : nullptr; \
  if (!e) return __VA_ARGS__

// The particle count must lie in 0..100000. Mode is set after the emitter has been created.
int ITVParticleSystem::CreateEmitter(int mode, int particles) {
  tvcore::Current();
  if (particles < 0 || particles > 100000) throw ETVError("CreateEmitter: bad particle count " + std::to_string(particles));
  const int e = state_->Sim.CreateEmitter(particles);
  state_->Sim.Get(e)->Mode = mode;
  return e;
}

// Unlike the setters, this does not check that the system is still in a world.
void ITVParticleSystem::DeleteEmitter(int emitter) { state_->Sim.DeleteEmitter(emitter); }

void ITVParticleSystem::EnableEmitter(int emitter, TVFlag on) {
  EMITTER_OR_RETURN(e);
  e->Enabled = on != 0;
}

bool ITVParticleSystem::IsEmitterEnabled(int emitter) {
  EMITTER_OR_RETURN(e, false);
  return e->Enabled;
}

void ITVParticleSystem::SetEmitterRates(int emitter, float perSecond, float lifeSeconds) {
  EMITTER_OR_RETURN(e);
  // Negative rates and lifetimes are clamped to 0.
  e->Rate = std::max(perSecond, 0.0f);
  e->Life = std::max(lifeSeconds, 0.0f);
}

void ITVParticleSystem::SetEmitterPower(int emitter, float power) {
  EMITTER_OR_RETURN(e);
  e->Power = power;
}

void ITVParticleSystem::SetEmitterMode(int emitter, int mode) {
  EMITTER_OR_RETURN(e);
  e->Mode = mode;
}

void ITVParticleSystem::SetEmitterVector(int emitter, const TVVector& extent) {
  EMITTER_OR_RETURN(e);
  // Extents are stored as absolute values, so (-2, 1, 0) becomes (2, 1, 0).
  e->Extent = glm::abs(Vec(extent));
}

void ITVParticleSystem::SetEmitterDirection(int emitter, TVFlag flag, const TVVector& direction,
                                            const TVVector& spread) {
  EMITTER_OR_RETURN(e);
  e->DirectionFlag = flag != 0;
  e->Direction = Vec(direction);
  e->Spread = Vec(spread);
}

void ITVParticleSystem::SetEmitterColour(int emitter, const TVColourRecord& colour) {
  EMITTER_OR_RETURN(e);
  e->Colour = glm::vec4(colour.r, colour.g, colour.b, colour.a);
}

void ITVParticleSystem::SetEmitterTexture(int emitter, int texture, float size, TVFlag additive,
                                          const TVVector& endSize) {
  // Forwards all three end-size components. The overload it calls uses only x.
  SetEmitterTexture(emitter, texture, size, additive, endSize.x, endSize.y, endSize.z);
}

// EndSize takes endX, and the unnamed y and z arguments are dropped.
void ITVParticleSystem::SetEmitterTexture(int emitter, int texture, float size, TVFlag additive, float endX, float,
                                          float) {
  EMITTER_OR_RETURN(e);
  e->Texture = texture;
  e->Size = size;
  e->EndSize = endX;
  e->Additive = additive != 0;
}

void ITVParticleSystem::SetEmitterDrift(int emitter, TVFlag flag, const TVVector& drift) {
  EMITTER_OR_RETURN(e);
  e->DriftFlag = flag != 0;
  e->Drift = Vec(drift);
}

void ITVParticleSystem::SetEmitterFlag(int emitter, TVFlag flag) {
  EMITTER_OR_RETURN(e);
  e->Flag = flag != 0;
}

void ITVParticleSystem::SetEmitterPosition(int emitter, const TVVector& position) {
  EMITTER_OR_RETURN(e);
  e->Position = Vec(position);
  // An attached emitter keeps following its object from the new place.
  if (e->AttachedObject != 0) {
    const tvcore::SceneObject* o = state_->World->Find(e->AttachedObject);
    // Re-attaching with the object's own kind recomputes the offset from the new position. If the
    // object is gone, kind 0 finds nothing and the emitter becomes free.
    AttachEmitter(emitter, o ? o->Kind : 0, e->AttachedObject);
  }
}

TVVector ITVParticleSystem::GetEmitterPosition(int emitter) {
  EMITTER_OR_RETURN(e, TVVector{});
  return tvcore::ToTV(e->Position);
}

void ITVParticleSystem::AttachEmitter(int emitter, int kind, int handle, TVFlag, TVFlag) {
  EMITTER_OR_RETURN(e);
  // `kind` names what the handle refers to (1 a mesh, 8 an actor); a handle of no object,
  // or of an object of another kind, leaves the emitter free.
  tvcore::SceneObject* o = state_->World->Find(handle);
  if (!o || o->Kind != kind) {
    e->AttachedObject = 0;
    return;
  }
  const glm::mat4 world = state_->World->WorldMatrix(*o);
  // A near-singular world matrix, such as one with zero scale, cannot be inverted, so the emitter
  // is left free.
  if (std::fabs(glm::determinant(world)) < 1e-20f) {
    e->AttachedObject = 0;
    return;
  }
  e->AttachedObject = handle;
  // The offset is the emitter position in the object's local space. For example, with the object
  // at (10, 0, 0), no rotation and scale 1, an emitter at (12, 0, 0) gets offset (2, 0, 0) and
  // moves with the object.
  e->AttachOffset = glm::vec3(glm::inverse(world) * glm::vec4(e->Position, 1.0f));
}

void ITVParticleSystem::UpdateParticles() {
  tvcore::World3D* world = state_->World;
  if (!world) return;
  // The callback returns false for objects no longer in the world, and fills the world matrix
  // otherwise.
  state_->Sim.Update(world->Core.clock.FrameTime(), [world](int object, glm::mat4& out) {
    tvcore::SceneObject* o = world->Find(object);
    if (!o) return false;
    out = world->WorldMatrix(*o);
    return true;
  });
}

void ITVParticleSystem::RenderParticles() {
  if (!state_->World) return;
  // The engine's named call runs before this system's particles are recorded.
  state_->World->Core.Call("RenderParticles");
  state_->World->RecordParticles(*state_);
}
