#pragma once
// A window timer: OnTimer runs from the application's message processing only, never in the
// middle of other code. Enabling a timer that is already enabled keeps its interval running;
// ticks missed while nothing processed messages arrive as one tick.
#include <cstdint>
#include <functional>

namespace app {

class TTimer {
public:
  TTimer();  // disabled, interval 1000 ms
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::uint32_t Interval() const { return interval_; }
  // A new interval starts counting from now (when enabled); setting the same value does nothing.
  void SetInterval(std::uint32_t ms);
  std::function<void()> OnTimer;

  // When the next tick is due (clock milliseconds); meaningful while enabled.
  std::uint64_t DueAt() const { return due_; }
  // Fires OnTimer when due; called by message processing.
  bool FireIfDue(std::uint64_t now);

private:
  bool enabled_ = false;
  std::uint32_t interval_ = 1000;
  std::uint64_t due_ = 0;
};

}  // namespace app
