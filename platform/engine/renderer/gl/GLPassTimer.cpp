#include "GLPassTimer.h"

#include <epoxy/gl.h>

#include "../../core/Settings.h"

namespace tvcore {

void GLPassTimer::BeginFrame() {
  on_ = GlobalSettings().passTimings;
  current_ = None;
  for (bool& r : ran_) r = false;
  if (!on_) return;
  glFinish();
  since_ = std::chrono::steady_clock::now();
}

void GLPassTimer::Enter(Pass pass) {
  if (!on_ || pass == current_) return;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  if (current_ != None) {
    ms_[current_] += std::chrono::duration<double, std::milli>(now - since_).count();
    ran_[current_] = true;
  }
  since_ = now;
  current_ = pass;
}

void GLPassTimer::EndFrame() {
  if (!on_) return;
  Enter(None);
  for (int p = 0; p < kPasses; ++p)
    if (ran_[p]) ++frames_[p];
}

std::vector<Renderer::PassTime> GLPassTimer::Times() const {
  static const char* const kNames[kPasses] = {"glow pass", "blur", "main pass", "glow composite", "2D",
                                              "to the window"};
  std::vector<Renderer::PassTime> out;
  for (int p = 0; p < kPasses; ++p) out.push_back({kNames[p], ms_[p], frames_[p]});
  return out;
}

void GLPassTimer::Reset() {
  for (int p = 0; p < kPasses; ++p) {
    ms_[p] = 0;
    frames_[p] = 0;
  }
}

}  // namespace tvcore
