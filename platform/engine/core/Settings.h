#pragma once
// Process-wide engine settings that tests and benchmarks change (see TestSeams.h).
#include <functional>
#include <string>

namespace tvcore {

enum class RendererKind { Default, GL, Null };

struct Frame;

struct Settings {
  RendererKind renderer = RendererKind::Default;  // Default: env SKV_RENDERER (null|gl), else gl
  float fixedFrameTime = -1;  // >= 0: GetFrameTime reports this; < 0: env SKV_FRAME_TIME, else measured
  // The GL renderer finishes the GPU's work at every change of pass and adds up each pass's
  // time (for benchmarks: it makes frames slower).
  bool passTimings = false;
  // With pass timings on: the kind of object (a name of the benchmark's choosing) that a
  // mesh or actor is, from its key, so that each pass is timed per kind; an empty name (or
  // no function) leaves the renderer's own kinds.
  std::function<std::string(const std::string& key)> drawKind;
  // Called at the end of every PresentFrame, after the frame was shown and the window's
  // events pumped (the test seams take the next frame of scripted input here).
  std::function<void()> afterPresent;
  // Called in every PresentFrame with the frame's draw list as it goes to the renderer,
  // whichever renderer that is (tests read what a frame drawn with OpenGL holds).
  std::function<void(const Frame&)> presenting;
  // Display limits below the machine's own, to play a machine that lacks them (-1: none).
  int maxSamples = -1;        // antialiasing samples per pixel
  int maxTextureFilter = -1;  // texture filter level 0..4
};

Settings& GlobalSettings();
// The renderer the next InitDisplay (or engine creation, for null) uses.
RendererKind EffectiveRenderer();
// The fixed frame time in ms, or a negative value when frames are timed by the clock.
float EffectiveFixedFrameTime();

}  // namespace tvcore
