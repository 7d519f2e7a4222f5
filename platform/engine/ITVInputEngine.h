#pragma once
// Keyboard, mouse and game controllers. Keys are DirectInput scan codes (named DIK_* in
// core/ScanCodes.h); the mouse is in layout pixels of the display.
#include <cstdint>
#include <memory>

#include "JoystickManager.h"
#include "TVTypes.h"
#include "core/ScanCodes.h"

class ITVInputEngine {
public:
  // Starts reading the keyboard and mouse (and game controllers).
  void InitInput(TVFlag keyboard, TVFlag mouse);
  // True while the key of that DirectInput scan code is held, and for the reads of the next
  // frame after a press that was released before it (see core/InputState.h).
  bool IsKeyDown(int scanCode);
  // Pointer position, buttons (non-zero while held or pressed since the previous frame: 1
  // left, 2 right, 3 middle, 4 X1) and the wheel movement since the previous mouse read.
  void GetMouseState(std::int32_t& x, std::int32_t& y, std::int16_t& button1, std::int16_t& button2,
                     std::int16_t& button3, std::int16_t& button4, std::int32_t& wheel);
  // Pointer movement and wheel movement since the previous mouse read (GetMouseState or
  // GetMouseMove) or SetMousePosition, and the buttons as GetMouseState gives them.
  void GetMouseMove(std::int32_t& dx, std::int32_t& dy, std::int16_t& button1, std::int16_t& button2,
                    std::int16_t& button3, std::int16_t& button4, std::int32_t& wheel);
  void GetMousePosition(std::int32_t& x, std::int32_t& y);
  // Moves the pointer; the move is not mouse movement, movement and wheel so far are dropped,
  // and the next reads report the new position.
  void SetMousePosition(std::int32_t x, std::int32_t y);
  std::shared_ptr<JoystickManager> GetJoystickManager();
};

std::shared_ptr<ITVInputEngine> CoTVInputEngine();
