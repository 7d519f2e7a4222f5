#pragma once
// Settings that the mission's loaded models share: their lighting follows the configuration's
// lighting option, and most of them cast and receive shadows by its shadow switch.
#include "TVTypes.h"
#include "uConfig.h"

// Lighting option 1: lighting mode 4 with (a, b); otherwise mode 2 with (-1, -1), then the
// lighting flags (132, 0, -1). Most models pass (-1, -1); the boss model (1, 0).
template <class Object>
void SetMissionLighting(Object& model, int a = -1, int b = -1) {
  if (GameConfig.LightingOption() == 1) {
    model.SetLightingMode(4, a, b);
  } else {
    model.SetLightingMode(2, -1, -1);
    model.SetLightingFlags(132, 0, -1);
  }
}

// The shadow flag of a model that follows the configuration: -1 when shadows are on
// (ShadowsOn exactly 1), else 0.
inline TVFlag ShadowFlagOfConfig() { return GameConfig.ShadowsOn() == 1 ? -1 : 0; }
