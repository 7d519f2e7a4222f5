#include "ITVGameController.h"

#include <SDL2/SDL.h>

ITVGameController::ITVGameController(int deviceIndex) : deviceIndex_(deviceIndex) {}

ITVGameController::~ITVGameController() {
  if (controller_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(controller_);
}

bool ITVGameController::InitDevice() {
  if (controller_) return true;
  if (deviceIndex_ < 0 || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
  controller_ = SDL_GameControllerOpen(deviceIndex_);
  return controller_ != nullptr;
}

namespace {
std::int32_t AxisToRange(Sint16 v) { return static_cast<std::int32_t>((static_cast<int>(v) + 32768) * 10000 / 65535); }
}  // namespace

void ITVGameController::ReadJoystick(TVJoystickState& state) {
  state = TVJoystickState{};
  if (!controller_) return;
  SDL_GameControllerUpdate();
  state.X = AxisToRange(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
  state.Y = AxisToRange(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
  state.Z = AxisToRange(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTX));
}

bool ITVGameController::IsButtonDown(int button) {
  if (!controller_ || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
  return SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(button)) != 0;
}
