/*
 * Declares light creation under text keys, which returns registry indices. Also declares setters
 * that address a light by index, and a call that clears every light of the current engine.
 */
#pragma once
// Lights under text keys.
#include <memory>
#include <string>

#include "TVTypes.h"

class ITVLightEngine {
public:
  // `last` is stored on the light unchanged.
  int CreatePointLight(const TVVector& position, float r, float g, float b, float range, const std::string& key,
                       int last);
  int CreateDirectionalLight(const TVVector& direction, float r, float g, float b, const std::string& key,
                             float intensity);
  // The light's index, 0 for a key never made.
  int GetLight(const std::string& key);
  // Marks the light as applied. An index that names no light raises ETVError.
  void ApplyLight(int light);
  void SetLightFlags(int light, TVFlag a, TVFlag b, TVFlag c);
  void SetLightFlagsB(int light, TVFlag a, TVFlag b);
  void SetLightColour(int light, float r, float g, float b);
  void SetLightPosition(int light, float x, float y, float z);
  void SetLightRange(int light, float range);
  void DeleteAllLights();
};

std::shared_ptr<ITVLightEngine> CoTVLightEngine();
