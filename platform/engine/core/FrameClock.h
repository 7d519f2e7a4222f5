#pragma once
// The frame clock: GetFrameTime is the milliseconds between the last two PresentFrame calls,
// the same value for every read within a frame, however long. Not frame time: the time the
// window had no keyboard focus while no frame was presented (the game runs no frames in the
// background, and a screen continues where it stopped when the focus returns), and the time
// spent loading files (rt::TLoading: a screen that loads does not jump ahead in its first
// frame). A fixed frame time (tests, benchmarks) replaces the measurement.
#include <cstdint>
#include <functional>

namespace tvcore {

class FrameClock {
public:
  FrameClock();
  // Called at PresentFrame: measures the frame that just ended and returns its time.
  float Tick();
  float FrameTime() const { return frameTime_; }
  std::int64_t FramesPresented() const { return frames_; }

  // The keyboard focus of the program's window was lost or regained (window events).
  static void FocusChanged(bool focused);
  // The milliseconds clock frames are measured on; an empty function restores the steady
  // clock. For tests.
  static void SetTimeSource(std::function<double()> nowMs);

private:
  double last_;
  double skippedAtLast_;
  double loadingAtLast_;
  float frameTime_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace tvcore
