/*
 * Runs screen fades. Each effect owns one fade state and adds it to the current engine's fade list
 * on its first fade there. After that, FadeOut and FadeIn restart the same state, and IsFadeDone
 * reads its progress.
 */
#include "ITVGraphicEffect.h"

#include "core/EngineCore.h"
#include "core/Fade.h"

std::shared_ptr<ITVGraphicEffect> CoTVGraphicEffect() { return std::make_shared<ITVGraphicEffect>(); }

ITVGraphicEffect::ITVGraphicEffect() : fade_(std::make_shared<tvcore::FadeState>()) {}

ITVGraphicEffect::~ITVGraphicEffect() = default;

void ITVGraphicEffect::Attach() {
  auto& core = tvcore::Current();
  // The engine's entries are locked before they are compared. A fade already in the list is never
  // added twice.
  for (auto& w : core.fades)
    if (w.lock() == fade_) return;
  core.fades.push_back(fade_);
}

void ITVGraphicEffect::FadeOut(float ms) {
  // The negated test also rejects NaN, because NaN fails every comparison.
  if (!(ms >= 0)) throw ETVError("FadeOut: bad time " + std::to_string(ms));
  Attach();
  fade_->Start(tvcore::FadeState::Out, ms);
}

void ITVGraphicEffect::FadeIn(float ms) {
  if (!(ms >= 0)) throw ETVError("FadeIn: bad time " + std::to_string(ms));
  Attach();
  fade_->Start(tvcore::FadeState::In, ms);
}

bool ITVGraphicEffect::IsFadeDone() {
  tvcore::Current();
  return fade_->Done();
}
