#pragma once
// One joystick: an SDL game controller when SDL knows a mapping for the device (its left
// stick and its named buttons), otherwise the plain SDL joystick (its first axes and its
// buttons by number).
#include <cstdint>

#include "TVTypes.h"

// The controller state ReadJoystick fills: X and Y run 0..10000 with the rest at 5000.
struct TVJoystickState {
  std::int32_t X = 5000;
  std::int32_t Y = 5000;
  std::int32_t Z = 5000;
  std::int32_t Rest[33] = {};
};
static_assert(sizeof(TVJoystickState) == 144);

struct _SDL_GameController;
struct _SDL_Joystick;

class ITVGameController {
public:
  // `deviceIndex`: SDL's joystick device index; negative: no device.
  explicit ITVGameController(int deviceIndex);
  ~ITVGameController();
  ITVGameController(const ITVGameController&) = delete;
  ITVGameController& operator=(const ITVGameController&) = delete;

  // Opens the device; false when there is none at this index.
  bool InitDevice();
  // X, Y and Z: a game controller's left stick and right stick's x; a plain joystick's axes
  // 0, 1 and 2. An axis the device lacks, or no device, reads the rest position.
  void ReadJoystick(TVJoystickState& state);
  // True while button n is held (a game controller: 0 = A / cross, 1 = B / circle, ...; a
  // plain joystick: its button n).
  bool IsButtonDown(int button);

private:
  int deviceIndex_;
  _SDL_GameController* controller_ = nullptr;
  _SDL_Joystick* joystick_ = nullptr;  // a device without a game-controller mapping
};
