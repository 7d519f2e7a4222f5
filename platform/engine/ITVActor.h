#pragma once
// An animated actor in the scene, made by ITVScene::CreateActor (3D renderer).
#include <string>

#include "TVTypes.h"

class ITVActor {
public:
  explicit ITVActor(std::string key) : key_(std::move(key)) {}
  std::string GetName() const { return key_; }

private:
  std::string key_;
};
