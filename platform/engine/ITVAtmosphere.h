/*
 * The atmosphere interface: fog settings that go to the current engine's scene, and sky box calls
 * for the 3D renderer, made through CoTVAtmosphere.
 */
#pragma once
// Fog and sky box.
#include <memory>

#include "TVTypes.h"

class ITVAtmosphere {
public:
  void SetFogColour(float r, float g, float b);
  void SetFogMode(int modeA, int modeB);
  void SetFogRange(float start, float end, float density);
  void EnableFog(TVFlag on);
  // Sky box (3D renderer).
  void SetSkyBoxTextures(int front, int back, int left, int right, int top, int bottom);
  void SetSkyBoxScale(float x, float y, float z);
  void EnableSkyBox(TVFlag on);
  void RenderSky();
};

std::shared_ptr<ITVAtmosphere> CoTVAtmosphere();
