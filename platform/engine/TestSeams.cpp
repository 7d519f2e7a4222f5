/*
 * Test hooks for the engine: global settings for the renderer, frame time and randomness; a script
 * of input events grouped by frame; and access to presented frames, pixels and pass timings. The
 * script is a FIFO. The first QueueInput or QueueIdle installs the afterPresent hook that calls
 * ApplyNextInput. Each event is applied straight to InputState and, when SDL events are
 * initialised, also pushed as an SDL event, with suppressWatch raised around the push.
 */
#include "TestSeams.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "Random.h"
#include "core/EngineCore.h"
#include "core/InputState.h"
#include "core/ScanCodes.h"
#include "core/Settings.h"
#include "renderer/Renderer.h"
#include "renderer/null/NullRenderer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tvtest {

namespace {

std::deque<std::vector<InputEvent>>& Script() {
  // A function-local static, so the script exists on first use whatever the order of static
  // initialisation.
  static std::deque<std::vector<InputEvent>> script;
  return script;
}

SDL_Window* g_inputWindow = nullptr;

Uint32 WindowId() {
  // A window set through SetInputWindow takes precedence over the current engine's window; with
  // neither, the id is 0.
  SDL_Window* w = g_inputWindow;
  if (!w)
    if (auto* c = tvcore::CurrentOrNull()) w = c->window;
  return w ? SDL_GetWindowID(w) : 0;
}

// Builds the SDL event of a scripted event; false for events SDL has no form for.
bool ToSdl(const InputEvent& ev, SDL_Event& e) {
  // The event is zeroed first, so fields that a kind does not set stay 0.
  std::memset(&e, 0, sizeof e);
  auto& input = tvcore::InputState::Get();
  switch (ev.kind) {
    case InputEvent::KeyDown:
    case InputEvent::KeyUp: {
      e.type = ev.kind == InputEvent::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = WindowId();
      e.key.state = ev.kind == InputEvent::KeyDown ? SDL_PRESSED : SDL_RELEASED;
      // Scripted codes go through SdlScancodeFromDik; a code with no SDL scancode returns false,
      // so that key changes InputState only.
      auto sc = static_cast<SDL_Scancode>(tvcore::SdlScancodeFromDik(ev.code));
      e.key.keysym.scancode = sc;
      e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
      return sc != SDL_SCANCODE_UNKNOWN;
    }
    case InputEvent::MouseTo: {
      int wx, wy;
      // Layout coordinates are converted to window coordinates before they go into the SDL event.
      input.LayoutToWindow(ev.x, ev.y, wx, wy);
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = WindowId();
      e.motion.x = wx;
      e.motion.y = wy;
      return true;
    }
    case InputEvent::ButtonDown:
    case InputEvent::ButtonUp: {
      int x, y, wx, wy;
      // Button events carry no position, so the mouse position held in InputState is used.
      input.MousePosition(x, y);
      input.LayoutToWindow(x, y, wx, wy);
      static const Uint8 kSdlButton[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1};
      // Codes 1..4 map to left, right, middle and X1; any other code is not pushed to SDL,
      // although ApplyToState still applies it.
      if (ev.code < 1 || ev.code > 4) return false;
      e.type = ev.kind == InputEvent::ButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = WindowId();
      e.button.button = kSdlButton[ev.code - 1];
      e.button.state = ev.kind == InputEvent::ButtonDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = wx;
      e.button.y = wy;
      return true;
    }
    case InputEvent::Wheel:
      e.type = SDL_MOUSEWHEEL;
      e.wheel.windowID = WindowId();
      // The wheel delta is the event's code; for example, WheelBy(-1) gives y = -1.
      e.wheel.y = ev.code;
      e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      return true;
    case InputEvent::Text:
      e.type = SDL_TEXTINPUT;
      e.text.windowID = WindowId();
      // At most size - 1 bytes are copied into the zeroed buffer, so the text stays terminated and
      // longer text is cut.
      std::strncpy(e.text.text, ev.text.c_str(), sizeof e.text.text - 1);
      return true;
    case InputEvent::FocusGained:
    case InputEvent::FocusLost:
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = WindowId();
      e.window.event = ev.kind == InputEvent::FocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
      return true;
  }
  // Reached only by a kind the switch does not name.
  return false;
}

void ApplyToState(const InputEvent& ev) {
  auto& input = tvcore::InputState::Get();
  switch (ev.kind) {
    case InputEvent::KeyDown: input.SetKey(ev.code, true); break;
    case InputEvent::KeyUp: input.SetKey(ev.code, false); break;
    case InputEvent::MouseTo: input.MoveTo(ev.x, ev.y); break;
    // Button codes are 1-based in events and 0-based in InputState, so button 1 sets index 0.
    case InputEvent::ButtonDown: input.SetButton(ev.code - 1, true); break;
    case InputEvent::ButtonUp: input.SetButton(ev.code - 1, false); break;
    case InputEvent::Wheel: input.AddWheel(ev.code); break;
    case InputEvent::FocusLost:
      // Losing focus releases every held input before the frame clock is told.
      input.ReleaseAll();
      tvcore::FrameClock::FocusChanged(false);
      break;
    case InputEvent::FocusGained: tvcore::FrameClock::FocusChanged(true); break;
    case InputEvent::Text: break;
  }
}

}  // namespace

void UseRenderer(tvcore::RendererKind kind) { tvcore::GlobalSettings().renderer = kind; }
void SetFixedFrameTime(float ms) { tvcore::GlobalSettings().fixedFrameTime = ms; }
void LimitDisplay(int maxSamples, int maxTextureFilter) {
  tvcore::GlobalSettings().maxSamples = maxSamples;
  tvcore::GlobalSettings().maxTextureFilter = maxTextureFilter;
}
void SetRandomSeed(std::int64_t seed) {
  // A negative seed leaves rt::RandSeed uncalled; the seed, negative or not, still goes to
  // SetRandomizeSeed.
  if (seed >= 0) rt::RandSeed(static_cast<std::uint32_t>(seed));
  rt::SetRandomizeSeed(seed);
}

InputEvent Key(int scanCode, bool down) { return {down ? InputEvent::KeyDown : InputEvent::KeyUp, scanCode, 0, 0, {}}; }
InputEvent Mouse(int x, int y) { return {InputEvent::MouseTo, 0, x, y, {}}; }
InputEvent Button(int button, bool down) {
  return {down ? InputEvent::ButtonDown : InputEvent::ButtonUp, button, 0, 0, {}};
}
InputEvent WheelBy(int delta) { return {InputEvent::Wheel, delta, 0, 0, {}}; }
InputEvent TextInput(const std::string& utf8) { return {InputEvent::Text, 0, 0, 0, utf8}; }
InputEvent Focus(bool gained) { return {gained ? InputEvent::FocusGained : InputEvent::FocusLost, 0, 0, 0, {}}; }

// Every PresentFrame takes the next frame of the script once something was queued.
void TakeInputAfterPresent() {
  auto& hook = tvcore::GlobalSettings().afterPresent;
  // The hook is installed only when none is set, so a hook already in place stays.
  if (!hook) hook = [] { ApplyNextInput(); };
}

void QueueInput(std::vector<InputEvent> frameEvents) {
  TakeInputAfterPresent();
  Script().push_back(std::move(frameEvents));
}
void QueueIdle(int n) {
  TakeInputAfterPresent();
  // Each idle frame is an empty event list, so n presents pass with no input.
  for (int i = 0; i < n; ++i) Script().emplace_back();
}

bool ApplyNextInput() {
  auto& s = Script();
  if (s.empty()) return false;
  // The front frame is taken off the script before its events are applied.
  std::vector<InputEvent> events = std::move(s.front());
  s.pop_front();
  auto& input = tvcore::InputState::Get();
  // When SDL events are not initialised, the events change InputState only.
  bool sdl = SDL_WasInit(SDL_INIT_EVENTS) != 0;
  for (const auto& ev : events) {
    ApplyToState(ev);
    SDL_Event e;
    if (sdl && ToSdl(ev, e)) {
      // suppressWatch is raised only for the push and lowered right after it.
      input.suppressWatch = true;
      SDL_PushEvent(&e);
      input.suppressWatch = false;
    }
  }
  return true;
}

std::size_t PendingInput() { return Script().size(); }

void ResetInput() {
  Script().clear();
  tvcore::InputState::Get().Reset();
  tvcore::FrameClock::FocusChanged(true);
}

void SetInputWindow(SDL_Window* window) { g_inputWindow = window; }

// The null renderer's frame history, oldest first.
const std::deque<tvcore::Frame>& Frames() { return tvcore::NullFrameHistory(); }

const tvcore::Frame& LastFrame() {
  const auto& h = tvcore::NullFrameHistory();
  // With no presented frame, this throws instead of returning a reference into an empty deque.
  if (h.empty()) throw ETVError("No frame was presented through the null renderer");
  return h.back();
}

void ClearFrames() { tvcore::NullFrameHistory().clear(); }

void SetPresentHook(std::function<void(const tvcore::Frame&)> hook) {
  tvcore::GlobalSettings().presenting = std::move(hook);
}

void OnNullFrame(std::function<void(const tvcore::Frame&)> hook) { tvcore::NullFrameHook() = std::move(hook); }

bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  auto* c = tvcore::CurrentOrNull();
  // False when there is no current engine or renderer, or when the renderer's ReadPixels fails.
  return c && c->renderer && c->renderer->ReadPixels(rgba, width, height);
}

void SaveScreenshot(const std::string& pngPath) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) throw ETVError("Screenshot: no frame drawn by the GL renderer");
  // The stride is w * 4 bytes, one RGBA row; a return of 0 from stbi_write_png raises ETVError.
  if (!stbi_write_png(pngPath.c_str(), w, h, 4, rgba.data(), w * 4))
    throw ETVError("Screenshot: cannot write \"" + pngPath + "\"");
}

void SetPassTimings(bool on, std::function<std::string(const std::string& key)> drawKind) {
  tvcore::GlobalSettings().passTimings = on;
  tvcore::GlobalSettings().drawKind = std::move(drawKind);
}

std::vector<PassTime> PassTimes() {
  std::vector<PassTime> out;
  auto* c = tvcore::CurrentOrNull();
  if (c && c->renderer)
    for (const auto& p : c->renderer->PassTimes()) {
      // Each pass is copied into the test's own type; its kinds start empty and are filled from
      // the renderer's per-kind rows.
      PassTime t{p.Name, p.Ms, p.Frames, p.Draws, p.Triangles, p.Samples, p.Shaded, {}};
      for (const auto& k : p.Kinds) t.kinds.push_back({k.Kind, k.Ms, k.Draws, k.Triangles, k.Samples, k.Shaded});
      out.push_back(std::move(t));
    }
  return out;
}

void ResetPassTimes() {
  // Without a current engine or renderer, nothing happens.
  if (auto* c = tvcore::CurrentOrNull(); c && c->renderer) c->renderer->ResetPassTimes();
}

}  // namespace tvtest
