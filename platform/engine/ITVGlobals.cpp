/*
 * Helpers that look keys up in the current engine's texture and material tables and build colour
 * and vector values.
 */
#include "ITVGlobals.h"

#include <algorithm>
#include <cmath>

#include "core/EngineCore.h"

std::shared_ptr<ITVGlobals> CoTVGlobals() { return std::make_shared<ITVGlobals>(); }

int ITVGlobals::GetTexture(const std::string& key) { return tvcore::Current().textures.Find(key); }

int ITVGlobals::GetMaterial(const std::string& key) { return tvcore::Current().materials.Find(key); }

TVColour ITVGlobals::MakeColour(float r, float g, float b, float a) {
  auto c = [](float v) -> TVColour {
    if (!(v > 0)) return 0;  // also NaN
    return static_cast<TVColour>(std::lround(std::min(v, 1.0f) * 255.0f));
  };
  // Each channel is clamped to 0..1 and rounded to a byte, then packed as ARGB; for example, (1,
  // 0.5, 0, 1) gives 0xFFFF8000.
  return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

TVColourRecord ITVGlobals::MakeColourRecord(float r, float g, float b, float a) { return {r, g, b, a}; }

TVVector ITVGlobals::MakeVector(float x, float y, float z) { return {x, y, z}; }

TVVector ITVGlobals::MakeEmitterVector(float x, float y, float z) { return {x, y, z}; }
