#pragma once
// Particle emitters of the mission's ship and boss, made by one run of calls from a table row.
#include "TVTypes.h"
#include "uMissionTypes.h"

// The settings of one emitter, in the order they are handed to the particle system.
struct TEmitterSetUp {
  int Particles;
  TVColourRecord Colour;
  float Rate, Life;  // SetEmitterRates
  float Power;
  TVVector Extent;   // SetEmitterVector
  TVVector Direction, Spread;
  const char* Texture;  // key of a particle texture
  float Size;
  TVFlag Additive;      // the SetEmitterTexture flag
  float EndSize;        // the same on all three axes
  TVVector Drift;
  bool SetFlag;         // whether the emitter gets SetEmitterFlag(-1)
  TVFlag Enabled;       // EnableEmitter: -1 on, 0 off
};

// Makes an emitter in mf->Particles (CreateEmitter with (0, particles)) and gives it the
// colour, rates, power, mode 2, extent, direction and spread, colour, texture, drift, the flag
// where the row asks for it, and its on or off state, in that order. Returns the emitter's
// index with its colour record.
TParticleEmitter MakeMissionEmitter(const TEmitterSetUp& setUp);
