#pragma once
// The game controllers the input engine sees (handed out by ITVInputEngine::GetJoystickManager).
#include <memory>

#include "ITVGameController.h"

class JoystickManager {
public:
  // The number of game controllers connected plus one: the count the engine reports includes
  // the system's own input device, so n - 1 controllers are connected.
  int JoystickCount();
  // Game controller `index` (0 = the first connected controller). An index with no
  // controller gives an object whose device reports the rest position and no buttons.
  std::shared_ptr<ITVGameController> GetJoystick(int index);
};
