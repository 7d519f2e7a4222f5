/*
 * Passes keyboard, mouse and controller calls to the shared InputState and to SDL. InitInput
 * records its arguments and installs the input watch. The mouse getters copy InputState's values
 * into the caller's fixed-width outputs. SetMousePosition moves the tracked pointer first, and
 * moves the system pointer only while the engine window has mouse focus. Each JoystickManager
 * query asks SDL for the current device count.
 */
#include "ITVInputEngine.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "core/EngineCore.h"
#include "core/InputState.h"

std::shared_ptr<ITVInputEngine> CoTVInputEngine() { return std::make_shared<ITVInputEngine>(); }

void ITVInputEngine::InitInput(TVFlag keyboard, TVFlag mouse) {
  auto& core = tvcore::Current();
  core.Keep("ITVInputEngine.InitInput", {float(keyboard), float(mouse)});
  // Game controllers start only when SDL's event subsystem is already running. If starting them
  // fails, the call raises with SDL's message.
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      throw ETVError(std::string("InitInput: game controllers cannot start: ") + SDL_GetError());
  }
  tvcore::InputState::Get().InstallWatch();
  core.UpdateInputMapping();
}

bool ITVInputEngine::IsKeyDown(int scanCode) {
  tvcore::Current();
  return tvcore::InputState::Get().IsKeyDown(scanCode);
}

void ITVInputEngine::GetMouseState(std::int32_t& x, std::int32_t& y, std::int16_t& button1, std::int16_t& button2,
                                   std::int16_t& button3, std::int16_t& button4, std::int32_t& wheel) {
  tvcore::Current();
  // Zeroed first, so any button InputState leaves unset reads as 0.
  std::array<std::int16_t, 4> b{};
  int ix = 0, iy = 0, w = 0;
  tvcore::InputState::Get().MouseState(ix, iy, b, w);
  x = ix;
  y = iy;
  button1 = b[0];
  button2 = b[1];
  button3 = b[2];
  button4 = b[3];
  wheel = w;
}

void ITVInputEngine::GetMouseMove(std::int32_t& dx, std::int32_t& dy, std::int16_t& button1, std::int16_t& button2,
                                  std::int16_t& button3, std::int16_t& button4, std::int32_t& wheel) {
  tvcore::Current();
  std::array<std::int16_t, 4> b{};
  int ix = 0, iy = 0, w = 0;
  tvcore::InputState::Get().MouseMove(ix, iy, b, w);
  dx = ix;
  dy = iy;
  button1 = b[0];
  button2 = b[1];
  button3 = b[2];
  button4 = b[3];
  wheel = w;
}

void ITVInputEngine::GetMousePosition(std::int32_t& x, std::int32_t& y) {
  tvcore::Current();
  int ix = 0, iy = 0;
  tvcore::InputState::Get().MousePosition(ix, iy);
  x = ix;
  y = iy;
}

void ITVInputEngine::SetMousePosition(std::int32_t x, std::int32_t y) {
  auto& core = tvcore::Current();
  auto& input = tvcore::InputState::Get();
  // The tracked position changes even without focus, so the next reads report it either way.
  input.Warp(x, y);
  // Move the system pointer too, while our window has it; the motion event this makes is
  // the warp itself and counts no movement.
  if (core.window && SDL_GetMouseFocus() == core.window) {
    int wx, wy;
    // The layout point is converted to window coordinates. The expected motion is registered
    // before the warp, so the event the warp produces is not counted as movement.
    input.LayoutToWindow(x, y, wx, wy);
    input.ExpectWarpMotion(wx, wy);
    SDL_WarpMouseInWindow(core.window, wx, wy);
  }
}

std::shared_ptr<JoystickManager> ITVInputEngine::GetJoystickManager() {
  tvcore::Current();
  // Each call returns a new manager. Its methods query SDL directly.
  return std::make_shared<JoystickManager>();
}

int JoystickManager::JoystickCount() {
  // Every joystick SDL sees, with or without a game-controller mapping.
  const int devices = SDL_WasInit(SDL_INIT_JOYSTICK) ? SDL_NumJoysticks() : 0;
  // The count is always one more than the device count. std::max guards against a negative error
  // return from SDL. For example, 2 devices give 3, and with no joystick subsystem the count is 1.
  // GetJoystick maps that extra index to a controller built with -1.
  return std::max(devices, 0) + 1;
}

std::shared_ptr<ITVGameController> JoystickManager::GetJoystick(int index) {
  // A negative index raises. Any index at or past the device count gets a controller built with
  // -1.
  if (index < 0) throw ETVError("GetJoystick: bad index " + std::to_string(index));
  const int devices = SDL_WasInit(SDL_INIT_JOYSTICK) ? SDL_NumJoysticks() : 0;
  return std::make_shared<ITVGameController>(index < devices ? index : -1);
}
