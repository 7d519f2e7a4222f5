#pragma once
// Test seams of the engine: settings and hooks that tests and benchmarks use to run the real
// engine (and the game on top of it) deterministically and headless.
//
// - Renderer: UseRenderer(Null) draws nothing and keeps the draw lists of the last frames
//   (Frames(), LastFrame()); UseRenderer(GL) draws with OpenGL in the window given to
//   InitDisplay. Default: the environment variable SKV_RENDERER ("null" or "gl"), else gl.
//   The choice is read when an engine is created (null) or InitDisplay is called (gl).
// - Frame clock: SetFixedFrameTime(ms) makes GetFrameTime report exactly ms for every frame
//   (fades and all frame-time animation then advance by ms per PresentFrame). Also settable by
//   the environment variable SKV_FRAME_TIME. A negative value restores the measured clock.
// - Random: SetRandomSeed(seed) seeds the shared generator (rt::RandSeed) and makes every
//   later rt::Randomize (the game re-seeds from the clock at each engine set-up) seed with the
//   same value; a negative seed restores the clock. Env SKV_RANDOM_SEED does the same.
// - Display limits: LimitDisplay(samples, filter) makes the next displays give no more
//   antialiasing samples and texture filtering than that, as a machine without them would.
// - Scripted input, consumed frame by frame: QueueInput(events) appends one frame of input
//   events. Each PresentFrame applies the next queued frame after the frame is shown, so the
//   input reads that follow that PresentFrame see it (LogoScreen presents, then reads the
//   mouse). Code that runs without presenting frames (before the engine exists, or while the
//   window has no focus) calls ApplyNextInput() itself once per idle pass. Each event updates
//   the engine's input state directly and, when SDL's event system runs, is also pushed into
//   SDL's event queue (keys with their SDL scancode, text input, mouse in window coordinates,
//   focus as window events of the input window), so the application's event handling sees it.
//   Keys are DirectInput scan codes; the mouse is in layout pixels.
// - Draw lists: Frames() holds the last frames presented through the null renderer, oldest
//   first (each with its quads, boxes, lines, texts and render calls in order).
// - Screenshots: ReadPixels / SaveScreenshot read the last frame the GL renderer presented,
//   in layout pixels (GameConfig.Width x Height, whatever the window's size); PNG via stb.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "TVTypes.h"
#include "core/DrawList.h"
#include "core/Settings.h"

namespace tvtest {

void UseRenderer(tvcore::RendererKind kind);
void SetFixedFrameTime(float ms);
void SetRandomSeed(std::int64_t seed);
// Plays a machine whose display gives at most `maxSamples` antialiasing samples and texture
// filter level `maxTextureFilter` (read at InitDisplay); -1 lifts a limit.
void LimitDisplay(int maxSamples, int maxTextureFilter);

struct InputEvent {
  enum Kind { KeyDown, KeyUp, MouseTo, ButtonDown, ButtonUp, Wheel, Text, FocusGained, FocusLost };
  Kind kind = KeyDown;
  int code = 0;   // scan code (keys), button 1..4, wheel delta
  int x = 0, y = 0;  // layout pixels (MouseTo)
  std::string text;  // UTF-8 (Text)
};
InputEvent Key(int scanCode, bool down = true);
InputEvent Mouse(int x, int y);
InputEvent Button(int button, bool down = true);  // 1 left, 2 right, 3 middle, 4 X1
InputEvent WheelBy(int delta);
InputEvent TextInput(const std::string& utf8);
InputEvent Focus(bool gained);

// Appends one frame of input (an empty list is a frame without new input).
void QueueInput(std::vector<InputEvent> frameEvents);
// Appends n frames without new input.
void QueueIdle(int n);
// Applies the next queued frame now; false when the script is empty.
bool ApplyNextInput();
std::size_t PendingInput();
// Empties the script, releases every key and button (the pointer goes to (0, 0)) and gives
// the frame clock the focus back.
void ResetInput();
// The window whose events scripted focus, key and text events name (default: the display
// window of the current engine).
void SetInputWindow(SDL_Window* window);

// Frames presented through the null renderer, oldest first (at most 16 kept).
const std::deque<tvcore::Frame>& Frames();
// The newest of them; raises ETVError when none was presented.
const tvcore::Frame& LastFrame();
// Calls `hook` with the draw list of every frame presented from now on, by any renderer
// (nullptr: no more calls).
void SetPresentHook(std::function<void(const tvcore::Frame&)> hook);
void ClearFrames();
// Calls `hook` with every frame the null renderer presents from now on (frames of blocking
// loops included); an empty function removes it.
void OnNullFrame(std::function<void(const tvcore::Frame&)> hook);

// The last frame presented by the current engine's GL renderer; false with no GL renderer.
bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
// Writes it as a PNG file; raises ETVError when there is no frame or the file cannot be written.
void SaveScreenshot(const std::string& pngPath);

// Pass timing of the GL renderer (benchmarks): while on, the renderer waits for the GPU at
// every change of pass (glow pass, blur, main pass, glow composite, 2D, to the window) and
// adds up each pass's milliseconds. Within a pass it does the same at every change of the
// kind of thing drawn (landscape, sky, particles, objects; `drawKind` names the kind of an
// object from its key) and counts each kind's draw calls, triangles, samples that passed the
// depth test and pixels shaded. PassTimes reads the sums of the current engine's renderer
// since the last ResetPassTimes.
struct KindTime {
  std::string kind;
  double ms = 0;
  std::uint64_t draws = 0, triangles = 0, samples = 0, shaded = 0;
};
struct PassTime {
  std::string name;
  double ms = 0;
  long frames = 0;
  std::uint64_t draws = 0, triangles = 0, samples = 0, shaded = 0;
  std::vector<KindTime> kinds;
};
void SetPassTimings(bool on, std::function<std::string(const std::string& key)> drawKind = {});
std::vector<PassTime> PassTimes();
void ResetPassTimes();

}  // namespace tvtest
