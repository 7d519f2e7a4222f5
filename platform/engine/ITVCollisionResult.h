#pragma once
// The result of a collision test or a pick (filled by the 3D part of the scene).
#include <memory>

#include "TVTypes.h"

class ITVCollisionResult {
public:
  bool HasHit();
  TVVector GetImpactPoint();

  // Filled by the scene's tests.
  bool hit = false;
  TVVector impactPoint;
  int objectIndex = 0;
};

std::shared_ptr<ITVCollisionResult> CoTVCollisionResult();
