#include "FrameClock.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "LoadingTime.h"
#include "Settings.h"

namespace tvcore {

namespace {

// Process-wide: the focus belongs to the window, not to one engine object.
struct FocusTime {
  std::mutex m;
  std::function<double()> source;
  bool focused = true;
  double unfocusedSince = 0;  // while unfocused: the focus loss or the last frame since then
  double skipped = 0;         // all unfocused time without frames so far
};

FocusTime& Focus() {
  static FocusTime f;
  return f;
}

double NowMs(FocusTime& f) {
  if (f.source) return f.source();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FrameClock::FrameClock() {
  FocusTime& f = Focus();
  std::lock_guard lock(f.m);
  last_ = NowMs(f);
  skippedAtLast_ = f.skipped;
  loadingAtLast_ = rt::LoadingMs();
  if (!f.focused) f.unfocusedSince = last_;
  float fixed = EffectiveFixedFrameTime();
  if (fixed >= 0) frameTime_ = fixed;
}

float FrameClock::Tick() {
  FocusTime& f = Focus();
  std::lock_guard lock(f.m);
  const double now = NowMs(f);
  const double loading = rt::LoadingMs();
  float fixed = EffectiveFixedFrameTime();
  if (fixed >= 0) {
    frameTime_ = fixed;
  } else {
    frameTime_ = static_cast<float>(
        std::max(0.0, now - last_ - (f.skipped - skippedAtLast_) - (loading - loadingAtLast_)));
  }
  skippedAtLast_ = f.skipped;
  loadingAtLast_ = loading;
  // A frame presented without the focus (a loop that renders on its own) is an ordinary
  // frame: only the time after it can be left out.
  if (!f.focused) f.unfocusedSince = now;
  last_ = now;
  ++frames_;
  return frameTime_;
}

void FrameClock::FocusChanged(bool focused) {
  FocusTime& f = Focus();
  std::lock_guard lock(f.m);
  if (focused == f.focused) return;
  const double now = NowMs(f);
  if (focused)
    f.skipped += now - f.unfocusedSince;
  else
    f.unfocusedSince = now;
  f.focused = focused;
}

void FrameClock::SetTimeSource(std::function<double()> nowMs) {
  FocusTime& f = Focus();
  std::lock_guard lock(f.m);
  f.source = std::move(nowMs);
  f.focused = true;
}

}  // namespace tvcore
