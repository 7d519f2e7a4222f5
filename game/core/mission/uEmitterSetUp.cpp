#include "uEmitterSetUp.h"

#include "uMain.h"

namespace {
// Every mission emitter of the ship and the boss runs in this mode.
constexpr int kEmitterMode = 2;
}  // namespace

TParticleEmitter MakeMissionEmitter(const TEmitterSpec& spec) {
  ITVParticleSystem& particles = *mf->Particles;
  ITVGlobals& g = *mf->Globals;
  TParticleEmitter e;
  e.Index = particles.CreateEmitter(0, spec.Particles);
  e.Colour = g.MakeColourRecord(spec.Colour.r, spec.Colour.g, spec.Colour.b, spec.Colour.a);
  particles.SetEmitterRates(e.Index, spec.Rate, spec.Life);
  particles.SetEmitterPower(e.Index, spec.Power);
  particles.SetEmitterMode(e.Index, kEmitterMode);
  particles.SetEmitterVector(e.Index, g.MakeEmitterVector(spec.Extent.x, spec.Extent.y, spec.Extent.z));
  particles.SetEmitterDirection(e.Index, -1, g.MakeVector(spec.Direction.x, spec.Direction.y, spec.Direction.z),
                                g.MakeVector(spec.Spread.x, spec.Spread.y, spec.Spread.z));
  particles.SetEmitterColour(e.Index, e.Colour);
  particles.SetEmitterTexture(e.Index, g.GetTexture(spec.Texture), spec.Size, spec.Additive,
                              g.MakeVector(spec.EndSize, spec.EndSize, spec.EndSize));
  particles.SetEmitterDrift(e.Index, -1, g.MakeVector(spec.Drift.x, spec.Drift.y, spec.Drift.z));
  if (spec.SetFlag) particles.SetEmitterFlag(e.Index, -1);
  particles.EnableEmitter(e.Index, spec.Enabled);
  return e;
}
