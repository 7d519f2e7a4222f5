#include "Timer.h"

#include "Application.h"
#include "Clock.h"

namespace app {

TTimer::TTimer() { Application->AddTimer(this); }
TTimer::~TTimer() { Application->RemoveTimer(this); }

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;  // re-enabling keeps the running interval
  enabled_ = enabled;
  if (enabled_) due_ = NowMs() + interval_;
}

void TTimer::SetInterval(std::uint32_t ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (enabled_) due_ = NowMs() + interval_;
}

bool TTimer::FireIfDue(std::uint64_t now) {
  if (!enabled_ || interval_ == 0 || now < due_) return false;
  // However many intervals have passed, one tick fires and the next is a full interval away.
  due_ = now + interval_;
  if (OnTimer) OnTimer();
  return true;
}

}  // namespace app
