#pragma once
// A particle system made by ITVScene::CreateParticleSystem; its emitters are numbers from
// CreateEmitter (1, 2, ...). Parameters are explained in core/Particles.h. An emitter number
// that is not live is ignored by every operation; once the scene clears the system, every
// operation on it does nothing.
#include <memory>
#include <string>

#include "TVTypes.h"

namespace tvcore {
struct ParticleSystemState;
}

class ITVParticleSystem {
public:
  explicit ITVParticleSystem(std::shared_ptr<tvcore::ParticleSystemState> state);
  const std::string& Name() const;

  int CreateEmitter(int mode, int particles);
  void DeleteEmitter(int emitter);
  void EnableEmitter(int emitter, TVFlag on);
  bool IsEmitterEnabled(int emitter);
  void SetEmitterRates(int emitter, float perSecond, float lifeSeconds);
  void SetEmitterPower(int emitter, float power);
  void SetEmitterMode(int emitter, int mode);
  void SetEmitterVector(int emitter, const TVVector& extent);
  void SetEmitterDirection(int emitter, TVFlag flag, const TVVector& direction, const TVVector& spread);
  void SetEmitterColour(int emitter, const TVColourRecord& colour);
  void SetEmitterTexture(int emitter, int texture, float size, TVFlag additive, const TVVector& endSize);
  void SetEmitterTexture(int emitter, int texture, float size, TVFlag additive, float endX, float endY, float endZ);
  void SetEmitterDrift(int emitter, TVFlag flag, const TVVector& drift);
  void SetEmitterFlag(int emitter, TVFlag flag);
  void SetEmitterPosition(int emitter, const TVVector& position);
  TVVector GetEmitterPosition(int emitter);
  // The emitter follows the object (kind, handle) from now on, keeping its place relative
  // to the object as it is now.
  void AttachEmitter(int emitter, int kind, int handle, TVFlag a = -1, TVFlag b = -1);
  // Advances every emitter by the last frame's time.
  void UpdateParticles();
  // Draws every emitter's particles as blended camera-facing squares.
  void RenderParticles();

  const std::shared_ptr<tvcore::ParticleSystemState>& State() const { return state_; }

private:
  std::shared_ptr<tvcore::ParticleSystemState> state_;
};
