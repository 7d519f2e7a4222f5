#pragma once
// Scene-wide settings kept by the engine core for the 3D renderer: what ITVScene,
// ITVAtmosphere and the engine's role-open settings were given.
#include "../TVTypes.h"

namespace tvcore {

struct SceneState {
  TVColour sceneColour = 0;
  int textureFilter = 1;  // bilinear until the game sets its level
  float fieldOfView = 45.0f, farPlane = 8000.0f;
  float detailLevel = 1.0f;
  bool fogEnabled = false;
  TVColourRecord fogColour{0, 0, 0, 1};
  int fogModeA = 0, fogModeB = 0;
  float fogStart = 0, fogEnd = 0, fogDensity = 0;
};

}  // namespace tvcore
