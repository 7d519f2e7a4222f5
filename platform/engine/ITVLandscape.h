#pragma once
// Terrain made by ITVScene::CreateLandscape (3D renderer).
#include <string>

#include "TVTypes.h"

class ITVLandscape {
public:
  explicit ITVLandscape(std::string name) : name_(std::move(name)) {}

private:
  std::string name_;
};
