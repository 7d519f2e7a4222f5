#pragma once
// Math helpers.
#include <memory>

class ITVMathLibrary {
public:
  // Euclidean distance between (x1, z1) and (x2, z2).
  float Distance2D(float x1, float z1, float x2, float z2);
};

std::shared_ptr<ITVMathLibrary> CoTVMathLibrary();
