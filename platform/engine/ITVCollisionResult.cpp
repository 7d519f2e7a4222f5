/*
 * Accessors over the public hit and impactPoint fields that scene tests fill.
 */
#include "ITVCollisionResult.h"

std::shared_ptr<ITVCollisionResult> CoTVCollisionResult() { return std::make_shared<ITVCollisionResult>(); }

bool ITVCollisionResult::HasHit() { return hit; }

TVVector ITVCollisionResult::GetImpactPoint() { return impactPoint; }
