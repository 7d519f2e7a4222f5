// Glow operations of ITVGraphicEffect (3D renderer).
#include "ITVGraphicEffect.h"
#include "core/EngineCore.h"

// This only stores the value. The 3D renderer reads glowSurface and the other public glow fields.
void ITVGraphicEffect::SetGlowSurface(const std::shared_ptr<ITVRenderSurface>& surface) {
  tvcore::Current();
  glowSurface = surface;
}

void ITVGraphicEffect::SetGlowParams(const TVColourRecord& colour, float strength, float spread) {
  tvcore::Current();
  glowColour = colour;
  glowStrength = strength;
  glowSpread = spread;
}

// Both glow passes are forwarded by name to the current engine's Call.
void ITVGraphicEffect::UpdateGlow() { tvcore::Current().Call("UpdateGlow"); }

void ITVGraphicEffect::DrawGlow() { tvcore::Current().Call("DrawGlow"); }
