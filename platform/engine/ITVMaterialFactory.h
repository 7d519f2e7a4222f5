#pragma once
// Materials under text keys.
#include <memory>
#include <string>

#include "TVTypes.h"

class ITVMaterialFactory {
public:
  // Makes a material under `key` (ambient r, g, b and diffuse r, g, b); returns its index.
  int CreateMaterial(float ambientR, float ambientG, float ambientB, float diffuseR, float diffuseG, float diffuseB,
                     const std::string& key);
  // The four colour channels of a material; an index that names no material raises ETVError.
  void SetMaterialColourA(int material, float r, float g, float b, float a);
  void SetMaterialColourB(int material, float r, float g, float b, float a);
  void SetMaterialColourC(int material, float r, float g, float b, float a);
  void SetMaterialColourD(int material, float r, float g, float b, float a);
};

std::shared_ptr<ITVMaterialFactory> CoTVMaterialFactory();
