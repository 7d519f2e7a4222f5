#pragma once
// A particle system made by ITVScene::CreateParticleSystem (3D renderer).
#include <string>

#include "TVTypes.h"

class ITVParticleSystem {
public:
  explicit ITVParticleSystem(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

private:
  std::string name_;
};
