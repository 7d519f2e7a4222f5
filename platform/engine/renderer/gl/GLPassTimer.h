#pragma once
// Pass timing for benchmarks: while the setting is on, the renderer waits for the GPU at
// every change of pass and adds the time since the last change to the pass that ended, so
// that each pass's share of a frame can be read. Within a pass it does the same at every
// change of the kind of thing drawn (landscape, sky, particles, the kinds of objects that the
// setting's classifier names), and counts per kind the draw calls, the triangles, the samples
// that passed the depth test as drawn and the pixels shaded. Off, it costs nothing.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "../Renderer.h"

namespace tvcore {

class GLPassTimer {
public:
  enum Pass { None = -1, GlowPass, Blur, MainPass, GlowComposite, TwoD, ToWindow, kPasses };

  GLPassTimer() = default;
  GLPassTimer(const GLPassTimer&) = delete;
  GLPassTimer& operator=(const GLPassTimer&) = delete;
  // Deletes the timer's queries; needs the renderer's context current.
  void DeleteQueries();

  // Starts a frame; timing is on for the whole frame when the setting is.
  void BeginFrame();
  bool On() const { return on_; }
  Pass Current() const { return current_; }
  // Finishes the GPU's work and charges it to the pass that ends. The caller has handed the
  // pass's pending drawing to GL first.
  void Enter(Pass pass);
  // What the following draws of the pass draw; the work before is charged to the kind before.
  void Kind(const std::string& kind) {
    if (on_ && kind != kind_) SwitchKind(kind);
  }
  const std::string& CurrentKind() const { return kind_; }
  // The kind of an object by its key, as the setting's classifier names it (else `fallback`).
  std::string ObjectKind(const std::string& key, const char* fallback) const;
  // A draw call of the current kind.
  void Draw(std::uint64_t triangles) {
    if (!on_) return;
    ++draws_;
    triangles_ += triangles;
  }
  void EndFrame();
  std::vector<Renderer::PassTime> Times() const;
  void Reset();

private:
  void SwitchKind(const std::string& kind);
  // Ends the running kind's queries and adds its figures to the current pass.
  void Close();
  void Open();

  bool on_ = false;
  Pass current_ = None;
  std::string kind_;
  std::chrono::steady_clock::time_point since_;
  std::uint64_t draws_ = 0, triangles_ = 0;
  double ms_[kPasses] = {};
  long frames_[kPasses] = {};
  bool ran_[kPasses] = {};
  std::vector<Renderer::KindTime> kinds_[kPasses];
  // Samples passed and fragment shader invocations (0: the driver counts no invocations).
  GLuint queries_[2] = {0, 0};
  bool counting_ = false;
  int statistics_ = -1;  // whether the driver has pipeline statistics queries (-1: not asked)
};

}  // namespace tvcore
