#pragma once
// Small value types shared by the mission's records.
#include <cstdint>

#include "TVTypes.h"

// A particle emitter of the mission: the index that ITVParticleSystem::CreateEmitter returned
// and the colour record the emitter was given when it was made.
struct TParticleEmitter {
  std::int32_t Index = 0;
  TVColourRecord Colour{};
};
