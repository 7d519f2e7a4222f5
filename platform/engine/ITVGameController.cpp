/*
 * Wraps one SDL joystick device index. InitDevice opens it once: through the game-controller API
 * when that subsystem runs and SDL has a mapping, otherwise as a raw joystick. Reads then poll
 * whichever handle is open.
 */
#include "ITVGameController.h"

#include <SDL2/SDL.h>

ITVGameController::ITVGameController(int deviceIndex) : deviceIndex_(deviceIndex) {}

ITVGameController::~ITVGameController() {
  // SDL closed every device when it quit.
  if (controller_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(controller_);
  if (joystick_ && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(joystick_);
}

bool ITVGameController::InitDevice() {
  if (controller_ || joystick_) return true;
  // Returns false without the joystick subsystem or for an index outside 0..SDL_NumJoysticks()-1;
  // nothing is opened then.
  if (deviceIndex_ < 0 || !SDL_WasInit(SDL_INIT_JOYSTICK) || deviceIndex_ >= SDL_NumJoysticks()) return false;
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(deviceIndex_))
    controller_ = SDL_GameControllerOpen(deviceIndex_);
  if (!controller_) joystick_ = SDL_JoystickOpen(deviceIndex_);
  return controller_ || joystick_;
}

namespace {
// -32768..32767 to 0..10000; the centre 0 gives 5000.
std::int32_t AxisToRange(Sint16 v) { return static_cast<std::int32_t>((static_cast<int>(v) + 32768) * 10000 / 65535); }

// An axis past the device's count reads the rest value 5000. AxisToRange maps -32768 to 0 and
// 32767 to 10000, and 0 gives 327680000/65535 = 5000 by integer division.
std::int32_t JoystickAxis(SDL_Joystick* j, int axis) {
  return axis < SDL_JoystickNumAxes(j) ? AxisToRange(SDL_JoystickGetAxis(j, axis)) : 5000;
}
}  // namespace

void ITVGameController::ReadJoystick(TVJoystickState& state) {
  // The state is reset first, so with no open device X, Y and Z stay at 5000 and Rest stays
  // zeroed.
  state = TVJoystickState{};
  if (controller_) {
    SDL_GameControllerUpdate();
    state.X = AxisToRange(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
    state.Y = AxisToRange(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
    state.Z = AxisToRange(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTX));
  } else if (joystick_) {
    SDL_JoystickUpdate();
    state.X = JoystickAxis(joystick_, 0);
    state.Y = JoystickAxis(joystick_, 1);
    state.Z = JoystickAxis(joystick_, 2);
  }
}

bool ITVGameController::IsButtonDown(int button) {
  // Negative numbers, and numbers past the device's buttons, read as not held.
  if (button < 0) return false;
  if (controller_)
    return button < SDL_CONTROLLER_BUTTON_MAX &&
           SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(button)) != 0;
  if (joystick_) return button < SDL_JoystickNumButtons(joystick_) && SDL_JoystickGetButton(joystick_, button) != 0;
  return false;
}
