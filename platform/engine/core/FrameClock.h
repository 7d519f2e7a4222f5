#pragma once
// The frame clock: GetFrameTime is the milliseconds between the last two PresentFrame calls,
// the same value for every read within a frame. A fixed frame time (tests, benchmarks)
// replaces the measurement.
#include <chrono>
#include <cstdint>

namespace tvcore {

class FrameClock {
public:
  // A frame that took longer (a blocking load between two frames) counts as this long, so
  // animations and fades do not jump after loading.
  static constexpr float kMaxFrameMs = 100.0f;

  FrameClock();
  // Called at PresentFrame: measures the frame that just ended and returns its time.
  float Tick();
  float FrameTime() const { return frameTime_; }
  std::int64_t FramesPresented() const { return frames_; }

private:
  std::chrono::steady_clock::time_point last_;
  float frameTime_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace tvcore
