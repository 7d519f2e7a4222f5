#pragma once
// Ship control: movement input, flight, flight box, attachments, cooling and the fire trigger.
#include <cstdint>

// False when the joystick is switched off (the device is not asked); otherwise whether the
// game controller reports the button held. Button 0 fires the primary weapon, 1 the secondary.
bool JoystickButton(std::uint8_t button);
