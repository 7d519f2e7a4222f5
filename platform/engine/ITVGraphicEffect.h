#pragma once
// Screen effects: fades on the frame clock, and the glow (drawn by the 3D renderer).
#include <memory>

#include "TVTypes.h"

namespace tvcore {
struct FadeState;
class EngineCore;
}
class ITVRenderSurface;

class ITVGraphicEffect {
public:
  ITVGraphicEffect();
  ~ITVGraphicEffect();

  // Fades the picture to black over ms milliseconds of frame time; it stays black until a
  // fade-in starts.
  void FadeOut(float ms);
  // Fades from black back to the picture over ms milliseconds of frame time.
  void FadeIn(float ms);
  // True once the last fade's milliseconds of frame time have passed (true with no fade).
  bool IsFadeDone();

  // Glow: the surface the scene is rendered into for the glow pass, its colour and strength.
  void SetGlowSurface(const std::shared_ptr<ITVRenderSurface>& surface);
  void SetGlowParams(const TVColourRecord& colour, float strength, float spread);
  void UpdateGlow();
  void DrawGlow();

  // Kept for the 3D renderer.
  std::shared_ptr<ITVRenderSurface> glowSurface;
  TVColourRecord glowColour{};
  float glowStrength = 0, glowSpread = 0;

private:
  // Registers the fade with the current engine (once per engine), which advances and draws it.
  void Attach();
  std::shared_ptr<tvcore::FadeState> fade_;
};

std::shared_ptr<ITVGraphicEffect> CoTVGraphicEffect();
