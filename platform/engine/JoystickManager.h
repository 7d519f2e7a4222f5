#pragma once
// The joysticks the input engine sees (handed out by ITVInputEngine::GetJoystickManager).
#include <memory>

#include "ITVGameController.h"

class JoystickManager {
public:
  // The number of joysticks connected (game controllers and plain joysticks alike) plus one:
  // the count the engine reports includes the system's own input device, so n - 1
  // joysticks are connected.
  int JoystickCount();
  // Joystick `index` (0 = the first connected joystick). An index with no joystick gives an
  // object whose device reports the rest position and no buttons.
  std::shared_ptr<ITVGameController> GetJoystick(int index);
};
