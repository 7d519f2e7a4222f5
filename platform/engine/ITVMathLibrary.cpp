/*
 * Computes plane distance with std::hypot, which avoids overflow from squaring.
 */
#include "ITVMathLibrary.h"

#include <cmath>

std::shared_ptr<ITVMathLibrary> CoTVMathLibrary() { return std::make_shared<ITVMathLibrary>(); }

float ITVMathLibrary::Distance2D(float x1, float z1, float x2, float z2) { return std::hypot(x2 - x1, z2 - z1); }
