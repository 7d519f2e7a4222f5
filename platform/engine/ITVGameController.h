#pragma once
// One game controller (an SDL game controller).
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

class ITVGameController {
public:
  explicit ITVGameController(int deviceIndex);
  ~ITVGameController();
  ITVGameController(const ITVGameController&) = delete;
  ITVGameController& operator=(const ITVGameController&) = delete;

  // Opens the device; false when there is none at this index.
  bool InitDevice();
  void ReadJoystick(TVJoystickState& state);
  // True while button n is held (0 = A / cross, 1 = B / circle, ...).
  bool IsButtonDown(int button);

private:
  int deviceIndex_;
  _SDL_GameController* controller_ = nullptr;
};
