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

void ITVAtmosphere::SetSkyBoxTextures(int front, int back, int left, int right, int top, int bottom) {
  tvcore::Current().Keep("ITVAtmosphere.SetSkyBoxTextures",
                         {float(front), float(back), float(left), float(right), float(top), float(bottom)});
}

void ITVAtmosphere::SetSkyBoxScale(float x, float y, float z) {
  tvcore::Current().Keep("ITVAtmosphere.SetSkyBoxScale", {x, y, z});
}

void ITVAtmosphere::EnableSkyBox(TVFlag on) { tvcore::Current().Keep("ITVAtmosphere.EnableSkyBox", {float(on)}); }

void ITVAtmosphere::RenderSky() { tvcore::Current().Call("RenderSky"); }
