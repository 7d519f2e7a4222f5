#pragma once
// A mesh in the scene, made by ITVScene::CreateMesh (3D renderer).
#include <string>

#include "TVTypes.h"

class ITVMesh {
public:
  explicit ITVMesh(std::string key) : key_(std::move(key)) {}
  std::string GetName() const { return key_; }

private:
  std::string key_;
};
