/*
 * Builds one particle emitter in the main form's particle system from a TEmitterSetUp row, passing
 * the row's settings through a fixed run of calls and returning the emitter's index with its
 * colour record.
 */
#include "uEmitterSetUp.h"

#include "uMain.h"

namespace {
// Every mission emitter of the ship and the boss runs in this mode.
constexpr int kEmitterMode = 2;
}  // namespace

TParticleEmitter MakeMissionEmitter(const TEmitterSetUp& setUp) {
  ITVParticleSystem& particles = *mf->Particles;
  ITVGlobals& g = *mf->Globals;
  TParticleEmitter e;
  // Every later call addresses the emitter by this index, so creation must come first.
  e.Index = particles.CreateEmitter(0, setUp.Particles);
  // The colour record goes into the returned emitter and is applied below by SetEmitterColour.
  e.Colour = g.MakeColourRecord(setUp.Colour.r, setUp.Colour.g, setUp.Colour.b, setUp.Colour.a);
  particles.SetEmitterRates(e.Index, setUp.Rate, setUp.Life);
  particles.SetEmitterPower(e.Index, setUp.Power);
  // The mode comes from kEmitterMode, not from the row, so every emitter made here shares it.
  particles.SetEmitterMode(e.Index, kEmitterMode);
  particles.SetEmitterVector(e.Index, g.MakeEmitterVector(setUp.Extent.x, setUp.Extent.y, setUp.Extent.z));
  particles.SetEmitterDirection(e.Index, -1, g.MakeVector(setUp.Direction.x, setUp.Direction.y, setUp.Direction.z),
                                g.MakeVector(setUp.Spread.x, setUp.Spread.y, setUp.Spread.z));
  particles.SetEmitterColour(e.Index, e.Colour);
  particles.SetEmitterTexture(e.Index, g.GetTexture(setUp.Texture), setUp.Size, setUp.Additive,
                              g.MakeVector(setUp.EndSize, setUp.EndSize, setUp.EndSize));
  particles.SetEmitterDrift(e.Index, -1, g.MakeVector(setUp.Drift.x, setUp.Drift.y, setUp.Drift.z));
  if (setUp.SetFlag) particles.SetEmitterFlag(e.Index, -1);
  particles.EnableEmitter(e.Index, setUp.Enabled);
  return e;
}
