/*
 * Fog setters write straight into the current engine's scene state. CoTVAtmosphere makes a new
 * instance on each call, and EnableFog stores any non-zero flag as on.
 */
#include "ITVAtmosphere.h"

#include "core/EngineCore.h"

std::shared_ptr<ITVAtmosphere> CoTVAtmosphere() { return std::make_shared<ITVAtmosphere>(); }

void ITVAtmosphere::SetFogColour(float r, float g, float b) { tvcore::Current().scene.fogColour = {r, g, b, 1}; }

void ITVAtmosphere::SetFogMode(int modeA, int modeB) {
  auto& s = tvcore::Current().scene;
  s.fogModeA = modeA;
  s.fogModeB = modeB;
}

void ITVAtmosphere::SetFogRange(float start, float end, float density) {
  auto& s = tvcore::Current().scene;
  s.fogStart = start;
  s.fogEnd = end;
  s.fogDensity = density;
}

void ITVAtmosphere::EnableFog(TVFlag on) { tvcore::Current().scene.fogEnabled = on != 0; }
