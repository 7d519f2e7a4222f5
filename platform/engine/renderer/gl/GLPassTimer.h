#pragma once
// Pass timing for benchmarks: while the setting is on, the renderer waits for the GPU at
// every change of pass and adds the time since the last change to the pass that ended, so
// that each pass's share of a frame can be read. Off, it costs nothing.
#include <chrono>
#include <vector>

#include "../Renderer.h"

namespace tvcore {

class GLPassTimer {
public:
  enum Pass { None = -1, GlowPass, Blur, MainPass, GlowComposite, TwoD, ToWindow, kPasses };

  // Starts a frame; timing is on for the whole frame when the setting is.
  void BeginFrame();
  bool On() const { return on_; }
  Pass Current() const { return current_; }
  // Finishes the GPU's work and charges it to the pass that ends. The caller has handed the
  // pass's pending drawing to GL first.
  void Enter(Pass pass);
  void EndFrame();
  std::vector<Renderer::PassTime> Times() const;
  void Reset();

private:
  bool on_ = false;
  Pass current_ = None;
  std::chrono::steady_clock::time_point since_;
  double ms_[kPasses] = {};
  long frames_[kPasses] = {};
  bool ran_[kPasses] = {};
};

}  // namespace tvcore
