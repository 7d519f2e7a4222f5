#include "FrameClock.h"

#include <algorithm>

#include "Settings.h"

namespace tvcore {

FrameClock::FrameClock() : last_(std::chrono::steady_clock::now()) {
  float fixed = EffectiveFixedFrameTime();
  if (fixed >= 0) frameTime_ = fixed;
}

float FrameClock::Tick() {
  auto now = std::chrono::steady_clock::now();
  float fixed = EffectiveFixedFrameTime();
  if (fixed >= 0) {
    frameTime_ = fixed;
  } else {
    float ms = std::chrono::duration<float, std::milli>(now - last_).count();
    frameTime_ = std::clamp(ms, 0.0f, kMaxFrameMs);
  }
  last_ = now;
  ++frames_;
  return frameTime_;
}

}  // namespace tvcore
